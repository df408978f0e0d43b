/*
 * Draws a view's row as a plain menu entry: the view's option supplies geometry, state, palette
 * and font, the index's display role supplies the text, and the borrowed style's drawControl()
 * does the painting.
 */
#include "flickwell/widgets/comboboxitemdelegate.h"

#include <QStyleOption>

namespace flickwell {
namespace {

constexpr int kIconWidth = 16;

} // namespace

void ComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // The QPointer turns null when the style is deleted, so rows then stay blank.
    if (!m_style)
        return;

    QStyleOptionMenuItem entry;
    entry.state = option.state;
    entry.palette = option.palette;
    entry.rect = option.rect;
    entry.direction = option.direction;
    entry.font = option.font;
    entry.menuItemType = QStyleOptionMenuItem::Normal;
    entry.checkType = QStyleOptionMenuItem::NotCheckable;
    entry.checked = false;
    entry.menuHasCheckableItems = false;
    if (m_icon)
        entry.icon = *m_icon;
    entry.maxIconWidth = kIconWidth;
    entry.menuRect = option.rect;
    entry.reservedShortcutWidth = 0;
    entry.text = index.data(Qt::DisplayRole).toString();
    m_style->drawControl(QStyle::CE_MenuItem, &entry, painter, nullptr);
}

} // namespace flickwell
