#pragma once

#include "syncmodel/progress/progressrelay.h"

#include "platform/export.h"

namespace syncmodel {

/// A run's progress sink as those who report to it get it: every call goes on to the sink, and it
/// remembers whether anybody logged a failure, so that a failure is named once, by whoever knew
/// it first: the synchronizer names a failed call only where its engine said nothing of it, and
/// the sync control server tells that the run did not finish only where nobody named why. The
/// target is not held; without one, calls do nothing and answer 0.
class KAVREL_EXPORT CWatchedSink final : public CProgressRelay
{
public:
    void setTarget(IProgress3* sink);

    bool failureLogged() const { return m_failureLogged; }
    /// How many warnings were logged through the sink so far.
    int warningCount() const { return m_warnings; }
    void forgetFailures() { m_failureLogged = false; }

    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;

private:
    platform::Variant Relay(ProgressMember member,
                            const QList<platform::Variant>& arguments) override;

    IProgress3* m_sink = nullptr;
    bool m_failureLogged = false;
    int m_warnings = 0;
};

} // namespace syncmodel
