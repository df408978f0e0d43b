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
/// the apostrophes around them: subscribed calendars and empty names are left out. Where the
/// settings file lists none (it is missing, cannot be read or lists only subscribed calendars),
/// the names of the folder's calendar files, in the order of their names.
KAVREL_EXPORT QStringList LocalWindowsCalendars();

/// Whether the settings file lists a calendar kept on this computer: Windows Calendar itself then
/// keeps the list of calendars, and makes new ones.
KAVREL_EXPORT bool WindowsCalendarListsCalendars();

/// Finds the calendar file that Windows Calendar uses by default.
class KAVREL_EXPORT CWindowsCalendarFinder
{
public:
    /// Of the calendars kept on this computer (`LocalWindowsCalendars`), the first enabled one
    /// whose file exists, else the first other one, with S_OK; E_INVALIDARG when none has a
    /// file. Without calendars the path is not touched and the answer is S_OK.
    HRESULT FindDefaultCalendar(QString& path) const;
};

} // namespace syncmodel
