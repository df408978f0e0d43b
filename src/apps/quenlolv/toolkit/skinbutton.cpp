/*
 * Paints a push button from skin pictures and lets it be dragged onto another to exchange places.
 * Painting runs from CurrentState, which picks the state, through renderedState, which composes
 * background and pictures and keeps the result for that state, to drawText, which adds the text at
 * each paint. A press arms a drag through m_mouseDown, enough movement starts it, and the release
 * leads to Drop. Drop moves buttons through ExchangePlaces, which first asks the target by
 * message; a CSkinButton answers in event. State numbers index the picture arrays and the kept
 * images, so they must lie between 0 and kStates - 1.
 */
#include "quenlolv/toolkit/skinbutton.h"

#include "quenlolv/toolkit/skinmessages.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/skinbuttonmessages.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace quenlolv {
namespace {

/// Semi-transparent, as a dragged button is shown.
constexpr double kDragOpacity = 128.0 / 255.0;

std::int32_t hidesPrefixAtFirst()
{
    // 0 when the style wants shortcuts underlined; otherwise 1, which hides the underline until
    // the show-hotkey message arrives.
    const QStyle* style = QApplication::style();
    return style && style->styleHint(QStyle::SH_UnderlineShortcut) ? 0 : 1;
}

} // namespace

/// The copy of a dragged button that follows the pointer: its look, half transparent, the
/// colour of its top-left pixel left out. Takes no input, so that the drop finds what is under it.
class CSkinButton::DragWindow : public QWidget
{
public:
    explicit DragWindow(const QImage& look)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                               | Qt::WindowStaysOnTopHint)
        , m_look(look)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowOpacity(kDragOpacity);
        if (!look.isNull()) {
            const QRgb key = look.pixel(0, 0);
            setMask(QBitmap::fromImage(look.createMaskFromColor(key, Qt::MaskOutColor)));
        }
        resize(look.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_look);
    }

private:
    QImage m_look;
};

CSkinButton::CSkinButton(QWidget* parent)
    : QPushButton(parent)
    , CSkinData(this, kPlain)
    , m_hidePrefix(hidesPrefixAtFirst())
{
    setAttribute(Qt::WA_Hover);
}

CSkinButton::~CSkinButton() = default;

CSkinButton* CSkinButton::CopyButtonSkin(const CSkinButton& other)
{
    CopySkin(other);
    // Covers the states 0 to 3; the fifth slot of the arrays is not copied.
    for (int state = kNormal; state <= kHover; ++state) {
        m_leftCaps[state].CopyFrom(other.m_leftCaps[state]);
        m_middles[state].CopyFrom(other.m_middles[state]);
        m_rightCaps[state].CopyFrom(other.m_rightCaps[state]);
    }
    m_normalText = other.m_normalText;
    m_pressedText = other.m_pressedText;
    m_hoverText = other.m_hoverText;
    m_disabledText = other.m_disabledText;
    m_pressedShift = other.m_pressedShift;
    return this;
}

void CSkinButton::SetForcedState(bool forced, int state)
{
    // The forced state holds until the next call with false. It is used as an array index without
    // a check.
    m_forced = forced;
    m_forcedState = state;
    update();
}

int CSkinButton::GetHeight() const
{
    return m_middles[kNormal].GetHeight();
}

// Pressed comes before disabled, and disabled before hover, but a state counts only if it has a
// middle picture. A pressed button without a pressed picture, for instance, shows hover while the
// pointer is over it. The call also changes m_hover: once the pressed or disabled picture is
// chosen, hover does not come back until the pointer enters again. A forced state replaces the
// result only at the end, so m_hover is updated in that case too.
int CSkinButton::CurrentState()
{
    int state = kNormal;
    if (isDown() && !m_middles[kPressed].IsNull()) {
        state = kPressed;
        m_hover = 0;
    } else if (!isEnabled() && !m_middles[kDisabled].IsNull()) {
        state = kDisabled;
        m_hover = 0;
    } else if (m_hover && !m_middles[kHover].IsNull()) {
        state = kHover;
    } else if (!m_middles[kNormal].IsNull()) {
        m_hover = 0;
    }
    return m_forced ? m_forcedState : state;
}

QString CSkinButton::ShownText() const
{
    if (!text().isEmpty())
        return text();
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    const std::uint32_t id = ostrel::controlId(this);
    return language && id != 0 ? language->string(id).value_or(QString()) : QString();
}

// Centres the text's extent in the space between the caps. With a width of 100, caps of 10 each
// and text 40 wide, the space is 10 to 89, the spare width 40, and the result 30 to 69, then 29 to
// 70 after the final pixel on each side. The text offset moves only the left and top edges, so
// centred text shifts by half of it: an offset of 10 moves it 5.
QRect CSkinButton::TextRect(int state) const
{
    QRect area = rect();
    if (state == kPressed)
        area.translate(m_pressedShift);
    area.setLeft(area.left() + m_leftCaps[state].GetWidth() + m_textOffset.x());
    area.setRight(area.right() - m_rightCaps[state].GetWidth());
    area.setTop(area.top() + m_textOffset.y());
    const QSize extent = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, ShownText());
    const int spareWidth = area.width() - extent.width();
    const int spareHeight = area.height() - extent.height();
    area.adjust(spareWidth / 2, spareHeight / 2, -(spareWidth / 2), -(spareHeight / 2));
    return area.adjusted(-1, -1, 1, 1);
}

const QImage& CSkinButton::renderedState(int state)
{
    // The text is left out of the kept image, so its colour, wording and underline can change
    // without composing the state again.
    std::optional<QImage>& rendered = m_rendered[state];
    if (rendered)
        return *rendered;
    rendered.emplace(size(), QImage::Format_ARGB32_Premultiplied);
    rendered->fill(Qt::transparent);
    QPainter painter(&*rendered);
    paintUnderlay(painter);
    paintPictures(painter, state);
    painter.end();
    // The text's area is joined to the region, because the mask would otherwise cut off text that
    // lies outside the skin's shape.
    if (!m_regionOff && m_region)
        setMask(*m_region | QRegion(TextRect(state)));
    return *rendered;
}

void CSkinButton::paintUnderlay(QPainter& painter)
{
    QWidget* parent = parentWidget();
    const QRect under = geometry();
    if (m_background.IsNull()) {
        if (parent) {
            QImage content(parent->size(), QImage::Format_ARGB32_Premultiplied);
            content.fill(Qt::transparent);
            // Only the parent's background is asked for, not its children; this button is one of
            // them and would otherwise be painted again from within its own painting.
            parent->render(&content, QPoint(), QRegion(under), QWidget::DrawWindowBackground);
            painter.drawImage(QPoint(0, 0), content.copy(under));
        }
        return;
    }
    const QSize parentSize = parent ? parent->size() : size();
    switch (m_backgroundDrawMode) {
    case kStretch:
    case kTile: {
        // The background is laid out over the whole parent and the button's part cut from it, so
        // the pattern continues across the button's edges. A button at (30, 20) starts with the
        // pixel (30, 20) of the composed image.
        QImage composed(parentSize, QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::transparent);
        QPainter scratch(&composed);
        if (m_backgroundDrawMode == kStretch)
            m_background.Draw(scratch, 0, 0, parentSize.width(), parentSize.height());
        else
            m_background.DrawTiled(scratch, parentSize);
        scratch.end();
        painter.drawImage(QPoint(0, 0), composed.copy(under));
        break;
    }
    default:
        m_background.Draw(painter, QRect(QPoint(0, 0), size()), under);
        // The logo's position is in the parent's coordinates, so the button's own is subtracted: a
        // logo at (40, 25) under a button at (30, 20) is drawn at (10, 5).
        m_logo.Draw(painter, m_logoPosition.x() - under.x(), m_logoPosition.y() - under.y());
        break;
    }
}

void CSkinButton::paintPictures(QPainter& painter, int state) const
{
    const CPNGImage& left = m_leftCaps[state];
    const CPNGImage& middle = m_middles[state];
    const CPNGImage& right = m_rightCaps[state];
    // Without caps the middle keeps its own size. With caps it fills the width between them: for a
    // width of 100 and caps of 10 and 15 it is drawn 75 wide from x = 10. Its height is never
    // stretched. If the caps leave no width, Draw skips it.
    if (left.IsNull() && right.IsNull())
        middle.Draw(painter, 0, 0);
    else
        middle.Draw(painter, left.GetWidth(), 0, width() - left.GetWidth() - right.GetWidth(),
                    middle.GetHeight());
    left.Draw(painter, 0, 0);
    right.Draw(painter, width() - right.GetWidth(), 0);
}

void CSkinButton::paintEvent(QPaintEvent* event)
{
    if (!m_ownerDrawn) {
        QPushButton::paintEvent(event);
        return;
    }
    // The state is taken once and passed on, so that picture and text agree within one paint.
    const int state = CurrentState();
    const QImage& look = renderedState(state);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), look);
    drawText(painter, state);
}

void CSkinButton::drawText(QPainter& painter, int state)
{
    QString shown = ShownText();
    if (shown.isEmpty())
        return;
    const QRect area = TextRect(state);
    int flags = Qt::AlignCenter | Qt::TextSingleLine;
    flags |= m_hidePrefix ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    painter.setFont(font());
    ostrel::COLORREF colour = m_normalText;
    if (state == kDisabled) {
        colour = m_disabledText;
    } else if (state == kHover && m_linkStyle) {
        // A hovered link keeps the normal text colour and gets a box filled with the hover colour
        // behind it; the added spaces widen that box beyond the words.
        shown = u' ' + shown + u' ';
        const QSize extent = painter.fontMetrics().size(flags, shown);
        QRect background(QPoint(), extent);
        background.moveCenter(area.center());
        painter.fillRect(background, ostrel::colorFromColorRef(m_hoverText));
    } else if (state == kHover) {
        colour = m_hoverText;
    }
    painter.setPen(ostrel::colorFromColorRef(colour));
    const QString elided =
        painter.fontMetrics().elidedText(shown, Qt::ElideRight, area.width(), Qt::TextShowMnemonic);
    painter.drawText(area, flags, elided);
}

bool CSkinButton::event(QEvent* event)
{
    if (event->type() == platform::MessageEvent::eventType()) {
        auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == syncdialogs::SkinButtonShowHotkeyMessage()) {
            m_hidePrefix = 0;
            update();
            message->setResult(0);
            return true;
        }
        if (message->message() == syncdialogs::SkinButtonEnquiryMessage()) {
            message->setResult(AnswerEnquiry(std::int32_t(message->lParam())));
            return true;
        }
    }
    // The theme change ends here and is not passed on to QPushButton.
    if (event->type() == QEvent::ThemeChange) {
        update();
        return true;
    }
    return QPushButton::event(event);
}

// A result of 0 refuses the exchange; both other values allow it. An asker of group 5 gets 1 from
// group 5, 0 from group 7 and 2 from the open group. This does not work in reverse: an asker of
// the open group is refused by group 5.
std::int64_t CSkinButton::AnswerEnquiry(std::int32_t askerGroup) const
{
    if (m_dragGroup == kOpenGroup)
        return 2;
    return m_dragGroup != 0 && m_dragGroup == askerGroup ? 1 : 0;
}

void CSkinButton::enterEvent(QEnterEvent* event)
{
    // From press to release of a draggable button, hover and notifications stand still, so
    // crossing the edge then changes nothing.
    if (!m_dragging && !m_mouseDown) {
        emit notified(kPointerEntered);
        m_hover = 1;
        if (m_linkStyle)
            setCursor(Qt::PointingHandCursor);
        update();
    }
    QPushButton::enterEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event)
{
    if (!m_dragging && !m_mouseDown) {
        if (m_linkStyle)
            setCursor(Qt::ArrowCursor);
        m_hover = 0;
        emit notified(kPointerLeft);
        update();
    }
    QPushButton::leaveEvent(event);
}

void CSkinButton::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus sends the same code as the pointer leaving, so a listener cannot tell them
    // apart; m_hover stays as it is.
    if (parentWidget())
        emit notified(kPointerLeft);
    QPushButton::focusOutEvent(event);
}

void CSkinButton::mousePressEvent(QMouseEvent* event)
{
    // A button of group 0 never arms a drag and behaves as an ordinary push button. The press
    // point is kept in the button's own coordinates and later serves as the grip within the
    // dragged copy.
    if (m_dragGroup != 0 && event->button() == Qt::LeftButton) {
        m_mouseDown = true;
        m_pressPoint = event->position().toPoint();
    }
    QPushButton::mousePressEvent(event);
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        moveDrag(event->globalPosition().toPoint());
        return;
    }
    if (m_mouseDown) {
        const QPoint moved = event->position().toPoint() - m_pressPoint;
        // Either axis is enough: 3 pixels still count as a click, 4 start the drag.
        if (std::abs(moved.x()) > kDragDistance || std::abs(moved.y()) > kDragDistance) {
            startDrag();
            return;
        }
    }
    QPushButton::mouseMoveEvent(event);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouseDown = false;
    if (m_dragging) {
        // The release that ends a drag does not reach QPushButton, so no click follows; endDrag
        // lifts the button itself.
        endDrag(event->globalPosition().toPoint());
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CSkinButton::startDrag()
{
    // The look is grabbed before the disabled state is forced, so the copy shows the button as it
    // was when the drag began.
    const QImage look = grab().toImage();
    m_dragWindow = std::make_unique<DragWindow>(look);
    m_dragWindow->move(mapToGlobal(QPoint(0, 0)));
    m_dragging = true;
    m_dragWindow->show();
    SetForcedState(true, kDisabled);
}

QRect CSkinButton::dragBounds() const
{
    if (m_clipRect && !m_clipRect->isEmpty())
        return *m_clipRect;
    const QWidget* parent = parentWidget();
    return parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()) : QRect();
}

QPoint CSkinButton::confined(const QPoint& globalPosition) const
{
    const QRect bounds = dragBounds();
    if (bounds.isEmpty())
        return globalPosition;
    // The right and bottom of a QRect are its last pixels: an area from x = 100 with a width of
    // 200 confines x to 100 to 299.
    return QPoint(std::clamp(globalPosition.x(), bounds.left(), bounds.right()),
                  std::clamp(globalPosition.y(), bounds.top(), bounds.bottom()));
}

void CSkinButton::moveDrag(const QPoint& globalPosition)
{
    // While dragging the pointer is held inside the area: one that leaves it is put back at its
    // edge, where the window system lets a program place the pointer.
    const QPoint pointer = confined(globalPosition);
    if (pointer != globalPosition)
        QCursor::setPos(screen(), pointer);
    // Subtracting the press point keeps the gripped spot under the pointer: gripped at (5, 4) with
    // the pointer at (205, 104), the copy stands at (200, 100).
    m_dragWindow->move(pointer - m_pressPoint);
}

void CSkinButton::endDrag(const QPoint& globalPosition)
{
    // The copy goes before the lookup below, so that widgetAt cannot find it in place of what lies
    // under it.
    m_dragWindow->hide();
    m_dragWindow.reset();
    m_dragging = false;
    setDown(false);
    SetForcedState(false, kNormal);
    // The drop happens where the held pointer is, never outside the area.
    QWidget* target = QApplication::widgetAt(confined(globalPosition));
    if (target && target != this)
        Drop(target);
}

// With a sibling list the button travels to the target's place by exchanges with one neighbour
// after another, so those between shift by one. Dropping A on C in A B C D gives B A C D, then B C
// A D. If either is not in the list, nothing moves.
void CSkinButton::Drop(QWidget* target)
{
    if (!m_siblings) {
        ExchangePlaces(target);
        return;
    }
    QWidget* parent = parentWidget();
    // Updates are held back so that the steps between do not show.
    if (parent)
        parent->setUpdatesEnabled(false);
    std::vector<CSkinButton*>& list = *m_siblings;
    const auto from = std::ranges::find(list, this);
    const auto to = std::ranges::find(list, target);
    if (from != list.end() && to != list.end()) {
        const std::ptrdiff_t a = from - list.begin();
        const std::ptrdiff_t b = to - list.begin();
        const std::ptrdiff_t step = a < b ? 1 : -1;
        for (std::ptrdiff_t at = a + step; at != b + step; at += step)
            ExchangePlaces(list[std::size_t(at)]);
    }
    if (parent)
        parent->setUpdatesEnabled(true);
}

bool CSkinButton::ExchangePlaces(QWidget* target)
{
    if (ostrel::sendSkinMessage(target, syncdialogs::SkinButtonEnquiryMessage(), 0, m_dragGroup)
        == 0)
        return false;
    // Each goes where the other was, in its own parent's coordinates, keeping its size.
    const QPoint mine = mapToGlobal(QPoint(0, 0));
    // Both positions are read before either button moves; otherwise the second move would use a
    // place already changed. Screen coordinates let the two have different parents.
    const QPoint theirs = target->mapToGlobal(QPoint(0, 0));
    move(parentWidget() ? parentWidget()->mapFromGlobal(theirs) : theirs);
    target->move(target->parentWidget() ? target->parentWidget()->mapFromGlobal(mine) : mine);
    // The list must follow the exchange, as the loop in Drop relies on this button standing next
    // to the one it takes in the following step.
    if (m_siblings) {
        auto self = std::ranges::find(*m_siblings, this);
        auto other = std::ranges::find(*m_siblings, target);
        if (self != m_siblings->end() && other != m_siblings->end())
            std::iter_swap(self, other);
    }
    return true;
}

} // namespace quenlolv
