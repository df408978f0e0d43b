/*
 * Carries an address and two uninterpreted numbers from the phone's ImppRecord to the record
 * written back: CDataItem builds it while reading a field and copies its values out in
 * toFieldRecord. The values are set at construction and change only by assigning a whole object.
 */
#pragma once

#include <QString>

#include <cstdint>

/// An instant-messaging identity. The two numbers are the phone's and are written back unchanged.
class CImppIdentity
{
public:
    CImppIdentity() = default;
    CImppIdentity(std::uint32_t first, std::uint32_t second, const QString& address)
        : m_first(first)
        , m_second(second)
        , m_address(address)
    {}
    virtual ~CImppIdentity() = default;
    CImppIdentity(const CImppIdentity&) = default;
    CImppIdentity& operator=(const CImppIdentity&) = default;

    std::uint32_t first() const { return m_first; }
    std::uint32_t second() const { return m_second; }
    const QString& address() const { return m_address; }

private:
    std::uint32_t m_first = 0;
    std::uint32_t m_second = 0;
    QString m_address;
};
