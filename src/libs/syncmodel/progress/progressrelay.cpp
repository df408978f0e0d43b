/*
 * Turns calls on a progress sink into a member number with a list of variants, and turns such a
 * pair back into a call. The typed methods of CProgressRelay pack their arguments and hand them to
 * the virtual Relay, which a derived class overrides to choose where and when the call is made.
 * RelayTo and CallProgressMember then unpack the list through a table and call the real sink. The
 * order and types of arguments must therefore agree between a typed method and its table row.
 */
#include "syncmodel/progress/progressrelay.h"

#include <array>

namespace syncmodel {

namespace {

using platform::Variant;
using Arguments = QList<Variant>;
using Member = ProgressMember;

/// One member of the sink: how many arguments it takes and how it is called with them.
struct MemberCall
{
    ProgressMember number;
    // Must equal the highest index that the call reads plus one, as the count check is what keeps
    // a[n] within the list.
    int argumentCount;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need from the two parameters.
    Variant (*call)(IProgress3& sink, const Arguments& a);
};

// The answer for members that return void, which gives every table entry the same signature.
Variant none()
{
    return {};
}

// The size must follow the number of rows. Too small does not compile; too large leaves a row at
// the end with number 0 and a null call.
constexpr std::array<MemberCall, 25> kMembers = {{
    {ProgressMember::Init, 4,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.Init(a[0].toInt16(), a[1].toText(), a[2].toInt16(), a[3].toText()));
     }},
    {ProgressMember::Term, 0, [](IProgress3& s, const Arguments&) { return Variant(s.Term()); }},
    {ProgressMember::Clear, 1,
     [](IProgress3& s, const Arguments& a) {
         s.Clear(a[0].toText());
         return none();
     }},
    {ProgressMember::SetSynchText, 1,
     [](IProgress3& s, const Arguments& a) {
         s.SetSynchText(a[0].toText());
         return none();
     }},
    {ProgressMember::SetAppText, 1,
     [](IProgress3& s, const Arguments& a) {
         s.SetAppText(a[0].toText());
         return none();
     }},
    {ProgressMember::SetRange, 2,
     [](IProgress3& s, const Arguments& a) {
         s.SetRange(a[0].toInt16(), a[1].toInt16());
         return none();
     }},
    {ProgressMember::SetValue, 1,
     [](IProgress3& s, const Arguments& a) {
         s.SetValue(a[0].toInt16());
         return none();
     }},
    {ProgressMember::Aborted, 0,
     [](IProgress3& s, const Arguments&) { return Variant(s.Aborted()); }},
    {ProgressMember::Report, 4,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.Report(a[0].toText(), a[1].toText(), a[2].toInt16(), a[3].toBool()));
     }},
    {ProgressMember::Log, 3,
     [](IProgress3& s, const Arguments& a) {
         // Unlike Clear or SetValue, this member has a result, which is passed on here even though
         // a posted call drops it.
         return Variant(s.Log(a[0].toText(), a[1].toText(), a[2].toInt16()));
     }},
    {ProgressMember::GetParentWnd, 0,
     [](IProgress3& s, const Arguments&) { return Variant(s.GetParentWnd()); }},
    {ProgressMember::SetMaxStages, 1,
     [](IProgress3& s, const Arguments& a) { return Variant(s.SetMaxStages(a[0].toInt16())); }},
    {ProgressMember::SetStage, 1,
     [](IProgress3& s, const Arguments& a) { return Variant(s.SetStage(a[0].toInt16())); }},
    {ProgressMember::LogEx, 7,
     [](IProgress3& s, const Arguments& a) {
         // The three numbers are 32 bits wide and the type 16, matching the parameters of
         // CProgressRelay::LogEx; a narrower conversion here would cut the numbers.
         return Variant(s.LogEx(a[0].toInt16(), a[1].toInt32(), a[2].toInt32(), a[3].toInt32(),
                                a[4].toText(), a[5].toText(), a[6].toText()));
     }},
    {ProgressMember::Abort, 0, [](IProgress3& s, const Arguments&) { return Variant(s.Abort()); }},
    {ProgressMember::ShowComplete, 0,
     [](IProgress3& s, const Arguments&) { return Variant(s.ShowComplete()); }},
    {ProgressMember::Term2, 0, [](IProgress3& s, const Arguments&) { return Variant(s.Term2()); }},
    {ProgressMember::SetStageState, 2,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.SetStageState(a[0].toInt16(), a[1].toInt16()));
     }},
    {ProgressMember::Query, 10,
     [](IProgress3& s, const Arguments& a) {
         // Eight texts in a row, so two of them swapped would pass both the compiler and the count
         // check.
         return Variant(s.Query(a[0].toText(), a[1].toText(), a[2].toText(), a[3].toText(),
                                a[4].toText(), a[5].toText(), a[6].toText(), a[7].toText(),
                                a[8].toInt16(), a[9].toBool()));
     }},
    {ProgressMember::SetStageText, 2,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.SetStageText(a[0].toInt16(), a[1].toText()));
     }},
    {ProgressMember::SetStageRange, 3,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.SetStageRange(a[0].toInt16(), a[1].toInt16(), a[2].toInt16()));
     }},
    {ProgressMember::SetStageValue, 2,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.SetStageValue(a[0].toInt16(), a[1].toInt16()));
     }},
    {ProgressMember::SetStageComplete, 1,
     [](IProgress3& s, const Arguments& a) { return Variant(s.SetStageComplete(a[0].toInt16())); }},
    {ProgressMember::SetFriendlyName, 3,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.SetFriendlyName(a[0].toInt16(), a[1].toInt16(), a[2].toText()));
     }},
    {ProgressMember::GetFriendlyName, 2,
     [](IProgress3& s, const Arguments& a) {
         return Variant(s.GetFriendlyName(a[0].toInt16(), a[1].toInt16()));
     }},
}};

} // namespace

// Takes the member as a plain number, so that a number outside the enumeration is answered with an
// error code. On failure the sink is not called and `result` keeps what it held.
platform::HResult CallProgressMember(IProgress3& sink, std::int32_t member,
                                     const Arguments& arguments, Variant& result)
{
    for (const auto& entry : kMembers) {
        if (std::int32_t(entry.number) != member)
            continue;
        // Checked before the call because the table's functions index the list without looking at
        // its size. Arguments in excess are refused too: SetRange with three gives
        // DISP_E_BADPARAMCOUNT.
        if (arguments.size() != entry.argumentCount)
            return platform::DISP_E_BADPARAMCOUNT;
        result = entry.call(sink, arguments);
        return 0;
    }
    return platform::DISP_E_MEMBERNOTFOUND;
}

// Does nothing by default, so a class that does not override it makes every typed method answer
// from an empty variant.
Variant CProgressRelay::Relay(ProgressMember, const Arguments&)
{
    return {};
}

Variant CProgressRelay::RelayTo(IProgress3* sink, ProgressMember member, const Arguments& arguments)
{
    Variant result;
    // The returned code is not passed on: a null sink, an unknown member and a wrong argument
    // count all show only as an empty result. Exceptions from the sink do pass through, and
    // CProgressOnThread relies on that to keep the failure of a posted call.
    if (sink)
        CallProgressMember(*sink, std::int32_t(member), arguments, result);
    return result;
}

std::int32_t CProgressRelay::Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                                  const QString& title)
{
    // The order here is the order in which the Init row reads a[0] to a[3]. The variants carry
    // each value to the sink's thread when Relay is overridden to go there.
    return Relay(Member::Init, {flags, logFile, mode, title}).toInt32();
}

std::int32_t CProgressRelay::Term()
{
    return Relay(Member::Term, {}).toInt32();
}

void CProgressRelay::Clear(const QString& text)
{
    // With posted delivery this returns before the sink has shown the text; the list is copied
    // into the posted call, so the caller's string need not outlive it.
    Relay(Member::Clear, {text});
}

void CProgressRelay::SetSynchText(const QString& text)
{
    Relay(Member::SetSynchText, {text});
}

void CProgressRelay::SetAppText(const QString& text)
{
    Relay(Member::SetAppText, {text});
}

void CProgressRelay::SetRange(std::int16_t low, std::int16_t high)
{
    // Both limits are 16 bits, so a longer run has to be scaled by the caller: a count of 40000
    // would arrive as -25536.
    Relay(Member::SetRange, {low, high});
}

void CProgressRelay::SetValue(std::int16_t value)
{
    Relay(Member::SetValue, {value});
}

bool CProgressRelay::Aborted()
{
    // Takes the converted answer alone. CProgressOnThread overrides this method to count an empty
    // answer as aborted, so that a worker stops when the sink's thread has ended.
    return Relay(Member::Aborted, {}).toBool();
}

std::int16_t CProgressRelay::Report(const QString& text, const QString& heading, std::int16_t style,
                                    bool beep)
{
    return Relay(Member::Report, {text, heading, style, beep}).toInt16();
}

std::int32_t CProgressRelay::Log(const QString& text, const QString& title, std::int16_t level)
{
    // Under posted delivery Relay returns an empty variant at once, so this result does not show
    // what the sink answered. The same holds for the stage setters, LogEx and SetFriendlyName.
    return Relay(Member::Log, {text, title, level}).toInt32();
}

std::int32_t CProgressRelay::GetParentWnd()
{
    return Relay(Member::GetParentWnd, {}).toInt32();
}

std::int32_t CProgressRelay::SetMaxStages(std::int16_t count)
{
    return Relay(Member::SetMaxStages, {count}).toInt32();
}

std::int32_t CProgressRelay::SetStage(std::int16_t stage)
{
    return Relay(Member::SetStage, {stage}).toInt32();
}

std::int32_t CProgressRelay::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                   std::int32_t number3, const QString& title, const QString& text1,
                                   const QString& text2)
{
    return Relay(Member::LogEx, {type, number1, number2, number3, title, text1, text2}).toInt32();
}

std::int32_t CProgressRelay::Abort()
{
    return Relay(Member::Abort, {}).toInt32();
}

std::int32_t CProgressRelay::ShowComplete()
{
    return Relay(Member::ShowComplete, {}).toInt32();
}

std::int32_t CProgressRelay::Term2()
{
    return Relay(Member::Term2, {}).toInt32();
}

std::int32_t CProgressRelay::SetStageState(std::int16_t stage, std::int16_t state)
{
    return Relay(Member::SetStageState, {stage, state}).toInt32();
}

std::int32_t CProgressRelay::Query(const QString& line1, const QString& line2,
                                   const QString& caption, const QString& option1,
                                   const QString& option2, const QString& option3,
                                   const QString& option4, const QString& option5,
                                   std::int16_t style, bool flag)
{
    // Needs the sink's answer, so CProgressOnThread makes it wait even under posted delivery,
    // after the reports posted before it.
    return Relay(Member::Query,
                 {line1, line2, caption, option1, option2, option3, option4, option5, style, flag})
        .toInt32();
}

std::int32_t CProgressRelay::SetStageText(std::int16_t stage, const QString& text)
{
    return Relay(Member::SetStageText, {stage, text}).toInt32();
}

std::int32_t CProgressRelay::SetStageRange(std::int16_t stage, std::int16_t minimum,
                                           std::int16_t maximum)
{
    return Relay(Member::SetStageRange, {stage, minimum, maximum}).toInt32();
}

std::int32_t CProgressRelay::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return Relay(Member::SetStageValue, {stage, value}).toInt32();
}

std::int32_t CProgressRelay::SetStageComplete(std::int16_t stage)
{
    return Relay(Member::SetStageComplete, {stage}).toInt32();
}

std::int32_t CProgressRelay::SetFriendlyName(std::int16_t side, std::int16_t types,
                                             const QString& name)
{
    return Relay(Member::SetFriendlyName, {side, types, name}).toInt32();
}

QString CProgressRelay::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    // The one method here that converts the answer to text; SetFriendlyName is its counterpart and
    // may be posted, but this call waits and so runs after it.
    return Relay(Member::GetFriendlyName, {side, type}).toText();
}

} // namespace syncmodel
