#include "syncmodel/devinf/devinfcodec.h"

#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/text/xmlentities.h"
#include "syncmodel/xml/tag.h"
#include "syncmodel/xml/tagptrarray.h"
#include "syncmodel/xml/xmlparser.h"

#include <array>
#include <utility>

namespace syncmodel::devinf {

namespace {

constexpr std::uint8_t kContentBit = 0x40;
constexpr std::uint8_t kWbxmlEnd = 0x01;

template<typename Number>
Number leadingDigits(const QString& text, bool withSign)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (withSign && at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at)
        value = std::min<std::int64_t>(value * 10 + (text.at(at).unicode() - u'0'), 0xFFFFFFFF);
    return Number(negative ? -value : value);
}

} // namespace

std::int16_t versionOf(const CProtocolMode* version)
{
    return version ? version->GetMode() : 0;
}

std::span<const Element> elements()
{
    return kElements;
}

std::uint8_t tokenOf(const QString& name)
{
    for (const Element& element : kElements) {
        if (name == QStringView(element.name))
            return element.token;
    }
    return 0;
}

int findChild(CTagPtrArray* tags, const QString& name, int kind, int from, int to)
{
    return tags->FindTag(name, kind, from, to);
}

int endOf(CTagPtrArray* tags, int index)
{
    const CTag* tag = tags->GetAt(index);
    return tag && tag->GetMatchIndex() > index ? tag->GetMatchIndex() : index;
}

void readText(CTagPtrArray* tags, CStreamHandler* source, int index, QString& field)
{
    if (index < 0)
        return;
    QString text;
    if (succeeded(tags->GetContentText(index, source, &text, kUtf8CodePage)))
        field = text;
}

bool readChild(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               QString& field)
{
    const int index = findChild(tags, name, 0, from, to);
    readText(tags, source, index, field);
    return index >= 0;
}

bool readUnsigned(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                  std::uint32_t& field)
{
    QString text;
    if (!readChild(tags, source, name, from, to, text))
        return false;
    field = leadingDigits<std::uint32_t>(text, false);
    return true;
}

bool readSigned(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                std::int32_t& field)
{
    QString text;
    if (!readChild(tags, source, name, from, to, text))
        return false;
    field = leadingDigits<std::int32_t>(text, true);
    return true;
}

void forEachChild(CTagPtrArray* tags, const QString& name, int from, int to,
                  const std::function<void(int index)>& visit)
{
    int index = findChild(tags, name, 0, from, to);
    while (index >= 0) {
        visit(index);
        // After the child's end tag; a child without one is passed over by its start tag alone,
        // so that a malformed document never brings the search back.
        const int next = endOf(tags, index) + 1;
        if (to >= 0 && next > to)
            break;
        index = findChild(tags, name, 0, next, to);
    }
}

void appendTexts(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
                 QStringList& list)
{
    forEachChild(tags, name, from, to, [&](int index) {
        QString text;
        readText(tags, source, index, text);
        list.append(text);
    });
}

bool hasElement(CTagPtrArray* tags, const QString& name, int from, int to)
{
    return findChild(tags, name, 0, from, to) >= 0 && findChild(tags, name, 1, from, to) >= 0;
}

void openElement(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token)
{
    if (wbxml)
        out.AppendByte(token | kContentBit);
    else
        out.AppendString(CTag::MakeTagText(name, kStartTag), kAnsiCodePage);
}

void closeElement(CByteStream& out, bool wbxml, const QString& name)
{
    if (wbxml)
        out.AppendByte(kWbxmlEnd);
    else
        out.AppendString(CTag::MakeTagText(name, kEndTag), kAnsiCodePage);
}

void writeText(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
               const QString& text)
{
    if (wbxml) {
        WriteWbxmlTextElement(out, text, token);
        return;
    }
    // A value from the phone or the settings may hold markup characters: they stay data.
    QString escaped = text;
    EncodeXmlEntities(escaped);
    WriteTextElement(out, escaped, name);
}

void writeNumber(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 std::int64_t number)
{
    writeText(out, wbxml, name, token, QString::number(number));
}

void writeEmpty(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token)
{
    if (wbxml)
        out.AppendByte(token);
    else
        out.AppendString(CTag::MakeTagText(name, kEmptyTag), kAnsiCodePage);
}

void writeTexts(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                const QStringList& texts)
{
    for (const QString& text : texts)
        writeText(out, wbxml, name, token, text);
}

bool appendChild(CByteStream& out, HRESULT result, const CByteStream& bytes, bool exact)
{
    if ((exact ? result != S_OK : failed(result)) || bytes.IsEmpty())
        return false;
    out.Append(bytes);
    return true;
}

int createList(std::unique_ptr<CXMLObjectArray>& list)
{
    if (list)
        return 1;
    list = std::make_unique<CXMLObjectArray>();
    return 0;
}

int deleteList(std::unique_ptr<CXMLObjectArray>& list)
{
    if (!list)
        return 1;
    list.reset();
    return 0;
}

} // namespace syncmodel::devinf
