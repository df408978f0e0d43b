#include "quenlo2/automation/progressclient.h"

#include <stdexcept>

namespace quenlo2 {

using platform::Variant;
using Member = ProgressMember;

CProgressClient::CProgressClient(platform::ComponentPtr<platform::IAutomation> sink)
    : m_sink(std::move(sink))
{}

Variant CProgressClient::call(ProgressMember member, const QList<Variant>& arguments)
{
    Variant result;
    const platform::HResult answer = m_sink->invoke(std::int32_t(member), arguments, result);
    if (answer < 0)
        throw std::runtime_error("the client's progress sink failed");
    return result;
}

std::int32_t CProgressClient::Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                                   const QString& title)
{
    return call(Member::Init, {flags, logFile, mode, title}).toInt32();
}

std::int32_t CProgressClient::Term()
{
    return call(Member::Term, {}).toInt32();
}

void CProgressClient::Clear(const QString& text)
{
    call(Member::Clear, {text});
}

void CProgressClient::SetSynchText(const QString& text)
{
    call(Member::SetSynchText, {text});
}

void CProgressClient::SetAppText(const QString& text)
{
    call(Member::SetAppText, {text});
}

void CProgressClient::SetRange(std::int16_t low, std::int16_t high)
{
    call(Member::SetRange, {low, high});
}

void CProgressClient::SetValue(std::int16_t value)
{
    call(Member::SetValue, {value});
}

bool CProgressClient::Aborted()
{
    return call(Member::Aborted, {}).toBool();
}

std::int16_t CProgressClient::Report(const QString& text, const QString& heading,
                                     std::int16_t style, bool beep)
{
    return call(Member::Report, {text, heading, style, beep}).toInt16();
}

std::int32_t CProgressClient::Log(const QString& text, const QString& title, std::int16_t level)
{
    return call(Member::Log, {text, title, level}).toInt32();
}

std::int32_t CProgressClient::GetParentWnd()
{
    return call(Member::GetParentWnd, {}).toInt32();
}

std::int32_t CProgressClient::SetMaxStages(std::int16_t count)
{
    return call(Member::SetMaxStages, {count}).toInt32();
}

std::int32_t CProgressClient::SetStage(std::int16_t stage)
{
    return call(Member::SetStage, {stage}).toInt32();
}

std::int32_t CProgressClient::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                    std::int32_t number3, const QString& title,
                                    const QString& text1, const QString& text2)
{
    return call(Member::LogEx, {type, number1, number2, number3, title, text1, text2}).toInt32();
}

std::int32_t CProgressClient::Abort()
{
    return call(Member::Abort, {}).toInt32();
}

std::int32_t CProgressClient::ShowComplete()
{
    return call(Member::ShowComplete, {}).toInt32();
}

std::int32_t CProgressClient::Term2()
{
    return call(Member::Term2, {}).toInt32();
}

std::int32_t CProgressClient::SetStageState(std::int16_t stage, std::int16_t state)
{
    return call(Member::SetStageState, {stage, state}).toInt32();
}

std::int32_t CProgressClient::Query(const QString& line1, const QString& line2,
                                    const QString& caption, const QString& option1,
                                    const QString& option2, const QString& option3,
                                    const QString& option4, const QString& option5,
                                    std::int16_t style, bool flag)
{
    return call(Member::Query,
                {line1, line2, caption, option1, option2, option3, option4, option5, style, flag})
        .toInt32();
}

std::int32_t CProgressClient::SetStageText(std::int16_t stage, const QString& text)
{
    return call(Member::SetStageText, {stage, text}).toInt32();
}

std::int32_t CProgressClient::SetStageRange(std::int16_t stage, std::int16_t minimum,
                                            std::int16_t maximum)
{
    return call(Member::SetStageRange, {stage, minimum, maximum}).toInt32();
}

std::int32_t CProgressClient::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return call(Member::SetStageValue, {stage, value}).toInt32();
}

std::int32_t CProgressClient::SetStageComplete(std::int16_t stage)
{
    return call(Member::SetStageComplete, {stage}).toInt32();
}

std::int32_t CProgressClient::SetFriendlyName(std::int16_t side, std::int16_t types,
                                              const QString& name)
{
    return call(Member::SetFriendlyName, {side, types, name}).toInt32();
}

QString CProgressClient::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    return call(Member::GetFriendlyName, {side, type}).toText();
}

} // namespace quenlo2
