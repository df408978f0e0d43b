#include "quenlo2/progress/progressdispatch.h"

#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "syncapi/progress3.h"

#include <array>

namespace quenlo2 {

namespace {

using platform::Variant;
using Arguments = QList<Variant>;

/// One member of the sink: how many arguments it takes and how it is called with them.
struct Member
{
    ProgressMember number;
    int argumentCount;
    Variant (*call)(IProgress3& sink, const Arguments& a);
};

Variant none()
{
    return {};
}

constexpr std::array<Member, 25> kMembers = {{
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

/// A sink of this program behind the member numbers of its interface.
class CProgressDispatch : public platform::Component<platform::IAutomation>
{
public:
    CProgressDispatch()
        : m_sink(new CQuenlo2DlgAutoProxy2)
    {}

    platform::HResult invoke(std::int32_t member, const Arguments& arguments,
                             Variant& result) override
    {
        for (const Member& entry : kMembers) {
            if (std::int32_t(entry.number) != member)
                continue;
            if (arguments.size() != entry.argumentCount)
                return platform::DISP_E_BADPARAMCOUNT;
            result = entry.call(*m_sink.get(), arguments);
            return 0;
        }
        return platform::DISP_E_MEMBERNOTFOUND;
    }

private:
    platform::ComponentPtr<IProgress3> m_sink;
};

} // namespace

platform::ComponentPtr<platform::IAutomation> CreateProgressDispatch()
{
    return platform::ComponentPtr<platform::IAutomation>(new CProgressDispatch);
}

} // namespace quenlo2
