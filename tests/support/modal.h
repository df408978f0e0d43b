#pragma once

#include "support/wait.h"

#include <QDialog>

#include <functional>
#include <type_traits>

namespace support {

/// Offers each active modal widget to `answer` until it takes one by returning true.
void offerModalWidgets(std::function<bool(QWidget&)> answer);

/// Whether a file or folder dialog has shown its first folder and is reading none: until then it
/// drops the keys it is sent.
bool isFileDialogIdle(const QWidget& dialog);

/// Calls `answer` once, with the next modal `Dialog` that is shown; it takes a reference or a
/// pointer. Call this before the code that opens the dialog. Several calls answer several dialogs,
/// in order. What is still waiting when the test ends is dropped. When a check fails inside an
/// answer, the dialog is ended (rejected or closed) if the answer left it open, the answers still
/// waiting are dropped, and every modal widget shown later in that test is ended as it shows.
template<typename Dialog = QDialog, typename Answer>
void whenModal(Answer answer)
{
    offerModalWidgets([answer = std::move(answer)](QWidget& widget) mutable {
        auto* dialog = dynamic_cast<Dialog*>(&widget);
        if (!dialog)
            return false;
        if constexpr (std::is_invocable_v<Answer&, Dialog&>)
            answer(*dialog);
        else
            answer(dialog);
        return true;
    });
}

/// Runs the event loop until the window is hidden or deleted: for an answer that clicks a button
/// which ends its dialog, so that a click that went astray fails the test and the dialog is
/// ended, where the dialog would wait for the click until the test's time ran out. Whether it
/// closed within the deadline.
[[nodiscard]] bool waitUntilClosed(QWidget& window, std::chrono::milliseconds deadline = kPatience);

/// Forgets the answers that no dialog has asked for, and ends the ending of modal widgets after a
/// failed check.
void dropWaitingAnswers();

} // namespace support
