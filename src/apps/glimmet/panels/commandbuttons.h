#pragma once

// What the windows of the program share about their skinned buttons.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QEvent;
class QWidget;

namespace ostrel {
class CZeltCommonButtonCtrl;
}

namespace glimmet {

/// The control id of the command that a skinned control sent with the event, when it is one.
std::optional<int> commandOf(QEvent* event);

/// The command that Return gives where no button has the focus: the window's default one.
std::optional<int> returnCommandOf(QEvent* event, int defaultId);

/// Skins a push button as the suite's common button with its icons; the caption, which the
/// button shows as a picture only, becomes its tooltip.
std::unique_ptr<ostrel::CZeltCommonButtonCtrl> skinCommonButton(QWidget* button, std::uint32_t icon,
                                                                std::uint32_t disabledIcon,
                                                                const QString& caption);

/// Sets a skinned button's caption, and its tooltip with it.
void setButtonCaption(QWidget* button, const QString& caption);

} // namespace glimmet
