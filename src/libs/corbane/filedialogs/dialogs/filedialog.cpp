// CFileDialog: settings, navigation, filters and the selection.

#include "corbane/filedialogs/dialogs/filedialog.h"

#include "corbane/filedialogs/lineedit.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/views/detailview.h"
#include "corbane/views/treecombobox.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>

using namespace corbane::filetexts;
using Item = CFileFolderItem;

CFileDialog::CFileDialog(QWidget* parent, QString settingsKey, CFileFolderModel& model,
                         bool openMode)
    : CFileFolderBaseDialog(parent, model, openMode)
    , m_settingsKey(std::move(settingsKey))
    , m_openAction(new QAction(kOpenAction(), this))
    , m_backAction(new QAction(kBackAction(), this))
    , m_upAction(new QAction(kUpAction(), this))
    , m_detailsAction(new QAction(kDetailsAction(), this))
    , m_thumbnailsAction(new QAction(kThumbnailsAction(), this))
    , m_folderCombo(new CTreeComboBox(this))
    , m_listView(new CFileFolderListView(this))
    , m_fileNameEdit(new CLineEdit(this))
    , m_fileTypeCombo(new QComboBox(this))
{
    buildLayout();

    m_listProxy.setSourceModel(&m_model);
    m_listView->setModel(&m_listProxy);
    m_comboProxy.setFoldersOnly(true);
    m_comboProxy.setVisibleColumn(Item::NameColumn);
    m_comboProxy.setSourceModel(&m_model);
    m_comboProxy.sort(Item::NameColumn);
    m_folderCombo->setModel(&m_comboProxy);

    connectActions();
    connectViews();
}

CFileDialog::~CFileDialog()
{
    for (const QString& path : std::as_const(m_tempFiles))
        QFile::remove(path);
    if (!m_settingsKey.isEmpty())
        m_listView->WriteSettings(layoutKey(), CCommonListView::AllParts);
}

QString CFileDialog::layoutKey() const
{
    return m_settingsKey + QStringLiteral("/FileDialog");
}

void CFileDialog::setMultiSelection(bool multi)
{
    m_listView->setMultiSelection(multi);
}

void CFileDialog::setFileName(const QString& name)
{
    m_fileNameTyped = corbane::isValidFileName(name);
    m_fileNameEdit->setText(m_fileNameTyped ? name : QString());
}

void CFileDialog::setFileFilter(const QString& filter)
{
    m_filters = corbane::parseFileFilters(filter);
    m_fileTypeCombo->clear();
    for (const FileFilterEntry& entry : std::as_const(m_filters))
        m_fileTypeCombo->addItem(entry.text);
    onFileFilterChanged(m_fileTypeCombo->currentIndex());
}

void CFileDialog::setDefaultSettings(bool detailView, int sortColumn, bool ascending,
                                     const QList<int>* columns)
{
    constexpr int kSlack = 10;
    constexpr int kShares = 5;
    constexpr int kSizeColumnCut = 20;

    if (detailView)
        m_listView->onDetailView();
    else
        m_listView->onThumbnailView();

    auto* const view = static_cast<CDetailView*>(m_listView->detailViewWidget());
    if (columns)
        view->setColumnOrder({columns->begin(), columns->end()});
    view->sortByColumn(sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const int share = (width() - kSlack) / kShares;
    view->setColumnWidths({2 * share, share - kSizeColumnCut, share, share});
}

void CFileDialog::restoreSettings()
{
    if (!m_settingsKey.isEmpty())
        m_listView->ReadSettings(layoutKey(), CCommonListView::AllParts);
}

QStringList CFileDialog::selectedFileNames() const
{
    return isAccepted() ? m_selectedFileNames : QStringList();
}

QStringList CFileDialog::selectedFilePaths() const
{
    return isAccepted() ? m_selectedFilePaths : QStringList();
}

void CFileDialog::setCurrentIndex(const QModelIndex& index)
{
    const QModelIndex item = index.siblingAtColumn(Item::NameColumn);
    if (item == m_currentIndex)
        return;
    m_currentIndex = item;
    if (item.isValid())
        emit currentItemIsFile(item.data(Item::IsFileRole).toBool());
}

void CFileDialog::setRootIndex(const QModelIndex& index)
{
    if (index.data(Item::IsFileRole).toBool())
        return;
    followShortcut(index.siblingAtColumn(Item::NameColumn),
                   [this](const QModelIndex& folder) { showFolder(folder); });
}

void CFileDialog::showFolder(const QModelIndex& folder)
{
    m_rootIndex = folder;
    m_model.exploreIndex(folder, m_listView->showsThumbnails());
    emit currentRootIndexChanged(folder);
    setCurrentIndex({});
    m_history.visit(folder);

    emit itemsHistoryEmpty(!m_history.canGoBack());
    emit currentRootIndexIsModelRoot(!folder.isValid());
    emit disableNewFolderAction(!corbane::canCreateFolderIn(folder));
    updateStateAcceptable();
}

QModelIndexList CFileDialog::selectedItems() const
{
    return m_listProxy.mapListToSource(m_listView->selectedItems());
}

void CFileDialog::selectItem(const QModelIndex& index)
{
    m_listAdapter.onCurrentIndexChanged(index);
}

void CFileDialog::followShortcut(const QModelIndex& index,
                                 std::function<void(const QModelIndex&)> done)
{
    if (!index.isValid())
        return done({});
    const QString name = m_model.itemName(index);
    corbane::followShortcut(m_model, index, [this, name, done](const QModelIndex& target) {
        if (!target.isValid())
            return showError(kDeadShortcut().arg(name));
        done(target);
    });
}

void CFileDialog::updateStateAcceptable()
{
    emit currentStateAcceptable(m_listView->itemSelectionModel()->hasSelection()
                                || !m_fileNameEdit->text().trimmed().isEmpty());
}

void CFileDialog::onFileNameTextChanged()
{
    updateStateAcceptable();
}

void CFileDialog::onInitialPathIndex(const QModelIndex& index)
{
    enableFileActions(true);
    m_history.clear();
    if (!index.data(Item::IsFileRole).toBool())
        return setRootIndex(index);

    // When the folder is a link, its target is shown, which has its own item for the file.
    const QPersistentModelIndex file = index;
    followShortcut(file.parent(), [this, file](const QModelIndex& shown) {
        showFolder(shown);
        if (file.parent() == shown)
            return selectItem(file);
        const QPersistentModelIndex folder = shown;
        m_model.whenListed(folder, [this, file, folder] {
            if (file.isValid())
                selectItem(m_model.findChild(folder, m_model.itemName(file)));
        });
    });
}

void CFileDialog::onBack()
{
    m_listView->setFocus();
    m_history.goBack(m_model, [this](std::optional<QModelIndex> folder) {
        if (folder)
            setRootIndex(*folder);
        emit itemsHistoryEmpty(!m_history.canGoBack());
    });
}

void CFileDialog::onUp()
{
    m_listView->setFocus();
    setRootIndex(m_rootIndex.parent());
}

void CFileDialog::onRefresh()
{
    m_model.refresh(m_rootIndex, m_listView->showsThumbnails(), [this](const QModelIndex& folder) {
        if (folder != m_listProxy.mapToSource(m_listView->rootIndex()) || !folder.isValid())
            setRootIndex(folder);
        updateStateAcceptable();
    });
}

void CFileDialog::onThumbnailView()
{
    m_listView->onThumbnailView();
    setRootIndex(m_rootIndex);
}

void CFileDialog::onFileFilterChanged(int index)
{
    if (index < 0 || index >= m_filters.size())
        return;
    const FileFilterEntry& entry = m_filters.at(index);
    m_listProxy.setFilterRegularExpression(entry.regExp);

    const QString name = m_fileNameEdit->text();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (!m_openMode && dot >= 0 && !entry.defaultSuffix.isEmpty()) {
        // A selected file would be accepted in place of the changed name.
        const QString changed = name.first(dot + 1) + entry.defaultSuffix;
        if (changed != name)
            m_listView->itemSelectionModel()->clearSelection();
        m_fileNameEdit->setText(changed);
    }
}

void CFileDialog::onSelectionChanged()
{
    const QStringList names = m_model.fileNamesOrPaths(selectedItems(), false);
    if (!names.isEmpty()) {
        m_fileNameTyped = false;
        emit currentSelectedFileNames(corbane::quotedNames(names));
    } else if (m_openMode && !m_fileNameTyped) {
        m_fileNameEdit->clear();
    }
    updateStateAcceptable();
}

void CFileDialog::onContextMenuRequest(const QPoint& pos, const QModelIndex& index)
{
    const QModelIndex item = index.siblingAtColumn(Item::NameColumn);
    if (!selectedItems().contains(item)) {
        m_listView->itemSelectionModel()->clear();
        selectItem(item);
    }
    setCurrentIndex(item);

    QMenu menu(this);
    if (item.isValid()) {
        // Open is there for a file too, which it opens in its own program.
        m_openAction->setEnabled(true);
        m_renameAction->setEnabled(selectedItems().size() < 2
                                   && (item.flags() & Qt::ItemIsEditable));
        m_deleteAction->setEnabled(canDelete());
        menu.addAction(m_openAction);
        menu.addSeparator();
        menu.addActions({m_renameAction, m_deleteAction});
    } else {
        menu.addActions({m_backAction, m_upAction});
        menu.addSeparator();
        menu.addActions({m_detailsAction, m_thumbnailsAction});
        menu.addSeparator();
        menu.addActions({m_newFolderAction, m_refreshAction});
    }
    menu.exec(pos);
}
