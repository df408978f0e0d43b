#include "flickwell/core/tasks/scopetrace.h"

#include <QThread>

namespace flickwell {

Q_LOGGING_CATEGORY(taskTrace, "kavrel.flickwell.tasks", QtWarningMsg)

namespace {

constexpr int kIndentPerScope = 4;

/// The traced scopes that are open on this thread.
thread_local int openScopes = 0;

QString indentation()
{
    return QString(openScopes * kIndentPerScope, ' ');
}

} // namespace

ScopeTrace::ScopeTrace(const QString& name, bool showThread)
    : m_name(name)
    , m_showThread(showThread)
    , m_threadId(quintptr(QThread::currentThreadId()))
{
    qCDebug(taskTrace).noquote() << line(m_showThread ? "{{" : "{{ ");
    ++openScopes;
}

ScopeTrace::~ScopeTrace()
{
    openScopes = std::max(openScopes - 1, 0);
    qCDebug(taskTrace).noquote() << line("}}");
}

QString ScopeTrace::line(const char* brace) const
{
    const QString thread = m_showThread ? QString("[%1] ").arg(m_threadId) : QString();
    return indentation() + thread + m_name + ' ' + QLatin1String(brace);
}

} // namespace flickwell
