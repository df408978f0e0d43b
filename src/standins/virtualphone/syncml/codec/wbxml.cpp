/*
 * Reads and writes WBXML documents: a header, then one root element as a stream of tag bytes, text
 * tokens and end marks. The reader moves a single position forward through the bytes and calls
 * itself for each nested element, while the writer appends to one buffer in the same order. Both
 * carry the current code page as a running state that outlives the element that changed it, so
 * elements must be handled in document order. Each Reader or Writer serves one call.
 */
#include "virtualphone/syncml/codec/codec.h"
#include "virtualphone/syncml/codec/tokens.h"

#include <QString>

namespace virtualphone::syncml {
namespace {

// Global tokens of WBXML.
constexpr std::uint8_t kSwitchPage = 0x00;
constexpr std::uint8_t kEnd = 0x01;
constexpr std::uint8_t kEntity = 0x02;
constexpr std::uint8_t kInlineString = 0x03;
constexpr std::uint8_t kLiteral = 0x04;
constexpr std::uint8_t kTableString = 0x83;
constexpr std::uint8_t kOpaque = 0xC3;

// A tag byte is a token plus these flags: SyncML, 0x2D, with content becomes 0x6D.
constexpr std::uint8_t kHasContent = 0x40;
constexpr std::uint8_t kHasAttributes = 0x80;
constexpr std::uint8_t kTokenBits = 0x3F;

constexpr std::uint8_t kWbxmlVersion = 0x02;
// The IANA number of the UTF-8 character set, the only one that the reader accepts.
constexpr std::uint32_t kUtf8 = 106;

/// Reads one document; every step answers false once the bytes run out or make no sense.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    std::optional<Element> document()
    {
        std::uint32_t version = 0;
        std::uint32_t publicId = 0;
        std::uint32_t charset = 0;
        if (!byte(version) || version > 3 || !number(publicId))
            return std::nullopt;
        // An identifier of 0 means that the document type is given as text, by an offset into the
        // string table. The table comes after the character set, so the offset is resolved only
        // once that has been read.
        std::uint32_t publicIdIndex = 0;
        if (publicId == 0 && !number(publicIdIndex))
            return std::nullopt;
        if (!number(charset) || charset != kUtf8 || !stringTable())
            return std::nullopt;

        const std::optional<Page> page = publicId != 0
                                             ? pageOfPublicId(publicId)
                                             : pageOfPublicIdText(tableString(publicIdIndex));
        if (!page)
            return std::nullopt;
        m_page = *page;
        Element root;
        if (!element(root, 0) || m_position != m_bytes.size())
            return std::nullopt;
        const bool isKnownRoot = (root.name == "SyncML" && root.page == Page::SyncML)
                                 || (root.name == "DevInf" && root.page == Page::DevInf);
        return isKnownRoot ? std::optional(std::move(root)) : std::nullopt;
    }

private:
    bool byte(std::uint32_t& value)
    {
        if (m_position >= m_bytes.size())
            return false;
        value = std::uint8_t(m_bytes[m_position++]);
        return true;
    }

    /// A multi-byte integer of at most 32 bits.
    bool number(std::uint32_t& value)
    {
        value = 0;
        // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x20 is
        // 1 * 128 + 32 = 160. A value above 0x1FFFFFF has more than 25 bits and would lose some in
        // the next shift, so it is refused.
        for (int count = 0; count < 5; ++count) {
            std::uint32_t next = 0;
            if (!byte(next) || value > 0x1FFFFFF)
                return false;
            value = value << 7 | (next & 0x7F);
            if (!(next & 0x80))
                return true;
        }
        return false;
    }

    bool stringTable()
    {
        std::uint32_t length = 0;
        if (!number(length) || length > std::uint32_t(m_bytes.size() - m_position))
            return false;
        m_table = m_bytes.sliced(m_position, length);
        m_position += length;
        return true;
    }

    /// The zero-terminated text at `offset` of the string table; empty when there is none.
    QByteArrayView tableString(std::uint32_t offset) const
    {
        if (offset >= std::uint32_t(m_table.size()))
            return {};
        const QByteArrayView rest = m_table.sliced(offset);
        const qsizetype end = rest.indexOf('\0');
        return end < 0 ? QByteArrayView() : rest.first(end);
    }

    bool element(Element& element, int depth)
    {
        std::uint32_t tag = 0;
        while (byte(tag) && tag == kSwitchPage) {
            if (!switchPage())
                return false;
        }
        // When the bytes run out, tag is still 0 and is refused here along with the global tokens
        // up to kLiteral. Attributes are not read, so a tag that has them fails the document.
        if (depth > kDeepestNesting || (tag & kHasAttributes) || (tag & kTokenBits) <= kLiteral)
            return false;
        element.page = m_page;
        element.name = nameOf(m_page, std::uint8_t(tag & kTokenBits));
        // An unknown tag keeps its place under a name that no table has, so that the rest of the
        // message can still be read; as a root it is refused.
        if (element.name.isEmpty())
            element.name = "*Unknown Tag*";
        return !(tag & kHasContent) || content(element, depth);
    }

    bool switchPage()
    {
        std::uint32_t page = 0;
        if (!byte(page) || page > std::uint32_t(Page::DevInf))
            return false;
        // The page stays in force for whatever tags follow, also after the current element ends,
        // until the next switch.
        m_page = Page(page);
        return true;
    }

    bool content(Element& element, int depth)
    {
        while (m_position < m_bytes.size()) {
            // Only looked at, not consumed, since a nested element reads its own tag byte.
            const auto next = std::uint8_t(m_bytes[m_position]);
            if (next == kEnd) {
                ++m_position;
                return true;
            }
            if (!contentItem(element, next, depth))
                return false;
        }
        return false;
    }

    bool contentItem(Element& element, std::uint8_t next, int depth)
    {
        switch (next) {
        case kInlineString:
            ++m_position;
            return inlineString(element.text);
        case kTableString: {
            ++m_position;
            std::uint32_t offset = 0;
            if (!number(offset) || offset >= std::uint32_t(m_table.size()))
                return false;
            element.text += tableString(offset).toByteArray();
            return true;
        }
        case kOpaque:
            ++m_position;
            element.isOpaque = true;
            return opaque(element.text);
        case kEntity: {
            ++m_position;
            std::uint32_t character = 0;
            if (!number(character) || character > 0x10FFFF)
                return false;
            const char32_t codePoint = char32_t(character);
            element.text += QString::fromUcs4(&codePoint, 1).toUtf8();
            return true;
        }
        case kSwitchPage:
            ++m_position;
            return switchPage();
        default:
            // The child joins the tree before it is read. If it fails, the half-built tree goes
            // with it, since document() then returns nothing.
            return this->element(element.add(Element{}), depth + 1);
        }
    }

    bool inlineString(QByteArray& text)
    {
        const qsizetype end = m_bytes.indexOf('\0', m_position);
        if (end < 0)
            return false;
        text += m_bytes.sliced(m_position, end - m_position).toByteArray();
        m_position = end + 1;
        return true;
    }

    bool opaque(QByteArray& text)
    {
        std::uint32_t length = 0;
        if (!number(length) || length > std::uint32_t(m_bytes.size() - m_position))
            return false;
        text += m_bytes.sliced(m_position, length).toByteArray();
        m_position += length;
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    QByteArrayView m_table;
    Page m_page = Page::SyncML;
};

void writeNumber(QByteArray& out, std::uint32_t value)
{
    char bytes[5];
    int count = 0;
    // Collects the groups lowest first and then writes them in reverse: 160 gives 0x20 and 0x01,
    // written as 0x81 0x20. The loop runs at least once, so 0 still takes one byte.
    do {
        bytes[count++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out += char(bytes[--count] | 0x80);
    out += bytes[0];
}

class Writer
{
public:
    /// Without a header; a page switch before and after is counted.
    qsizetype fragmentSize(const Element& element)
    {
        m_page = element.page;
        this->element(element);
        // A page switch is two bytes, so two of them are 4.
        return m_out.size() + 4;
    }

    QByteArray document(const Element& root, Version version)
    {
        m_out += char(kWbxmlVersion);
        writeNumber(m_out, publicIdOf(root.name, version));
        writeNumber(m_out, kUtf8);
        // An empty string table, as the writer puts each text in place.
        writeNumber(m_out, 0);
        // The page must be the one that a reader starts on after this public identifier, or the
        // first tag would be misread.
        m_page = root.page == Page::SyncML ? Page::SyncML : Page::DevInf;
        element(root);
        return m_out;
    }

private:
    /// An element whose name its page lacks, which only a reader can have made, is left out.
    void element(const Element& element)
    {
        const std::uint8_t token = tokenOf(element.page, element.name);
        if (token == 0)
            return;
        // A child may have left another page in force, so each element compares with the page last
        // written and not with its parent's.
        if (element.page != m_page) {
            m_out += char(kSwitchPage);
            m_out += char(element.page);
            m_page = element.page;
        }
        const bool hasContent = !element.children.empty() || !element.text.isEmpty();
        m_out += char(token | (hasContent ? kHasContent : 0));
        if (!hasContent)
            return;
        if (!element.text.isEmpty())
            text(element);
        for (const Element& child : element.children)
            this->element(child);
        m_out += char(kEnd);
    }

    void text(const Element& element)
    {
        // An inline string ends at its first zero byte, so a text that holds one has to go with a
        // length instead.
        if (element.isOpaque || element.text.contains('\0')) {
            m_out += char(kOpaque);
            writeNumber(m_out, std::uint32_t(element.text.size()));
            m_out += element.text;
        } else {
            m_out += char(kInlineString);
            m_out += element.text;
            m_out += '\0';
        }
    }

    QByteArray m_out;
    Page m_page = Page::SyncML;
};

} // namespace

std::optional<Element> decodeWbxml(QByteArrayView bytes)
{
    return Reader(bytes).document();
}

// The header does not declare this; xml.cpp does so itself, for encodedSize(), and its declaration
// must keep to this signature.
qsizetype wbxmlSize(const Element& element)
{
    return Writer().fragmentSize(element);
}

QByteArray encodeWbxml(const Element& root, Version version)
{
    return Writer().document(root, version);
}

} // namespace virtualphone::syncml
