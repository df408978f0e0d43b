#pragma once

#include <QMutex>

namespace harvane {

// What the phone pane knows of the connected phones, for the main window's status texts. Both
// are written and read on the GUI thread.

/// The connected phones that the suite does not support, as last counted for the tray.
extern int unsupportedPhoneCount;

/// The selected phone is a tk-83, which the launcher supports only in part; written under its
/// lock.
extern bool selectedPhoneIsTk83;
extern QMutex selectedPhoneIsTk83Lock;

} // namespace harvane
