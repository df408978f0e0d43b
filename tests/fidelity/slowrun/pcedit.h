#pragma once

// A PC user's change of a calendar entry, as the store's own application makes it, by edit.py.

#include <QString>
#include <QStringList>

namespace slowrun {

/// Runs edit.py with these arguments, the store's name as edit.py names it first, with the
/// stores' own tools on the PATH, which it uses to make a new entry; fails the running test where
/// the script fails.
void editAsThePcsUser(const QStringList& arguments);

} // namespace slowrun
