#pragma once

#include "platform/export.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace syncdialogs {

/// Alt+letter access to a dialog's controls by letters taken from their own texts: each control
/// gets the first letter of its text that no other control has, marked with "&".
class KAVREL_EXPORT CDynamicHotKeys
{
public:
    /// At most this many letters are given out.
    static constexpr int kMaxLetters = 127;
    /// Exclusion bits of AssignHotKeys.
    enum Exclusion : std::uint32_t { kNoPushButtons = 1, kNoRadioButtons = 2, kNoCheckButtons = 4 };
    /// A label takes part only with this bit in its extended style (the dynamic property below).
    static constexpr std::uint32_t kAppWindowStyle = 0x40000;
    static constexpr char kExtendedStyleProperty[] = "windowExStyle";

    /// Binds to the owner and forgets every letter; all three kinds of button take part.
    void Init(QWidget* owner);
    /// Gives letters to the owner's descendants. Excluded kinds stay excluded until Init.
    /// 0 without an owner.
    int AssignHotKeys(std::uint32_t exclusions);
    /// 1 when the key was consumed: the letter of a label moves the focus to the control after
    /// it. A button's letter focuses the button without pressing it and answers 0.
    int HandleSysChar(QChar character);

    /// The letters given out, upper case, in their order.
    QString letters() const { return m_szLetters; }

private:
    bool takesPart(const QWidget* window) const;
    /// Gives the window the first free letter of its text, when it takes part and has one.
    void AssignToControl(QWidget* window);

    QString m_szLetters;
    std::array<QPointer<QWidget>, kMaxLetters + 1> m_windows{};
    bool m_bPushButtons = true;
    bool m_bRadioButtons = true;
    bool m_bCheckButtons = true;
    QPointer<QWidget> m_pOwner;
};

} // namespace syncdialogs
