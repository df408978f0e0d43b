#pragma once

#include <QLoggingCategory>
#include <QString>

namespace flickwell {

/// Where the tasks' steps are traced. Off unless the rule "kavrel.flickwell.tasks.debug=true" is
/// given.
Q_DECLARE_LOGGING_CATEGORY(taskTrace)

/// Writes a line when a scope is entered and one when it is left, indented by four blanks for each
/// traced scope that is open on the same thread.
class ScopeTrace
{
public:
    /// With `showThread`, both lines carry the thread's id.
    ScopeTrace(const QString& name, bool showThread);
    ~ScopeTrace();

    ScopeTrace(const ScopeTrace&) = delete;
    ScopeTrace& operator=(const ScopeTrace&) = delete;

private:
    QString line(const char* brace) const;

    const QString m_name;
    const bool m_showThread;
    const quintptr m_threadId;
};

} // namespace flickwell
