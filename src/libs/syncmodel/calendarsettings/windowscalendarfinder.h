#pragma once

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// The folder of Windows Calendar's calendars below the user's local application data.
KAVREL_EXPORT QString WindowsCalendarFolder();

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
