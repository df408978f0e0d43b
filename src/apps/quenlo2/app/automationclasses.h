#pragma once

#include "platform/guid.h"

#include <QString>

#include <array>

namespace syncmodel {
class CEnvironmentControl;
}

namespace quenlo2 {

/// The program's three automation classes, their names still holding company, product and variant.
struct AutomationClass
{
    const char16_t* progId;
    const char16_t* classId;
};

inline constexpr std::array<AutomationClass, 3> kAutomationClasses = {{
    {u"%COMPANY%.%PRODUCT%.Quenlo2.Synch", u"{A3BA23A7-%VARIANT%-428b-932C-B277A67B98EB}"},
    {u"%COMPANY%.%PRODUCT%.Progress.IProgress3", u"{0D9FFC40-%VARIANT%-4107-B416-6F2C9B8AD9A8}"},
    {u"%COMPANY%.%PRODUCT%.Quenlo2.Access", u"{94C8CFB2-%VARIANT%-4aba-B620-A4A1153ACEA1}"},
}};

enum AutomationClassIndex { kSynchClass = 0, kProgressClass = 1, kAccessClass = 2 };

QString ProgIdOf(syncmodel::CEnvironmentControl& environment, const AutomationClass& entry);
platform::Guid ClassIdOf(syncmodel::CEnvironmentControl& environment, const AutomationClass& entry);

/// Registers every class with `program` as the program that serves it.
void RegisterAutomationClasses(syncmodel::CEnvironmentControl& environment, const QString& program);
/// Removes the registrations of the three classes.
void UnregisterAutomationClasses(syncmodel::CEnvironmentControl& environment);

} // namespace quenlo2
