#include "corbane/filedialogs/dialogs/folderdialog.h"

#include "corbane/filedialogs/dialogs/foldertreeview.h"
#include "corbane/filedialogs/tree/filefolderitemdelegate.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/navigation.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

using namespace corbane::filetexts;
using Item = CFileFolderItem;

namespace {

constexpr QSize kDialogSize(400, 500);
constexpr int kDefaultSectionSize = 10;

} // namespace

CFolderDialog::CFolderDialog(QWidget* parent, CFileFolderModel& model, bool openMode)
    : CFileFolderBaseDialog(parent, model, openMode)
    , m_treeView(new CFolderTreeView(this))
    , m_newFolderButton(makeButton(kNewFolderButton(), kNewFolderButton()))
{
    setWindowTitle(kBrowseForFolder());
    buildLayout();
    m_treeView->setModel(&m_model);
    m_treeView->setItemDelegate(new CFileFolderItemDelegate(m_treeView));
    connectTreeView();

    m_newFolderButton->setEnabled(false);
    connect(m_newFolderAction, &QAction::enabledChanged, m_newFolderButton, &QWidget::setEnabled);
    connect(m_newFolderButton, &QPushButton::clicked, this, &CFolderDialog::onNewFolder);
}

void CFolderDialog::buildLayout()
{
    resize(kDialogSize);
    m_treeView->setFrameStyle(QFrame::NoFrame | QFrame::Raised);
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_treeView->setUniformRowHeights(true);
    m_treeView->header()->setDefaultSectionSize(kDefaultSectionSize);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_treeView);
    layout->addWidget(makeBottomFrame(m_newFolderButton));

    setTabOrder(m_treeView, m_newFolderButton);
    setTabOrder(m_newFolderButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_treeView->setFocus();
}

void CFolderDialog::connectTreeView()
{
    connect(m_treeView, &QWidget::customContextMenuRequested, this,
            &CFolderDialog::onContextMenuRequest);
    connect(m_treeView, &QTreeView::expanded, this, &CFolderDialog::onExpanded);
    connect(m_treeView, &QTreeView::collapsed, this, &CFolderDialog::onCollapsed);
    connect(m_treeView, &QTreeView::clicked, this, &CFolderDialog::setCurrentIndex);
    connect(m_treeView, &QTreeView::activated, this, &CFolderDialog::onActivated);
    connect(this, &CFolderDialog::expandIndex, m_treeView, &QTreeView::expand);
    connect(this, &CFolderDialog::collapseIndex, m_treeView, &QTreeView::collapse);
    connect(m_treeView, &CFolderTreeView::enterKeyPressed, this, &CFolderDialog::onAccept);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CFolderDialog::setCurrentIndex);
    // Every listing here is of a folder that the user has opened.
    reportUnreadableFolders([](const QModelIndex&) { return true; });
}

void CFolderDialog::setCurrentIndex(const QModelIndex& index)
{
    m_currentIndex = index;
    if (m_treeView->currentIndex() != index)
        m_treeView->setCurrentIndex(index);
    emit disableNewFolderAction(!corbane::canCreateFolderIn(index));
    updateStateAcceptable();
}

void CFolderDialog::updateStateAcceptable()
{
    emit currentStateAcceptable(m_currentIndex.data(Item::SelectableRole).toBool());
}

void CFolderDialog::onInitialPathIndex(const QModelIndex& index)
{
    enableFileActions(true);
    setCurrentIndex(index);
    m_treeView->scrollTo(index);
}

void CFolderDialog::onExpand()
{
    emit expandIndex(m_currentIndex);
}

void CFolderDialog::onCollapse()
{
    emit collapseIndex(m_currentIndex);
}

void CFolderDialog::onExpanded(const QModelIndex& index)
{
    m_model.exploreIndex(index, true);
}

void CFolderDialog::onActivated(const QModelIndex& index)
{
    setCurrentIndex(index);
}

void CFolderDialog::onCollapsed(const QModelIndex& index)
{
    if (m_model.isAncestorOrSelf(index, m_currentIndex))
        setCurrentIndex(index);
}

void CFolderDialog::onRefresh()
{
    if (m_currentIndex.isValid())
        m_model.refresh(m_currentIndex, true,
                        [this](const QModelIndex& folder) { setCurrentIndex(folder); });
    else
        onRefreshRoot();
}

void CFolderDialog::onRefreshRoot()
{
    m_model.refresh({}, true, [](const QModelIndex&) {});
}

void CFolderDialog::onNewFolder()
{
    m_treeView->expand(m_currentIndex);
    m_model.createFolder(m_currentIndex, [this](const QModelIndex& folder) {
        if (!folder.isValid())
            return showError(kNoNewFolder());
        setCurrentIndex(folder);
        m_treeView->scrollTo(folder);
        onRename();
    });
}

void CFolderDialog::onRename()
{
    if (m_currentIndex.data(Item::CanRenameRole).toBool())
        m_treeView->edit(m_currentIndex);
}

void CFolderDialog::onDelete()
{
    if (m_currentIndex.data(Item::CanDeleteRole).toBool())
        deleteItems({m_currentIndex});
}

void CFolderDialog::onAccept()
{
    const QPersistentModelIndex folder = m_currentIndex;
    if (!folder.data(Item::SelectableRole).toBool())
        return;
    m_model.checkExists({folder}, [this, folder](const QList<bool>& exist) {
        if (folder.isValid())
            acceptFolder(folder, exist.value(0));
    });
}

void CFolderDialog::acceptFolder(const QPersistentModelIndex& folder, bool exists)
{
    if (!exists) {
        showError(kFolderNotFound().arg(m_model.itemName(folder)));
        m_model.removeItem(folder);
        return;
    }
    if (!m_openMode && !folder.data(Item::WritableRole).toBool())
        return showError(kUnableToSave());

    closeAccepted();
    if (isAccepted()) {
        m_selectedPath = folder.data(Item::PathRole).toString();
        m_selectedDevicePath = folder.data(Item::DevicePathRole).value<StringStringPair>();
    }
}

void CFolderDialog::onContextMenuRequest(const QPoint& pos)
{
    QMenu menu(this);
    if (const QModelIndex index = m_treeView->indexAt(pos); !index.isValid()) {
        menu.addAction(kRefreshAction(), this, &CFolderDialog::onRefreshRoot);
    } else {
        setCurrentIndex(index);
        const bool expanded = m_treeView->isExpanded(index);
        if (expanded && m_model.rowCount(index) > 0)
            menu.addAction(kCollapseAction(), this, &CFolderDialog::onCollapse);
        if (!expanded && m_model.hasChildren(index))
            menu.addAction(kExpandAction(), this, &CFolderDialog::onExpand);

        m_renameAction->setEnabled(index.flags() & Qt::ItemIsEditable);
        m_deleteAction->setEnabled(index.data(Item::CanDeleteRole).toBool());
        menu.addSeparator();
        menu.addActions({m_renameAction, m_deleteAction});
        menu.addSeparator();
        menu.addActions({m_newFolderAction, m_refreshAction});
    }
    menu.exec(m_treeView->viewport()->mapToGlobal(pos));
}
