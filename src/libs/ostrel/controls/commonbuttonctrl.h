#pragma once

#include "ostrel/controls/commonbuttonskin.h"
#include "ostrel/skin/buttonimpl.h"

#include <memory>

namespace ostrel {

/// The suite's standard push button: a fixed-size picture per state in one of three sizes, with
/// an optional icon. It shows no caption: its text stays the widget's, for its accessible name
/// and for whoever reads it. It makes and owns its skin.
class KAVREL_EXPORT CZeltCommonButtonCtrl : public CZeltButtonImpl<CZeltCommonButtonSkin>
{
public:
    CZeltCommonButtonCtrl();
    ~CZeltCommonButtonCtrl() override;

    /// A new button of that size at the rectangle's corner, attached; null when none was made.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle, ECommonButtonSize size);
    /// Attaches to a dialog's button, which becomes a plain push button (never the default
    /// button) of the size's pictures. False when already attached or for no widget.
    bool SubclassWindow(QWidget* control, ECommonButtonSize size);
    QWidget* UnsubclassWindow(bool force) override;

    /// `keepUnmirrored` of SetButtonIcon: an arrow is mirrored with a right-to-left layout; a
    /// sign that reads the same either way, such as a check mark, keeps the form it is stored in.
    static constexpr int kMirroredWithLayout = 0;
    static constexpr int kKeepUnmirrored = 1;

    /// The icon of every state, the disabled one's apart; `disabledIconId` of 0xFFFFFFFF takes
    /// the icon for it too.
    virtual void SetButtonIcon(std::uint32_t iconId, std::uint32_t disabledIconId,
                               int keepUnmirrored);
    /// Takes the size of the focused state's background; 0 × 0 without it.
    void SizeToContent() override;
    /// The state of the last paint; 1 (normal) before the first.
    virtual ECommonButtonState GetGraphicalState() const { return m_graphicalState; }

    /// The state for the enable state, focus, push and hover.
    static ECommonButtonState graphicalStateOf(bool enabled, bool focused, bool pushed, bool hot);

protected:
    /// The medium size, as a dialog's button without a size.
    bool SubclassWindow(QWidget* control) override;
    void OnPaint(QPaintEvent* event) override;
    /// Return and Enter press the focused button as the space bar does, at once, as users expect
    /// of a dialog's focused push button; the other keys as any skinned button takes them.
    bool OnKeyDown(QKeyEvent* key) override;

private:
    void makeSkin(ECommonButtonSize size);

    ECommonButtonState m_graphicalState = kCommonNormal;
    std::unique_ptr<CZeltCommonButtonSkin> m_ownedSkin;
};

} // namespace ostrel
