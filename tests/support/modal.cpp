#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace support {
namespace {

constexpr int kLookEveryMs = 5;

std::deque<std::function<bool(QWidget&)>> waiting;
/// Dialogs whose answer is running: an answer may open a further dialog and run an event loop.
QList<QPointer<QWidget>> beingAnswered;
/// Set once a check failed inside an answer: from then on until the test ends, every modal
/// widget is ended as it shows, since the answers that were to end them no longer will.
bool endingEveryModal = false;

/// Ends a modal widget that nobody will answer, so that the loop that runs it returns.
void endModal(QWidget& widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(&widget))
        dialog->reject();
    if (widget.isVisible() && !widget.close())
        widget.hide();
}

void offerToFirstAnswer(QWidget& widget)
{
    auto answer = std::move(waiting.front());
    waiting.pop_front();

    const bool failedBefore = testing::Test::HasFailure();
    QPointer<QWidget> answered = &widget;
    beingAnswered.append(answered);
    const bool taken = answer(widget);
    beingAnswered.removeLast();

    if (!failedBefore && testing::Test::HasFailure()) {
        // A failed ASSERT returns from the answer before it has pressed anything: without this
        // the dialog would wait for a press until the test's time runs out.
        waiting.clear();
        endingEveryModal = true;
        if (answered && answered->isVisible())
            endModal(*answered);
        return;
    }
    if (!taken)
        waiting.push_front(std::move(answer));
}

/// Each look has a timer of its own, since a timer does not fire again while its slot runs.
void lookSoon()
{
    static bool scheduled = false;
    if (std::exchange(scheduled, true))
        return;

    QTimer::singleShot(kLookEveryMs, qApp, [] {
        scheduled = false;
        if (waiting.empty() && !endingEveryModal)
            return;
        lookSoon();

        QWidget* widget = QApplication::activeModalWidget();
        if (!widget || !widget->isVisible() || beingAnswered.contains(widget))
            return;
        if (endingEveryModal)
            endModal(*widget);
        else
            offerToFirstAnswer(*widget);
    });
}

} // namespace

void offerModalWidgets(std::function<bool(QWidget&)> answer)
{
    waiting.push_back(std::move(answer));
    lookSoon();
}

void dropWaitingAnswers()
{
    waiting.clear();
    endingEveryModal = false;
}

bool waitUntilClosed(QWidget& window, std::chrono::milliseconds deadline)
{
    const QPointer<QWidget> shown = &window;
    return waitUntil([&] { return !shown || !shown->isVisible(); }, deadline);
}

bool isFileDialogIdle(const QWidget& dialog)
{
    bool folderShown = false;
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F5))
            folderShown = action->isEnabled();
    }
    return folderShown && dialog.cursor().shape() != Qt::WaitCursor;
}

} // namespace support
