#pragma once

#include "syncapi/progress3.h"

#include "platform/component.h"

namespace synch {

/// The run's progress sink as the engines get it: every call goes on to the sink, and it
/// remembers whether anybody logged a failure, so that the synchronizer names a failed call only
/// where its engine said nothing of it. Like the sink handed to the synchronizer, the target is
/// not held; without one, calls do nothing and answer 0.
class CWatchedSink final : public platform::Component<IProgress3>
{
public:
    void setTarget(IProgress3* sink);

    bool failureLogged() const { return m_failureLogged; }
    void forgetFailures() { m_failureLogged = false; }

    std::int32_t Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                      const QString& title) override;
    std::int32_t Term() override;
    void Clear(const QString& text) override;
    void SetSynchText(const QString& text) override;
    void SetAppText(const QString& text) override;
    void SetRange(std::int16_t low, std::int16_t high) override;
    void SetValue(std::int16_t value) override;
    bool Aborted() override;
    std::int16_t Report(const QString& text, const QString& heading, std::int16_t style,
                        bool beep) override;
    std::int32_t Log(const QString& text, const QString& title, std::int16_t level) override;
    std::int32_t GetParentWnd() override;
    std::int32_t SetMaxStages(std::int16_t count) override;
    std::int32_t SetStage(std::int16_t stage) override;
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override;
    std::int32_t Abort() override;
    std::int32_t ShowComplete() override;
    std::int32_t Term2() override;
    std::int32_t SetStageState(std::int16_t stage, std::int16_t state) override;
    std::int32_t Query(const QString& line1, const QString& line2, const QString& caption,
                       const QString& option1, const QString& option2, const QString& option3,
                       const QString& option4, const QString& option5, std::int16_t style,
                       bool flag) override;
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override;
    std::int32_t SetStageRange(std::int16_t stage, std::int16_t minimum,
                               std::int16_t maximum) override;
    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) override;
    std::int32_t SetStageComplete(std::int16_t stage) override;
    std::int32_t SetFriendlyName(std::int16_t side, std::int16_t types,
                                 const QString& name) override;
    QString GetFriendlyName(std::int16_t side, std::int16_t type) override;

private:
    IProgress3* m_sink = nullptr;
    bool m_failureLogged = false;
};

} // namespace synch
