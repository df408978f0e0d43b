/*
 * Maps small, lasting location numbers to the contacts of one phone and keeps the map in a JSON
 * file. read() joins the file with the contacts present now, dropping entries that no longer fit
 * and placing contacts that have none. It changes only memory, so a caller that gives out or
 * changes locations has to call save().
 */
#include "virtualphone/abapi/direct/contactlocations.h"

#include "phone/api/phoneservers.h"
#include "virtualphone/core/phonestore.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace virtualphone {

Result<ContactLocations> ContactLocations::read(const QString& serial, ItemStore& store, int limit)
{
    ContactLocations locations;
    locations.m_file = phoneFolder(serial) + u"/contactlocations.json"_qs;
    // A limit of 0 or less stands for none and leaves the interface's own maximum.
    locations.m_total = limit > 0 ? std::min<std::uint32_t>(limit, phone::kMostContactLocations)
                                  : phone::kMostContactLocations;
    const auto contacts =
        store.reading([&] { return store.list(Kind::Contact, phone::kFolderRoot); });
    if (!contacts)
        return contacts.error();
    QSet<ItemNumber> present;
    // Holds the contacts still without a location; each one placed from the file is taken out.
    for (const ItemPlace& place : *contacts)
        present.insert(place.number);

    QFile file(locations.m_file);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
            const std::uint32_t location = entry.key().toUInt();
            const auto number = ItemNumber(entry.value().toString().toLongLong());
            // remove() is true only for a contact that exists and was not met before, so deleted
            // contacts and second entries for the same one drop out.
            if (location >= 1 && location <= locations.m_total && present.remove(number))
                locations.m_numbers[location] = number;
        }
    }
    for (const ItemPlace& place : *contacts) {
        if (!present.contains(place.number))
            continue;
        const std::uint32_t free = locations.firstFree();
        if (free == 0)
            break;
        locations.m_numbers[free] = place.number;
    }
    return locations;
}

phone::Code ContactLocations::save() const
{
    QJsonObject stored;
    // Numbers are written as strings because a JSON number is read as a double, which is not exact
    // for every 64-bit value.
    for (const auto& [location, number] : m_numbers)
        stored.insert(QString::number(location), QString::number(number));
    return platform::replaceFile(m_file, QJsonDocument(stored).toJson(QJsonDocument::Compact))
               ? phone::SARV_OK
               : kStoreFailure;
}

ItemNumber ContactLocations::numberAt(std::uint32_t location) const
{
    const auto found = m_numbers.find(location);
    return found == m_numbers.end() ? 0 : found->second;
}

std::uint32_t ContactLocations::nextUsedAfter(std::uint32_t location) const
{
    // Locations begin at 1, so asking with 0 gives the first used one.
    const auto found = m_numbers.upper_bound(location);
    return found == m_numbers.end() ? 0 : found->first;
}

std::uint32_t ContactLocations::firstFree() const
{
    // The map is sorted, so the first mismatch is the lowest gap: with 1, 2 and 4 used, the
    // candidate stops at 3.
    std::uint32_t candidate = 1;
    for (const auto& [location, number] : m_numbers) {
        if (location != candidate)
            break;
        ++candidate;
    }
    return candidate <= m_total ? candidate : 0;
}

} // namespace virtualphone
