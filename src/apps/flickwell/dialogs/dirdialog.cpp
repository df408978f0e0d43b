#include "flickwell/dialogs/dirdialog.h"

#include "flickwell/dialogs/newfolder.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

namespace flickwell {

namespace {

/// Refuses a new name that would move the folder, and shows no message of its own.
class FolderModel : public QFileSystemModel
{
public:
    explicit FolderModel(QObject* parent)
        : QFileSystemModel(parent)
    {
        static QFileIconProvider icons;
        setIconProvider(&icons);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const QString name = value.toString();
        if (name.contains('/') || fileInfo(index).dir().exists(name))
            return false;
        return QFileSystemModel::setData(index, value, role);
    }
};

} // namespace

CDirDialog::CDirDialog(const QString& title, const QString& initialPath, QWidget* parent)
    : FolderTreeDialog(title, parent)
    , m_model(new FolderModel(this))
{
    m_model->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(false);
    m_model->setRootPath(QDir::rootPath());

    QTreeView* tree = treeView();
    tree->setModel(m_model);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int column = 1; column < m_model->columnCount(); ++column)
        tree->hideColumn(column);

    tree->setCurrentIndex(m_model->index(initialPath));
    connect(m_model, &QFileSystemModel::fileRenamed, this, &CDirDialog::followRename);
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CDirDialog::forgetNewFolderOnChoice);
    // A listing that was begun before a change arrives after it. The folders around the chosen
    // one push it out of sight, and an old listing can drop the folder that was made here.
    connect(
        m_model, &QFileSystemModel::directoryLoaded, tree,
        [this, tree](const QString& path) {
            m_model->sort(0);
            reselectNewFolder(path);
            if (m_model->filePath(tree->currentIndex().parent()).startsWith(path))
                tree->scrollTo(tree->currentIndex());
        },
        Qt::QueuedConnection);
}

void CDirDialog::followRename(const QString& folder, const QString& oldName, const QString& newName)
{
    if (QDir(folder).filePath(oldName) == m_newFolder)
        m_newFolder = QDir(folder).filePath(newName);
}

// When its row goes, the tree falls back to the folder around it.
void CDirDialog::reselectNewFolder(const QString& listedFolder)
{
    const QString parent = QFileInfo(m_newFolder).path();
    if (m_newFolder.isEmpty() || parent != listedFolder || !QFileInfo(m_newFolder).isDir())
        return;
    const QString current = m_model->filePath(treeView()->currentIndex());
    if (current.isEmpty() || current == parent)
        treeView()->setCurrentIndex(m_model->index(m_newFolder));
}

void CDirDialog::forgetNewFolderOnChoice(const QModelIndex& current)
{
    const QString path = m_model->filePath(current);
    if (!path.isEmpty() && path != m_newFolder && path != QFileInfo(m_newFolder).path())
        m_newFolder.clear();
}

QString CDirDialog::selectedPath() const
{
    return m_model->filePath(treeView()->selectionModel()->selectedRows().value(0));
}

void CDirDialog::newFolderButtonClicked()
{
    const QString parent = m_model->filePath(treeView()->currentIndex());
    const QString name =
        makeNumberedFolder(parent, QCoreApplication::translate("CommonFileDialog", "New Folder"));
    if (name.isEmpty())
        return;

    m_newFolder = QDir(parent).filePath(name);
    const QModelIndex folder = m_model->index(m_newFolder);
    treeView()->setCurrentIndex(folder);
    treeView()->edit(folder);
}

QString browseForFolder(const QString& caption, const QString& initialPath)
{
    CDirDialog dialog(caption, initialPath);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedPath() : QString();
}

} // namespace flickwell
