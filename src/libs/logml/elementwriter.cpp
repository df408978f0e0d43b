/*
 * Builds LogML output by appending to a caller's byte stream, as WBXML or XML text depending on
 * the flag given at construction. open and close bracket an element, child puts one content
 * between them, and number goes through child. Nothing tracks the nesting, so the caller must
 * close elements in the reverse order of opening.
 */
#include "logml/elementwriter.h"

#include "logml/logobject.h"
#include "logml/logtypes.h"

#include "syncmodel/bytes/mbuint32.h"

namespace logml {

using syncmodel::CByteStream;
using syncmodel::kAnsiCodePage;
using syncmodel::kUtf8CodePage;

namespace {

constexpr std::uint8_t kWbxmlVersion12 = 0x02;
constexpr std::uint8_t kPublicIdInTable = 0x00;
constexpr std::uint8_t kUtf8Charset = 0x6A;

QString nameOf(std::uint8_t token)
{
    return QString::fromLatin1(LogTokenName(token));
}

} // namespace

void AppendOpaque(CByteStream& out, const CByteStream& bytes)
{
    out.AppendByte(kWbxmlOpaque);
    syncmodel::AppendMbUInt32(std::uint32_t(bytes.GetLength()), out);
    out.Append(bytes);
}

CByteStream LogMLHeader()
{
    CByteStream header;
    const QByteArray publicId(kLogMLPublicId);
    // The public identifier is given as offset 0 of the string table, and the table's length
    // counts the terminator: 27 characters give 28, and 5 + 27 + 1 makes the 33 bytes.
    for (const std::uint8_t byte : {kWbxmlVersion12, kPublicIdInTable, std::uint8_t(0),
                                    kUtf8Charset, std::uint8_t(publicId.size() + 1)})
        header.AppendByte(byte);
    header.Append(publicId.constData(), int(publicId.size()));
    header.AppendByte(0);
    return header;
}

void ElementWriter::open(std::uint8_t token)
{
    if (m_binary)
        m_out.AppendByte(token | kWbxmlContent);
    else
        m_out.AppendString(u'<' + nameOf(token) + u'>', kUtf8CodePage);
}

void ElementWriter::close(std::uint8_t token)
{
    // WBXML's end token names no element, so the token matters only for XML.
    if (m_binary)
        m_out.AppendByte(kWbxmlEnd);
    else
        m_out.AppendString(u"</"_qs + nameOf(token) + u'>', kUtf8CodePage);
}

void ElementWriter::marker(std::uint8_t token)
{
    // The content bit stays clear, so no end token may follow.
    if (m_binary)
        m_out.AppendByte(token);
    else
        m_out.AppendString(u'<' + nameOf(token) + u"/>"_qs, kUtf8CodePage);
}

void ElementWriter::child(std::uint8_t token, const QString& text, Content content)
{
    open(token);
    if (m_binary)
        AppendOpaque(m_out,
                     CByteStream(text, content == Content::Utf8 ? kUtf8CodePage : kAnsiCodePage));
    else
        m_out.AppendString(WrapLogCData(text), kUtf8CodePage);
    close(token);
}

void ElementWriter::number(std::uint8_t token, std::int32_t value)
{
    child(token, QString::number(value), Content::Ansi);
}

} // namespace logml
