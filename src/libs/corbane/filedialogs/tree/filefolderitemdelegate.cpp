/*
 * Offers a line editor for the name column and filters its events while it is open. The view
 * installs the delegate as an event filter on the editor, so key presses arrive in eventFilter,
 * and refusesKey judges them with the help of the index that createEditor remembered. A refused
 * key is swallowed; other events go on to QItemDelegate, which commits or closes the editor.
 */
#include "corbane/filedialogs/tree/filefolderitemdelegate.h"

#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/services/editmenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kEndingKeys[] = {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                               Qt::Key_Backtab};
/// The key codes of these characters are the characters themselves.
constexpr int kForbiddenKeys[] = {'"', '%', '*', '/', ':', '<', '>', '?', '\\', '|'};

} // namespace

QWidget* CFileFolderItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    // Kept as a persistent index, so it still names the edited item when rows come or go during
    // the edit.
    m_editedIndex = index.column() == CFileFolderItem::NameColumn ? index : QModelIndex();
    return m_editedIndex.isValid() ? new QLineEdit(parent) : nullptr;
}

void CFileFolderItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The item's icon may arrive while the user types.
    if (!static_cast<QLineEdit*>(editor)->isModified())
        QItemDelegate::setEditorData(editor, index);
}

bool CFileFolderItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* const editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::ContextMenu) {
        corbane::execEditMenu(*editor, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress && refusesKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QItemDelegate::eventFilter(object, event);
}

bool CFileFolderItemDelegate::refusesKey(int key) const
{
    // Tested first, so that Enter, Tab and Escape can still end the edit when the path has reached
    // its limit.
    if (std::ranges::count(kEndingKeys, key) > 0)
        return false;
    if (m_editedIndex.data(CFileFolderItem::PathLengthRole).toInt() >= corbane::kMaxPathLength)
        return true;
    if (std::ranges::count(kForbiddenKeys, key) == 0)
        return false;
    QApplication::beep();
    return true;
}
