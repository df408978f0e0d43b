#include "styles/common/language.h"

#include "platform/settings.h"

#include <QCoreApplication>

namespace styles {

QString installedLanguage()
{
    const platform::Settings machine(
        QString(R"(HKEY_LOCAL_MACHINE\Software\%1\%2)")
            .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName()));
    const QString language = machine.value("currentLanguage").toString();
    return language.isEmpty() ? machine.value("Current Language").toString() : language;
}

QString chosenLanguage()
{
    return platform::Settings().value("Current Language").toString();
}

} // namespace styles
