#pragma once

#include "support/process.h"

#include <QStringList>

/// The readers of the fidelity tests, which share no code with the suite: python3-vobject,
/// python3-icalendar, and for vCard 2.1 and vCalendar 1.0 a reader of their own unfolding rules.
namespace fidelity {

/// The table of fields in the documentation: the only differences that a store may make.
QString fieldTable();

/// Runs a reader of the tests: `script` with its arguments.
support::Finished runReader(const QString& script, const QStringList& arguments);

/// Makes the files of the corpus in a scratch folder of the test, and answers that folder.
QString corpus();

/// Every field of `before` that the stores can hold is in `after` as it was; a field that one of
/// them keeps otherwise is allowed only where the table has a row for it. Answers what the
/// comparison reported, allowed differences and all.
QString expectSame(const QString& before, const QString& after, const QStringList& stores);

} // namespace fidelity
