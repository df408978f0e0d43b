#pragma once

#include "syncapi/progress3.h"

#include "platform/component.h"
#include "platform/export.h"

#include <QString>

#include <cstdint>

class QThread;

namespace syncmodel {

/// A progress sink for a worker thread: every call runs on the thread that made it, where the
/// real sink lives, and that thread serves it while it waits or pumps. The real sink gains a
/// reference for as long as this lives. A call that reaches a thread that has ended does
/// nothing and answers 0, an empty text, or "cancelled" for `Aborted`.
class KAVREL_EXPORT CProgressOnThread : public platform::Component<IProgress3>
{
public:
    /// For the calling thread's sink.
    static platform::ComponentPtr<IProgress3> Marshal(IProgress3* sink);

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

protected:
    /// Gives the sink's reference back on the sink's thread.
    ~CProgressOnThread() override;

private:
    CProgressOnThread(IProgress3* sink, QThread* thread);

    /// Runs `call` with the sink on its thread; `unreachable` when that thread has ended.
    template<typename Result, typename Call>
    Result onSinkThread(Result unreachable, Call call);
    template<typename Call>
    void onSinkThread(Call call);

    platform::ComponentPtr<IProgress3> m_sink;
    QThread* m_thread;
};

} // namespace syncmodel
