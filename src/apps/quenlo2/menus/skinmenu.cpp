/*
 * Draws a menu bar and runs the popup under a clicked item. Painting also records the boxes of the
 * items it draws, and hit tests read those boxes, so no item can be hit until the bar has been
 * painted after SetMenu. A press goes to openItemAt, which makes the popup on first use, waits in
 * its Track for the answer and posts a chosen command to the parent. Popups are kept for reuse
 * under the index of their item.
 */
#include "quenlo2/menus/skinmenu.h"

#include "quenlo2/menus/menutext.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "syncdialogs/base/skinbuttonmessages.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace quenlo2 {

namespace {

// Only this bit dims an item on the bar; Disabled alone doesn't change its look.
constexpr std::uint32_t kGreyed = platform::MenuItem::Grayed;

} // namespace

CSkinMenu::CSkinMenu(QWidget* parent)
    : QWidget(parent)
{
    const QPalette palette = QApplication::palette();
    m_background = palette.color(QPalette::Window);
    m_text = palette.color(QPalette::WindowText);
    // paintEvent covers the whole widget, so Qt needn't erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinMenu::~CSkinMenu() = default;

void CSkinMenu::SetMenu(const platform::Menu& menu)
{
    m_menu = menu;
    // A popup holds a copy of its old item and would go on showing the former menu if it were
    // kept. The boxes go too, so itemAt finds nothing until the next paint.
    for (std::unique_ptr<CSkinPopupMenu>& popup : m_popups)
        popup.reset();
    m_itemRects = {};
    update();
}

void CSkinMenu::SetColours(const QColor& background, const QColor& text)
{
    m_background = background;
    m_text = text;
    update();
}

QRect CSkinMenu::itemRect(int index) const
{
    return index >= 0 && index < kMaxItems ? m_itemRects[std::size_t(index)] : QRect();
}

CSkinPopupMenu* CSkinMenu::popup(int index) const
{
    return index >= 0 && index < kMaxItems ? m_popups[std::size_t(index)].get() : nullptr;
}

int CSkinMenu::itemAt(QPoint point) const
{
    for (int i = 0; i < int(m_menu.items.size()) && i < kMaxItems; ++i) {
        if (m_itemRects[std::size_t(i)].contains(point))
            return i;
    }
    return -1;
}

bool CSkinMenu::event(QEvent* event)
{
    if (event->type() == platform::MessageEvent::eventType()
        && static_cast<platform::MessageEvent*>(event)->message()
               == syncdialogs::SkinButtonShowHotkeyMessage()) {
        m_bHidePrefix = false;
        update();
        // Popups not made yet need no message, as they take m_bHidePrefix when openItemAt
        // constructs them.
        for (const std::unique_ptr<CSkinPopupMenu>& popup : m_popups) {
            if (popup)
                ostrel::sendSkinMessage(popup.get(), syncdialogs::SkinButtonShowHotkeyMessage());
        }
        return true;
    }
    return QWidget::event(event);
}

void CSkinMenu::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    QPainter painter(&buffer);
    painter.fillRect(rect(), m_background);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int prefix = m_bHidePrefix ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    int left = kFirstItemLeft;
    for (int i = 0; i < int(m_menu.items.size()) && i < kMaxItems; ++i) {
        const platform::MenuItem& item = m_menu.items[std::size_t(i)];
        // The width is measured without the marks. With a first text 40 wide, its box covers x 3
        // to 45 and the next one starts at 46.
        const QRect box(left, 0, metrics.horizontalAdvance(PlainMenuText(item.text)) + kItemPadding,
                        height());
        m_itemRects[std::size_t(i)] = box;
        painter.setPen((item.flags & kGreyed)
                           ? QApplication::palette().color(QPalette::Disabled, QPalette::WindowText)
                           : m_text);
        painter.drawText(box, Qt::TextSingleLine | Qt::AlignVCenter | prefix, item.text);
        left = box.right() + 1;
    }
    // The painter has to let go of the pixmap before the pixmap is drawn to the widget.
    painter.end();
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CSkinMenu::mousePressEvent(QMouseEvent* event)
{
    openItemAt(event->position().toPoint());
}

void CSkinMenu::openItemAt(QPoint point)
{
    for (const std::unique_ptr<CSkinPopupMenu>& popup : m_popups) {
        if (popup && popup->isTracking())
            popup->Close(0);
    }
    m_nMenuOpen = 0;
    const int index = itemAt(point);
    if (index < 0 || !m_menu.items[std::size_t(index)].isPopup())
        return;
    std::unique_ptr<CSkinPopupMenu>& popup = m_popups[std::size_t(index)];
    if (!popup) {
        const QPalette palette = QApplication::palette();
        popup = std::make_unique<CSkinPopupMenu>(m_bHidePrefix);
        popup->SetColours(m_background, palette.color(QPalette::Highlight), m_text,
                          palette.color(QPalette::HighlightedText));
        popup->CreateForMenu(m_menu.items[std::size_t(index)], parentWidget());
        popup->SetOpenFlag(&m_nMenuOpen);
    }
    // bottomLeft is still inside the box, so one row is added to open the popup just below it.
    const QPoint anchor = mapToGlobal(m_itemRects[std::size_t(index)].bottomLeft() + QPoint(0, 1));
    const std::uint32_t chosen = popup->Track(anchor.x(), anchor.y());
    if (chosen != 0) {
        if (parentWidget())
            ostrel::postSkinMessage(parentWidget(), ostrel::WM_COMMAND,
                                    ostrel::commandParameter(chosen));
        return;
    }
    // Moving from one item of the bar to another keeps a menu open.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    if (rect().contains(mouse) && itemAt(mouse) != index) {
        // Queued so that this call ends before the next popup starts its own loop, and the loops
        // don't nest. A point on no item gives -1 and opens nothing.
        QMetaObject::invokeMethod(
            this, [this, mouse] { openItemAt(mouse); }, Qt::QueuedConnection);
    }
}

} // namespace quenlo2
