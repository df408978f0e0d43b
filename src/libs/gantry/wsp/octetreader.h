#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gantry {

using Octets = std::vector<std::uint8_t>;
using OctetView = std::span<const std::uint8_t>;

inline std::string_view asText(OctetView octets)
{
    return {reinterpret_cast<const char*>(octets.data()), octets.size()};
}

/// The only way the codec looks at outside data. A read beyond the end yields zero or nothing,
/// moves to the end and marks the reader as failed, so that a parser may check once, when done.
class OctetReader
{
public:
    explicit OctetReader(OctetView data)
        : m_data(data)
    {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_position == m_data.size(); }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_data.size() - m_position; }

    void fail()
    {
        m_failed = true;
        m_position = m_data.size();
    }

    /// The next octet, or 0 at the end. Never fails.
    std::uint8_t peek() const { return atEnd() ? 0 : m_data[m_position]; }

    /// Passes over the next octet if it is `octet`.
    bool accept(std::uint8_t octet)
    {
        if (atEnd() || peek() != octet)
            return false;
        ++m_position;
        return true;
    }

    std::uint8_t takeOctet()
    {
        const OctetView octet = take(1);
        return octet.empty() ? 0 : octet.front();
    }

    OctetView take(std::size_t count)
    {
        if (count > remaining()) {
            fail();
            return {};
        }
        m_position += count;
        return m_data.subspan(m_position - count, count);
    }

    /// A zero-terminated text, without its terminator.
    std::string_view takeText()
    {
        const OctetView rest = m_data.subspan(m_position);
        const std::string_view text = asText(take(std::ranges::find(rest, 0) - rest.begin()));
        takeOctet();
        return m_failed ? std::string_view() : text;
    }

private:
    OctetView m_data;
    std::size_t m_position = 0;
    bool m_failed = false;
};

} // namespace gantry
