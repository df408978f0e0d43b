// CImportDialog: the context menus, and the operations on files.

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "flickwell/dialogs/import/importtexts.h"
#include "flickwell/dialogs/importdialog.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/widgets/panelbutton.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace flickwell {

using namespace importtexts;

namespace {

bool isFile(const QModelIndex& index)
{
    return index.data(CFileFolderItem::IsFileRole).toBool();
}

void addEntryFor(QMenu& menu, const QString& text, QAbstractButton* button)
{
    // The entry clicks the button itself, so menu and button share one slot and one enabled state,
    // read as the menu is built.
    menu.addAction(text, button, &QAbstractButton::click)->setEnabled(button->isEnabled());
}

bool confirmDeletion(qsizetype count, bool permanently)
{
    const Text& forGood =
        count == 1 ? corbane::filetexts::kDeleteOne : corbane::filetexts::kDeleteSeveral;
    return CMessageDialog::showMessage(MD_OKCANCEL, QObject::tr("Import"),
                                       permanently ? forGood() : kRecycleQuestion())
           == MD_OK;
}

} // namespace

void CImportDialog::onContextMenuRequest(const QPoint& pos, const QModelIndex& index)
{
    // On an item, one selected item is enough for the item menu. On the background it takes two,
    // so a click there with a single item selected gives the background menu.
    if (selectedModelIndexes().size() >= (index.isValid() ? 1 : 2))
        showItemMenu(pos);
    else
        showBackgroundMenu(pos);
}

void CImportDialog::showItemMenu(const QPoint& pos)
{
    // The caller has made sure that the selection is not empty. The index is persistent because
    // the menu runs an event loop, in which rows may move.
    const QPersistentModelIndex first = selectedModelIndexes().first();
    QMenu menu(this);
    // The test is for "not a file" instead of "a folder", so an item marked as neither can be
    // opened too; setRootIndex() then follows a shortcut.
    menu.addAction(kOpen(), this, [this, first] { setRootIndex(first); })
        ->setEnabled(!isFile(first));
    menu.addSeparator();
    menu.addAction(kRename(), Qt::Key_F2, this, &CImportDialog::onRename)
        ->setEnabled(canRenameSelection());
    menu.addAction(kDelete(), QKeySequence::Delete, this,
                   [this] { onDelete(QGuiApplication::keyboardModifiers()); })
        ->setEnabled(canDeleteSelection());
    menu.exec(pos);
}

void CImportDialog::showBackgroundMenu(const QPoint& pos)
{
    QMenu menu(this);
    addEntryFor(menu, kBack(), m_form.backButton);
    addEntryFor(menu, kUp(), m_form.upButton);
    menu.addSeparator();
    addEntryFor(menu, kShowDetails(), m_form.detailsButton);
    addEntryFor(menu, kShowThumbnails(), m_form.thumbnailsButton);
    menu.addSeparator();
    addEntryFor(menu, kNewFolder(), m_form.addFolderButton);
    menu.addAction(kRefresh(), Qt::Key_F5, this, &CImportDialog::onRefresh);
    menu.exec(pos);
}

bool CImportDialog::canRenameSelection() const
{
    const QModelIndexList selected = selectedModelIndexes();
    return selected.size() == 1 && selected.first().data(CFileFolderItem::CanRenameRole).toBool();
}

bool CImportDialog::canDeleteSelection() const
{
    const QModelIndexList selected = selectedModelIndexes();
    // all_of() is true for an empty list, hence the separate test.
    return !selected.isEmpty() && std::ranges::all_of(selected, [](const QModelIndex& index) {
        return index.data(CFileFolderItem::CanDeleteRole).toBool();
    });
}

void CImportDialog::onNewFolder()
{
    m_model->createFolder(currentRootIndex(), [this](const QModelIndex& folder) {
        if (!folder.isValid())
            return inform(kNoNewFolder());
        // onRename() works on the selection, so the new folder has to become the current item
        // first.
        m_form.list->setCurrentModelIndex(m_listProxy->mapFromSource(folder));
        onRename();
    });
}

void CImportDialog::onRename()
{
    // The view needs an index of its own proxy, so this takes selectedItems() and not
    // selectedModelIndexes(). The check guarantees exactly one item, whichever way the call came.
    if (canRenameSelection())
        m_form.list->currentView()->edit(m_form.list->selectedItems().first());
}

void CImportDialog::onItemRenamed(bool succeeded, bool file)
{
    if (succeeded)
        onSelectionChanged();
    else
        inform(file ? kFileRenameFailed() : kFolderRenameFailed());
}

void CImportDialog::onDelete(Qt::KeyboardModifiers modifiers)
{
    const QModelIndexList selected = selectedModelIndexes();
    // Copied to persistent indexes before the question is asked, since its event loop may let the
    // model change while the user decides.
    const QList<QPersistentModelIndex> items(selected.begin(), selected.end());
    const bool permanently = modifiers.testFlag(Qt::ShiftModifier);
    // The selection is tested first, so no question appears when it is empty or holds an item that
    // cannot be deleted.
    if (!canDeleteSelection() || !confirmDeletion(items.size(), permanently))
        return;

    // The second argument is the reverse of the Shift state: without Shift the items go to the
    // recycle bin.
    m_model->deleteItems(items, !permanently, [this](bool deleted, const QModelIndex& failed) {
        if (!deleted)
            inform(failed.data().toString() + '\n'
                   + (isFile(failed) ? kFileDeleteFailed() : kFolderDeleteFailed()));
    });
}

void CImportDialog::onRefresh()
{
    m_model->refresh(currentRootIndex(), true,
                     [this](const QModelIndex& folder) { setRootIndex(folder); });
}

void CImportDialog::keyPressEvent(QKeyEvent* event)
{
    // Key events arrive here only if the focused child leaves them unhandled, so Delete in the
    // name field edits the text. Other keys must reach the base class, which handles Escape and
    // Return.
    switch (event->key()) {
    case Qt::Key_Delete:
        onDelete(event->modifiers());
        break;
    case Qt::Key_F2:
        onRename();
        break;
    case Qt::Key_F5:
        onRefresh();
        break;
    default:
        CDialog::keyPressEvent(event);
    }
}

} // namespace flickwell
