/*
 * Runs a popup list of actions modally: exec() shows it and spins a local event loop until a
 * choice, a press outside or a hide ends it. Hit testing and painting share the geometry of
 * itemRect(), which rests on the row height that layoutItems() measures. Adding, changing or
 * removing an action reaches layoutItems() through actionEvent(). The choice is kept between runs,
 * while the hovered row starts afresh with each.
 */
#include "flickwell/widgets/comboboxmenu.h"

#include "flickwell/widgets/keys.h"

#include <QAction>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QStylePainter>

namespace flickwell {
namespace {

constexpr int kIconCellWidth = 23;
constexpr int kItemPadding = 8;
constexpr int kIconInset = 3;

} // namespace

CComboBoxMenu::CComboBoxMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    setMouseTracking(true);
    // Otherwise a press on the button would close the menu and open it again.
    setAttribute(Qt::WA_NoMouseReplay);
}

void CComboBoxMenu::clear()
{
    // actions() returns a copy of the list, so removing entries does not disturb the loop. Actions
    // with another parent are detached but not deleted.
    for (QAction* action : actions()) {
        removeAction(action);
        if (action->parent() == this)
            delete action;
    }
}

QAction* CComboBoxMenu::exec(QPoint globalPosition)
{
    QEventLoop loop;
    // Puts the former pointer back on return, so isRunning() goes false and no handler reaches a
    // loop that has left the stack.
    const QScopedValueRollback running(m_loop, &loop);
    m_hovered = nullptr;
    move(globalPosition);
    show();

    const bool dismissed = loop.exec() != 0;
    hide();
    return dismissed ? nullptr : m_chosen;
}

QAction* CComboBoxMenu::actionAt(QPoint position) const
{
    const QList<QAction*> items = actions();
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (itemRect(index).contains(position))
            return items[index];
    }
    return nullptr;
}

QAction* CComboBoxMenu::actionByData(const QString& value) const
{
    for (QAction* action : actions()) {
        if (action->data().toString() == value)
            return action;
    }
    return nullptr;
}

void CComboBoxMenu::setCurrentIndex(int index)
{
    // value() gives null for an index outside the list, such as -1, and the choice then stays.
    if (QAction* action = actions().value(index))
        m_chosen = action;
}

QAction* CComboBoxMenu::selectByData(const QString& value)
{
    QAction* action = actionByData(value);
    if (action)
        m_chosen = action;
    return action;
}

void CComboBoxMenu::layoutItems()
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth);
    m_itemHeight = fontMetrics().height() + kItemPadding;

    int widest = minimumWidth();
    for (const QAction* action : actions()) {
        const int text = fontMetrics().horizontalAdvance(action->text());
        // With a frame of 1 and a text 60 wide, a row needs 2 * (1 + 8) + 23 + 60 = 101. The
        // widget's minimum width is the floor.
        widest = std::max(widest, 2 * (frame + kItemPadding) + kIconCellWidth + text);
    }
    resize(widest, 2 * frame + m_itemHeight * int(actions().size()));
    update();
}

QRect CComboBoxMenu::itemRect(qsizetype index) const
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth);
    return {frame, frame + int(index) * m_itemHeight, width() - 2 * frame, m_itemHeight};
}

void CComboBoxMenu::setHovered(QAction* action)
{
    m_hovered = action;
    if (action)
        setToolTip(action->toolTip());
    update();
}

void CComboBoxMenu::choose(QAction* action)
{
    // A null or disabled action leaves the loop running, so a press on the frame or on a disabled
    // row keeps the menu open.
    if (!action || !action->isEnabled())
        return;
    m_chosen = action;
    if (m_loop)
        m_loop->exit(0);
}

void CComboBoxMenu::actionEvent(QActionEvent* event)
{
    // A removed action may live on elsewhere, so the QPointer alone would not forget it.
    if (event->type() == QEvent::ActionRemoved && event->action() == m_chosen)
        m_chosen = nullptr;
    layoutItems();
}

void CComboBoxMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A popup also receives presses outside its own area. They end the loop with 0, which makes
    // exec() return the former choice.
    if (rect().contains(event->pos()))
        choose(actionAt(event->pos()));
    else if (m_loop)
        m_loop->exit(0);
}

void CComboBoxMenu::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(actionAt(event->pos()));
}

void CComboBoxMenu::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        choose(m_hovered);
    } else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
        // With nothing hovered, indexOf() gives -1, so Down goes to row 0. A step past either end
        // falls back to the row already hovered.
        setHovered(actions().value(actions().indexOf(m_hovered) + step, m_hovered));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void CComboBoxMenu::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.font = font();
    painter.drawPrimitive(QStyle::PE_FrameMenu, option);

    for (qsizetype index = 0; QAction * action : actions()) {
        const QRect item = itemRect(index++);
        const QRect iconCell = QStyle::visualRect(
            layoutDirection(), item, {item.topLeft(), QSize(kIconCellWidth, item.height())});
        option.state.setFlag(QStyle::State_Selected, action == m_hovered);
        option.state.setFlag(QStyle::State_Enabled, action->isEnabled());

        option.rect =
            QStyle::visualRect(layoutDirection(), item, item.adjusted(kIconCellWidth, 0, 0, 0));
        option.text = action->text();
        painter.drawControl(QStyle::CE_MenuItem, option);

        // The icon's cell is painted as an entry without text, so that the selection covers it
        // too; the icon then goes on top.
        option.rect = iconCell;
        option.text.clear();
        painter.drawControl(QStyle::CE_MenuItem, option);
        action->icon().paint(&painter, iconCell.adjusted(kIconInset, 0, -kIconInset, 0),
                             Qt::AlignCenter, QIcon::Active, QIcon::On);
    }
}

void CComboBoxMenu::hideEvent(QHideEvent*)
{
    // The hide() in exec() also arrives here, but after the loop has stopped, and must not count.
    // A hide while it still runs ends it with 1, for which exec() returns null.
    if (m_loop && m_loop->isRunning())
        m_loop->exit(1);
}

} // namespace flickwell
