/*
 * Lays out, draws and runs a popup menu in a window of its own. CreatePopup or CreateForMenu has
 * to succeed before Track, as they set the items and the size. Track blocks in a nested event
 * loop, and Close ends that loop with the command to return. Mouse presses and Enter share one
 * path, clickAt to chooseItem, where m_bKeyboardMode tells whether m_nSelected or the clicked
 * point names the item. A sub-menu is another popup of this class, made on first use and tracked
 * inside chooseItem, and its answer becomes this popup's own.
 */
#include "quenlo2/menus/skinpopupmenu.h"

#include "quenlo2/menus/menutext.h"

#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/skinbuttonmessages.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kGreyed = platform::MenuItem::Grayed | platform::MenuItem::Disabled;

bool rightToLeft()
{
    const syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment();
    return environment && environment->IsRTL();
}

// A light background of (240, 240, 240) gets a dark frame of (15, 15, 15).
QColor inverted(const QColor& colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

} // namespace

CSkinPopupMenu::CSkinPopupMenu(bool hidePrefix)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_bHidePrefix(hidePrefix)
{
    const QPalette palette = QApplication::palette();
    m_background = palette.color(QPalette::Window);
    m_highlightBackground = palette.color(QPalette::Highlight);
    m_text = palette.color(QPalette::WindowText);
    m_highlightText = palette.color(QPalette::HighlightedText);
    m_disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
    // Without tracking, Qt reports moves only while a button is down, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinPopupMenu::~CSkinPopupMenu() = default;

void CSkinPopupMenu::SetColours(const QColor& background, const QColor& highlightBackground,
                                const QColor& text, const QColor& highlightText)
{
    m_background = background;
    m_highlightBackground = highlightBackground;
    m_text = text;
    m_highlightText = highlightText;
    update();
}

bool CSkinPopupMenu::CreatePopup(std::uint32_t menuId, QWidget* owner)
{
    // Items set earlier win over `menuId`. With no items and an id of 0 nothing is loaded, and
    // createWindow answers false.
    if (m_menu.items.empty() && menuId != 0) {
        const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
        const std::optional<platform::Menu> loaded =
            language ? language->menu(menuId) : std::nullopt;
        if (!loaded)
            return false;
        // A menu resource holds the popup as its first item.
        const bool wrapped = loaded->items.size() == 1 && loaded->items.front().isPopup();
        // A single popup is unwrapped so that its entries show at once, instead of one line
        // leading to them. Any other list gets an item without text as its root.
        m_menu =
            wrapped ? loaded->items.front() : platform::MenuItem{{}, 0, 0, loaded->items, true};
        m_bOwnsMenu = true;
    }
    return createWindow(owner);
}

bool CSkinPopupMenu::CreateForMenu(const platform::MenuItem& menu, QWidget* owner)
{
    m_menu = menu;
    return createWindow(owner);
}

bool CSkinPopupMenu::createWindow(QWidget* owner)
{
    if (m_menu.items.empty())
        return false;
    // The owner lends its font and is handed on to sub-menus, but it isn't the Qt parent, so it
    // doesn't delete this popup.
    m_owner = owner;
    if (owner)
        setFont(owner->font());
    if (rightToLeft())
        setLayoutDirection(Qt::RightToLeft);
    // The font has to be set by now, as the width is measured with it.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const platform::MenuItem& item : m_menu.items)
        widest = std::max(widest, metrics.horizontalAdvance(PlainMenuText(item.text)));
    const int count = std::min(int(m_menu.items.size()), kMaxItems);
    // Four items with a widest text of 100 give a window of 120 by 70, from 100 + 20 and 4 * 16 +
    // 6.
    resize(widest + kWidthMargin, count * kItemHeight + kHeightMargin);
    return true;
}

CSkinPopupMenu* CSkinPopupMenu::childPopup(int index) const
{
    return index >= 0 && index < kMaxItems ? m_children[std::size_t(index)].get() : nullptr;
}

QRect CSkinPopupMenu::itemRect(int index) const
{
    // Both corners belong to the box, hence the - 1. In a popup 120 wide, item 2 covers x 5 to 114
    // and y 35 to 50.
    return QRect(
        QPoint(kTextMargin, kItemHeight * index + kTopMargin),
        QPoint(width() - kTextMargin - 1, kItemHeight * index + kTopMargin + kItemHeight - 1));
}

int CSkinPopupMenu::itemAt(QPoint point) const
{
    for (int i = 0; i < int(m_menu.items.size()) && i < kMaxItems; ++i) {
        if (itemRect(i).contains(point))
            return i;
    }
    return -1;
}

bool CSkinPopupMenu::isSelectable(int index) const
{
    if (index < 0 || index >= int(m_menu.items.size()))
        return false;
    const platform::MenuItem& item = m_menu.items[std::size_t(index)];
    // A greyed sub-menu still counts as selectable; chooseItem opens it and drawItem doesn't dim
    // it.
    return !item.isSeparator() && (item.isPopup() || !(item.flags & kGreyed));
}

void CSkinPopupMenu::closeChildren()
{
    for (const std::unique_ptr<CSkinPopupMenu>& child : m_children) {
        if (child && child->isTracking())
            child->Close(0);
    }
}

std::uint32_t CSkinPopupMenu::Track(int x, int y)
{
    closeChildren();
    // A run starts with the first item selected by keyboard, until the mouse moves inside the
    // popup.
    m_bKeyboardMode = true;
    m_nSelected = 0;
    if (layoutDirection() == Qt::RightToLeft)
        x -= width();
    move(x, y);
    if (m_pOpenFlag)
        *m_pOpenFlag = 1;
    m_nResult = 0;
    show();
    QEventLoop loop;
    // Close reaches the loop through this pointer, which also makes isTracking true. The loop
    // lives in this stack frame, so the pointer is cleared as soon as exec returns.
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    if (m_pOpenFlag)
        *m_pOpenFlag = 0;
    return m_nResult;
}

void CSkinPopupMenu::Close(std::uint32_t result)
{
    hide();
    m_nResult = result;
    // quit only asks the loop to end, so Track returns after the current event handler has
    // finished. With no loop running, the popup is just hidden.
    if (m_loop)
        m_loop->quit();
    if (m_pOpenFlag)
        *m_pOpenFlag = 0;
}

bool CSkinPopupMenu::event(QEvent* event)
{
    if (event->type() == platform::MessageEvent::eventType()
        && static_cast<platform::MessageEvent*>(event)->message()
               == syncdialogs::SkinButtonShowHotkeyMessage()) {
        m_bHidePrefix = false;
        update();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Alt and a letter choose an item, as the menu's mnemonics promise.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) && !key->text().isEmpty()
            && event->type() == QEvent::KeyPress && chooseByMnemonic(key->text().front()))
            return true;
    }
    return QWidget::event(event);
}

bool CSkinPopupMenu::chooseByMnemonic(QChar typed)
{
    // Case doesn't matter, and the first item wins when two mark the same letter.
    for (const platform::MenuItem& item : m_menu.items) {
        const std::optional<QChar> mnemonic = MnemonicOf(item.text);
        if (mnemonic && *mnemonic == typed.toLower()) {
            Close(item.id);
            return true;
        }
    }
    return false;
}

void CSkinPopupMenu::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    QPainter painter(&buffer);
    // The erase: the background and a frame in its inverse colour.
    painter.fillRect(rect(), m_background);
    painter.setPen(inverted(m_background));
    // A one pixel outline reaches one pixel past the right and bottom of its rectangle, so the
    // rectangle is shrunk to keep the frame visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const int hovered = m_bKeyboardMode ? -1 : itemAt(mouse);
    for (int i = 0; i < int(m_menu.items.size()) && i < kMaxItems; ++i)
        drawItem(painter, i, hovered);
    painter.end();
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CSkinPopupMenu::drawItem(QPainter& painter, int index, int hovered)
{
    const platform::MenuItem& item = m_menu.items[std::size_t(index)];
    QRect box = itemRect(index);
    if (item.isSeparator()) {
        // Of the 16 rows of the box, 16 - 2 * 7 = 2 are filled.
        painter.fillRect(box.adjusted(0, kSeparatorInset, 0, -kSeparatorInset), m_disabled);
        return;
    }
    const bool selectable = isSelectable(index);
    // The keyboard selection shows even on a greyed item, while hovering lights up only what can
    // be chosen.
    const bool highlighted =
        m_bKeyboardMode ? index == m_nSelected : (index == hovered && selectable);
    if (highlighted)
        painter.fillRect(box, m_highlightBackground);
    QColor colour = highlighted ? m_highlightText : m_text;
    if ((item.flags & kGreyed) && !item.isPopup())
        colour = m_disabled;
    painter.setPen(colour);
    if (item.flags & platform::MenuItem::Default) {
        if (!m_boldFont) {
            m_boldFont = font();
            m_boldFont->setBold(true);
        }
        painter.setFont(*m_boldFont);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int prefix = m_bHidePrefix ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    const int leading = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const int trailing = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    const qsizetype tab = item.text.indexOf(u'\t');
    // "Open\tCtrl+O" puts "Open" at the leading edge and "Ctrl+O" at the trailing one. Without a
    // tab, left(-1) gives the whole text.
    painter.drawText(box, Qt::TextSingleLine | prefix | leading, item.text.left(tab));
    if (tab >= 0)
        painter.drawText(box, Qt::TextSingleLine | prefix | trailing, item.text.mid(tab + 1));
    // The painter is shared by the items, so the bold font mustn't carry over to the next one.
    painter.setFont(font());
    if (item.isPopup()) {
        const int side = box.height();
        const QRect mark(rtl ? box.left() : box.right() - side + 1, box.top(), side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The 16 pixel square less 4 on each side leaves a dot 8 across at the trailing edge.
        painter.drawEllipse(mark.adjusted(4, 4, -4, -4));
        painter.setBrush(Qt::NoBrush);
    }
}

void CSkinPopupMenu::mouseMoveEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        m_bKeyboardMode = false;
        m_nSelected = -1;
        update();
    }
}

void CSkinPopupMenu::mousePressEvent(QMouseEvent* event)
{
    clickAt(event->position().toPoint());
}

void CSkinPopupMenu::clickAt(QPoint point)
{
    closeChildren();
    if (!rect().contains(point)) {
        Close(0);
        return;
    }
    // In keyboard mode a point inside the popup isn't looked at further and the selected item is
    // taken, which Enter relies on.
    const int index = m_bKeyboardMode ? m_nSelected : itemAt(point);
    chooseItem(index, point.y());
}

void CSkinPopupMenu::chooseItem(int index, int clickY)
{
    if (index < 0 || index >= int(m_menu.items.size()))
        return;
    const platform::MenuItem& item = m_menu.items[std::size_t(index)];
    if (item.isPopup()) {
        std::unique_ptr<CSkinPopupMenu>& child = m_children[std::size_t(index)];
        if (!child) {
            child = std::make_unique<CSkinPopupMenu>(m_bHidePrefix);
            child->SetColours(m_background, m_highlightBackground, m_text, m_highlightText);
            child->CreateForMenu(item, m_owner);
            child->SetOpenFlag(&m_nChildOpen);
        }
        const QPoint anchor =
            mapToGlobal(QPoint(layoutDirection() == Qt::RightToLeft ? 0 : width(), clickY));
        // Blocks until the sub-menu closes. Its command is passed up, and leaving it without a
        // choice (0) closes this popup too.
        Close(child->Track(anchor.x(), anchor.y()));
        return;
    }
    if (item.isSeparator() || (item.flags & kGreyed))
        return;
    Close(item.id);
}

void CSkinPopupMenu::moveSelection(int step)
{
    const int last = int(m_menu.items.size()) - 1;
    int next = m_nSelected < 0 ? 0 : std::clamp(m_nSelected + step, 0, last);
    // With a separator at 1, a step down from 0 lands on 2. When the separator is the last item,
    // the selection stays where it was.
    if (next >= 0 && next <= last && m_menu.items[std::size_t(next)].isSeparator()) {
        const int beyond = next + step;
        next = beyond >= 0 && beyond <= last ? beyond : m_nSelected;
    }
    m_nSelected = std::max(next, 0);
    m_bKeyboardMode = true;
    update();
}

void CSkinPopupMenu::keyPressEvent(QKeyEvent* event)
{
    // With the mouse over the popup, the arrow keys change nothing.
    const bool mouseOutside = !rect().contains(mapFromGlobal(QCursor::pos()));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Queued so that the key handler returns before a sub-menu can start its own loop. (0, 0)
        // lies inside the popup but on no item, so in mouse mode Enter chooses nothing.
        QMetaObject::invokeMethod(
            this, [this] { clickAt(QPoint(0, 0)); }, Qt::QueuedConnection);
        break;
    case Qt::Key_Escape:
        m_bKeyboardMode = false;
        Close(0);
        break;
    case Qt::Key_Up:
        if (mouseOutside)
            moveSelection(-1);
        break;
    case Qt::Key_Down:
        if (mouseOutside)
            moveSelection(1);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

} // namespace quenlo2
