#pragma once

#include "platform/automation/automation.h"
#include "syncmodel/progress/progressrelay.h"

namespace quenlo2 {

/// A progress sink of another program, reached by member number: what a client hands in for
/// its run. A call that fails throws, as a failing sink does.
class CProgressClient : public syncmodel::CProgressRelay
{
public:
    explicit CProgressClient(platform::ComponentPtr<platform::IAutomation> sink);

private:
    platform::Variant Relay(ProgressMember member,
                            const QList<platform::Variant>& arguments) override;

    platform::ComponentPtr<platform::IAutomation> m_sink;
};

} // namespace quenlo2
