/*
 * Keeps one owner for a descriptor, so that it is closed once; -1 marks an object that owns
 * nothing.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace platform {

/// Owns an open file or socket.
class FileDescriptor
{
public:
    FileDescriptor() = default;

    explicit FileDescriptor(int number)
        : m_number(number)
    {}

    FileDescriptor(FileDescriptor&& other) noexcept
        : m_number(std::exchange(other.m_number, -1))
    {}

    // Taking `other` by value lets the swap leave the old number in it, and its destructor then
    // closes that.
    FileDescriptor& operator=(FileDescriptor other) noexcept
    {
        std::swap(m_number, other.m_number);
        return *this;
    }

    ~FileDescriptor()
    {
        if (m_number >= 0)
            ::close(m_number);
    }

    int get() const { return m_number; }
    explicit operator bool() const { return m_number >= 0; }

private:
    int m_number = -1;
};

} // namespace platform
