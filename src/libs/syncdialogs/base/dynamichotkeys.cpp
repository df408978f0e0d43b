/*
 * Gives a dialog's controls Alt letters and moves the focus when one is typed. Init binds the
 * owner, AssignHotKeys walks its descendants and has AssignToControl mark a letter in each text,
 * and HandleSysChar looks the typed letter up. The letter string and the window array run in
 * parallel: the window at an index belongs to the letter at that index, so both must grow
 * together. Init must come first, since without an owner the other two answer 0 at once.
 */
#include "syncdialogs/base/dynamichotkeys.h"

#include "ostrel/skin/skinmessages.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/windowtext.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <optional>

namespace syncdialogs {

namespace {

enum class ButtonKind { Push, Check, Radio };

constexpr std::uint32_t kButtonStyleMask = 0xF;

// The low four bits of the style decide first, and the Qt class only when they match no case: a
// style of 0x10003 masks to 3 and gives Check whatever the widget's class.
ButtonKind buttonKind(const QAbstractButton* button)
{
    switch (ostrel::windowStyle(button) & kButtonStyleMask) {
    case 2:
    case 3:
        return ButtonKind::Check;
    case 4:
    case 9:
        return ButtonKind::Radio;
    default:
        break;
    }
    if (qobject_cast<const QCheckBox*>(button))
        return ButtonKind::Check;
    if (qobject_cast<const QRadioButton*>(button))
        return ButtonKind::Radio;
    return ButtonKind::Push;
}

/// The position of the window's letter in its text; −1 when none is left.
qsizetype letterPosition(const QString& text, const QString& taken, bool acceptNonAscii)
{
    // With "C" taken, "Cancel" skips index 0 and gives 1, the "a". The taken letters are upper
    // case, so each character is raised before the comparison.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar upper = text[i].toUpper();
        if (upper.isSpace() || upper.isPunct() || taken.contains(upper))
            continue;
        if (upper.unicode() >= 0x80 && !acceptNonAscii)
            continue;
        return i;
    }
    return -1;
}

/// The letter that the text marks with "&" already, upper case; none when it marks none.
std::optional<QChar> markedLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i; // "&&" is an ampersand shown as such
    }
    return std::nullopt;
}

/// The next control after `window` that takes the focus by Tab; null when there is none.
QWidget* nextTabItem(QWidget* owner, QWidget* window)
{
    // The focus chain is a ring, so coming back to the window ends the search.
    for (QWidget* next = window->nextInFocusChain(); next && next != window;
         next = next->nextInFocusChain()) {
        if (next != owner && owner->isAncestorOf(next) && next->isEnabled()
            && next->isVisibleTo(owner) && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

} // namespace

void CDynamicHotKeys::Init(QWidget* owner)
{
    m_pOwner = owner;
    m_szLetters.clear();
    m_windows.fill(nullptr);
    m_bPushButtons = m_bRadioButtons = m_bCheckButtons = true;
}

bool CDynamicHotKeys::takesPart(const QWidget* window) const
{
    if (auto* button = qobject_cast<const QAbstractButton*>(window)) {
        switch (buttonKind(button)) {
        case ButtonKind::Check:
            return m_bCheckButtons;
        case ButtonKind::Radio:
            return m_bRadioButtons;
        case ButtonKind::Push:
            return m_bPushButtons;
        }
    }
    if (qobject_cast<const QLabel*>(window))
        return window->property(kExtendedStyleProperty).toUInt() & kAppWindowStyle;
    return false;
}

void CDynamicHotKeys::AssignToControl(QWidget* window)
{
    if (!takesPart(window) || m_szLetters.size() >= kMaxLetters)
        return;
    QString text = WindowText(window);
    // A control that has its letter already keeps it, so that a second table over the same
    // controls marks none twice.
    if (const std::optional<QChar> marked = markedLetter(text)) {
        // A letter already in the table stays with the control entered first; this one keeps its
        // mark but gets no entry.
        if (!m_szLetters.contains(*marked)) {
            m_windows[std::size_t(m_szLetters.size())] = window;
            m_szLetters.append(*marked);
        }
        return;
    }
    // ASCII characters are tried first. Others get a second pass only when the language is neither
    // Japanese nor Chinese; under those two the control stays without a letter.
    qsizetype at = letterPosition(text, m_szLetters, false);
    if (at < 0) {
        auto* environment = GetEnvironment();
        const bool eastAsian =
            environment && (environment->IsJapanese() || environment->IsChinese());
        if (!eastAsian)
            at = letterPosition(text, m_szLetters, true);
    }
    if (at < 0)
        return;
    const QChar letter = text[at].toUpper();
    text.insert(at, u'&');
    SetWindowText(window, text);
    // The size before the append is the new letter's index, so the window is stored first.
    m_windows[std::size_t(m_szLetters.size())] = window;
    m_szLetters.append(letter);
}

int CDynamicHotKeys::AssignHotKeys(std::uint32_t exclusions)
{
    if (!m_pOwner)
        return 0;
    // The bits only switch kinds off, so a later call with 0 does not bring a kind back.
    if (exclusions & kNoPushButtons)
        m_bPushButtons = false;
    if (exclusions & kNoRadioButtons)
        m_bRadioButtons = false;
    if (exclusions & kNoCheckButtons)
        m_bCheckButtons = false;
    for (QWidget* window : m_pOwner->findChildren<QWidget*>())
        AssignToControl(window);
    return 1;
}

int CDynamicHotKeys::HandleSysChar(QChar character)
{
    if (!m_pOwner)
        return 0;
    const qsizetype at = m_szLetters.toLower().indexOf(character.toLower());
    if (at < 0)
        return 0;
    QWidget* window = m_windows[std::size_t(at)];
    // The guarded pointer turns null when its widget is destroyed, while the letter stays in the
    // table.
    if (!window)
        return 0;
    window->setFocus(Qt::ShortcutFocusReason);
    if (!qobject_cast<QLabel*>(window))
        return 0;
    if (QWidget* next = nextTabItem(m_pOwner, window))
        next->setFocus(Qt::ShortcutFocusReason);
    return 1;
}

} // namespace syncdialogs
