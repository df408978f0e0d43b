/*
 * Wraps a new progress sink in an automation object, so that a call arriving as a member number
 * with a list of arguments is carried out on that sink.
 */
#include "quenlo2/progress/progressdispatch.h"

#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "syncmodel/progress/progressrelay.h"

namespace quenlo2 {

namespace {

using platform::Variant;
using Arguments = QList<Variant>;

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
        return syncmodel::CallProgressMember(*m_sink.get(), member, arguments, result);
    }

private:
    // Set once in the constructor and held as long as this object lives, so invoke can dereference
    // it without a check.
    platform::ComponentPtr<IProgress3> m_sink;
};

} // namespace

platform::ComponentPtr<platform::IAutomation> CreateProgressDispatch()
{
    return platform::ComponentPtr<platform::IAutomation>(new CProgressDispatch);
}

} // namespace quenlo2
