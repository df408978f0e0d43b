#include "harvane/app/application.h"
#include "harvane/app/instance.h"
#include "harvane/base/constants.h"
#include "harvane/base/log.h"
#include "harvane/base/statistics.h"
#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "platform/autostart.h"
#include "platform/resolver.h"

#include <QProcess>
#include <QSystemTrayIcon>

#include <cstdio>

using namespace harvane;

namespace {

/// The launcher's exit code, after a normal end too.
constexpr int kExitCode = 1;

/// The connection wizard, which shows the main window itself when it is done. False when it
/// cannot be started.
bool startWizard()
{
    const QString wizard = platform::findProgram(QLatin1String(kWizardProgram));
    return !wizard.isEmpty() && QProcess::startDetached(wizard, {});
}

void runFirstLauncher(QellApplication& application, const Switches& switches)
{
    if (switches.install)
        QellApplication::setManualUpdateEnabled(switches.mordle);
    if (switches.startDorn)
        application.startDorn = true;
    if (!application.init(switches.clear, switches.install)) {
        std::fputs("Error while initializing application object\n", stderr);
        return;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    const bool wizardStarted = application.startDorn && startWizard();
    // Without a tray a hidden window could not be reached again.
    const bool trayOnly = switches.onlyTray && QSystemTrayIcon::isSystemTrayAvailable();
    if (!wizardStarted && !trayOnly)
        application.mainWindow->showWithPhonePanes();
    QApplication::exec();
    application.shutdown();
}

} // namespace

int main(int argc, char** argv)
{
    QellUtil::createLog();
    {
        QellApplication application(argc, argv);
        QApplication::setOrganizationName(QellUtil::uiManufacturer());
        QApplication::setApplicationName(QLatin1String(kApplicationName));
        applicationMutex = new QellMutex;

        const Switches switches = Switches::parse(QApplication::arguments().mid(1));
        exitRequested = switches.exit;
        dumpStatistics = switches.dumpStatistics;

        const bool first = applicationMutex->initObjectOrSendParams(
            &application, QApplication::arguments().mid(1));
        if (switches.uninstall)
            platform::setStartAtLogin(QLatin1String(kAutostartName), false);
        if (first && !switches.uninstall)
            runFirstLauncher(application, switches);

        delete applicationMutex;
        applicationMutex = nullptr;
    }
    delete launcherLog;
    launcherLog = nullptr;
    return kExitCode;
}
