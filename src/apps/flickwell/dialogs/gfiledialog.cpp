/*
 * Lets the user pick, add and rename folders in a tree. setStartFolder() creates the model,
 * connects it and opens the tree down to the start folder; the functions that use m_model need
 * that call first. From then on the tree's current index is the choice, and accept() turns it into
 * the path that m_folder keeps.
 */
#include "flickwell/dialogs/gfiledialog.h"

#include "flickwell/dialogs/directorydelegate.h"
#include "flickwell/dialogs/gdirmodel.h"

#include <QDir>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QTreeView>

namespace flickwell {

namespace {

QString pathOf(const QModelIndex& index)
{
    return index.data(CGDirModel::PathRole).toString();
}

// Makes prefix tests stop at whole names: "/data/" is no prefix of "/database/". An empty path
// stays empty instead of turning into the root "/".
QString withSeparator(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

CGFileDialog::CGFileDialog(QWidget* parent, const QString& title)
    : FolderTreeDialog(title, parent)
{
    treeView()->setSelectionBehavior(QAbstractItemView::SelectItems);
    treeView()->setEditTriggers(QAbstractItemView::SelectedClicked);
    treeView()->header()->setSectionsMovable(false);
    installNameEditor();
}

void CGFileDialog::installNameEditor()
{
    const QRegularExpression allowed(uR"([\w\s!@#$%^&*()-=]+)"_qs,
                                     QRegularExpression::UseUnicodePropertiesOption);
    auto* delegate = new DirectoryDelegate(this);
    delegate->setValidator(new QRegularExpressionValidator(allowed, this));
    treeView()->setItemDelegate(delegate);
}

void CGFileDialog::setStartFolder(const QString& folder, bool writableDrivesOnly)
{
    m_folder = folder;
    m_model = new CGDirModel(this, writableDrivesOnly);
    treeView()->setModel(m_model);
    // Connected before viewChanged(), since slots run in the order of connection: the column is
    // then measured with the new rows in place.
    connect(treeView(), &QTreeView::expanded, m_model, &CGDirModel::refreshIndex);
    connect(treeView(), &QTreeView::expanded, this, &CGFileDialog::viewChanged);
    connect(treeView(), &QTreeView::collapsed, this, &CGFileDialog::viewChanged);
    browseTo(QDir::cleanPath(folder));
}

int CGFileDialog::showModal()
{
    treeView()->setFocus();
    return exec();
}

// The entry nearest to the folder: My Documents or the Desktop before their drive.
QModelIndex CGFileDialog::topLevelHolding(const QString& folder) const
{
    QModelIndex nearest;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex entry = m_model->index(row, 0);
        const QString path = pathOf(entry);
        // For "/data/trips" the entries "/" and "/data" both match, and the longer one wins.
        // Entries without a path are skipped, as an empty prefix would match every folder.
        if (!path.isEmpty() && withSeparator(folder).startsWith(withSeparator(path))
            && path.size() >= pathOf(nearest).size())
            nearest = entry;
    }
    return nearest;
}

void CGFileDialog::browseTo(const QString& folder)
{
    QModelIndex reached = topLevelHolding(folder);
    if (!reached.isValid())
        return;

    // Walks the rest of the path name by name: "/data/trips/rome" below the entry "/data" gives
    // "trips" and then "rome".
    for (const QString& name : folder.mid(pathOf(reached).size()).split('/', Qt::SkipEmptyParts)) {
        // match() finds only rows that are in the model, so each level has to be read before it is
        // searched.
        m_model->refreshIndex(reached);
        const QModelIndexList found = m_model->match(m_model->index(0, 0, reached), Qt::DisplayRole,
                                                     name, 1, Qt::MatchExactly);
        // A name that isn't listed ends the walk, and the last folder reached is selected instead.
        if (found.isEmpty())
            break;
        treeView()->expand(reached);
        reached = found.first();
    }
    treeView()->expand(reached);
    treeView()->setCurrentIndex(reached);
    treeView()->scrollTo(reached);
}

void CGFileDialog::accept()
{
    if (treeView()->currentIndex().isValid())
        m_folder = pathOf(treeView()->currentIndex());
    // canonicalFilePath() is empty for a folder that doesn't exist; the unresolved path is kept
    // then.
    const QString resolved = QFileInfo(m_folder).canonicalFilePath();
    m_folder = withSeparator(resolved.isEmpty() ? m_folder : resolved);
    FolderTreeDialog::accept();
}

void CGFileDialog::newFolderButtonClicked()
{
    const QModelIndex parent = treeView()->currentIndex();
    if (!parent.isValid() || !m_model->insertRows(0, 1, parent))
        return;

    // insertRows() appends whatever row it is given, so the new folder is the last one.
    const QModelIndex folder = m_model->index(m_model->rowCount(parent) - 1, 0, parent);
    treeView()->setFocus();
    treeView()->expand(parent);
    treeView()->setCurrentIndex(folder);
    treeView()->edit(folder);
}

void CGFileDialog::viewChanged()
{
    treeView()->resizeColumnToContents(0);
}

} // namespace flickwell
