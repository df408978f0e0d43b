#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

#include <deque>

namespace support {
namespace {

constexpr int kLookEveryMs = 5;

std::deque<std::function<bool(QWidget&)>> waiting;
/// Dialogs whose answer is running: an answer may open a further dialog and run an event loop.
QList<QPointer<QWidget>> beingAnswered;

void offerToFirstAnswer(QWidget& widget)
{
    auto answer = std::move(waiting.front());
    waiting.pop_front();

    beingAnswered.append(&widget);
    const bool taken = answer(widget);
    beingAnswered.removeLast();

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
        if (waiting.empty())
            return;
        lookSoon();

        QWidget* widget = QApplication::activeModalWidget();
        if (widget && widget->isVisible() && !beingAnswered.contains(widget))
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
