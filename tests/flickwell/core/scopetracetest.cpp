/*
 * Checks what a ScopeTrace writes when it opens and closes, by installing a Qt message handler
 * that puts the messages of one logging category into a shared list. The list is a global because
 * Qt takes a plain function pointer as handler, which cannot carry state.
 */
#include "flickwell/core/tasks/scopetrace.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace flickwell;

namespace {

QStringList traced;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Compares the names as text, so messages of other categories stay out of the list.
    if (QLatin1String(context.category) == QLatin1String(taskTrace().categoryName()))
        traced.append(message);
}

/// Shows the trace while it lives, and collects its lines.
class TraceCapture
{
public:
    TraceCapture()
        : m_previousHandler(qInstallMessageHandler(collect))
    {
        traced.clear();
        QLoggingCategory::setFilterRules("kavrel.flickwell.tasks.debug=true");
    }

    ~TraceCapture()
    {
        QLoggingCategory::setFilterRules("kavrel.flickwell.tasks.debug=false");
        qInstallMessageHandler(m_previousHandler);
    }

private:
    QtMessageHandler m_previousHandler;
};

QString threadTag()
{
    return QString("[%1] ").arg(quintptr(QThread::currentThreadId()));
}

} // namespace

TEST(ScopeTrace, IndentsTheScopesThatAreOpenOnTheSameThread)
{
    const TraceCapture capture;
    {
        const ScopeTrace outer("outer", /*showThread=*/true);
        const ScopeTrace inner("inner", /*showThread=*/false);
        // Another thread starts at the left again.
        std::thread([] { const ScopeTrace other("other", /*showThread=*/false); }).join();
    }

    // The tag can be worked out after the scopes have closed, because outer was opened on this
    // same thread.
    const QString tag = threadTag();
    EXPECT_EQ(traced, QStringList({tag + "outer {{", "    inner {{ ", "other {{ ", "other }}",
                                   "    inner }}", tag + "outer }}"}));
}

TEST(ScopeTrace, WritesNothingWhileTheTraceIsOff)
{
    // Installs the handler without TraceCapture, which would switch the category on.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    traced.clear();
    {
        const ScopeTrace scope("quiet", /*showThread=*/false);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(traced.isEmpty());
}
