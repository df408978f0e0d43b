#include "syncml/objects/elementio.h"

#include "syncml/parser/tokens.h"

#include "syncmodel/text/xmlentities.h"
#include "syncmodel/xml/wbxmltokens.h"

namespace syncml::io {

using syncmodel::CTag;
using syncmodel::kEmptyTag;
using syncmodel::kEndTag;
using syncmodel::kStartTag;
using syncmodel::kUtf8CodePage;
namespace wbxml = syncmodel::wbxml;

int findStart(const CTagPtrArray* tags, const QString& name, int from, int to)
{
    return tags ? tags->FindTag(name, kStartTag, from, to) : -1;
}

bool hasEmpty(const CTagPtrArray* tags, const QString& name, int from, int to)
{
    return tags && tags->FindTag(name, kEmptyTag, from, to) >= 0;
}

int pairOf(const CTagPtrArray* tags, int index)
{
    const CTag* tag = tags ? tags->GetAt(index) : nullptr;
    if (!tag)
        return -1;
    const int pair = tag->GetMatchIndex();
    return tags->GetAt(pair) ? pair : -1;
}

bool hasOwnTags(const CTagPtrArray* tags, const QString& name, int from, int to)
{
    return findStart(tags, name, from, to) >= 0 && tags->FindTag(name, kEndTag, from, to) >= 0;
}

bool readChild(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               QString& out)
{
    const int index = findStart(tags, name, from, to);
    if (index < 0)
        return false;
    QString text;
    if (syncmodel::failed(tags->GetContentText(index, source, &text, kUtf8CodePage)))
        return false;
    out = text;
    return true;
}

QString contentText(CTagPtrArray* tags, CStreamHandler* source, int index)
{
    QString text;
    if (tags)
        tags->GetContentText(index, source, &text, kUtf8CodePage);
    return text;
}

Location readLocation(CTagPtrArray* tags, CStreamHandler* source, const QString& element, int from,
                      int to, QString& uri, QString& name)
{
    const int start = findStart(tags, element, from, to);
    if (start < 0)
        return Location::Absent;
    const int end = pairOf(tags, start);
    if (end < 0)
        return Location::WithoutUri;
    readChild(tags, source, u"LocName"_qs, start, end, name);
    return readChild(tags, source, u"LocURI"_qs, start, end, uri) ? Location::Complete
                                                                  : Location::WithoutUri;
}

std::uint32_t unsignedNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + std::uint32_t(text[i].unicode() - u'0');
    return value;
}

std::int32_t signedNumber(const QString& text)
{
    QString rest = text.trimmed();
    bool negative = false;
    if (!rest.isEmpty() && (rest[0] == u'-' || rest[0] == u'+')) {
        negative = rest[0] == u'-';
        rest.remove(0, 1);
    }
    const std::int64_t magnitude = unsignedNumber(rest);
    return std::int32_t(negative ? -magnitude : magnitude);
}

namespace {

QString escaped(const QString& value)
{
    QString text = value;
    syncmodel::EncodeXmlEntities(text);
    return text;
}

} // namespace

void appendText(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                const QString& value, const QString& attributes)
{
    if (wbxml)
        syncmodel::WriteWbxmlTextElement(out, value, token);
    else
        syncmodel::WriteTextElement(out, escaped(value), name, attributes);
}

void appendCData(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 const QString& value)
{
    if (wbxml) {
        syncmodel::WriteWbxmlTextElement(out, value, token);
        return;
    }
    QString text = value;
    syncmodel::WrapCData(text);
    syncmodel::WriteTextElement(out, text, name);
}

void appendOpaque(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                  const QString& value, const QString& attributes)
{
    if (!wbxml) {
        syncmodel::WriteTextElement(out, escaped(value), name, attributes);
        return;
    }
    out.AppendByte(syncmodel::WbxmlTagByte(token, true, false));
    syncmodel::AppendWbxmlOpaqueText(out, value);
    out.AppendByte(wbxml::kEnd);
}

void appendEmpty(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token)
{
    if (wbxml)
        out.AppendByte(syncmodel::WbxmlTagByte(token, false, false));
    else
        out.AppendString(CTag::MakeTagText(name, kEmptyTag), syncmodel::kAnsiCodePage);
}

void appendStart(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 const QString& attributes)
{
    if (wbxml)
        out.AppendByte(syncmodel::WbxmlTagByte(token, true, false));
    else
        out.AppendString(CTag::MakeTagText(name, kStartTag, attributes), syncmodel::kAnsiCodePage);
}

void appendEnd(CByteStream& out, bool wbxml, const QString& name)
{
    if (wbxml)
        out.AppendByte(wbxml::kEnd);
    else
        out.AppendString(CTag::MakeTagText(name, kEndTag), syncmodel::kAnsiCodePage);
}

bool appendLocation(CByteStream& out, bool wbxml, const QString& element, std::uint8_t token,
                    const QString& uri, const QString& name)
{
    if (uri.isEmpty())
        return false;
    appendStart(out, wbxml, element, token);
    appendText(out, wbxml, u"LocURI"_qs, token::kLocURI, uri);
    if (!name.isEmpty())
        appendCData(out, wbxml, u"LocName"_qs, token::kLocName, name);
    appendEnd(out, wbxml, element);
    return true;
}

bool appendObject(CByteStream& out, CXMLObject* object, bool wbxml, CXMLParser* parser,
                  const CProtocolMode* version)
{
    if (!object || object->Write(wbxml, parser, version) <= 0)
        return false;
    CByteStream bytes;
    if (object->GetOutput(bytes) != syncmodel::S_OK)
        return false;
    out.Append(bytes);
    return true;
}

} // namespace syncml::io
