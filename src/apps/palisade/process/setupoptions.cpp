// The operations of CProcessManager that the setup options stand for.

#include "palisade/frame/mainframe.h"
#include "palisade/process/processmanager.h"
#include "palisade/windows/alertwindow.h"
#include "platform/fileassociations.h"
#include "platform/settings.h"
#include "viewapi/trayapi.h"

#include <QCoreApplication>

int CProcessManager::changeAssociations(const std::function<void(CMainFrame&)>& change)
{
    if (m_mainFrame)
        return -1;

    CMainFrame unseenFrame(m_applicationFolder);
    change(unseenFrame);
    platform::mirrorFileAssociations();
    return 0;
}

void CProcessManager::withTrayForSetup(const std::function<void(ITrayAPI&)>& use)
{
    if (ITrayAPI* running = tray()) {
        use(*running);
        return;
    }

    QPluginLoader loader(trayPath());
    if (auto* api = qobject_cast<ITrayAPI*>(loader.instance()))
        use(*api);
    if (loader.isLoaded())
        loader.unload();
}

int CProcessManager::installAll()
{
    return changeAssociations([this](CMainFrame& frame) {
        loadTranslations(m_language);
        frame.installAllFileAssociations(&m_associations);
        withTrayForSetup([this](ITrayAPI& api) { api.install(&m_associations); });
    });
}

int CProcessManager::uninstallAll()
{
    return changeAssociations([this](CMainFrame& frame) {
        frame.uninstallAllFileAssociations(&m_associations);
        withTrayForSetup([this](ITrayAPI& api) { api.uninstall(&m_associations); });
        m_associations.clearHistory();
        m_serviceCache.clear();
        platform::Settings().remove({});
    });
}

int CProcessManager::installOnePlugin(const QString& path)
{
    return changeAssociations([&](CMainFrame& frame) {
        loadTranslations(m_language);
        frame.installFileAssociations(path, &m_associations);
        if (ITrayAPI* api = tray())
            api->installPlugin(path, &m_associations);
    });
}

int CProcessManager::uninstallOnePlugin(const QString& path)
{
    return changeAssociations([&](CMainFrame& frame) {
        frame.uninstallFileAssociations(path, &m_associations);
        if (ITrayAPI* api = tray())
            api->uninstallPlugin(path, &m_associations);
    });
}

int CProcessManager::trayCommand(const QString& text)
{
    if (runState() != viewapi::MainWindowRunning)
        return tray() ? tray()->command(text) : 0;

    const int result = m_mainFrame->askToClose(text);
    if (result == 0)
        m_kill = true;
    return result;
}

int CProcessManager::showCloseAlert(int seconds, const QString& text)
{
    QObject* watched = nullptr;
    if (runState() == viewapi::MainWindowRunning || runState() == viewapi::MainWindowClosing)
        watched = m_mainFrame;
    else if (!m_mainFrame && tray())
        watched = m_trayObject;
    if (!watched)
        return 0;

    const QString title = QCoreApplication::translate(
        "Mainframe window", "The Application is about to Close", "Terminate Alert dialog caption.");
    auto* alert = new CAlertWindow(title, text, seconds);
    connect(alert, &CAlertWindow::alertTimeOut, this, &CProcessManager::onKillAlertTimeout);
    connect(watched, &QObject::destroyed, alert, &QWidget::close);
    alert->start();
    return 0;
}
