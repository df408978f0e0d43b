/*
 * Passes progress calls on to the sink given to setTarget and notes on the way whether a warning
 * was logged. Each forwarder tests m_sink first, so the object can be used before a target is set
 * or after it is set to null. The warning flag is raised in LogEx alone and stays up until
 * forgetFailures() lowers it, so a caller lowers it before a step and reads failureLogged() after
 * it.
 */
#include "watchedsink.h"

#include "syncapi/logtypes.h"

namespace synch {

// Replaces the borrowed pointer; the sink must outlive its use here, or be detached first by
// passing null. The failure flag is left as it was, so a warning seen with the previous target
// still counts until forgetFailures() is called.
void CWatchedSink::setTarget(IProgress3* sink)
{
    m_sink = sink;
}

std::int32_t CWatchedSink::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                 std::int32_t number3, const QString& title, const QString& text1,
                                 const QString& text2)
{
    // The flag is raised before forwarding and without regard to m_sink, so a warning counts even
    // when nobody is there to show it. Entries of another type leave the flag alone: a warning
    // followed by an ordinary entry still reads as a failure.
    if (type == kLogWrn)
        m_failureLogged = true;
    return m_sink ? m_sink->LogEx(type, number1, number2, number3, title, text1, text2) : 0;
}

std::int32_t CWatchedSink::Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                                const QString& title)
{
    return m_sink ? m_sink->Init(flags, logFile, mode, title) : 0;
}

std::int32_t CWatchedSink::Term()
{
    // Ending the run does not touch the failure flag, so failureLogged() can still be read
    // afterwards.
    return m_sink ? m_sink->Term() : 0;
}

void CWatchedSink::Clear(const QString& text)
{
    if (m_sink)
        m_sink->Clear(text);
}

void CWatchedSink::SetSynchText(const QString& text)
{
    if (m_sink)
        m_sink->SetSynchText(text);
}

void CWatchedSink::SetAppText(const QString& text)
{
    if (m_sink)
        m_sink->SetAppText(text);
}

void CWatchedSink::SetRange(std::int16_t low, std::int16_t high)
{
    if (m_sink)
        m_sink->SetRange(low, high);
}

void CWatchedSink::SetValue(std::int16_t value)
{
    if (m_sink)
        m_sink->SetValue(value);
}

bool CWatchedSink::Aborted()
{
    // Without a target the answer is false, so code polling this carries on instead of stopping.
    return m_sink ? m_sink->Aborted() : false;
}

std::int16_t CWatchedSink::Report(const QString& text, const QString& heading, std::int16_t style,
                                  bool beep)
{
    return m_sink ? m_sink->Report(text, heading, style, beep) : 0;
}

std::int32_t CWatchedSink::Log(const QString& text, const QString& title, std::int16_t level)
{
    // Unlike LogEx, this path never raises the failure flag, whatever the level.
    return m_sink ? m_sink->Log(text, title, level) : 0;
}

std::int32_t CWatchedSink::GetParentWnd()
{
    return m_sink ? m_sink->GetParentWnd() : 0;
}

std::int32_t CWatchedSink::SetMaxStages(std::int16_t count)
{
    return m_sink ? m_sink->SetMaxStages(count) : 0;
}

std::int32_t CWatchedSink::SetStage(std::int16_t stage)
{
    return m_sink ? m_sink->SetStage(stage) : 0;
}

std::int32_t CWatchedSink::Abort()
{
    // The request is not remembered here: with no target, Aborted() still answers false
    // afterwards.
    return m_sink ? m_sink->Abort() : 0;
}

std::int32_t CWatchedSink::ShowComplete()
{
    return m_sink ? m_sink->ShowComplete() : 0;
}

std::int32_t CWatchedSink::Term2()
{
    return m_sink ? m_sink->Term2() : 0;
}

std::int32_t CWatchedSink::SetStageState(std::int16_t stage, std::int16_t state)
{
    return m_sink ? m_sink->SetStageState(stage, state) : 0;
}

std::int32_t CWatchedSink::Query(const QString& line1, const QString& line2, const QString& caption,
                                 const QString& option1, const QString& option2,
                                 const QString& option3, const QString& option4,
                                 const QString& option5, std::int16_t style, bool flag)
{
    // With no target nobody is asked, and the caller gets 0 at once.
    return m_sink ? m_sink->Query(line1, line2, caption, option1, option2, option3, option4,
                                  option5, style, flag)
                  : 0;
}

std::int32_t CWatchedSink::SetStageText(std::int16_t stage, const QString& text)
{
    return m_sink ? m_sink->SetStageText(stage, text) : 0;
}

std::int32_t CWatchedSink::SetStageRange(std::int16_t stage, std::int16_t minimum,
                                         std::int16_t maximum)
{
    return m_sink ? m_sink->SetStageRange(stage, minimum, maximum) : 0;
}

std::int32_t CWatchedSink::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return m_sink ? m_sink->SetStageValue(stage, value) : 0;
}

std::int32_t CWatchedSink::SetStageComplete(std::int16_t stage)
{
    return m_sink ? m_sink->SetStageComplete(stage) : 0;
}

std::int32_t CWatchedSink::SetFriendlyName(std::int16_t side, std::int16_t types,
                                           const QString& name)
{
    return m_sink ? m_sink->SetFriendlyName(side, types, name) : 0;
}

QString CWatchedSink::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    // The fallback is a null QString, for which isEmpty() is true.
    return m_sink ? m_sink->GetFriendlyName(side, type) : QString();
}

} // namespace synch
