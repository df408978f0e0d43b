/*
 * Keeps a byte buffer in one QByteArray and offers editing, text, hexadecimal and file conversions
 * on it. The constructors from raw data and text go through `Set` and `SetString`, so they share
 * the treatment of null data and unknown code pages. Indexed access goes through `checkIndex`,
 * while ranges and counts are mostly clamped. Pointers from `GetData` last only until the buffer
 * is next changed.
 */
#include "syncmodel/bytes/bytestream.h"

#include "syncmodel/results.h"

#include "platform/codepage.h"

#include <QFile>
#include <QIODevice>

#include <stdexcept>

namespace syncmodel {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Takes both letter cases; any other character, also one beyond ASCII, gives −1.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

void appendHex(QString& text, std::uint8_t byte)
{
    text += QLatin1Char(kHexDigits[byte >> 4]);
    text += QLatin1Char(kHexDigits[byte & 0xF]);
}

} // namespace

CByteStream::CByteStream(const void* data, int count)
{
    Set(data, count);
}

CByteStream::CByteStream(const QString& text, unsigned codePage)
{
    SetString(text, codePage);
}

CByteStream::CByteStream(QByteArray bytes)
    : m_bytes(std::move(bytes))
{}

void CByteStream::Set(const void* data, int count)
{
    if (!data)
        return;
    // The clamp matters: QByteArray takes a negative size as a request to measure a
    // zero-terminated string. Here a negative count gives an empty stream.
    m_bytes = QByteArray(static_cast<const char*>(data), qMax(count, 0));
}

void CByteStream::Copy(const CByteStream& other)
{
    m_bytes = other.m_bytes;
}

// Null for an empty stream, so callers must check the length or the pointer before reading.
const std::uint8_t* CByteStream::GetData() const
{
    return m_bytes.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(m_bytes.constData());
}

std::uint8_t* CByteStream::GetData()
{
    // The non-const `data()` detaches from copies that share the bytes, so writing through the
    // pointer leaves other streams unchanged.
    return m_bytes.isEmpty() ? nullptr : reinterpret_cast<std::uint8_t*>(m_bytes.data());
}

void CByteStream::SetSize(int size)
{
    const qsizetype old = m_bytes.size();
    m_bytes.resize(qMax(size, 0));
    // `resize` leaves added bytes uninitialised, hence the explicit fill.
    if (m_bytes.size() > old)
        std::fill(m_bytes.begin() + old, m_bytes.end(), '\0');
}

void CByteStream::Clear()
{
    m_bytes = QByteArray();
}

void CByteStream::checkIndex(int index) const
{
    if (index < 0 || index >= m_bytes.size())
        throw std::out_of_range("byte stream index outside its length");
}

std::uint8_t CByteStream::GetAt(int index) const
{
    checkIndex(index);
    return std::uint8_t(m_bytes[index]);
}

void CByteStream::SetAt(int index, std::uint8_t value)
{
    checkIndex(index);
    m_bytes[index] = char(value);
}

int CByteStream::AppendByte(std::uint8_t value)
{
    m_bytes.append(char(value));
    return int(m_bytes.size()) - 1;
}

void CByteStream::Append(const void* data, int count)
{
    if (data && count > 0)
        m_bytes.append(static_cast<const char*>(data), count);
}

// Only the start index is checked and can throw; a count past the end removes up to the end.
void CByteStream::RemoveAt(int index, int count)
{
    checkIndex(index);
    m_bytes.remove(index, count);
}

void CByteStream::ExtractLeft(CByteStream& target, int count)
{
    // The unsigned cast turns a negative count into a huge one, so `qMin` picks the whole length.
    const qsizetype moved = qMin(qsizetype(unsigned(count)), m_bytes.size());
    target.m_bytes = m_bytes.left(moved);
    m_bytes.remove(0, moved);
    m_bytes.squeeze();
}

CByteStream CByteStream::Left(int count) const
{
    if (count <= 0)
        return {};
    return CByteStream(m_bytes.left(count));
}

// Differs from `Left` at the full length: of four bytes, `Left(4)` gives all four, `Right(4)` none
// and `Right(3)` the last three.
CByteStream CByteStream::Right(int count) const
{
    if (count <= 0 || count >= m_bytes.size())
        return {};
    return CByteStream(m_bytes.right(count));
}

QString CByteStream::GetString(unsigned codePage, int start, int end) const
{
    if (end < 0)
        end = GetLength();
    // `start` is bounded first because it's the lower bound of `end`. With 10 bytes, start 7 and
    // end 3 become the empty range [7, 7). Positions count bytes, so a range can cut through a
    // UTF-8 character.
    start = qBound(0, start, GetLength());
    end = qBound(start, end, GetLength());
    const QByteArrayView range(m_bytes.constData() + start, end - start);
    if (codePage == kAnsiCodePage)
        return platform::fromSystemCodePage(range);
    if (codePage == kUtf8CodePage)
        return QString::fromUtf8(range);
    return {};
}

int CByteStream::AppendString(const QString& text, unsigned codePage)
{
    if (codePage == kAnsiCodePage)
        m_bytes.append(platform::toSystemCodePage(text));
    else if (codePage == kUtf8CodePage)
        m_bytes.append(text.toUtf8());
    else
        return int(codePage);
    return 0;
}

// An unknown code page leaves the stream empty, and the result of `AppendString` is dropped.
void CByteStream::SetString(const QString& text, unsigned codePage)
{
    Clear();
    AppendString(text, codePage);
}

QString CByteStream::GetHexString() const
{
    QString text;
    text.reserve(m_bytes.size() * 2);
    for (char byte : m_bytes)
        appendHex(text, std::uint8_t(byte));
    return text;
}

QString CByteStream::FormatHex(QChar separator, const QString& separatorText, int charPeriod,
                               int textPeriod) const
{
    QString text;
    for (int i = 0; i < GetLength(); ++i) {
        if (!text.isEmpty()) {
            // The text separator wins where both periods match, and a period of 0 is tested before
            // the modulo to avoid dividing by zero. Bytes 01 02 03 04 with a blank every 1 and "-"
            // every 2 give "01 02-03 04".
            if (!separatorText.isEmpty() && textPeriod != 0 && i % textPeriod == 0)
                text += separatorText;
            else if (separator != QChar(0) && charPeriod != 0 && i % charPeriod == 0)
                text += separator;
        }
        appendHex(text, std::uint8_t(m_bytes[i]));
    }
    return text;
}

int CByteStream::SetHexString(const QString& hex)
{
    Clear();
    // Digits are collected aside, so a bad one leaves the stream empty and not half filled. "1F2"
    // gives one byte, but "1FG" fails, since an unpaired last character is still checked.
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size() + 1 && i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        if (high < 0)
            return -1;
        if (i + 1 >= hex.size())
            break;
        const int low = hexValue(hex[i + 1]);
        if (low < 0)
            return -1;
        bytes.append(char(high << 4 | low));
    }
    m_bytes = bytes;
    return GetLength();
}

std::int32_t CByteStream::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return E_FAIL;
    }
    // The size is taken before reading to detect a short read; the bytes that did arrive are kept.
    const qint64 expected = file.size();
    m_bytes = file.readAll();
    return m_bytes.size() < expected ? S_FALSE : S_OK;
}

void CByteStream::WriteTo(QIODevice& file, bool indent) const
{
    if (indent)
        writeIndented(file);
    else
        file.write(m_bytes);
}

void CByteStream::writeIndented(QIODevice& file) const
{
    const qsizetype size = m_bytes.size();
    int depth = 0;
    // Set once text or an empty-element tag was passed. It stays set through a run of end tags, so
    // that each one steps a level back.
    bool closed = false;
    QByteArray out;
    out.reserve(size + size / 8);
    for (qsizetype i = 0; i < size; ++i) {
        out.append(m_bytes[i]);
        if (m_bytes[i] != '>' || i + 1 >= size)
            continue;
        // Text follows the tag, so no break goes in: it would change the element's content.
        if (m_bytes[i + 1] != '<') {
            closed = true;
            continue;
        }
        if (i + 2 >= size)
            continue;
        if (i > 0 && m_bytes[i - 1] == '/')
            closed = true;
        const bool third_is_slash = m_bytes[i + 2] == '/';
        // For "<a><b>x</b></a>": after "<a>" the depth becomes 1 and "<b>" is indented by two
        // blanks; the x sets `closed`; after "</b>" the coming "</a>" lowers the depth to 0.
        if (closed) {
            if (third_is_slash)
                --depth;
            else
                closed = false;
        } else if (!third_is_slash) {
            ++depth;
        }
        out.append("\r\n");
        for (int level = 0; level < depth; ++level)
            out.append("  ");
    }
    file.write(out);
}

} // namespace syncmodel
