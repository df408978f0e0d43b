/*
 * Carries the process through its main windows, of which there is at most one at a time, with the
 * tray object living beside them. A null m_mainFrame means that there is no window, and most
 * decisions start from that or from runState. Requests that the window cannot take yet wait in
 * m_earlyCommands, and those that come while it ends wait in m_afterTheEnd. onMainframeDestroyed
 * is where each window's life ends and where it is decided whether a new window follows, the tray
 * stays on alone or the process ends.
 */
#include "palisade/process/processmanager.h"

#include "palisade/frame/mainframe.h"
#include "palisade/plugins/connectbyname.h"
#include "palisade/services/mainframeproxy.h"
#include "palisade/services/trayproxy.h"
#include "platform/settings.h"
#include "platform/translation.h"
#include "viewapi/trayapi.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

using palisade::connectByName;

namespace {

constexpr int kExitCodeWithoutTray = 1;
// Together 250 x 20 ms, so closing waits about five seconds at most for dialogs and menus to
// return.
constexpr int kUnwindAttempts = 250;
constexpr std::chrono::milliseconds kUnwindInterval{20};

} // namespace

CProcessManager::CProcessManager(const QString& applicationName, QString applicationFolder)
    : m_applicationFolder(std::move(applicationFolder))
    , m_associations(applicationName, QCoreApplication::applicationFilePath())
    , m_serviceCache([this] { startMainWindow(); })
{
    loadTranslations(m_language);
}

CProcessManager::~CProcessManager()
{
    if (m_mainFrame) {
        // Otherwise the deletion would call onMainframeDestroyed, which could announce the end of
        // the process or queue a new window from within this destructor.
        m_mainFrame->disconnect(this);
        delete m_mainFrame;
    }
    // After the window, which was given objects hosted by the tray, and before the unloading of
    // the library that holds the tray's code.
    delete m_trayObject;
    if (m_trayLoader && m_trayLoader->isLoaded())
        m_trayLoader->unload();
}

// Sets the language as well as installing its files, and returns how many were installed.
int CProcessManager::loadTranslations(QString& language)
{
    const platform::Settings machine(uR"(HKEY_LOCAL_MACHINE\Software\%1\%2)"_qs.arg(
        QCoreApplication::organizationName(), QCoreApplication::applicationName()));
    language = machine.value(u"Current Language"_qs).toString();
    const QString path = machine.value(u"TranslationsPath"_qs).toString();

    QDir folder(m_applicationFolder);
    // A relative path counts from the application's folder, an absolute one replaces it. If the
    // folder does not exist, cd changes nothing and the files are sought in the application's
    // folder.
    folder.cd(path.isEmpty() ? u"Lang"_qs : path);
    int count = 0;
    for (const QString& name :
         folder.entryList({u"*%1.qm"_qs.arg(language)}, QDir::Files, QDir::Name)) {
        if (platform::installTranslation(folder.absoluteFilePath(name)))
            ++count;
    }

    const bool rightToLeft = language == u"heb" || language == u"ara";
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return count;
}

int CProcessManager::run(CCommandLineProcessor* processor)
{
    // The tray comes first: startMainWindow asks it for the objects it hosts, and the states
    // emitted from here on are meant to reach it.
    startTray();
    emit mainWindowRunning(viewapi::MainWindowStarting);
    const int result = startMainWindow(processor);
    // Until this is set, showWorkspace opens no window by itself, so a plain start handled during
    // initialize does not try to.
    m_started = true;
    // Reports the state that the window is really in after initialize, which may be that there is
    // none.
    emit mainWindowRunning(runState());
    return result;
}

void CProcessManager::startTray()
{
    m_trayLoader = std::make_unique<QPluginLoader>(trayPath());
    // Null when the library cannot be loaded. The window then works without a tray, and the
    // process ends with the window.
    m_trayObject = m_trayLoader->instance();
    connectByName(m_trayObject, "showMainWindow()", this, "onShowMainWindow()");
    connectByName(m_trayObject, "exitMainFrame()", this, "onKillAlertTimeout()");
    connectByName(this, "mainWindowRunning(qint32)", m_trayObject);

    if (ITrayAPI* api = tray()) {
        m_trayProxy = std::make_unique<CTrayProxy>(m_serviceCache);
        // Set before initialize, so the tray can already use the proxy there.
        api->setProxy(m_trayProxy.get());
        api->initialize(qApp, &m_associations, &m_helpBrowser, m_language);
    }
}

ITrayAPI* CProcessManager::tray() const
{
    return qobject_cast<ITrayAPI*>(m_trayObject.data());
}

QString CProcessManager::trayPath() const
{
    return m_applicationFolder + u"/Tovanel.so"_qs;
}

int CProcessManager::startMainWindow(CCommandLineProcessor* processor)
{
    // Callers may ask for a window without checking first; an existing one is kept.
    if (m_mainFrame)
        return 0;

    QList<QObject*> builtIn = tray() ? tray()->hostedObjects() : QList<QObject*>();
    m_mainFrameProxy = std::make_unique<CMainframeProxy>(m_serviceCache);
    connect(this, &CProcessManager::viewSelected, m_mainFrameProxy.get(),
            &CMainframeProxy::viewSelected);
    builtIn.append(m_mainFrameProxy.get());

    // A new window starts without an order to end the process, whatever closed the last one.
    m_kill = false;
    m_mainFrame = new CMainFrame(m_applicationFolder);
    // Connected before initialize, so the end of a window that goes during it is noticed too.
    connect(m_mainFrame, &QObject::destroyed, this, &CProcessManager::onMainframeDestroyed);
    m_mainFrame->addPluginObjects(builtIn);
    const int result = m_mainFrame->initialize(qApp, this, processor);
    emit mainWindowRunning(viewapi::MainWindowRunning);
    return result;
}

void CProcessManager::deliverEarlyCommands()
{
    // The list is taken out first, so a command that arrives during the delivery does not change
    // the list being walked.
    for (const ViewCommand& command : std::exchange(m_earlyCommands, {}))
        emit viewSelected(command.viewId, command.params, command.opCode);
}

viewapi::RunState CProcessManager::runState() const
{
    return m_mainFrame ? m_mainFrame->runState() : viewapi::NoMainWindow;
}

bool CProcessManager::isClosing() const
{
    return runState() == viewapi::MainWindowClosing || runState() == viewapi::MainWindowClosed;
}

void CProcessManager::afterTheEnd(std::function<void()> request)
{
    m_afterTheEnd.append(std::move(request));
}

void CProcessManager::showWorkspace()
{
    if (runState() == viewapi::MainWindowRunning)
        m_mainFrame->bringToFront();
    else if (m_started)
        startMainWindow();
}

// Needs a window, as m_mainFrame is used unchecked. Activating alone would not restore a minimized
// one.
void CProcessManager::activateMainWindow()
{
    if (m_mainFrame->isMinimized())
        m_mainFrame->showNormal();
    m_mainFrame->activateWindow();
}

void CProcessManager::onPluginCommand(QUuid guid, QStringList params, qint32 opCode)
{
    if (!m_mainFrame) {
        startMainWindow();
    } else if (m_mainFrame->takesViewRequests()) {
        activateMainWindow();
    } else {
        // Kept until deliverEarlyCommands, since the window exists but does not take view requests
        // yet.
        m_earlyCommands.append({guid, params, opCode});
        return;
    }
    emit viewSelected(guid, params, opCode);
}

void CProcessManager::onShowMainWindow()
{
    if (!m_mainFrame)
        startMainWindow();
    else if (isEnding())
        afterTheEnd([this] { onShowMainWindow(); });
    else if (runState() == viewapi::MainWindowClosing)
        m_mainFrame->activateWindow();
    else if (runState() == viewapi::MainWindowRunning)
        m_mainFrame->bringToFront();
}

// The pointer is cleared before the signal, so a receiver that asks for the run state gets
// NoMainWindow.
void CProcessManager::onMainframeDestroyed()
{
    m_mainFrame = nullptr;
    emit mainWindowRunning(viewapi::NoMainWindow);
    m_mainFrameProxy.reset();

    if (m_kill) {
        tellTrayToExit();
        // Also clears m_trayObject, which is a guarded pointer, so the test below finds no tray
        // and ends the process.
        delete m_trayObject;
    }
    // Waiting requests come before the end of the process, even after a kill. The next window then
    // runs without the tray.
    if (!m_afterTheEnd.isEmpty()) {
        // Not from within the old window's destruction.
        QMetaObject::invokeMethod(this, &CProcessManager::serveRequestsAfterTheEnd,
                                  Qt::QueuedConnection);
        return;
    }
    // While the tray is there, the process stays on without a window.
    if (!m_trayObject) {
        m_serviceCache.save();
        emit processEnding(kExitCodeWithoutTray);
    }
}

void CProcessManager::serveRequestsAfterTheEnd()
{
    // The window comes first, so that the requests find one. They are taken out of the list before
    // they run, since a request may append itself again.
    startMainWindow();
    for (const std::function<void()>& request : std::exchange(m_afterTheEnd, {}))
        request();
}

void CProcessManager::tellTrayToExit()
{
    if (ITrayAPI* api = tray()) {
        api->prepareExit();
        api->finishExit();
    }
}

void CProcessManager::onKillAlertTimeout()
{
    closeWhenUnwound(kUnwindAttempts);
}

// A view that is waiting for a modal dialog or a menu must have returned before it is deleted.
void CProcessManager::closeWhenUnwound(int attemptsLeft)
{
    // A popup lies above a modal dialog, so it is hidden first; each round hides one widget.
    QWidget* blocker = QApplication::activePopupWidget();
    if (!blocker)
        blocker = QApplication::activeModalWidget();
    // A loop level above 1 means that a nested event loop is still running, even when nothing is
    // visible. Once the attempts are used up, closing goes ahead regardless.
    if (attemptsLeft > 0 && (blocker || thread()->loopLevel() > 1)) {
        if (blocker)
            blocker->hide();
        QTimer::singleShot(kUnwindInterval, this,
                           [this, attemptsLeft] { closeWhenUnwound(attemptsLeft - 1); });
        return;
    }

    if (m_mainFrame) {
        // The process ends once the window has ended: see onMainframeDestroyed.
        m_kill = true;
        m_mainFrame->closeAll();
        return;
    }
    // Without a window no onMainframeDestroyed will follow, so the tray is told here and the event
    // loop is left directly.
    tellTrayToExit();
    QCoreApplication::exit(0);
}
