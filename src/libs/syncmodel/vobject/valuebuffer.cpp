#include "syncmodel/vobject/valuebuffer.h"

#include "syncmodel/text/textconversion.h"

#include <QLatin1StringView>

#include <cstdint>
#include <cstring>

namespace syncmodel {

namespace {

/// Bytes gathered beyond this are widened when they may be; it is also the most room that the
/// buffer keeps for the next value.
constexpr qsizetype kLongValueBytes = 64 * 1024;
/// The most units that a widened value is given room for at once, 32 MB. A stream that holds
/// more, such as a file of many cards, is not one value: there the text grows as it comes,
/// rather than each long value taking room for the whole rest of the file.
constexpr std::uint64_t kLargestRoom = 16 * 1024 * 1024;

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time, their high bits gathered.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    std::uint64_t seen = 0;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        seen |= word;
    }
    for (; at != end; ++at)
        seen |= static_cast<unsigned char>(*at);
    return (seen & kHighBits) == 0;
}

} // namespace

ValueBuffer::ValueBuffer(std::function<std::uint64_t()> remainingBytes)
    : m_remainingBytes(std::move(remainingBytes))
{}

void ValueBuffer::Clear()
{
    m_bytes.clear();
    m_text = QString();
    m_wideningAllowed = false;
    m_allAscii = true;
    m_widened = false;
}

void ValueBuffer::Append(QByteArrayView bytes)
{
    if (m_widened) {
        if (isAscii(bytes)) {
            m_text.append(QLatin1StringView(bytes));
            return;
        }
        narrow();
    } else if (m_wideningAllowed && m_allAscii
               && qsizetype(m_bytes.size()) + bytes.size() > kLongValueBytes) {
        // The bytes so far are looked at once, when the value first grows long.
        m_allAscii = isAscii(Bytes()) && isAscii(bytes);
        if (m_allAscii) {
            widen(bytes);
            return;
        }
    }
    m_bytes.append(bytes.data(), std::size_t(bytes.size()));
}

bool ValueBuffer::IsEmpty() const
{
    return m_widened ? m_text.isEmpty() : m_bytes.empty();
}

bool ValueBuffer::EndsWith(char byte) const
{
    if (m_widened)
        return m_text.endsWith(QChar(char16_t(static_cast<unsigned char>(byte))));
    return !m_bytes.empty() && m_bytes.back() == byte;
}

void ValueBuffer::Chop()
{
    if (m_widened)
        m_text.chop(1);
    else if (!m_bytes.empty())
        m_bytes.pop_back();
}

QString ValueBuffer::TakeText(int codePage)
{
    QString text;
    if (m_widened) {
        // The text had room for every byte that the stream held, or grew by doubling; what it
        // does not use is given back, in place.
        text = std::move(m_text);
        text.squeeze();
    } else if (!m_bytes.empty()) {
        AllocWideFromBytes(Bytes(), text, codePage);
    }
    Clear();
    return text;
}

void ValueBuffer::ReleaseLongRoom()
{
    if (m_bytes.capacity() > std::size_t(kLongValueBytes))
        std::string().swap(m_bytes);
    // Nor is a value that was not taken because its read failed.
    Clear();
}

void ValueBuffer::widen(QByteArrayView coming)
{
    // A byte becomes a unit, so the value takes at most a unit for each byte left.
    const std::uint64_t room = std::uint64_t(m_bytes.size() + coming.size()) + m_remainingBytes();
    m_text = QString();
    if (room <= kLargestRoom)
        m_text.reserve(qsizetype(room));
    m_text.append(QLatin1StringView(Bytes()));
    m_text.append(QLatin1StringView(coming));
    m_bytes.clear();
    m_widened = true;
}

void ValueBuffer::narrow()
{
    // Every unit is ASCII, so the bytes come back as they were.
    const QByteArray bytes = m_text.toLatin1();
    m_bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    m_text = QString();
    m_widened = false;
    m_allAscii = false;
}

} // namespace syncmodel
