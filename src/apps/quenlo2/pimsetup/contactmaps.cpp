/*
 * Turns a table of contact mapping rows into property maps between the phone, a common name and
 * the PC. WriteContactMaps clears the contact maps and passes each row to addRow, which handles
 * the phone cell and the PC cell independently.
 */
#include "quenlo2/pimsetup/contactmaps.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include <QString>
#include <QStringList>

namespace quenlo2 {

namespace {

struct Property
{
    QString name;
    QString parameters;
};

/// "TEL;WORK;FAX" as the name TEL and the parameters "WORK;FAX".
Property splitProperty(const QString& text)
{
    // Only the first semicolon separates, so the parameters keep theirs; a text without one is all
    // name.
    const qsizetype separator = text.indexOf(u';');
    if (separator < 0)
        return {text, {}};
    return {text.left(separator), text.mid(separator + 1)};
}

QStringList cellProperties(const char* cell)
{
    // The separator is a comma with a space: "TEL;HOME, TEL;WORK" gives two properties, and an
    // empty cell gives none.
    return QString::fromLatin1(cell).split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

int directionFlags(MapDirection direction)
{
    switch (direction) {
    case MapDirection::kIn:
        return syncmodel::CMapSetup::kMapIn;
    case MapDirection::kBoth:
        return syncmodel::CMapSetup::kMapIn | syncmodel::CMapSetup::kMapOut;
    case MapDirection::kOut:
        return syncmodel::CMapSetup::kMapOut;
    case MapDirection::kNone:
        break;
    }
    // No flags makes addRow skip that side of the row.
    return 0;
}

void addRow(syncmodel::CMapSetup& maps, const ContactMapRow& row)
{
    const QString common = QString::fromLatin1(row.common);
    if (const int flags = directionFlags(row.phoneDirection)) {
        // Every property of a cell gets its own map to the same common name.
        for (const QString& text : cellProperties(row.phone)) {
            const Property property = splitProperty(text);
            maps.AddPropertyMapSide0(syncmodel::kContacts, property.name, property.parameters,
                                     flags, common);
        }
    }
    if (const int flags = directionFlags(row.pcDirection)) {
        for (const QString& text : cellProperties(row.pc)) {
            const Property property = splitProperty(text);
            maps.AddPropertyMap(syncmodel::kContacts, common, flags, property.parameters,
                                property.name);
        }
    }
}

} // namespace

bool WriteContactMaps(syncmodel::CMapSetup& maps, std::span<const ContactMapRow> rows)
{
    // Resetting first keeps earlier contact maps from mixing with the new rows; if it fails, no
    // row is written.
    if (!maps.ResetDataType(syncmodel::kContacts))
        return false;
    for (const ContactMapRow& row : rows)
        addRow(maps, row);
    return true;
}

} // namespace quenlo2
