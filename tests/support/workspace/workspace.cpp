/*
 * Runs the real main window, command-line processor and process manager inside the test process,
 * on a scratch folder whose plug-ins are symbolic links. The constructor makes the folder and
 * joins processor and manager, and `start` then runs the manager. Methods that go through the main
 * window use it without a check, so call them only while it exists.
 */
#include "support/workspace/workspace.h"

#include "palisade/frame/mainframe.h"
#include "palisade/process/commandlineprocessor.h"
#include "palisade/process/processmanager.h"
#include "platform/resolver.h"
#include "styleapi/corvix.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace support {
namespace {

QAction* findAction(const QWidget& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text().remove(u'&') == text)
            return action;
    }
    return nullptr;
}

QStringList commandLine(const QStringList& arguments)
{
    return QStringList{u"Palisade"_qs} + arguments;
}

} // namespace

QString makeWorkspaceFolder(const QStringList& plugins)
{
    const QString folder = scratchPath(u"workspace"_qs);
    QDir links(folder + u"/plugins"_qs);
    // Links from an earlier call go first, because QFile::link does not replace an existing name.
    links.removeRecursively();
    links.mkpath(links.path());

    const QDir installed(platform::suiteFolder() + u"/plugins"_qs);
    for (const QString& name : QStringList{"PhoneHost", "NavigationHost"} + plugins) {
        // An absolute path overrides the folder: "Rostik" becomes Rostik.so among the installed
        // plug-ins, while "/tmp/Own.so" stays as it is.
        const QFileInfo library(installed, name.endsWith(u".so") ? name : name + u".so"_qs);
        EXPECT_TRUE(library.exists()) << qPrintable(library.filePath());
        QFile::link(library.filePath(), links.filePath(library.fileName()));
    }
    return folder;
}

Workspace::Workspace(const QStringList& plugins)
    : m_folder(makeWorkspaceFolder(plugins))
    , m_processor(std::make_unique<CCommandLineProcessor>())
    , m_manager(std::make_unique<CProcessManager>(QApplication::applicationName(), m_folder))
{
    if (!corvix::themeStyle(*QApplication::style()))
        QApplication::setStyle(corvix::kStyleKey);
    QApplication::setQuitOnLastWindowClosed(false);
    m_processor->setProcessManager(m_manager.get());
}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
Workspace::~Workspace() = default;

void Workspace::start(const QStringList& arguments)
{
    m_processor->processCommandLine(commandLine(arguments));
    m_manager->run(m_processor.get());
    processPendingEvents();
}

int Workspace::command(const QStringList& arguments)
{
    const int result = m_processor->processCommandLine(commandLine(arguments));
    m_processor->flushAll();
    return result;
}

bool Workspace::close()
{
    const bool closed = window()->close();
    processPendingEvents();
    return closed;
}

QWidget* Workspace::window() const
{
    return frame();
}

CMainFrame* Workspace::frame() const
{
    return m_manager->mainWindow();
}

QObject* Workspace::plugin(QUuid id) const
{
    const CPluginData* record = frame()->pluginManager().find(id);
    return record ? record->object() : nullptr;
}

void Workspace::selectView(QUuid id, const QStringList& items, qint32 operation)
{
    frame()->onViewSelected(id, items, operation);
}

QAction* Workspace::menuAction(const QStringList& path) const
{
    const QWidget* menu = window()->findChild<QMenuBar*>({}, Qt::FindDirectChildrenOnly);
    QAction* action = nullptr;
    for (const QString& text : path) {
        // For {"File", "New"} the first turn finds File in the menu bar, the second New in File's
        // menu. A text that is not found leaves null for the rest of the path too.
        action = menu ? findAction(*menu, text) : nullptr;
        menu = action ? action->menu() : nullptr;
    }
    return action;
}

} // namespace support
