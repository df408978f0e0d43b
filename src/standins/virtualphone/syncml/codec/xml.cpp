#include "virtualphone/syncml/codec/codec.h"

#include <QXmlStreamReader>

namespace virtualphone::syncml {
namespace {

QByteArray namespaceOf(Page page, Version version)
{
    switch (page) {
    case Page::MetInf:
        return "syncml:metinf";
    case Page::DevInf:
        return "syncml:devinf";
    case Page::SyncML:
        break;
    }
    return "SYNCML:SYNCML" + versionText(version);
}

Page pageOfNamespace(QStringView uri)
{
    if (uri.compare(u"syncml:metinf", Qt::CaseInsensitive) == 0)
        return Page::MetInf;
    if (uri.compare(u"syncml:devinf", Qt::CaseInsensitive) == 0)
        return Page::DevInf;
    return Page::SyncML;
}

QByteArray escaped(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += character;
        }
    }
    return out;
}

/// A CDATA section may not hold its own end, so that is split across two sections.
QByteArray characterData(const QByteArray& text)
{
    QByteArray inner = text;
    inner.replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + inner + "]]>";
}

void write(QByteArray& out, const Element& element, Page parentPage, Version version, bool isRoot)
{
    out += '<' + element.name;
    if (isRoot || element.page != parentPage)
        out += " xmlns=\"" + namespaceOf(element.page, version) + '"';
    if (element.children.empty() && element.text.isEmpty()) {
        out += "/>";
        return;
    }
    out += '>';
    if (!element.text.isEmpty())
        out += element.isOpaque ? characterData(element.text) : escaped(element.text);
    for (const Element& child : element.children)
        write(out, child, element.page, version, false);
    out += "</" + element.name + '>';
}

std::optional<Element> readElement(QXmlStreamReader& reader, int depth)
{
    if (depth > kDeepestNesting)
        return std::nullopt;
    Element element{.name = reader.name().toUtf8(), .page = pageOfNamespace(reader.namespaceUri())};
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto child = readElement(reader, depth + 1);
            if (!child)
                return std::nullopt;
            element.add(std::move(*child));
            break;
        }
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                element.isOpaque = true;
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            element.text = element.children.empty() ? text.toUtf8() : QByteArray();
            return element;
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            return std::nullopt;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Element> decodeXml(QByteArrayView bytes)
{
    QXmlStreamReader reader(bytes.toByteArray());
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.tokenType() == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty())
            return std::nullopt;
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return std::nullopt;
    std::optional<Element> root = readElement(reader, 0);
    if (!root)
        return std::nullopt;
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return std::nullopt;
    const bool isKnownRoot = (root->name == "SyncML" && root->page == Page::SyncML)
                             || (root->name == "DevInf" && root->page == Page::DevInf);
    return isKnownRoot ? root : std::nullopt;
}

QByteArray encodeXml(const Element& root, Version version, bool isInner)
{
    QByteArray out =
        isInner ? QByteArray() : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    write(out, root, root.page, version, true);
    return out;
}

qsizetype wbxmlSize(const Element& element);

qsizetype encodedSize(const Element& element, Encoding encoding, Version version)
{
    if (encoding == Encoding::Wbxml)
        return wbxmlSize(element);
    QByteArray out;
    write(out, element, element.page, version, false);
    return out.size();
}

std::optional<Element> decode(QByteArrayView bytes, Encoding* encoding)
{
    qsizetype start = 0;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes[start])))
        ++start;
    const bool isXml = bytes.sliced(start).startsWith("<") || bytes.startsWith("\xEF\xBB\xBF");
    if (encoding)
        *encoding = isXml ? Encoding::Xml : Encoding::Wbxml;
    return isXml ? decodeXml(bytes) : decodeWbxml(bytes);
}

QByteArray encode(const Element& root, Encoding encoding, Version version)
{
    return encoding == Encoding::Xml ? encodeXml(root, version) : encodeWbxml(root, version);
}

} // namespace virtualphone::syncml
