#pragma once

// The readers of the tests, in Python: they turn a store's own dump into vCard 3.0 or
// iCalendar 2.0 without any code of the suite.

#include <QByteArray>
#include <QString>

namespace roundtrip {

/// Writes the dump of a store of that kind ("wincontacts", "addressbook") into `file`: an empty
/// string, or why it could not.
QString convertDump(const QString& kind, const QByteArray& dump, const QString& file);

} // namespace roundtrip
