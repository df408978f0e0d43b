/*
 * Finds the widgets of a dialog by object name, clicks them, and answers message dialogs.
 */
#pragma once

#include "flickwell/dialogs/messagedialog.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QLabel>

#include <stdexcept>

namespace flickwell {

// Throws instead of returning null, so a wrong name or widget type is reported by name.
template<typename Widget = QAbstractButton>
Widget* child(const QWidget& parent, const char* name)
{
    if (auto* found = parent.findChild<Widget*>(name))
        return found;
    throw std::runtime_error(std::string("No widget is named ") + name);
}

inline void click(const QWidget& parent, const char* name)
{
    child(parent, name)->click();
}

/// Presses Ok in the next `count` message dialogs, and notes what they said.
inline void confirmMessages(QStringList& messages, int count = 1)
{
    for (int i = 0; i < count; ++i) {
        // Register this before the action that opens the dialog, and keep the list alive until
        // then.
        support::whenModal<CMessageDialog>([&messages](CMessageDialog& dialog) {
            messages.append(child<QLabel>(dialog, "messageLabel")->text());
            click(dialog, "okButton");
        });
    }
}

} // namespace flickwell
