#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace syncmodel {

enum TagKind : std::int32_t {
    kStartTag = 0,
    kEndTag = 1,
    kEmptyTag = 2,
    kInvalidTag = 3,
};

/// One tag of a document: its text without attributes ("<%s>", "</%s>", "<%s/>"), its
/// attribute words, and offsets into the document's bytes. Content is never copied. A tag fits
/// in one cache line, since a document of many thousand elements has millions of them and is
/// walked whole more than once; what few tags have lies apart.
class KAVREL_EXPORT CTag
{
public:
    CTag(const QString& text, std::int32_t startOffset, std::int32_t contentOffset,
         std::int32_t contentLength);
    /// Text XML: the bytes in the system code page.
    CTag(const QByteArray& bytes, std::int32_t startOffset, std::int32_t contentOffset,
         std::int32_t contentLength);
    ~CTag();
    CTag(const CTag& other);
    CTag(CTag&&) noexcept;
    CTag& operator=(const CTag& other);
    CTag& operator=(CTag&&) noexcept;

    static QString MakeTagText(const QString& name, int kind, const QString& attributes = {});

    const QString& GetText() const { return m_text; }
    const QStringList& GetAttributes() const;
    /// The element name of the tag's text.
    QString GetName() const;
    std::int32_t GetStartOffset() const { return m_startOffset; }
    std::int32_t GetContentOffset() const { return m_contentOffset; }
    std::int32_t GetContentLength() const { return m_contentLength; }
    void SetContentRange(std::int32_t offset, std::int32_t length);
    std::int32_t GetMatchIndex() const { return m_pairIndex; }
    void SetMatchIndex(std::int32_t index) { m_pairIndex = index; }
    std::int32_t GetLevel() const { return m_level; }
    void SetLevel(std::int32_t level) { m_level = level; }
    void SetOwnIndex(std::int32_t index) { m_ownIndex = index; }
    std::int32_t GetKind() const { return m_kind; }
    void ShiftOffsets(std::int32_t delta);

    /// A CDATA section inside the element: its content's offset and length.
    void AddCdataSection(std::int32_t offset, std::int32_t length);
    bool HasCdata() const { return m_extras && !m_extras->cdata.empty(); }

private:
    struct Extras
    {
        QStringList attributes;
        /// Each CDATA section's content: its offset and length.
        std::vector<std::pair<std::int32_t, std::int32_t>> cdata;
    };

    Extras& extras();
    void Parse(const QString& text, std::int32_t startOffset, std::int32_t contentOffset,
               std::int32_t contentLength);

    QString m_text;
    std::int32_t m_startOffset = -1;
    std::int32_t m_contentOffset = -1;
    std::int32_t m_contentLength = -1;
    std::int32_t m_pairIndex = -1;
    std::int32_t m_level = 0;
    std::int32_t m_ownIndex = -1;
    std::int32_t m_kind = kInvalidTag;
    /// Null while the tag has neither attributes nor CDATA sections.
    std::unique_ptr<Extras> m_extras;
};

} // namespace syncmodel
