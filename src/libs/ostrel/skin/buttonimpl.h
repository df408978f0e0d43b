/*
 * Turns the Qt events of a skinned button into state bits, repaints and a WM_COMMAND to the
 * parent. WindowProc sorts the events; press, release and move store the cursor position first,
 * then call handlers that work on m_captured and m_hot. A completed click runs the check rule,
 * which reads the widget's style bits, and postClick. followCheckedState keeps the checked bit in
 * step with a checkable QAbstractButton. SubclassWindow has to succeed before the handlers run, as
 * they use m_hWnd without a test.
 */
#pragma once

#include "ostrel/skin/tooltip.h"
#include "ostrel/skin/zeltwindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ostrel {

/// Push-button behaviour: state bits, hover and capture, the space key, check and radio rules,
/// and the click notification to the parent.
template<typename Skin>
class CZeltButtonImpl : public CZeltWindowImpl<Skin>
{
    using Base = CZeltWindowImpl<Skin>;

public:
    // SetCheck takes its argument straight as bits of m_state, so the two check values are also
    // what BM_SETCHECK passes in and BM_GETCHECK returns.
    enum State : std::uint32_t {
        kChecked = 0x1,
        kIndeterminate = 0x2,
        kPushed = 0x4,
        kFocused = 0x8,
    };

    ~CZeltButtonImpl() override { m_tooltip.UnregisterToolWindow(this->m_hWnd); }

    virtual void SizeToContent() = 0;

    bool SubclassWindow(QWidget* widget) override
    {
        if (!Base::SubclassWindow(widget))
            return false;
        // Without tracking, Qt sends moves only while a mouse button is held.
        widget->setMouseTracking(true);
        // An id given through SetControlId beforehand stays; 0 counts as not set.
        if (m_controlId == 0)
            m_controlId = controlId(widget);
        followCheckedState(qobject_cast<QAbstractButton*>(widget));
        return true;
    }
    void SetTooltip(const QString& text) { m_tooltip.SetTooltip(this->m_hWnd, text); }

    virtual void SetStateFlag(std::uint32_t mask, bool on)
    {
        const bool all = (m_state & mask) == mask;
        if (all && !on)
            m_state &= ~mask;
        else if (!all && on)
            m_state |= mask;
    }
    // The button messages.
    void SetCheck(std::uint32_t check)
    {
        // Both bits go first, so that indeterminate (0x2) to checked (0x1) leaves 0x1 and not 0x3.
        // With a check of 0 the next call changes nothing and both stay clear.
        m_state &= ~(kChecked | kIndeterminate);
        SetStateFlag(check, true);
        // m_state already holds the new check here: setChecked emits toggled at once, and the
        // handler from followCheckedState then finds nothing to change. An indeterminate check
        // (0x2 & 0x1 = 0) leaves the widget itself unchecked.
        if (auto* button = qobject_cast<QAbstractButton*>(this->m_hWnd.data());
            button && button->isCheckable())
            button->setChecked(check & kChecked);
        // Only a full check clears the others, so a member unchecked with 0 does not start on the
        // group in its turn.
        if (isAutoRadio() && check == kChecked)
            uncheckGroup();
        this->repaint();
    }
    std::uint32_t GetCheck() const { return m_state & (kChecked | kIndeterminate); }
    void SetState(bool pushed)
    {
        SetStateFlag(kPushed, pushed);
        this->repaint();
    }
    std::uint32_t GetState() const { return m_state; }
    void SetControlId(std::uint32_t id) { m_controlId = id; }
    std::uint32_t GetControlId() const { return m_controlId; }
    bool IsHot() const { return m_hot; }

protected:
    bool WindowProc(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            OnPaint(static_cast<QPaintEvent*>(event));
            return true;
        case QEvent::MouseButtonPress:
            return mouseButton(event, [this] { OnLButtonDown(); });
        case QEvent::MouseButtonRelease:
            return mouseButton(event, [this] { OnLButtonUp(); });
        case QEvent::MouseButtonDblClick:
            return mouseButton(event, [this] { OnLButtonDblClick(); });
        case QEvent::MouseMove:
            m_cursor = static_cast<QMouseEvent*>(event)->position().toPoint();
            OnMouseMove();
            return true;
        case QEvent::Enter:
            m_cursor = static_cast<QEnterEvent*>(event)->position().toPoint();
            OnMouseMove();
            return false;
        case QEvent::Leave:
            OnMouseLeave();
            return false;
        case QEvent::Resize:
        case QEvent::Move:
            this->repaint();
            return false;
        case QEvent::EnabledChange:
            OnEnable();
            return false;
        case QEvent::FocusIn:
            OnSetFocus();
            return false;
        case QEvent::FocusOut:
            OnKillFocus();
            return false;
        case QEvent::KeyPress:
            return OnKeyDown(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            return OnKeyUp(static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        if (platform::MessageEvent* message = CZeltWindow::messageOf(event))
            return OnButtonMessage(message);
        return false;
    }

    /// The button messages, and the back-buffer messages that a button answers by repainting.
    bool OnButtonMessage(platform::MessageEvent* message)
    {
        switch (message->message()) {
        case BM_GETCHECK:
            message->setResult(GetCheck());
            return true;
        case BM_SETCHECK:
            SetCheck(std::uint32_t(message->wParam()));
            return true;
        case BM_GETSTATE:
            message->setResult(GetState());
            return true;
        case BM_SETSTATE:
            SetState(message->wParam() != 0);
            return true;
        case WM_SKIN_INVALIDATEBACKBUFFER:
        case WM_SKIN_REPAINT:
            return true;
        default:
            return false;
        }
    }

    /// Each family paints itself, as a rule through paintButton().
    void OnPaint(QPaintEvent* event) override = 0;

    /// The parent's background, then the buffer or, with no valid skin, the placeholder.
    void paintButton(QPaintEvent* event)
    {
        QPainter painter(this->m_hWnd);
        // Comes first, as it paints what lies behind the button and would cover anything drawn
        // before it.
        OnEraseBkgnd(painter);
        if (this->SkinIsValid())
            this->DrawBackBuffer(painter, this->m_hWnd->rect(), event->rect());
        else
            this->DrawPlaceHolder(painter);
    }
    /// Drops the button's buffer, whose background may have changed, and takes the background
    /// under the button from the parent's buffer.
    virtual void OnEraseBkgnd(QPainter& painter)
    {
        this->DeleteBackBuffer();
        QWidget* parent = this->m_hWnd->parentWidget();
        if (!parent)
            return;
        // The record lies on the stack, so the message is sent and not posted: the parent must be
        // done with it before this method returns.
        SkinPaint paint{&painter, this->m_hWnd->rect()};
        sendSkinMessage(parent, WM_SKIN_REPAINT, pointerParameter(this->m_hWnd.data()),
                        std::int64_t(pointerParameter(&paint)));
    }
    virtual void OnSetFocus()
    {
        SetStateFlag(kFocused, true);
        this->repaint();
    }
    virtual void OnKillFocus()
    {
        SetStateFlag(kFocused, false);
        this->repaint();
    }
    virtual void OnEnable() { this->repaint(); }
    virtual void OnLButtonDown()
    {
        m_captured = true;
        SetState(true);
        this->m_hWnd->setFocus(Qt::MouseFocusReason);
    }
    // The click counts only when the cursor is over the button at the release, so dragging off and
    // letting go cancels it.
    virtual void OnLButtonUp()
    {
        if (!m_captured)
            return;
        m_captured = false;
        m_tracking = false;
        m_hot = false;
        if (cursorIsOver()) {
            // The check changes before the parent is told, and the pushed bit falls last, whether
            // or not the click counted.
            applyCheckRule();
            postClick();
        }
        SetState(false);
    }
    // Qt sends press, release, double-click, release. The double-click stands for the second press
    // and is completed at once; the last release then finds m_captured false and does nothing, so
    // the parent hears of two clicks.
    virtual void OnLButtonDblClick()
    {
        OnLButtonDown();
        OnLButtonUp();
    }
    virtual void OnMouseMove()
    {
        // During a press the pushed look follows the cursor: moving out clears hot and pushed,
        // moving back in sets both. Qt keeps sending moves to the pressed widget from outside its
        // bounds, so the exit is seen here and OnMouseLeave can ignore it.
        if (m_captured) {
            const bool inside = cursorIsOver();
            if (inside != m_hot) {
                m_hot = inside;
                SetState(inside);
            }
            return;
        }
        if (!m_hot) {
            m_hot = true;
            m_tracking = true;
            this->repaint();
        }
    }
    virtual void OnMouseLeave()
    {
        if (m_captured)
            return;
        m_hot = false;
        m_tracking = false;
        this->repaint();
    }
    // Repeats of a held space key are reported as handled but have no effect; other keys give
    // false.
    virtual bool OnKeyDown(QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Space || key->isAutoRepeat())
            return key->key() == Qt::Key_Space;
        SetState(true);
        return true;
    }
    // Auto-repeat releases are skipped, so holding the space key down yields one click, at the
    // real release.
    virtual bool OnKeyUp(QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Space || key->isAutoRepeat())
            return key->key() == Qt::Key_Space;
        postClick();
        applyCheckRule();
        SetState(false);
        return true;
    }

    /// Whether the mouse, where its last event was, lies over the button.
    bool cursorIsOver() const
    {
        QWidget* widget = this->m_hWnd;
        return widget && widget->rect().contains(m_cursor);
    }
    void postClick()
    {
        if (QWidget* parent = this->m_hWnd->parentWidget())
            postSkinMessage(parent, WM_COMMAND, commandParameter(m_controlId),
                            std::int64_t(pointerParameter(this->m_hWnd.data())));
    }
    // Both bits of 0x9 must be set: 0x9 passes, 0x8 or 0x1 alone does not.
    bool isAutoRadio() const { return (windowStyle(this->m_hWnd) & 0x9) == 0x9; }
    // Picks what a click does from the low style byte. 0x3 toggles: checked becomes 0, unchecked
    // or indeterminate becomes checked. 0x4 and 0x9 only check; 0x9 & 0x3 is 0x1, so 0x9 passes
    // the first test by. A style of 0x0 or 0x1 leaves the check alone.
    void applyCheckRule()
    {
        const std::uint32_t style = windowStyle(this->m_hWnd) & 0xFF;
        if ((style & 0x3) == 0x3)
            SetCheck((GetCheck() & kChecked) ? 0u : std::uint32_t(kChecked));
        else if ((style & 0x4) != 0 || (style & 0x9) == 0x9)
            SetCheck(kChecked);
    }
    void uncheckGroup();
    /// A button checked or unchecked by the widget itself (the arrow keys in a group of radio
    /// buttons, a click from code, the group's own exclusion) shows that state too.
    void followCheckedState(QAbstractButton* button)
    {
        if (!button || !button->isCheckable())
            return;
        // Read once here, as toggled reports only later changes.
        SetStateFlag(kChecked, button->isChecked());
        QObject::connect(button, &QAbstractButton::toggled, this, [this](bool checked) {
            if (((m_state & kChecked) != 0) == checked)
                return;
            SetStateFlag(kChecked, checked);
            this->repaint();
        });
    }

    std::uint32_t m_state = 0;
    std::uint32_t m_controlId = 0;
    bool m_hot = false;
    bool m_tracking = false;
    // Holds from a left press to its release.
    bool m_captured = false;
    /// Where the mouse was at its last event, in the button's coordinates.
    QPoint m_cursor;
    CZeltTooltip m_tooltip;

private:
    template<typename Handler>
    bool mouseButton(QEvent* event, Handler handler)
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_cursor = mouse->position().toPoint();
        handler();
        return true;
    }
};

/// The other members of a widget's dialog group, in order: from the last sibling that starts
/// a group (WS_GROUP) before it to the next one.
KAVREL_EXPORT std::vector<QWidget*> dialogGroupOf(QWidget* widget);
/// Unchecks a member of a group: a skinned button by BM_SETCHECK, a stock one directly.
KAVREL_EXPORT void uncheckRadio(QWidget* widget);

// A member counts when bit 0x4 or both bits of 0x9 are set; a style of 0x3 gives 0x3 & 0x9 = 0x1
// and keeps its check. The widget itself is left out, or it would lose the check it was just
// given.
template<typename Skin>
void CZeltButtonImpl<Skin>::uncheckGroup()
{
    for (QWidget* member : dialogGroupOf(this->m_hWnd)) {
        const std::uint32_t style = windowStyle(member);
        if (member != this->m_hWnd && ((style & 0x4) != 0 || (style & 0x9) == 0x9))
            uncheckRadio(member);
    }
}

} // namespace ostrel
