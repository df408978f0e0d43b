#pragma once

// Objects that are called by member number, in this process or in another of the user's: the
// automation objects of the sync family and the programs outside the suite that drive them.

#include "platform/automation/automationcodes.h"
#include "platform/automation/variant.h"

#include <QList>

namespace platform {

class IAutomation : public IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{5B0E9C61-2F4A-4D8E-A7C3-91D26E0F4B17}");

    /// Runs the member numbered `member` with `arguments`, first argument first, and answers its
    /// result code; a member with a value puts it into `result`. A member that throws gives
    /// DISP_E_EXCEPTION to a caller in another process.
    ///
    /// An object of another process may be called from any thread. The caller then waits pumping:
    /// calls to its own objects, such as a sink that the callee calls back, are served meanwhile.
    /// When that process has gone, the call answers kServerUnavailable. A call, and its answer,
    /// travel as one message of about 200 KB at most: a longer one answers kBadCallData.
    virtual HResult invoke(std::int32_t member, const QList<Variant>& arguments,
                           Variant& result) = 0;

protected:
    ~IAutomation() = default;
};

} // namespace platform
