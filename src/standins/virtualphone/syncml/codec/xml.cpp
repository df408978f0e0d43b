/*
 * Reads and writes the XML form, and picks between the two encodings for callers that handle
 * either. On reading, the bytes first pass through keepCarriageReturns(), a light scan of the
 * markup, then through Qt's stream reader, from which readElement() builds the tree by recursion.
 * On writing, write() walks the tree and appends to one buffer. An element's page and its
 * namespace stand for each other in both directions.
 */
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
    // Only this namespace carries the version, as in SYNCML:SYNCML1.2.
    return "SYNCML:SYNCML" + versionText(version);
}

Page pageOfNamespace(QStringView uri)
{
    if (uri.compare(u"syncml:metinf", Qt::CaseInsensitive) == 0)
        return Page::MetInf;
    if (uri.compare(u"syncml:devinf", Qt::CaseInsensitive) == 0)
        return Page::DevInf;
    // Any other namespace, or none, counts as SyncML, whatever version it names.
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
    // A default namespace holds for all that is inside, so it is written only where the page
    // changes, and again where a child changes it back.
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

// Expects the reader on the element's start tag and leaves it on the matching end tag, so the
// caller's loop goes on with the next sibling.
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
            // One CDATA section is enough to mark the whole text as bytes, even with plain text
            // around it.
            if (reader.isCDATA())
                element.isOpaque = true;
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Text between children, such as indentation, is dropped.
            element.text = element.children.empty() ? text.toUtf8() : QByteArray();
            return element;
        // A reference that the reader could not resolve would leave a hole in the text.
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            return std::nullopt;
        default:
            break;
        }
    }
    return std::nullopt;
}

/// Where a markup construct that may hold a carriage return ends, from the "<" that opens it.
qsizetype endOfMarkup(QByteArrayView bytes, qsizetype open)
{
    constexpr std::pair<QByteArrayView, QByteArrayView> kClosers[] = {
        {"<!--", "-->"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
    // These come before the tag scan, as a comment may hold quotes and angle brackets that mean
    // nothing. One that is not closed runs to the end of the bytes.
    for (const auto& [opener, closer] : kClosers) {
        if (bytes.sliced(open).startsWith(opener)) {
            const qsizetype end = bytes.indexOf(closer, open + opener.size());
            return end < 0 ? bytes.size() : end + closer.size();
        }
    }
    // A tag: its attribute values may hold ">".
    char quote = 0;
    for (qsizetype at = open + 1; at < bytes.size(); ++at) {
        const char character = bytes[at];
        if (quote)
            quote = character == quote ? 0 : quote;
        else if (character == '"' || character == '\'')
            quote = character;
        else if (character == '>')
            return at + 1;
    }
    return bytes.size();
}

/// How a tag from `open` to `end` changes the depth of the elements around what follows it.
int depthChange(QByteArrayView bytes, qsizetype open, qsizetype end)
{
    const char second = open + 1 < bytes.size() ? bytes[open + 1] : 0;
    if (second == '/')
        return -1;
    // A start tag adds one level, an end tag takes one away, and an empty-element tag, a comment
    // or a declaration changes nothing.
    const bool isElement = second != '!' && second != '?';
    const bool isEmpty = end >= 2 && bytes[end - 2] == '/';
    return isElement && !isEmpty ? 1 : 0;
}

/// The document with each carriage return of its elements' text as a character reference, which
/// a reader keeps, where it would turn a line end into a bare line feed. A peer counts an item's
/// size on the bytes that it sent, carriage returns and all. Outside the root element the line
/// ends are left as they are, where no text may stand.
QByteArray keepCarriageReturns(QByteArrayView bytes)
{
    constexpr QByteArrayView kCdataStart = "<![CDATA[";
    constexpr QByteArrayView kCdataEnd = "]]>";
    if (!bytes.contains('\r'))
        return bytes.toByteArray();
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    qsizetype at = 0;
    int depth = 0;
    while (at < bytes.size()) {
        const char character = bytes[at];
        if (character == '\r' && depth > 0) {
            out += "&#13;";
            ++at;
        } else if (bytes.sliced(at).startsWith(kCdataStart)) {
            // Sections are handled before other markup, since their content may look like tags and
            // must not change the depth.
            qsizetype end = bytes.indexOf(kCdataEnd, at + kCdataStart.size());
            end = end < 0 ? bytes.size() : end + kCdataEnd.size();
            // A section holds no references, so each carriage return stands between two.
            QByteArray section = bytes.sliced(at, end - at).toByteArray();
            // Each one closes the section, adds the reference and opens a new section;
            // readElement() joins the pieces into one text again.
            section.replace("\r", "]]>&#13;<![CDATA[");
            out += section;
            at = end;
        } else if (character == '<') {
            const qsizetype end = endOfMarkup(bytes, at);
            depth += depthChange(bytes, at, end);
            out += bytes.sliced(at, end - at);
            at = end;
        } else {
            out += character;
            ++at;
        }
    }
    return out;
}

} // namespace

std::optional<Element> decodeXml(QByteArrayView bytes)
{
    QXmlStreamReader reader(keepCarriageReturns(bytes));
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        // A document that declares entities of its own is refused before its root is read, so none
        // of them can expand in an element's text.
        if (reader.tokenType() == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty())
            return std::nullopt;
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return std::nullopt;
    std::optional<Element> root = readElement(reader, 0);
    if (!root)
        return std::nullopt;
    // readElement() stops at the root's end tag. Reading on finds markup errors behind it; a
    // premature end there is let pass, as the root is already whole.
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
    // The root always names its namespace, so an inner document does not depend on the one around
    // it.
    write(out, root, root.page, version, true);
    return out;
}

qsizetype wbxmlSize(const Element& element);

qsizetype encodedSize(const Element& element, Encoding encoding, Version version)
{
    if (encoding == Encoding::Wbxml)
        return wbxmlSize(element);
    QByteArray out;
    // Written as a child of a parent on the same page, so the size includes no namespace for the
    // element itself, but does for descendants where the page changes.
    write(out, element, element.page, version, false);
    return out.size();
}

std::optional<Element> decode(QByteArrayView bytes, Encoding* encoding)
{
    qsizetype start = 0;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes[start])))
        ++start;
    // XML begins with an angle bracket, perhaps after white space, or with a UTF-8 byte order
    // mark. A WBXML document begins with its version, at most 3 for the reader, which is none of
    // these.
    const bool isXml = bytes.sliced(start).startsWith("<") || bytes.startsWith("\xEF\xBB\xBF");
    // Set before decoding, so the caller learns the encoding of a document that fails too.
    if (encoding)
        *encoding = isXml ? Encoding::Xml : Encoding::Wbxml;
    return isXml ? decodeXml(bytes) : decodeWbxml(bytes);
}

QByteArray encode(const Element& root, Encoding encoding, Version version)
{
    return encoding == Encoding::Xml ? encodeXml(root, version) : encodeWbxml(root, version);
}

} // namespace virtualphone::syncml
