// What CMainFrame stores: its own placement, and the plug-ins' file associations.

#include "palisade/frame/launcherpopup.h"
#include "palisade/frame/mainframe.h"
#include "palisade/process/commandlineprocessor.h"
#include "palisade/process/processmanager.h"
#include "platform/settings.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

const QString kPosition = u"position"_qs;
const QString kSize = u"size"_qs;
const QString kMaximized = u"maximized"_qs;
const QString kMinimized = u"minimized"_qs;
const QString kLauncherPosition = u"launcherPosition"_qs;
const QString kLauncherMode = u"launcherMode"_qs;
const QString kCurrentView = u"currentView"_qs;

constexpr QSize kDefaultSize(800, 600);
constexpr int kFallbackCoordinate = 100;

QPoint onDesktop(QPoint position)
{
    const auto within = [](int value, int extent) {
        return value >= 0 && value < extent ? value : kFallbackCoordinate;
    };
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    return {within(position.x(), desktop.width()), within(position.y(), desktop.height())};
}

} // namespace

void CMainFrame::saveSettings()
{
    platform::Settings settings;
    settings.beginGroup(kSettingsGroup);
    if (m_compactWindow)
        settings.setValue(kLauncherPosition, m_compactWindow->pos());
    if (!isMaximized() && !isMinimized()) {
        settings.setValue(kPosition, pos());
        settings.setValue(kSize, size());
    }
    settings.setValue(kMaximized, isMaximized());
    settings.setValue(kMinimized, isMinimized());
    settings.setValue(kLauncherMode, m_compactMode);
    if (m_plugins.find(m_currentViewId))
        settings.setValue(kCurrentView, m_currentViewId.toString());
}

void CMainFrame::restoreSettings(CCommandLineProcessor* processor)
{
    platform::Settings settings;
    settings.beginGroup(kSettingsGroup);

    const QPoint position = settings.value(kPosition).toPoint();
    m_launcherPosition = onDesktop(settings.value(kLauncherPosition, position).toPoint());
    move(onDesktop(position));
    const QSize size = settings.value(kSize).toSize();
    resize(size.isEmpty() ? kDefaultSize : size);

    m_container.processManager->deliverEarlyCommands();
    if (processor)
        processor->flushAll();
    // Also after a command that named no view.
    if (m_currentViewId.isNull())
        selectInitialView(QUuid(settings.value(kCurrentView).toString()));

    if (settings.value(kMaximized).toBool())
        setWindowState(Qt::WindowMaximized);
    else if (settings.value(kMinimized).toBool())
        setWindowState(Qt::WindowMinimized);
    onSwitchMode(settings.value(kLauncherMode).toBool() ? viewapi::kCompactMode
                                                        : viewapi::kNormalMode);
}

void CMainFrame::setUpOnePlugin(const QString& path, const SetupStep& step)
{
    const QScopedValueRollback state(m_runState, viewapi::ChangingAssociations);
    if (const CPluginData record(path); record.plugin()) {
        step(*record.plugin());
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

void CMainFrame::setUpAllPlugins(const SetupStep& step)
{
    const QScopedValueRollback state(m_runState, viewapi::ChangingAssociations);
    m_plugins.loadPlugins();
    for (const CPluginData* record : m_plugins.plugins()) {
        step(*record->plugin());
        QCoreApplication::processEvents();
    }
    m_plugins.unloadPlugins();
    QCoreApplication::processEvents();
}

void CMainFrame::installFileAssociations(const QString& pluginPath, IFileAssociation* associations)
{
    setUpOnePlugin(pluginPath,
                   [&](auto& plugin) { plugin.installPlugin(m_applicationFolder, associations); });
}

void CMainFrame::uninstallFileAssociations(const QString& pluginPath,
                                           IFileAssociation* associations)
{
    setUpOnePlugin(pluginPath, [&](auto& plugin) { plugin.uninstallPlugin(associations); });
}

void CMainFrame::installAllFileAssociations(IFileAssociation* associations)
{
    setUpAllPlugins([&](auto& plugin) { plugin.installPlugin(m_applicationFolder, associations); });
}

void CMainFrame::uninstallAllFileAssociations(IFileAssociation* associations)
{
    setUpAllPlugins([&](auto& plugin) { plugin.uninstallPlugin(associations); });
    platform::Settings().remove(kSettingsGroup);
}
