#pragma once

#include <QHashFunctions>

#include <cstdint>

namespace platform {

/// Names one receiver of window messages among all of the user's processes. It is a 32-bit
/// number, so that it can travel as a message parameter or an automation argument; 0 names none.
class WindowHandle
{
public:
    constexpr WindowHandle() = default;

    constexpr explicit WindowHandle(std::uint32_t value)
        : m_value(value)
    {}

    constexpr std::uint32_t value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }

    friend constexpr bool operator==(WindowHandle, WindowHandle) = default;

private:
    std::uint32_t m_value = 0;
};

inline size_t qHash(WindowHandle handle, size_t seed = 0)
{
    return ::qHash(handle.value(), seed);
}

} // namespace platform
