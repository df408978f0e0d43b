#pragma once

#include <QStringList>
#include <QUuid>

#include <memory>

class CCommandLineProcessor;
class CMainFrame;
class CProcessManager;
class QAction;
class QWidget;

namespace support {

/// Makes a folder for Palisade to run in, whose only plug-ins are the two hosts and `plugins`. Each
/// of those is a name in the suite's "plugins" folder ("Rostik") or the path of a library.
QString makeWorkspaceFolder(const QStringList& plugins);

/// Palisade inside the test's process: the real frame, hosts and style, around the plug-ins named.
/// The left host announces whichever `VirtualPhone` is plugged in. A test lists `support_workspace`
/// under DEPS and its plug-in under NEEDS.
///
///     support::Workspace workspace({"Rostik"});
///     workspace.start();
///     auto* list = workspace.window()->findChild<QTreeView*>();
class Workspace
{
public:
    explicit Workspace(const QStringList& plugins);
    ~Workspace();

    /// As a first start with these arguments. The window is shown when this returns.
    void start(const QStringList& arguments = {});
    /// As a further start, whose exit code it returns; but a view command is delivered at once.
    int command(const QStringList& arguments);
    /// As the user would. False when a plug-in refuses.
    bool close();

    /// Null once it has closed.
    QWidget* window() const;
    CMainFrame* frame() const;
    CProcessManager& manager() const { return *m_manager; }
    const QString& folder() const { return m_folder; }

    /// The root object of a plug-in, or null.
    QObject* plugin(QUuid id) const;
    void selectView(QUuid id, const QStringList& items = {}, qint32 operation = 256);
    /// An entry of the menu bar by its texts without "&", such as {"File", "New", "Contact"}; or
    /// null.
    QAction* menuAction(const QStringList& path) const;

private:
    QString m_folder;
    std::unique_ptr<CCommandLineProcessor> m_processor;
    std::unique_ptr<CProcessManager> m_manager;
};

} // namespace support
