#pragma once

// The readers of the tests, in Python: they turn a store's own dump into vCard 3.0 or
// iCalendar 2.0 without any code of the suite.

#include <QByteArray>
#include <QString>

namespace roundtrip {

/// Writes the dump of a store of that kind ("wincontacts", "addressbook") into `file`: an empty
/// string, or why it could not.
QString convertDump(const QString& kind, const QByteArray& dump, const QString& file);

/// Writes into `file` the contacts of `input` as the user of a store of that kind ("outlook",
/// "notes") types them into its window, in the form that the store's tool adds them: an empty
/// string, or why it could not.
QString typeContacts(const QString& kind, const QString& input, const QString& file);

/// Writes into `file` the calendar entries of `input` as the user of a store of that kind
/// ("outlook") types them into its windows, each with the folder that it goes into, in the form
/// that the store's tool adds them: an empty string, or why it could not.
QString typeCalendar(const QString& kind, const QString& input, const QString& file);

/// Whether every item of BEFORE is in AFTER once with every field that it had, through the
/// tests' checker with these arguments (BEFORE AFTER [FIELD VALUE]), an entry after the calendar
/// window of a new partnership as it was: an empty string, or each field that differs.
QString checkFields(const QStringList& arguments);

/// Whether AFTER holds every field of BEFORE but those that the table of fields lets the stores
/// on the way drop or keep otherwise, through the tests' comparison with these arguments (BEFORE
/// AFTER STORE...), each store as the table names it; a series that a store keeps as its
/// occurrences is compared by those in the calendar window of a new partnership: an empty
/// string, or each field that differs.
QString compareAlongStores(const QStringList& arguments);

/// The comparison of `compareAlongStores`, in which every occurrence of a series counts: what a
/// user typed into a store lies in no partnership's calendar window.
QString compareTyped(const QStringList& arguments);

/// What a run wrote into a PC store that nobody asked for, through the tests' checker with these
/// arguments (STORE BEFORE AFTER [TEXT]): an empty string, or each such write.
QString findUnaskedWrites(const QStringList& arguments);

/// Changes the items of a PC store as its user would, through the tests' editor with these
/// arguments (STORE PATH WHICH KIND VALUE): an empty string, or why it could not.
QString editAsTheUser(const QStringList& arguments);

} // namespace roundtrip
