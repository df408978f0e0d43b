#include "quenlo2/app/automationclasses.h"

#include "platform/automation/automationserver.h"
#include "platform/componentfactory.h"
#include "syncmodel/environment/environmentcontrol.h"

namespace quenlo2 {

QString ProgIdOf(syncmodel::CEnvironmentControl& environment, const AutomationClass& entry)
{
    return environment.ExpandProgID(QString::fromUtf16(entry.progId));
}

platform::Guid ClassIdOf(syncmodel::CEnvironmentControl& environment, const AutomationClass& entry)
{
    return environment.GetCLSID(QString::fromUtf16(entry.classId));
}

void RegisterAutomationClasses(syncmodel::CEnvironmentControl& environment, const QString& program)
{
    for (const AutomationClass& entry : kAutomationClasses) {
        platform::ClassRegistration registration;
        registration.classId = ClassIdOf(environment, entry);
        registration.progId = ProgIdOf(environment, entry);
        registration.program = program;
        registration.arguments = {QString(platform::kAutomationStartArgument)};
        platform::registerClass(registration);
    }
}

void UnregisterAutomationClasses(syncmodel::CEnvironmentControl& environment)
{
    for (const AutomationClass& entry : kAutomationClasses)
        platform::unregisterClass(ClassIdOf(environment, entry), ProgIdOf(environment, entry));
}

} // namespace quenlo2
