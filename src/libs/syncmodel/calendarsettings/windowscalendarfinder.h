#pragma once

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

namespace syncmodel {

/// The folder of Windows Calendar's calendars below the user's local application data.
KAVREL_EXPORT QString WindowsCalendarFolder();

/// The file of a calendar of that name in the folder; empty for a name that would lead out of it.
KAVREL_EXPORT QString WindowsCalendarFile(const QString& name);

/// The names of the calendars kept on this computer, in the order of the settings file, without
/// the apostrophes around them: subscribed calendars and empty names are left out. Empty when
/// the settings file is missing or cannot be read.
KAVREL_EXPORT QStringList LocalWindowsCalendars();

/// Finds the calendar file that Windows Calendar uses by default.
class KAVREL_EXPORT CWindowsCalendarFinder
{
public:
    /// The first enabled calendar of the settings file whose file exists, else the first other
    /// one, with S_OK; E_INVALIDARG when none has a file. Without calendars the path is not
    /// touched and the answer is S_OK.
    HRESULT FindDefaultCalendar(QString& path) const;
};

} // namespace syncmodel
