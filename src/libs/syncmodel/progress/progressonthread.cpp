#include "syncmodel/progress/progressonthread.h"

#include "platform/threads/callonthread.h"

#include <QThread>

namespace syncmodel {

platform::ComponentPtr<IProgress3> CProgressOnThread::Marshal(IProgress3* sink)
{
    if (!sink)
        return {};
    return platform::ComponentPtr<IProgress3>(
        new CProgressOnThread(sink, QThread::currentThread()));
}

CProgressOnThread::CProgressOnThread(IProgress3* sink, QThread* thread)
    : m_sink(sink)
    , m_thread(thread)
{}

CProgressOnThread::~CProgressOnThread()
{
    platform::ComponentPtr<IProgress3> sink = std::move(m_sink);
    if (QThread::currentThread() != m_thread)
        platform::callOnThread(m_thread, [&] { sink = {}; });
}

template<typename Result, typename Call>
Result CProgressOnThread::onSinkThread(Result unreachable, Call call)
{
    Result result = unreachable;
    IProgress3& sink = *m_sink.get();
    platform::callOnThread(m_thread, [&] { result = call(sink); });
    return result;
}

template<typename Call>
void CProgressOnThread::onSinkThread(Call call)
{
    IProgress3& sink = *m_sink.get();
    platform::callOnThread(m_thread, [&] { call(sink); });
}

std::int32_t CProgressOnThread::Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                                     const QString& title)
{
    return onSinkThread(0,
                        [&](IProgress3& sink) { return sink.Init(flags, logFile, mode, title); });
}

std::int32_t CProgressOnThread::Term()
{
    return onSinkThread(0, [](IProgress3& sink) { return sink.Term(); });
}

void CProgressOnThread::Clear(const QString& text)
{
    onSinkThread([&](IProgress3& sink) { sink.Clear(text); });
}

void CProgressOnThread::SetSynchText(const QString& text)
{
    onSinkThread([&](IProgress3& sink) { sink.SetSynchText(text); });
}

void CProgressOnThread::SetAppText(const QString& text)
{
    onSinkThread([&](IProgress3& sink) { sink.SetAppText(text); });
}

void CProgressOnThread::SetRange(std::int16_t low, std::int16_t high)
{
    onSinkThread([&](IProgress3& sink) { sink.SetRange(low, high); });
}

void CProgressOnThread::SetValue(std::int16_t value)
{
    onSinkThread([&](IProgress3& sink) { sink.SetValue(value); });
}

bool CProgressOnThread::Aborted()
{
    // Nobody is left to follow the run once the sink's thread has ended.
    return onSinkThread(true, [](IProgress3& sink) { return sink.Aborted(); });
}

std::int16_t CProgressOnThread::Report(const QString& text, const QString& heading,
                                       std::int16_t style, bool beep)
{
    return onSinkThread(std::int16_t(0),
                        [&](IProgress3& sink) { return sink.Report(text, heading, style, beep); });
}

std::int32_t CProgressOnThread::Log(const QString& text, const QString& title, std::int16_t level)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.Log(text, title, level); });
}

std::int32_t CProgressOnThread::GetParentWnd()
{
    return onSinkThread(0, [](IProgress3& sink) { return sink.GetParentWnd(); });
}

std::int32_t CProgressOnThread::SetMaxStages(std::int16_t count)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetMaxStages(count); });
}

std::int32_t CProgressOnThread::SetStage(std::int16_t stage)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetStage(stage); });
}

std::int32_t CProgressOnThread::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                      std::int32_t number3, const QString& title,
                                      const QString& text1, const QString& text2)
{
    return onSinkThread(0, [&](IProgress3& sink) {
        return sink.LogEx(type, number1, number2, number3, title, text1, text2);
    });
}

std::int32_t CProgressOnThread::Abort()
{
    return onSinkThread(0, [](IProgress3& sink) { return sink.Abort(); });
}

std::int32_t CProgressOnThread::ShowComplete()
{
    return onSinkThread(0, [](IProgress3& sink) { return sink.ShowComplete(); });
}

std::int32_t CProgressOnThread::Term2()
{
    return onSinkThread(0, [](IProgress3& sink) { return sink.Term2(); });
}

std::int32_t CProgressOnThread::SetStageState(std::int16_t stage, std::int16_t state)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetStageState(stage, state); });
}

std::int32_t CProgressOnThread::Query(const QString& line1, const QString& line2,
                                      const QString& caption, const QString& option1,
                                      const QString& option2, const QString& option3,
                                      const QString& option4, const QString& option5,
                                      std::int16_t style, bool flag)
{
    return onSinkThread(0, [&](IProgress3& sink) {
        return sink.Query(line1, line2, caption, option1, option2, option3, option4, option5, style,
                          flag);
    });
}

std::int32_t CProgressOnThread::SetStageText(std::int16_t stage, const QString& text)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetStageText(stage, text); });
}

std::int32_t CProgressOnThread::SetStageRange(std::int16_t stage, std::int16_t minimum,
                                              std::int16_t maximum)
{
    return onSinkThread(
        0, [&](IProgress3& sink) { return sink.SetStageRange(stage, minimum, maximum); });
}

std::int32_t CProgressOnThread::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetStageValue(stage, value); });
}

std::int32_t CProgressOnThread::SetStageComplete(std::int16_t stage)
{
    return onSinkThread(0, [&](IProgress3& sink) { return sink.SetStageComplete(stage); });
}

std::int32_t CProgressOnThread::SetFriendlyName(std::int16_t side, std::int16_t types,
                                                const QString& name)
{
    return onSinkThread(0,
                        [&](IProgress3& sink) { return sink.SetFriendlyName(side, types, name); });
}

QString CProgressOnThread::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    return onSinkThread(QString(),
                        [&](IProgress3& sink) { return sink.GetFriendlyName(side, type); });
}

} // namespace syncmodel
