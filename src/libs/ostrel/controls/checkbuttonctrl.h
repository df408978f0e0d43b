#pragma once

#include "ostrel/controls/checkbuttonskin.h"
#include "ostrel/skin/buttonimpl.h"

#include <memory>

namespace ostrel {

/// A dialog's check box or radio button, skinned: a check mark of the style's kind and the text
/// after it. It makes and owns its skin, and takes the size of its text whenever it changes.
class KAVREL_EXPORT CZeltCheckButtonCtrl : public CZeltButtonImpl<CZeltCheckButtonSkin>
{
public:
    enum ECheckButtonLayout : int { kLeftToRight = 1, kRightToLeft = 2 };

    CZeltCheckButtonCtrl() = default;
    ~CZeltCheckButtonCtrl() override;

    /// False, changing nothing, when already attached or for no widget.
    bool SubclassWindow(QWidget* control) override;
    virtual void SetCheck(int check);
    virtual int GetCheck() const;
    virtual ECheckButtonLayout GetLayout() const { return m_layout; }
    /// Check-mark width + text width + 10 by the larger of the two heights + 2 (+ 4 more for a
    /// multi-line button), without moving.
    void SizeToContent() override;
    /// The state of the last paint.
    virtual ECheckButtonState GetGraphicalState() const { return m_graphicalState; }
    bool IsMultiLine() const { return m_multiLine; }

    static ECheckButtonState graphicalStateOf(bool checked, bool enabled, bool hot);

protected:
    bool WindowProc(QEvent* event) override;
    void OnPaint(QPaintEvent* event) override;

private:
    /// Resizes to a text that changed since the last sizing, after the paint that showed it.
    void followText();

    ECheckButtonLayout m_layout = kLeftToRight;
    std::unique_ptr<CZeltCheckButtonSkin> m_ownedSkin;
    bool m_multiLine = false;
    ECheckButtonState m_graphicalState = kCheckUnchecked;
    QString m_sizedText;
};

} // namespace ostrel
