#pragma once

#include "ostrel/controls/stepbarskin.h"
#include "ostrel/skin/zeltwindow.h"

#include <memory>

namespace ostrel {

/// The command (code 1, id 12367) that has a step bar repaint after its steps changed.
inline constexpr std::uint32_t kStepBarRepaintId = 12367;
inline constexpr std::uint16_t kStepBarRepaintCode = 1;

/// A wizard's progress: a bar of steps filled up to the current one, on any widget. The owner
/// sets the steps and asks for a repaint; the bar only draws. It owns its skin, a handed one too.
class KAVREL_EXPORT CZeltStepBarCtrl : public CZeltWindowImpl<CZeltStepBarSkin>
{
public:
    CZeltStepBarCtrl() = default;
    ~CZeltStepBarCtrl() override;

    /// A new plain widget at the rectangle, attached; null when it cannot be made.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);
    bool SubclassWindow(QWidget* widget) override;
    void SetSkin(CZeltStepBarSkin* skin) override;

    virtual void SetToolTipText(const QString& text);
    /// The size of the track, else of the fill or the right end; 0 × 0 without them.
    virtual void SizeToContent();
    /// Makes the skin when there is none, gives it the theme's step-bar pieces and loads it.
    virtual void SetButtonSkin();
    /// None of the three checks a range or repaints.
    virtual void SetNumberOfSteps(int steps) { m_stepCount = steps; }
    virtual void NextStep() { ++m_currentStep; }
    virtual void PreviousStep() { --m_currentStep; }
    int GetStepCount() const { return m_stepCount; }
    int GetCurrentStep() const { return m_currentStep; }
    bool IsHot() const { return m_hot; }
    EStepBarState GetState() const { return m_state; }

protected:
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;
    bool WindowProc(QEvent* event) override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;

private:
    std::unique_ptr<CZeltStepBarSkin> m_ownedSkin;
    EStepBarState m_state = kStepBarNormal;
    EStepBarState m_lastDrawn = kStepBarNormal;
    bool m_hot = false;
    int m_currentStep = 0;
    int m_stepCount = 0;
};

} // namespace ostrel
