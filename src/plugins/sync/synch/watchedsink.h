#pragma once

#include "syncmodel/progress/progressrelay.h"

namespace synch {

/// The run's progress sink as the engines get it: every call goes on to the sink, and it
/// remembers whether anybody logged a failure, so that the synchronizer names a failed call only
/// where its engine said nothing of it. Like the sink handed to the synchronizer, the target is
/// not held; without one, calls do nothing and answer 0.
class CWatchedSink final : public syncmodel::CProgressRelay
{
public:
    void setTarget(IProgress3* sink);

    bool failureLogged() const { return m_failureLogged; }
    void forgetFailures() { m_failureLogged = false; }

    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;

private:
    platform::Variant Relay(ProgressMember member,
                            const QList<platform::Variant>& arguments) override;

    IProgress3* m_sink = nullptr;
    bool m_failureLogged = false;
};

} // namespace synch
