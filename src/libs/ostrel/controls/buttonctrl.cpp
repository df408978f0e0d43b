/*
 * Turns a stock button into a skinned one by watching its events: most are noted and handed on,
 * while painting is taken over entirely. Each paint works out the state from the enable state,
 * push, check and hover, rebuilds the back buffer when the state or focus changed, and lays the
 * current animation frame on top. The check is emulated here, through messages that also let the
 * radio buttons of a group uncheck one another. The two derived buttons add only sizing and the
 * choice to show focus.
 */
#include "ostrel/controls/buttonctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/buttonimpl.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace ostrel {

namespace {

constexpr std::uint32_t BS_OWNERDRAW = 0xB;
constexpr std::uint32_t kClipping = 0x06000000;

QString captionOf(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button ? button->text() : widget->windowTitle();
}

} // namespace

CZeltPushButtonBase::CZeltPushButtonBase()
{
    // Each tick arms the timer again itself, so the animation ends as soon as a tick declines to
    // do so.
    m_animation.setSingleShot(true);
    QObject::connect(&m_animation, &QTimer::timeout, this, [this] { OnTimer(); });
}

CZeltPushButtonBase::~CZeltPushButtonBase()
{
    // The widget is released here, while the timer that UnsubclassWindow stops is still alive.
    m_animation.stop();
    UnsubclassWindow(true);
}

int CZeltPushButtonBase::checkTypeOf(std::uint32_t style)
{
    // Both bits of a pattern must be set, and the check box is tested first. A style ending in 0x3
    // is a check box, one ending in 0x9 a radio button, and 0xB, which holds both patterns, counts
    // as a check box.
    if ((style & 0x3) == 0x3)
        return kCheckBox;
    if ((style & 0x9) == 0x9)
        return kRadio;
    return kPlain;
}

QWidget* CZeltPushButtonBase::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                     std::uint32_t style, std::uint32_t extendedStyle)
{
    // Always a push button, whatever kind of button it emulates.
    QWidget* widget = CZeltWindow::Create(QStringLiteral("Button"), parent, rectangle, QString(),
                                          id, (style & ~0xFu) | BS_OWNERDRAW, extendedStyle);
    // The new widget is attached through SubclassWindow, which starts with no widget held. If that
    // fails the widget is deleted here, so the caller gets null and has nothing to clean up.
    m_hWnd = nullptr;
    if (!widget || !CZeltWindowImpl::SubclassWindow(widget)) {
        delete widget;
        return nullptr;
    }
    // The kind comes from the caller's style, since the widget was made without the low four bits
    // that carry it.
    m_checkType = checkTypeOf(style);
    setWindowStyle(widget, style | BS_OWNERDRAW);
    widget->setMouseTracking(true);
    // The push button tells its parent of its clicks, as a system button does.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // With this object as the context, the connection ends when the control is destroyed. The
        // parent is looked up at each click, so a button that was moved to another parent reports
        // to the new one.
        QObject::connect(button, &QAbstractButton::clicked, this, [button] {
            if (QWidget* owner = button->parentWidget())
                postSkinMessage(owner, WM_COMMAND, commandParameter(controlId(button)),
                                std::int64_t(pointerParameter(button)));
        });
    }
    return widget;
}

QWidget* CZeltPushButtonBase::Create(const QString&, QWidget*, const QRect&, const QString&,
                                     std::uint32_t, std::uint32_t, std::uint32_t)
{
    return nullptr;
}

bool CZeltPushButtonBase::SubclassWindow(QWidget* widget)
{
    if (!CZeltWindowImpl::SubclassWindow(widget))
        return false;
    // The kind must be read before the owner-draw bits go in: 0xB contains the check box pattern,
    // so reading afterwards would turn a plain button into a check box.
    m_checkType = checkTypeOf(windowStyle(widget));
    setWindowStyle(widget, windowStyle(widget) | kClipping | BS_OWNERDRAW);
    widget->setMouseTracking(true);
    applyRegion();
    return true;
}

QWidget* CZeltPushButtonBase::UnsubclassWindow(bool force)
{
    // The timer stops before the widget goes, and the mask is cleared so that the released widget
    // has its full rectangle again.
    m_animation.stop();
    QWidget* released = CZeltWindowImpl::UnsubclassWindow(force);
    if (released)
        released->clearMask();
    return released;
}

void CZeltPushButtonBase::SetSkin(CZeltButtonSkin* skin)
{
    CZeltWindowImpl::SetSkin(skin);
    // The outline comes from the skin, so a new skin needs a new mask.
    applyRegion();
}

void CZeltPushButtonBase::SetToolTipText(const QString& text)
{
    if (m_hWnd)
        m_hWnd->setToolTip(text);
}

void CZeltPushButtonBase::SetCheck(int check)
{
    // The change goes through the message, so a check set by code and one set by a sender of
    // BM_SETCHECK share the same path in OnMessage.
    sendSkinMessage(m_hWnd, BM_SETCHECK, std::uint64_t(check));
}

// The order of the tests is the priority: a checked button that is disabled shows as disabled, and
// a checked one under the mouse shows as pressed, not hot.
EButtonState CZeltPushButtonBase::stateOf(bool enabled, bool down, bool checked, bool hot)
{
    if (!enabled)
        return kButtonDisabled;
    if (down || checked)
        return kButtonPressed;
    return hot ? kButtonHot : kButtonNormal;
}

bool CZeltPushButtonBase::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // A pointer that arrives with the left button held is in the middle of a drag and does not
        // make the button hot. The flag also keeps each further move from asking for a repaint.
        if (!m_hover && !(static_cast<QSinglePointEvent*>(event)->buttons() & Qt::LeftButton)) {
            m_hover = true;
            m_hWnd->update();
        }
        return false;
    case QEvent::Leave:
        m_hover = false;
        m_hWnd->update();
        return false;
    case QEvent::MouseButtonPress:
        m_hover = false;
        return false;
    case QEvent::MouseButtonRelease:
        onRelease(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::KeyPress:
        return onKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        makeDefault();
        m_hWnd->update();
        return false;
    case QEvent::FocusOut:
        m_hWnd->update();
        return false;
    case QEvent::Resize:
    case QEvent::Show:
        // Both the buffer and the mask were made for the old size.
        DeleteBackBuffer();
        applyRegion();
        return false;
    default:
        break;
    }
    if (platform::MessageEvent* message = messageOf(event))
        return OnMessage(message);
    return false;
}

void CZeltPushButtonBase::makeDefault()
{
    // The focused button is the one that Enter presses in its dialog, as the dialog's default;
    // the dialog takes the mark from the button that held it before.
    if (auto* button = qobject_cast<QPushButton*>(m_hWnd.data()))
        button->setDefault(true);
}

void CZeltPushButtonBase::onRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_checkType == kPlain)
        return;
    // A release outside the button cancels the press, so the check must not change either.
    if (!m_hWnd->rect().contains(event->position().toPoint()))
        return;
    // A check box flips, while a radio button can only be switched on this way; it goes off when
    // another member of its group is checked.
    SetCheck(m_checkType == kCheckBox ? !m_checked : 1);
}

bool CZeltPushButtonBase::onKeyPress(QKeyEvent* event)
{
    // Without this a held Space key would flip the check box over and over.
    if (event->isAutoRepeat())
        return false;
    if (m_checkType != kPlain && event->key() == Qt::Key_Space) {
        SetCheck(m_checkType == kCheckBox ? !m_checked : 1);
        return false;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The click is raised directly and the key is consumed, so nothing else acts on the same
        // Enter. No release or Space passes through here, so the emulated check stays as it is.
        if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd.data())) {
            button->click();
            return true;
        }
    }
    return false;
}

bool CZeltPushButtonBase::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case BM_SETCHECK:
        OnSetCheck(message->wParam() != 0);
        return true;
    case BM_GETCHECK:
        message->setResult(GetCheck());
        return true;
    case kRadioInfoMessage:
        OnRadioInfo();
        return true;
    default:
        return CZeltWindowImpl::OnMessage(message);
    }
}

void CZeltPushButtonBase::OnRadioInfo()
{
    if (!m_checked)
        return;
    m_checked = false;
    m_hWnd->update();
}

void CZeltPushButtonBase::OnSetCheck(bool check)
{
    // A plain button stays unchecked whatever is sent to it.
    m_checked = check && m_checkType != kPlain;
    if (m_checkType == kRadio && check)
        postRadioInfo();
    m_hWnd->update();
}

void CZeltPushButtonBase::postRadioInfo()
{
    // The sender is left out, or it would uncheck itself. The receivers clear their check without
    // posting anything further, so the exchange ends after one round.
    for (QWidget* member : dialogGroupOf(m_hWnd)) {
        if (member != m_hWnd)
            postSkinMessage(member, kRadioInfoMessage);
    }
}

void CZeltPushButtonBase::applyRegion()
{
    if (!m_hWnd)
        return;
    std::optional<QRegion> shape;
    // The normal state gives the outline for all states, so the shape does not jump as the button
    // is pressed or hovered. Without a shape the full rectangle is restored.
    if (m_skin)
        shape = m_skin->state(kButtonNormal).SetupRegion(m_hWnd);
    if (shape)
        m_hWnd->setMask(*shape);
    else
        m_hWnd->clearMask();
}

void CZeltPushButtonBase::OnPaint(QPaintEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd.data());
    // The state must be settled before the buffer is drawn, because the skin asks for it through
    // GetState to choose which part to draw.
    m_state = stateOf(m_hWnd->isEnabled(), button && button->isDown(), m_checked, m_hover);
    const bool focused = m_hWnd->hasFocus();
    // The focus rectangle is drawn into the buffer, so a change of focus makes the buffer stale
    // even when the state is the same.
    if (focused != m_focusDrawn) {
        m_focusDrawn = focused;
        DeleteBackBuffer();
    }
    if (m_state != m_lastDrawn) {
        m_animation.stop();
        DeleteBackBuffer();
    }
    QPainter painter(m_hWnd);
    if (SkinIsValid()) {
        DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
        // This comes before the frame is drawn, so a newly shown state begins at frame 0 and not
        // at the index left by the previous one. The frame goes over the buffer, so a tick needs
        // no rebuild.
        updateAnimation();
        CZeltGraphics graphics(painter);
        m_skin->state(m_state).DrawFrame(&graphics, m_frame);
    } else {
        DrawPlaceHolder(painter);
    }
    m_lastDrawn = m_state;
}

void CZeltPushButtonBase::updateAnimation()
{
    const CZeltButtonStateSkin& state = m_skin->state(m_state);
    // A paint in the middle of a running animation must not restart it, or frequent repaints would
    // hold it at the first frame.
    if (state.GetFrameCount() == 0 || (m_animation.isActive() && m_animatedState == m_state))
        return;
    // A state with frames starts its animation at the first frame each time it shows.
    m_frame = 0;
    m_animatedState = m_state;
    // A hot or disabled state with an interval of 0 does not make the skin invalid, so the value
    // is raised to at least 1 millisecond here.
    m_animation.start(std::max(1, state.skinDef().m_nFrameInterval));
}

void CZeltPushButtonBase::OnTimer()
{
    // The skin, the widget or the state may have changed since the timer was armed. The tick then
    // ends the animation, and a later paint starts it again if the state has frames.
    if (!m_skin || !m_hWnd || m_state != m_animatedState)
        return;
    const CZeltButtonStateSkin& state = m_skin->state(m_animatedState);
    if (state.GetFrameCount() == 0)
        return;
    // Three frames run 0, 1, 2 and back to 0.
    m_frame = (m_frame + 1) % state.GetFrameCount();
    m_animation.start(std::max(1, state.skinDef().m_nFrameInterval));
    m_hWnd->update();
}

// The general push button.

void CZeltButtonCtrl::SizeToContent()
{
    if (!m_hWnd || !m_skin)
        return;
    const CZeltButtonStateSkin& normal = m_skin->state(kButtonNormal);
    for (const CZeltBitmap* piece : {normal.left(), normal.middle(), normal.right()}) {
        if (piece) {
            resizeChild(m_hWnd, QSize(m_hWnd->width(), piece->GetHeight()));
            return;
        }
    }
    if (const CZeltBitmap* image = normal.image())
        resizeChild(m_hWnd, QSize(image->GetWidth(), image->GetHeight()));
}

void CZeltButtonCtrl::SetFocusReactive(bool on)
{
    m_focusReactive = on;
    // The focus rectangle may already be in the buffer, so a repaint alone would not remove it.
    DeleteBackBuffer();
    if (m_hWnd)
        m_hWnd->update();
}

// The push button that sizes itself to its caption.

int CZeltButtonCtrl2::GetMinHeight() const
{
    if (!m_hWnd || !m_skin)
        return 0;
    const CZeltButtonStateSkin& normal = m_skin->state(kButtonNormal);
    for (const CZeltBitmap* piece :
         {normal.left(), normal.middle(), normal.right(), normal.image()}) {
        if (piece)
            return piece->GetHeight();
    }
    return 0;
}

int CZeltButtonCtrl2::GetMinWidth() const
{
    if (!m_hWnd)
        return 0;
    const CZeltButtonStateSkin* normal = m_skin ? &m_skin->state(kButtonNormal) : nullptr;
    const QFont font = fontOrDefault(normal ? normal->skinDef().m_Font : QFont());
    constexpr int kLongestCaption = 256;
    const QString caption = captionOf(m_hWnd).left(kLongestCaption);
    const int text = std::abs(QFontMetrics(font).horizontalAdvance(caption));
    const CZeltBitmap* left = normal ? normal->left() : nullptr;
    // A caption 60 pixels wide with a left end of 8 by 22 needs 60 + 8 + 22 = 90.
    return text + pieceWidth(left) + pieceHeight(left);
}

void CZeltButtonCtrl2::SizeToContent(std::uint32_t flags, int maxWidth)
{
    if (!m_hWnd)
        return;
    QRect area = m_hWnd->geometry();
    if (flags & kSizeHeight)
        area.setHeight(GetMinHeight());
    if (flags & kSizeWidth) {
        int width = GetMinWidth();
        if (maxWidth != -1 && maxWidth < width)
            width = maxWidth;
        // The edge is taken before the width changes, as left plus width, since QRect::right() is
        // one less. From left 100 and width 80 the edge is 180, and a new width of 50 moves the
        // left to 130. The flag has an effect only together with kSizeWidth.
        const int right = area.left() + area.width();
        area.setWidth(width);
        if (flags & kKeepRightEdge)
            area.moveLeft(right - width);
    }
    m_hWnd->setGeometry(area);
}

} // namespace ostrel
