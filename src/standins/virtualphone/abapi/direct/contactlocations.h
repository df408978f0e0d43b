#pragma once

#include "virtualphone/content/itemstore.h"

#include <map>

namespace virtualphone {

/// Where each contact of a phone lies for the direct servers: locations from 1 to the total, kept
/// beside the phone's items so that a location names the same contact until it is deleted. A
/// contact added by other means takes the first free location when it is first met.
class ContactLocations
{
public:
    /// Fits the locations to the contacts that the store holds now.
    static Result<ContactLocations> read(const QString& serial, ItemStore& store, int limit);
    phone::Code save() const;

    std::uint32_t total() const { return m_total; }
    std::size_t used() const { return m_numbers.size(); }
    /// 0 for an empty location.
    ItemNumber numberAt(std::uint32_t location) const;
    /// The first used location after `location`; 0 when there is none.
    std::uint32_t nextUsedAfter(std::uint32_t location) const;
    /// 0 when all are used.
    std::uint32_t firstFree() const;

    void place(std::uint32_t location, ItemNumber number) { m_numbers[location] = number; }
    void clear(std::uint32_t location) { m_numbers.erase(location); }

private:
    QString m_file;
    std::uint32_t m_total = 0;
    std::map<std::uint32_t, ItemNumber> m_numbers;
};

} // namespace virtualphone
