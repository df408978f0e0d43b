#pragma once

// What the two message boxes share besides their template: the row of buttons and the events
// that end a box.

#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/dialogs/dialogbuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QDialog;
class QEvent;

namespace ostrel {

/// The template's buttons, in the order of the boxes' button members.
inline constexpr std::array kMessageBoxButtonIds{IDOK, IDCANCEL, IDYES, IDNO};

/// A set of buttons: those shown, left to right, and the one Enter presses.
struct MessageBoxButtonSet
{
    std::uint32_t type;
    std::vector<int> ids;
    int defaultId;
};

/// The set of the type's button bits among `sets`; null when it has none of its own.
const MessageBoxButtonSet* findButtonSet(std::span<const MessageBoxButtonSet> sets,
                                         std::uint32_t type);

/// A box whose set has no layout of its own keeps all four buttons where the template put them;
/// it is made wide and high enough to show them whole.
void fitTemplateButtons(QDialog* dialog);

/// The button of the set that Enter answers: the second or third of its row when the type asks
/// for it (0x100, 0x200; a caller confirming a deletion makes No the default so), else the set's
/// own default.
int defaultButtonOf(const MessageBoxButtonSet& set, std::uint32_t type);

/// Removes the buttons that the set does not show, after `detach` with each one's index, and
/// lines up the set's from `x` at `y`, 5 pixels apart, mirrored in a right-to-left box; the
/// button `focused` takes the focus.
void placeButtonRow(QDialog* dialog, const MessageBoxButtonSet& set, int x, int y, int buttonWidth,
                    int focused, const std::function<void(std::size_t)>& detach);

/// Detaches the controls from the template's four buttons, in the order of kMessageBoxButtonIds,
/// and destroys each button that still exists.
template<typename Control>
void destroyBoxButtons(QDialog* dialog, std::array<Control, 4>& controls)
{
    for (std::size_t index = 0; index < controls.size(); ++index) {
        controls[index].UnsubclassWindow(true);
        if (dialog)
            delete dialogItem(dialog, std::uint32_t(kMessageBoxButtonIds[index]));
    }
}

/// Only when `currentWidth` is below `width`: resizes the box to `width` × `height` without
/// moving it and, when `client` is given, reads its new client rectangle into it.
void widenDialog(QDialog* dialog, int currentWidth, int width, int height, QRect* client);

/// The button that an event ends a box with: Escape and closing give IDCANCEL, Enter the focused
/// button or else the default one, a button's command its id. None for other events.
std::optional<int> endingButtonOf(QEvent* event, const QDialog* dialog, int defaultId);

} // namespace ostrel
