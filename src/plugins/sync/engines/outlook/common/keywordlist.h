#pragma once

// Outlook's lists of texts, such as an item's categories, as the one value of a card's or an
// entry's property.

#include <QString>
#include <QStringList>

namespace outlook {

/// The texts of a list parted at each comma, each trimmed at both ends, empty ones kept. A comma
/// escaped with a backslash, as vCard 3.0 and iCalendar write one inside a text, is part of its
/// text and parts nothing.
QStringList SplitKeywords(const QString& value);

/// The texts joined with ", ", a comma inside a text escaped, so that `SplitKeywords` gives them
/// back.
QString JoinKeywords(const QStringList& texts);

} // namespace outlook
