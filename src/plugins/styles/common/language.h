#pragma once

#include <QString>

/// The user-interface language, as a code such as "eng"; empty if none is set.
namespace styles {

/// The one that the application was installed with.
QString installedLanguage();

/// The one in the application's own settings, where the user's choice comes before the machine's.
QString chosenLanguage();

} // namespace styles
