#pragma once

// Cards of one number, address or e-mail each, carried by sync-roundtrip from a phone through a PC
// store to a second phone: what kind the store gives each, and what kind the phone gets back.

#include <QMap>
#include <QString>
#include <QStringList>

#include <span>

namespace support {

/// One card's property as the phone is given it, and its lines, kinds sorted (`TEL;FAX;WORK`)
/// and value left out, in the PC store after the first run and on the second phone after that.
struct KindRow
{
    const char* phone;
    const char* store;
    const char* back;
};

/// The lines of each card of a vCard file by its family name, in the form `KindRow` compares:
/// the name, its kinds sorted and `VOICE` left out, and the value after a colon.
QMap<QString, QStringList> kindLinesByFamily(const QString& file);

/// Carries one card for each row, and the cards of `together` (whole card lines, one card each),
/// along `path` with sync-roundtrip into `folder`; failures fail the test.
void carryKindRows(const QString& path, std::span<const KindRow> rows,
                   std::span<const QStringList> together, const QString& folder);

/// The family name of the card that `carryKindRows` makes for row `index`.
QString kindRowFamily(int index);
/// The value of that card's one property.
QString kindRowValue(const KindRow& row, int index);

/// `line` of a row in the compared form with `value` after it; empty for a row's empty side.
QString kindLine(const char* line, const QString& value);

/// Checks the store's and the second phone's card for every row; a card's lines are joined by " |
/// ".
void expectKindRows(const QString& folder, std::span<const KindRow> rows);

/// Both of the above in a scratch folder of the test's own, which it returns for the checks of
/// the cards carried `together`.
QString tripKindRows(const QString& path, std::span<const KindRow> rows,
                     std::span<const QStringList> together);

} // namespace support
