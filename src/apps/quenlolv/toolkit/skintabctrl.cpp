/*
 * Draws a tab bar together with the page area below it, either through the widget style or, when
 * skinned, from pictures with palette colours as the fallback. Mouse presses and arrow keys that
 * may change the tab first go through the selectionChanging callback, and only then to QTabBar,
 * which moves the selection and emits currentChanged. An owner can therefore refuse a change or
 * put the old page away before the new one is announced.
 */
#include "quenlolv/toolkit/skintabctrl.h"

#include "quenlolv/toolkit/skindata.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace quenlolv {
namespace {

/// The longest tab text that is read.
constexpr int kTextBuffer = 512;

} // namespace

CSkinTabCtrl::CSkinTabCtrl(QWidget* parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
}

bool CSkinTabCtrl::hasSelectedPictures() const
{
    return !m_pictures[kSelectedLeft].IsNull() && !m_pictures[kSelectedMiddle].IsNull()
           && !m_pictures[kSelectedRight].IsNull();
}

bool CSkinTabCtrl::ErasesBackground() const
{
    return !hasSelectedPictures() && IsClassicLook();
}

// A blank tab is added for the measurement, so the height is known even before there are tabs.
// QRect::bottom() is inclusive: a bottom of 21 means a height of 22. In an empty bar the blank tab
// becomes current for a moment and emits currentChanged, so the sheet calls this before it
// connects to that signal.
int CSkinTabCtrl::HeaderHeight()
{
    const int blank = insertTab(count(), QString());
    const int height = tabRect(blank).bottom() + 1;
    removeTab(blank);
    return height;
}

QRect CSkinTabCtrl::itemRect(int index) const
{
    QRect item = tabRect(index);
    // The first tab is drawn two pixels further to the left than the place QTabBar gives it.
    if (index == 0)
        item.setLeft(item.left() - 2);
    return item;
}

void CSkinTabCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (ErasesBackground())
        painter.fillRect(rect(), palette().window());
    if (!m_skinned) {
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(0, count() > 0 ? tabRect(0).bottom() + 1 : 0, 0, 0);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
        // QTabBar::paintEvent opens a painter of its own, and a widget can have only one active
        // painter at a time.
        painter.end();
        QTabBar::paintEvent(event);
        return;
    }
    painter.setFont(font());
    paintPageArea(painter);
    for (int index = 0; index < count(); ++index)
        paintItem(painter, index);
}

void CSkinTabCtrl::paintPageArea(QPainter& painter) const
{
    // One row stays free below the current tab: with a tab bottom of 21 the area starts at 23.
    // Without a current tab it fills the whole control.
    const int top = currentIndex() >= 0 ? tabRect(currentIndex()).bottom() + 2 : 0;
    const QRect area(0, top, width(), height() - top);
    painter.fillRect(area, ostrel::colorFromColorRef(m_backgroundColour));
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom lines just outside the given rectangle, so it is
    // made one pixel smaller to keep them visible.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void CSkinTabCtrl::paintItem(QPainter& painter, int index) const
{
    const bool selected = index == currentIndex();
    const QRect item = itemRect(index);
    // The three pictures of a state are read from consecutive slots, so the left, middle and right
    // indices must stay next to each other in that order.
    const int first = selected ? kSelectedLeft : kOtherLeft;
    const CPNGImage& left = m_pictures[first];
    const CPNGImage& middle = m_pictures[first + 1];
    const CPNGImage& right = m_pictures[first + 2];
    const QPalette& colours = palette();
    // One missing picture is enough to draw this tab from the palette, so a tab never mixes the
    // two looks.
    if (left.IsNull() || middle.IsNull() || right.IsNull()) {
        painter.fillRect(item, selected ? colours.base()
                                        : colours.color(QPalette::Inactive, QPalette::WindowText));
        const QColor topLeft = selected ? colours.color(QPalette::Active, QPalette::Highlight)
                                        : colours.color(QPalette::Inactive, QPalette::Highlight);
        const QColor bottomRight = colours.color(QPalette::Dark);
        painter.setPen(topLeft);
        painter.drawLine(item.topLeft(), item.topRight());
        painter.drawLine(item.topLeft(), item.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(item.bottomLeft(), item.bottomRight());
        painter.drawLine(item.topRight(), item.bottomRight());
    } else {
        left.DrawTransparent(painter, item.left(), item.top(), kCapKey);
        // The middle picture fills what the caps leave: a tab 100 wide with two caps of 8 gives it
        // 84.
        middle.Draw(painter, item.left() + left.GetWidth(), item.top(),
                    item.width() - left.GetWidth() - right.GetWidth(), middle.GetHeight());
        right.DrawTransparent(painter, item.right() + 1 - right.GetWidth(), item.top(), kCapKey);
    }
    painter.setPen(ostrel::colorFromColorRef(selected ? m_selectedText : m_otherText));
    const QString text = tabText(index).left(kTextBuffer - 1);
    const QRect textArea = item.translated(0, 1);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, textArea.width()));
}

bool CSkinTabCtrl::mayChange()
{
    // Without a callback the change is allowed.
    return !selectionChanging || selectionChanging();
}

void CSkinTabCtrl::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    // The current tab is not asked about, since the callback may hide its page. Returning before
    // the base class sees the press is what keeps the old tab selected.
    if (index >= 0 && index != currentIndex() && !mayChange())
        return;
    QTabBar::mousePressEvent(event);
}

void CSkinTabCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool moves = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right
                       || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (moves && !mayChange())
        return;
    QTabBar::keyPressEvent(event);
}

// An ignored event is offered to the parent widget next.
void CSkinTabCtrl::wheelEvent(QWheelEvent* event)
{
    // The wheel does not leave a page.
    event->ignore();
}

} // namespace quenlolv
