#pragma once

// The messaging stand-in's profiles as the Outlook tests make them.

#include <QString>
#include <QStringList>

namespace pagestest {

/// Runs vmapi; false, with its errors in the test's output, when it fails.
bool vmapi(const QStringList& arguments);
/// Takes the default role from the profile's folder of that role.
bool dropDefaultFolder(const QString& profile, const QString& role);
/// Adds a folder of that name and container class below the profile's folder named `parent`.
bool addFolder(const QString& profile, const QString& name, const QString& containerClass,
               const QString& parent);

} // namespace pagestest
