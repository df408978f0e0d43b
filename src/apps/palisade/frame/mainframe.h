#pragma once

#include "palisade/frame/menubuilder.h"
#include "palisade/plugins/pluginmanager.h"

#include <QWidget>

#include <functional>

class CCommandLineProcessor;
class CCommonDialogFrame;
class CLauncherPopup;
class IFileAssociation;

/// The workspace's window: a menu bar, the column of the two hosts and the selected view. It closes
/// only when every plug-in agrees: it hides at once, lets the plug-ins end their work, ends them
/// and deletes itself. The setup options use one that is never shown to reach the plug-ins.
class CMainFrame : public QWidget
{
    Q_OBJECT

public:
    explicit CMainFrame(const QString& applicationFolder);
    ~CMainFrame() override;

    /// Call before `initialize`. The objects stay the caller's.
    void addPluginObjects(const QList<QObject*>& objects);
    /// Loads the plug-ins and shows the window, with the processor's waiting view commands carried
    /// out. The processor may be null. Returns 0.
    int initialize(QCoreApplication* application, CProcessManager* processManager,
                   CCommandLineProcessor* processor);

    viewapi::RunState runState() const { return m_runState; }
    /// False until the views are wired and know the phone.
    bool takesViewRequests() const { return m_takesViewRequests; }
    QUuid currentViewId() const { return m_currentViewId; }
    const CPluginManager& pluginManager() const { return m_plugins; }

    void bringToFront();
    /// Asks the user whether to close. 0 when the window has closed, otherwise -1.
    int askToClose(const QString& text);
    /// Closes without asking the plug-ins, and ends as a close does.
    void closeAll();

    void installFileAssociations(const QString& pluginPath, IFileAssociation* associations);
    void uninstallFileAssociations(const QString& pluginPath, IFileAssociation* associations);
    void installAllFileAssociations(IFileAssociation* associations);
    /// Also forgets the window's settings.
    void uninstallAllFileAssociations(IFileAssociation* associations);

signals:
    void phoneSelected(QString newPhoneID, QString oldPhoneID, qint32 reason);
    void viewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void switchMode(qint32 mode);

public slots:
    void onShowPreferences(QUuid viewID = {}, qint32 pageId = 0);
    /// The frame itself follows no phone: the views do.
    void onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 status);
    void onViewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);
    void onViewActivated(QUuid viewID, qint32 status);
    void onSwitchMode(qint32 mode);

protected slots:
    /// The preferences of the current view, at their first page.
    void onSettings();
    /// Phones are set up in the views' own preferences; the frame has nothing to configure.
    void onConfigurePhone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr QLatin1String kSettingsGroup{"MainFrame"};

    void setupLayout();
    void setupSearch();
    void setupFrame();
    void setupTabOrder();
    void selectInitialView(QUuid storedId);
    bool canClose() const;
    void closeChildren();
    /// Hides the windows and lets the plug-ins end their work; once they have, the frame is
    /// deleted, which ends them.
    void end();
    /// Deletes the frame once no plug-in is answering `okToExit`.
    void onPluginsEnded();
    void endPlugins();

    // mainframecompact.cpp
    void enterCompactMode();
    void leaveCompactMode();
    void createCompactWindow();
    void onToggleLauncherMode();
    QWidget* shownWindow();

    // mainframemenus.cpp
    void createMenus();
    QList<QAction*> fileMenuActions();
    QList<QAction*> editMenuActions();
    void createViewMenu();
    QList<QAction*> toolsMenuActions();
    QMenu* createStyleMenu();
    QList<QAction*> helpMenuActions();
    void addPluginMenus(QMenu& newMenu);
    void onAboutQuilvra();
    /// Moves the window so that its centre lies on the centre of this window's geometry.
    void centerOnFrame(QWidget& window) const;
    void onSearch();
    void onStyleChange(QAction* pAction);

    // mainframesettings.cpp
    using SetupStep = std::function<void(IPluginInitialize&)>;
    void saveSettings();
    void restoreSettings(CCommandLineProcessor* processor);
    void setUpOnePlugin(const QString& path, const SetupStep& step);
    void setUpAllPlugins(const SetupStep& step);

    QString m_applicationFolder;
    MainFrameContainer m_container;
    CMenuBuilder m_menus;
    CPluginManager m_plugins;
    std::unique_ptr<CLauncherPopup> m_compactWindow;
    CCommonDialogFrame* m_dialogFrame = nullptr;
    QUuid m_currentViewId;
    QPoint m_launcherPosition;
    viewapi::RunState m_runState = viewapi::NoMainWindow;
    bool m_compactMode = false;
    bool m_takesViewRequests = false;
    /// `closeEvent` is asking the plug-ins whether the window may close.
    bool m_askingPlugins = false;
    bool m_pluginsEnded = false;
};
