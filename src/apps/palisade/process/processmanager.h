#pragma once

#include "palisade/desktop/fileassociation.h"
#include "palisade/desktop/htmlhelpbrowser.h"
#include "palisade/services/servicecache.h"
#include "viewapi/constants.h"

#include <QObject>
#include <QPluginLoader>
#include <QPointer>

#include <functional>

class CCommandLineProcessor;
class CMainFrame;
class CMainframeProxy;
class CTrayProxy;
class ITrayAPI;

/// Owns what outlives a main window: help, file associations, the service cache and the tray
/// plug-in. It starts the main window, again and again while a tray keeps the process alive, and
/// carries out the setup options.
class CProcessManager : public QObject
{
    Q_OBJECT

public:
    /// `applicationFolder` holds the tray plug-in and the folders "plugins" and "Lang".
    CProcessManager(const QString& applicationName, QString applicationFolder);
    ~CProcessManager() override;

    /// Starts the tray and the main window; 0 on success.
    int run(CCommandLineProcessor* processor);
    /// Does nothing when there is one. The processor, if any, has view commands waiting for it.
    int startMainWindow(CCommandLineProcessor* processor = nullptr);
    /// For the main window: the view commands that fell due while it was loading its views.
    void deliverEarlyCommands();
    /// What a further start without arguments does.
    void showWorkspace();

    viewapi::RunState runState() const;
    bool isClosing() const;
    /// The window has closed, and its views are ending.
    bool isEnding() const { return runState() == viewapi::MainWindowClosed; }
    /// What the user asked for while the window ends: done once it has ended, in a new window.
    void afterTheEnd(std::function<void()> request);
    CMainFrame* mainWindow() const { return m_mainFrame; }

    const QString& language() const { return m_language; }
    IBrowserControl* helpBrowser() { return &m_helpBrowser; }
    IFileAssociation* fileAssociation() { return &m_associations; }

    /// Installs the translators of the machine's language, which it names, and returns their
    /// number.
    int loadTranslations(QString& language);

    // The setup options. The first four answer -1 while there is a main window.
    int installAll();
    int uninstallAll();
    int installOnePlugin(const QString& path);
    int uninstallOnePlugin(const QString& path);
    int trayCommand(const QString& text);
    int showCloseAlert(int seconds, const QString& text);

signals:
    void viewSelected(QUuid guid, QStringList targetItems, qint32 operation);
    void mainWindowRunning(qint32 runmode);
    /// The main window has gone and no tray is left. Everything is stored, and the process is to
    /// end at once.
    void processEnding(int exitCode);

public slots:
    void onPluginCommand(QUuid guid, QStringList params, qint32 opCode);
    void onShowMainWindow();
    void onKillAlertTimeout();

private:
    struct ViewCommand
    {
        QUuid viewId;
        QStringList params;
        qint32 opCode;
    };

    void startTray();
    ITrayAPI* tray() const;
    QString trayPath() const;
    void tellTrayToExit();
    void onMainframeDestroyed();
    void serveRequestsAfterTheEnd();
    void activateMainWindow();
    void closeWhenUnwound(int attemptsLeft);

    int changeAssociations(const std::function<void(CMainFrame&)>& change);
    void withTrayForSetup(const std::function<void(ITrayAPI&)>& use);

    QString m_applicationFolder;
    QString m_language;
    CHTMLHelpBrowser m_helpBrowser;
    CFileAssociation m_associations;
    CServiceCache m_serviceCache;
    CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<CMainframeProxy> m_mainFrameProxy;
    std::unique_ptr<CTrayProxy> m_trayProxy;
    std::unique_ptr<QPluginLoader> m_trayLoader;
    QPointer<QObject> m_trayObject;
    QList<ViewCommand> m_earlyCommands;
    QList<std::function<void()>> m_afterTheEnd;
    bool m_kill = false;
    bool m_started = false;
};
