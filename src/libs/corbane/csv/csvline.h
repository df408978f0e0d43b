#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringList>

/// The comma-separated text that the views read and write: fields joined by a separator of one or
/// more characters, text fields in double quotes, a double quote inside one written twice.
namespace corbane {

/// Whether the text holds an odd number of double quotes: a quoted field is still open, so a
/// record that spans several lines goes on in the next one.
KAVREL_EXPORT bool hasOpenQuote(QStringView text);

/// The text with every double quote written twice.
KAVREL_EXPORT QString escapeCsvQuotes(QStringView text);

/// Splits one record into `fields`, which it appends to. A separator inside quotes belongs to the
/// field; one leading and one trailing quote of a field are dropped and doubled quotes become one.
/// A record that ends with a separator has no empty last field. False when a quote is left open,
/// with the fields before it appended.
KAVREL_EXPORT bool splitCsvLine(QStringView line, QStringView separator, QStringList& fields);

} // namespace corbane
