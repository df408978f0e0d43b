#pragma once

#include "ostrel/controls/buttonskin.h"
#include "ostrel/skin/zeltwindow.h"

#include <QTimer>

namespace ostrel {

/// What the two push buttons share: a stock push button that keeps its own capture, clicks and
/// keys, painted from a caller's skin by its state, with hover, an emulated automatic check box
/// or radio button, and the frame animation of the state shown.
class KAVREL_EXPORT CZeltPushButtonBase : public CZeltWindowImpl<CZeltButtonSkin>
{
public:
    /// The check kinds a push button emulates.
    enum CheckType : int { kPlain = 0, kCheckBox = 2, kRadio = 4 };
    /// Posted to the other members of an emulated radio button's group as it becomes checked.
    static constexpr std::uint32_t kRadioInfoMessage = 0x500;

    CZeltPushButtonBase();
    ~CZeltPushButtonBase() override;

    /// A new push button at the rectangle, attached, which posts its clicks to its parent as
    /// commands; null when it cannot be made. Its caption is its text.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);
    bool SubclassWindow(QWidget* widget) override;
    QWidget* UnsubclassWindow(bool force) override;
    /// The caller's skin, which may be shared.
    void SetSkin(CZeltButtonSkin* skin) override;

    /// The stock tooltip of the button.
    virtual void SetToolTipText(const QString& text);
    EButtonState GetState() const { return m_state; }
    /// The emulated check: 0 or 1, always 0 for a plain push button.
    int GetCheck() const { return m_checked ? 1 : 0; }
    void SetCheck(int check);
    bool IsHot() const { return m_hover; }
    /// Whether the focused button shows the focus rectangle.
    virtual bool showsFocus() const { return true; }

    /// The state for the enable state, push, emulated check and hover.
    static EButtonState stateOf(bool enabled, bool down, bool checked, bool hot);
    static int checkTypeOf(std::uint32_t style);

protected:
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;
    bool WindowProc(QEvent* event) override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;

private:
    void makeDefault();
    void onRelease(QMouseEvent* event);
    bool onKeyPress(QKeyEvent* event);
    void OnSetCheck(bool check);
    /// Another radio button of the dialog group became checked: this one unchecks itself.
    void OnRadioInfo();
    void postRadioInfo();
    void OnTimer();
    void updateAnimation();
    void applyRegion();

    EButtonState m_state = kButtonNormal;
    EButtonState m_lastDrawn = kButtonNormal;
    int m_checkType = kPlain;
    bool m_checked = false;
    bool m_hover = false;
    bool m_focusDrawn = false;
    int m_frame = 0;
    EButtonState m_animatedState = kButtonNormal;
    QTimer m_animation;
};

/// The general skinned push button. A button that is not focus reactive never shows the focus
/// rectangle.
class KAVREL_EXPORT CZeltButtonCtrl : public CZeltPushButtonBase
{
public:
    /// Left, middle or right end's height (the first there), else the image's size.
    virtual void SizeToContent();
    virtual void SetFocusReactive(bool on);
    virtual bool GetFocusReactive() const { return m_focusReactive; }
    bool showsFocus() const override { return m_focusReactive; }

private:
    bool m_focusReactive = true;
};

/// The push button that sizes itself to its caption.
class KAVREL_EXPORT CZeltButtonCtrl2 : public CZeltPushButtonBase
{
public:
    enum SizeFlags : std::uint32_t { kSizeHeight = 0x1, kSizeWidth = 0x2, kKeepRightEdge = 0x4 };

    /// Height from the pieces, width from the caption (at most `maxWidth` unless −1), keeping
    /// the right edge when asked.
    virtual void SizeToContent(std::uint32_t flags, int maxWidth);
    /// The caption's width plus the left end's width and height; 0 without a widget.
    int GetMinWidth() const;
    /// The first of the normal state's ends, middle and image; 0 without them.
    int GetMinHeight() const;
};

} // namespace ostrel
