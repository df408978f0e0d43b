/*
 * Implements the popup list that a combo box drops down. Three indices drive it: m_first is the
 * top row shown, m_selected the chosen row and m_hot the row under the mouse, which hides the
 * selected highlight while it is set. Keys, clicks and Select() all end in Choose(), which sends
 * the owner a command with notification 1. Closing goes through hideEvent(), which sends the owner
 * kListClosed.
 */
#include "installer/controls/listbox.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/look.h"
#include "installer/controls/scrollbar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace installer {
namespace {

constexpr int kScrollBarWidth = 11;
constexpr int kScrollBarId = 0xBABA;
constexpr int kHoverTime = 300;
constexpr int kTextIndent = 6;

} // namespace

CInstallerListBox::CInstallerListBox(CWindowBase* owner, const QRect& rect, int controlId)
    : CWindowBase(owner, Qt::Popup | Qt::FramelessWindowHint)
    , m_owner(owner)
    , m_font(QGuiApplication::font())
{
    SetControlId(controlId);
    setObjectName(QStringLiteral("QuibListBox"));
    // The widget is still hidden, so Qt holds the resize event back until it is shown; by then
    // m_scrollBar, which resizeEvent() uses, exists.
    setGeometry(rect);
    // Without tracking, Qt reports moves only while a button is held, and rows would not light up
    // under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreateAccessible(0, QAccessible::List);
    m_scrollBar = std::make_unique<CInstallerScrollBar>(
        this, this, QRect(width() - kScrollBarWidth, 0, kScrollBarWidth, height()), kScrollBarId);
    m_scrollBar->hide();
}

CInstallerListBox::~CInstallerListBox() = default;

bool CInstallerListBox::IsScrollBarShown() const
{
    // Asks isHidden() and not isVisible(), since a child of a list that is not on screen is never
    // visible, even when it will appear together with the list.
    return !m_scrollBar->isHidden();
}

int CInstallerListBox::AddItem(const QString& text, const QImage& image, int data)
{
    m_items.push_back({image, text, data});
    UpdateScrollBar();
    return GetCount() - 1;
}

void CInstallerListBox::UpdateScrollBar()
{
    const int rows = VisibleRows();
    m_scrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    if (GetCount() > rows) {
        m_scrollBar->SetPage(rows);
        // The range is that of m_first, not of the items: 7 items with 5 visible rows scroll from
        // 0 to 2.
        m_scrollBar->SetRange(0, GetCount() - rows);
        m_scrollBar->show();
    } else {
        m_scrollBar->hide();
    }
}

// With nothing chosen it returns -1 and leaves both arguments as they were, so callers should set
// them beforehand.
int CInstallerListBox::GetSelection(QString& text, int& data) const
{
    if (m_selected >= 0 && m_selected < GetCount()) {
        text = m_items[std::size_t(m_selected)].text;
        data = m_items[std::size_t(m_selected)].data;
    }
    return m_selected;
}

// An index outside the list changes nothing, and the present choice is returned. A valid one
// notifies the owner just as a click does, even if that row was already chosen.
int CInstallerListBox::Select(int index)
{
    if (index >= 0 && index < GetCount()) {
        m_selected = index;
        ScrollIntoView(index);
        Choose(index);
    }
    return m_selected;
}

void CInstallerListBox::Choose(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_selected = index;
    // The name is set before the focus event goes out, so that a screen reader answering the event
    // finds the new row's text.
    GetAccessibleObject()->SetName(m_items[std::size_t(index)].text);
    update();
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    if (m_owner)
        m_owner->PostCommand(ControlId(), 1);
}

void CInstallerListBox::ScrollIntoView(int index)
{
    // At least one row is assumed: with 0, for a list 15 pixels high or less, the second branch
    // would set m_first to index + 1 and scroll the wanted row out at the top.
    const int rows = std::max(1, VisibleRows());
    // Scrolls no further than needed. With 5 rows and m_first at 0, index 7 gives m_first 3, which
    // puts it on the last row; an index already in view moves nothing.
    if (index < m_first)
        m_first = index;
    else if (index >= m_first + rows)
        m_first = index - rows + 1;
    m_scrollBar->SetPosition(m_first, kScrollThumbPosition);
    update();
}

void CInstallerListBox::OnVScroll(int code, int position)
{
    const int rows = VisibleRows();
    switch (code) {
    case kScrollLineUp:
        if (m_first > 0)
            --m_first;
        break;
    case kScrollLineDown:
        if (m_first + rows < GetCount())
            ++m_first;
        break;
    case kScrollPageUp:
        m_first = std::max(0, m_first - rows);
        break;
    case kScrollTop:
        m_first = 0;
        break;
    case kScrollPageDown:
        // Stops with the last page full: 12 items, 5 rows and m_first at 4 give min(9, 7) = 7.
        m_first = std::min(m_first + rows, GetCount() - rows);
        break;
    case kScrollBottom:
        m_first = GetCount() - rows;
        break;
    default:
        m_first = position;
        break;
    }
    // When there are fewer items than rows, GetCount() - rows is negative, so the result is raised
    // to 0 for every code.
    m_first = std::max(0, m_first);
    update();
}

int CInstallerListBox::RowAt(QPoint point) const
{
    const QRect rows = rect().adjusted(kInset, kInset, -kInset, -kInset);
    if (!rows.contains(point))
        return -1;
    // Rows start below the inset: y = 20 gives (20 - 3) / 15 = 1, the second row shown. The empty
    // space under the last item counts as no row.
    const int row = m_first + (point.y() - kInset) / kRowHeight;
    return row < GetCount() ? row : -1;
}

void CInstallerListBox::Close()
{
    // hide() runs hideEvent() before it returns, so the owner hears kListClosed first and gets the
    // focus afterwards.
    hide();
    if (m_owner)
        m_owner->setFocus(Qt::OtherFocusReason);
}

void CInstallerListBox::hideEvent(QHideEvent* event)
{
    CWindowBase::hideEvent(event);
    if (m_owner)
        m_owner->Command(CInstallerComboBox::kListClosed);
}

void CInstallerListBox::resizeEvent(QResizeEvent* event)
{
    CWindowBase::resizeEvent(event);
    UpdateScrollBar();
}

void CInstallerListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Confirming without a choice takes the first row; in an empty list Choose() ignores it
        // and the list just closes.
        if (m_selected < 0 || m_selected >= GetCount())
            m_selected = 0;
        m_hot = -1;
        Choose(m_selected);
        Close();
        return;
    case Qt::Key_Up:
        if (m_selected > 0)
            --m_selected;
        break;
    case Qt::Key_Down:
        if (m_selected < GetCount() - 1)
            ++m_selected;
        break;
    // The arrow keys have already chosen each row they passed, so Escape closes the list but does
    // not bring back the earlier choice.
    case Qt::Key_Escape:
        Close();
        return;
    default:
        return;
    }
    // The pointer's row gives way to the keys; otherwise paintEvent() would go on hiding the
    // selected highlight.
    m_hot = -1;
    ScrollIntoView(m_selected);
    Choose(m_selected);
}

void CInstallerListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int row = RowAt(event->position().toPoint());
    if (row != m_hot) {
        m_hot = row;
        update();
    }
    // Each move restarts the timer, so it fires only after the pointer has rested for 300
    // milliseconds.
    if (m_hoverTimer != 0)
        killTimer(m_hoverTimer);
    m_hoverTimer = startTimer(kHoverTime);
}

void CInstallerListBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hoverTimer)
        return;
    killTimer(m_hoverTimer);
    m_hoverTimer = 0;
    // The resting row becomes the starting point for the arrow keys. Choose() is not called, so
    // the owner gets no command.
    if (m_hot >= 0)
        m_selected = m_hot;
}

void CInstallerListBox::leaveEvent(QEvent* event)
{
    CWindowBase::leaveEvent(event);
    if (m_hot >= 0)
        m_selected = m_hot;
    m_hot = -1;
    update();
}

void CInstallerListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A popup also receives mouse events from outside its rectangle; a release there closes the
    // list without choosing.
    if (!rect().contains(point)) {
        Close();
        return;
    }
    const int row = RowAt(point);
    if (row >= 0)
        Choose(row);
    Close();
}

// Qt sends this in place of the second press of a quick pair, and it is treated as a finished
// click.
void CInstallerListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouseReleaseEvent(event);
}

void CInstallerListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(ListTextColour());
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int right = width() - (IsScrollBarShown() ? kScrollBarWidth : 0);
    painter.setFont(m_font);
    // Goes on until the bottom inset, so a row that fits only in part is drawn too: at height 88
    // VisibleRows() is 5, but a sixth row starts at 78.
    for (int row = m_first, top = kInset; row < GetCount() && top < height() - kInset;
         ++row, top += kRowHeight) {
        const Item& item = m_items[std::size_t(row)];
        if (!item.picture.isNull())
            painter.drawImage(QRect(0, top, 16, 16), item.picture);
        const QRect line(kTextIndent, top, right - kTextIndent - kInset, kRowHeight);
        QColor colour = ListTextColour();
        if (row == m_selected && m_hot < 0) {
            painter.fillRect(line, ListSelectedBackgroundColour());
            colour = ListSelectedTextColour();
        } else if (row == m_hot) {
            painter.fillRect(line, ListFlyBySelectedColour());
        }
        painter.setPen(colour);
        painter.drawText(Visual(this, line.adjusted(2, 0, -2, 0)),
                         int(Qt::AlignVCenter | Qt::TextSingleLine
                             | (IsRightToLeft() ? Qt::AlignRight : Qt::AlignLeft)),
                         item.text);
    }
}

} // namespace installer
