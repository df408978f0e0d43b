#pragma once

#include "bookmarks/file/bookmarkelement.h"

#include <QStringList>

namespace bookmarks {

/// Any tag outside a folder list, kept with its attribute words and the bytes that follow it, so
/// that the file's head is written back; inside a list only the separator "HR".
class KAVREL_EXPORT CFFGenericObject : public CBookmarkElement
{
public:
    CFFGenericObject();

    /// For a start tag: the content up to the next tag (its partner or another element); then its
    /// attribute words. E_FAIL without tags or source, 1 for an index outside the tags, else 0.
    HRESULT Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source, int first,
                  int last) override;
    HRESULT WriteHtml(CByteStream* out, int mode) override;

    bool IsSeparator() const { return GetName() == u"HR"_qs; }

    CByteStream m_content;
    QStringList m_attributeWords;
};

} // namespace bookmarks
