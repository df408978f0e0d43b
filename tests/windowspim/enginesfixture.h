#pragma once

// The two engines as the conformance checks and the run tests drive them, over a calendar file
// and the Contacts folder of the test's own root.

#include "support/engines/engineconformance.h"

#include <QString>

namespace windowspimtest {

struct EngineNames
{
    const char16_t* library;
    const char16_t* key;
    const char16_t* progIdTemplate;
};

inline constexpr EngineNames kVistaPim{u"Vossa_VistaPIM", u"VISTAPIM",
                                       u"%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU"};
inline constexpr EngineNames kWindows7Pim{u"Vossa_Windows7PIM", u"WINDOWS7PIM",
                                          u"%COMPANY%.%PRODUCT%.Windows7PIM.ISynchAppU"};

/// The engine settings of an engine with that calendar file.
QByteArray engineSettings(const EngineNames& names, const QString& calendarPath);
/// The engine over a calendar file of the scratch folder, serving appointments.
support::EngineUnderTest calendarEngine(const EngineNames& names);
/// The engine over the Contacts folder, serving contacts.
support::EngineUnderTest contactsEngine(const EngineNames& names);
/// The calendar file that `calendarEngine` uses.
QString calendarPath();
/// The user's Contacts folder.
QString contactsFolder();

} // namespace windowspimtest
