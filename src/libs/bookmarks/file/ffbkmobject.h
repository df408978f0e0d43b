#pragma once

#include "bookmarks/file/bookmarkelement.h"

#include <QDateTime>

namespace bookmarks {

/// One bookmark of the file: an "<A" tag with its attributes, the title and "</A>", and the
/// description of a "<DD>" right after it. Texts are kept as the file holds them.
class KAVREL_EXPORT CFFBKMObject : public CBookmarkElement
{
public:
    CFFBKMObject();

    /// Reads the bookmark from the tags [first, last], an "<A>" and its "</A>": 0 with both HREF
    /// and ID, 1 otherwise, E_FAIL without tags or source or for another range.
    HRESULT Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source, int first,
                  int last) override;
    HRESULT WriteHtml(CByteStream* out, int mode) override;

    /// The title with its entity references replaced.
    QString GetTitle() const { return PlainText(m_title); }
    void SetId(const QString& id);
    /// Store and answer the seconds from the epoch to the wall-clock time given.
    std::int32_t SetAddDate(const QDateTime& time);
    std::int32_t SetLastModified(const QDateTime& time);

    QString m_title;
    QString m_url;
    QString m_id;
    QString m_icon;
    QString m_feedUrl;
    /// As read; never written back.
    QString m_lastCharset;
    QString m_shortcutUrl;
    QString m_description;
    bool m_webPanel = false;
    std::int32_t m_added = 0;
    std::int32_t m_visited = 0;
    std::int32_t m_modified = 0;

private:
    void takeAttributes(const QStringList& words);
};

/// Seconds from 1970-01-01 00:00:00 to the time's own date and clock reading, rounded.
std::int32_t SecondsFromEpoch(const QDateTime& time);

} // namespace bookmarks
