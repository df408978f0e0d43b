#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tamlin {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Thrown by the readers of bits, bytes and boxes when their input ends early or makes no sense.
class MalformedData : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline ByteView bytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline bool startsWith(ByteView bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size()
           && std::ranges::equal(bytes.first(prefix.size()), bytesOf(prefix));
}

/// Up to four characters as one number, the first in the top byte: the order of MP4 box types.
constexpr std::uint32_t packedCode(std::string_view characters)
{
    std::uint32_t code = 0;
    for (const char character : characters)
        code = code << 8 | static_cast<unsigned char>(character);
    return code;
}

enum class ByteOrder { BigEndian, LittleEndian };

/// Takes numbers and blocks from the front of a block of bytes. Throws MalformedData at its end.
class ByteReader
{
public:
    explicit ByteReader(ByteView bytes, ByteOrder order = ByteOrder::BigEndian)
        : m_rest(bytes)
        , m_order(order)
    {}

    ByteView rest() const { return m_rest; }
    std::size_t remaining() const { return m_rest.size(); }
    bool atEnd() const { return m_rest.empty(); }

    ByteView take(std::uint64_t count)
    {
        if (count > m_rest.size())
            throw MalformedData("the data ends early");
        const ByteView taken = m_rest.first(count);
        m_rest = m_rest.subspan(count);
        return taken;
    }

    Bytes copy(std::uint64_t count)
    {
        const ByteView taken = take(count);
        return {taken.begin(), taken.end()};
    }

    void skip(std::uint64_t count) { take(count); }

    std::uint64_t number(std::size_t width)
    {
        const ByteView bytes = take(width);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | bytes[m_order == ByteOrder::BigEndian ? i : width - 1 - i];
        return value;
    }

    std::uint8_t u8() { return std::uint8_t(number(1)); }
    std::uint16_t u16() { return std::uint16_t(number(2)); }
    std::uint32_t u32() { return std::uint32_t(number(4)); }
    std::uint64_t u64() { return number(8); }

private:
    ByteView m_rest;
    ByteOrder m_order;
};

/// Builds a block of bytes from numbers and blocks.
class ByteWriter
{
public:
    explicit ByteWriter(ByteOrder order = ByteOrder::BigEndian)
        : m_order(order)
    {}

    const Bytes& bytes() const { return m_bytes; }
    Bytes take() { return std::move(m_bytes); }
    std::size_t size() const { return m_bytes.size(); }

    ByteWriter& append(ByteView bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    ByteWriter& text(std::string_view characters) { return append(bytesOf(characters)); }

    ByteWriter& zeros(std::size_t count)
    {
        m_bytes.resize(size() + count);
        return *this;
    }

    /// Writes the low `width` bytes of `value`.
    ByteWriter& number(std::uint64_t value, std::size_t width)
    {
        zeros(width);
        patch(size() - width, value, width);
        return *this;
    }

    ByteWriter& u8(std::uint64_t value) { return number(value, 1); }
    ByteWriter& u16(std::uint64_t value) { return number(value, 2); }
    ByteWriter& u32(std::uint64_t value) { return number(value, 4); }
    ByteWriter& u64(std::uint64_t value) { return number(value, 8); }

    /// Overwrites a number that was written before.
    void patch(std::size_t position, std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i, value >>= 8) {
            const std::size_t index = m_order == ByteOrder::BigEndian ? width - 1 - i : i;
            m_bytes[position + index] = std::uint8_t(value);
        }
    }

private:
    Bytes m_bytes;
    ByteOrder m_order;
};

} // namespace tamlin
