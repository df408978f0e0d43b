/*
 * Reads an owned input buffer through one read position and keeps an outgoing message beside it.
 * The read position stays on the last byte used, so each of the WBXML primitives starts at the
 * byte after it and leaves it on the last byte it took. Running off the end resets the position to
 * -1, from where MoveNext starts over at the first byte. A caller that wants to retry once more
 * data is appended therefore saves the position before reading and restores it afterwards.
 */
#include "syncmodel/xml/streamhandler.h"

#include "syncmodel/bytes/mbuint32.h"

#include <QRandomGenerator>

#include <cstring>

namespace syncmodel {

CStreamHandler::CStreamHandler(const CByteStream& input, bool directOpaqueCopy)
    : m_input(std::make_unique<CByteStream>(input))
    , m_directOpaqueCopy(directOpaqueCopy)
{}

CStreamHandler::~CStreamHandler()
{
    ClearAll();
}

int CStreamHandler::SetOwnerWindow(std::int32_t window)
{
    m_ownerWindow = window;
    return 0;
}

int CStreamHandler::SetOutput(const CByteStream* message)
{
    // The old output is replaced before the check, so a null or empty message leaves an empty
    // output and not the previous message.
    m_output = std::make_unique<CByteStream>();
    if (!message || message->IsEmpty())
        return -1;
    m_output->Copy(*message);
    return 1;
}

int CStreamHandler::AppendInput(std::unique_ptr<CByteStream> bytes)
{
    if (!bytes || bytes->IsEmpty())
        return 1;
    if (!m_input)
        m_input = std::make_unique<CByteStream>();
    m_input->Append(*bytes);
    // New bytes make a drained stream readable again. The position stays as it is, so reading goes
    // on from there, or from the first byte if it is -1.
    m_consumed = false;
    return 0;
}

HRESULT CStreamHandler::MoveFirst(std::uint8_t* byte)
{
    ResetMarkers();
    if (!m_input)
        return E_FAIL;
    if (m_input->IsEmpty())
        return S_FALSE;
    m_markers.position = 0;
    return GetCurrent(byte);
}

HRESULT CStreamHandler::MoveLast(std::uint8_t* byte)
{
    ResetMarkers();
    if (!m_input)
        return E_FAIL;
    if (m_input->IsEmpty())
        return S_FALSE;
    m_markers.position = m_input->GetLength() - 1;
    return GetCurrent(byte);
}

HRESULT CStreamHandler::MoveNext(std::uint8_t* byte)
{
    if (!m_input)
        return E_FAIL;
    if (m_markers.position == -1)
        return MoveFirst(byte);
    // With three bytes and position 2, 3 >= 3 ends the stream; a further call would deliver byte 0
    // again, so callers must stop at S_FALSE.
    if (m_markers.position + 1 >= m_input->GetLength()) {
        m_consumed = true;
        ResetMarkers();
        return S_FALSE;
    }
    ++m_markers.position;
    if (byte)
        *byte = m_input->GetData()[m_markers.position];
    return S_OK;
}

HRESULT CStreamHandler::MovePrev(std::uint8_t* byte)
{
    if (!m_input)
        return E_FAIL;
    // SetPosition checks no range, so a position at or past the end is brought back to the last
    // byte first.
    if (m_markers.position >= m_input->GetLength())
        return MoveLast(byte);
    if (--m_markers.position < 0) {
        ResetMarkers();
        return S_FALSE;
    }
    return GetCurrent(byte);
}

HRESULT CStreamHandler::GetCurrent(std::uint8_t* byte)
{
    if (!m_input)
        return E_FAIL;
    if (m_markers.position < 0 || m_markers.position >= m_input->GetLength()) {
        ResetMarkers();
        return S_FALSE;
    }
    if (byte)
        *byte = m_input->GetData()[m_markers.position];
    return S_OK;
}

HRESULT CStreamHandler::SavePosition(StreamPosition* marker, bool after) const
{
    if (!marker)
        return E_POINTER;
    *marker = m_markers;
    // With `after`, reading resumes behind the current byte; without it, the current byte is read
    // again. At position 5 the marker holds 5 or 4, and MoveNext then gives byte 6 or 5.
    marker->position = after ? m_markers.position : m_markers.position - 1;
    return S_OK;
}

HRESULT CStreamHandler::RestorePosition(const StreamPosition* marker)
{
    if (!marker)
        return E_POINTER;
    // The consumed flag is not rolled back with the position.
    m_markers.position = marker->position;
    return S_OK;
}

bool CStreamHandler::IsConsumed() const
{
    return m_input && m_consumed;
}

std::int32_t CStreamHandler::GetInputSize() const
{
    return m_input ? m_input->GetLength() : -1;
}

HRESULT CStreamHandler::ReadMbUInt32(std::uint32_t* value)
{
    std::uint32_t result = 0;
    for (int read = 0; read < kMaxMbUInt32Bytes; ++read) {
        std::uint8_t byte = 0;
        if (MoveNext(&byte) != S_OK)
            return E_ABORT;
        // Each byte adds seven bits, highest group first, and a set top bit announces another
        // byte: 0x81 0x20 gives 1 << 7 | 0x20 = 160. In a five-byte number the bits above the 32nd
        // are shifted out.
        result = result << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            if (value)
                *value = result;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CStreamHandler::ReadInlineString(CByteStream& out)
{
    if (!m_input)
        return E_ABORT;
    const std::int32_t start = m_markers.position + 1;
    const std::int32_t size = m_input->GetLength();
    if (start >= size) {
        // Called for its handling of the end of the data, not for a byte.
        MoveNext();
        return E_ABORT;
    }
    const std::uint8_t* data = m_input->GetData();
    const void* zero = std::memchr(data + start, 0, std::size_t(size - start));
    // Without a terminator the string is incomplete: nothing is appended to `out`, and the input
    // counts as consumed.
    if (!zero) {
        m_consumed = true;
        ResetMarkers();
        return E_ABORT;
    }
    const auto end = std::int32_t(static_cast<const std::uint8_t*>(zero) - data);
    out.Append(data + start, end - start);
    // The position rests on the zero itself, so the next MoveNext gives the byte behind it. From
    // position 4 with the zero at 9, bytes 5 to 8 are appended.
    m_markers.position = end;
    return S_OK;
}

HRESULT CStreamHandler::ReadTableString(CByteStream& out, std::uint32_t* index,
                                        const CBinaryStringTable& table)
{
    std::uint32_t at = 0;
    const HRESULT result = ReadMbUInt32(&at);
    if (result != S_OK)
        return result;
    // Stored before the range check, so the caller learns the index even when the answer is
    // E_INVALIDARG.
    if (index)
        *index = at;
    if (at >= std::uint32_t(table.GetLength()))
        return E_INVALIDARG;
    const std::uint8_t* data = table.GetData() + at;
    const std::size_t available = std::size_t(table.GetLength()) - at;
    const void* zero = std::memchr(data, 0, available);
    // A last string without a zero runs to the end of the table.
    const std::size_t length =
        zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - data) : available;
    out.Append(data, int(length));
    return S_OK;
}

HRESULT CStreamHandler::ReadOpaque(CByteStream& out, std::uint32_t* length)
{
    std::uint32_t count = 0;
    const HRESULT result = ReadMbUInt32(&count);
    if (result != S_OK)
        return result;
    if (length)
        *length = count;
    // The length comes from the input and can reach 0xFFFFFFFF. The comparison is made in 64 bits,
    // since as a signed 32-bit number such a length would be negative and pass.
    const std::int64_t available = std::int64_t(m_input->GetLength()) - m_markers.position - 1;
    if (std::int64_t(count) > available) {
        m_consumed = true;
        ResetMarkers();
        return E_ABORT;
    }
    out.Append(m_input->GetData() + m_markers.position + 1, int(count));
    m_markers.position += std::int32_t(count);
    return S_OK;
}

HRESULT CStreamHandler::CopyInputBytes(CByteStream& out, std::int32_t from,
                                       std::int32_t count) const
{
    if (!m_input)
        return E_FAIL;
    if (count <= 0) {
        out.Clear();
        return S_OK;
    }
    if (from < 0 || from >= m_input->GetLength())
        return E_FAIL;
    // A count beyond the end is shortened without an error: 10 bytes from offset 8 of a 12-byte
    // input give 4.
    const std::int32_t taken = std::min(count, m_input->GetLength() - from);
    out.Set(m_input->GetData() + from, taken);
    return S_OK;
}

HRESULT CStreamHandler::GetInputText(QString& out, std::int32_t from, std::int32_t count,
                                     unsigned codePage) const
{
    if (count <= 0) {
        out.clear();
        return m_input ? S_OK : E_FAIL;
    }
    CByteStream bytes;
    const HRESULT result = CopyInputBytes(bytes, from, count);
    // On failure `out` keeps its former text.
    if (result == S_OK)
        out = bytes.GetString(codePage);
    return result;
}

HRESULT CStreamHandler::DiscardInput(std::int32_t last)
{
    if (!m_input)
        return E_FAIL;
    // Discarding through the last byte drops the stream object too: GetInputSize then answers -1
    // and the Move methods E_FAIL until AppendInput creates a new one.
    if (last + 1 >= m_input->GetLength()) {
        m_input.reset();
        return S_OK;
    }
    if (last >= 0)
        m_input->RemoveAt(0, last + 1);
    return S_OK;
}

void CStreamHandler::ClearAll()
{
    ResetMarkers();
    if (m_input)
        m_input->Clear();
    if (m_output)
        m_output->Clear();
    // IsConsumed also asks for an input stream, so after this it is true for a cleared input and
    // false where there was none.
    m_consumed = true;
}

QString CStreamHandler::GetContentType() const
{
    const QString marker = u"Content-Type:"_qs;
    for (const QString& line : m_headerLines) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        QString value = line.mid(at + marker.size());
        while (!value.isEmpty() && value[0] == u' ')
            value.remove(0, 1);
        const qsizetype semicolon = value.indexOf(u';');
        return semicolon < 0 ? value : value.left(semicolon);
    }
    return {};
}

QString MakeNonce()
{
    QRandomGenerator* random = QRandomGenerator::system();
    // Fifteen bits fit in four hexadecimal digits, and the padding keeps the length at eight: 0x1A
    // first and 0x7FFF second give "7FFF001A".
    const std::uint32_t first = random->generate() & 0x7FFF;
    const std::uint32_t second = random->generate() & 0x7FFF;
    return u"%1%2"_qs.arg(second, 4, 16, QChar(u'0')).arg(first, 4, 16, QChar(u'0')).toUpper();
}

std::int16_t MapTypeCode(std::int16_t code)
{
    // The whole code is compared, not its single bits: 17 has its own case, while another
    // combination such as 3 gives 8.
    switch (std::uint16_t(code)) {
    case 1:
    case 17:
    case 256:
    case 768:
        return 0;
    case 2:
        return 4;
    case 4:
    case 1024:
    case 2048:
        return 6;
    case 8:
    case 64:
        return 7;
    case 16:
    case 512:
        return 3;
    case 32:
        return 5;
    default:
        return 8;
    }
}

bool EqualsNumber(const QString& text, std::int32_t number)
{
    // The written forms are compared, so "07" does not equal 7.
    return text == QString::number(number);
}

} // namespace syncmodel
