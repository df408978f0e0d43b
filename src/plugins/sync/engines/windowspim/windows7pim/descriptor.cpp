// Vossa_Windows7PIM: the engine under its Windows 7 names.

#include "sync/engines/windowspim/engine/enginenames.h"

#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"

namespace engineshell {

namespace {

constexpr windowspim::EngineNames kNames{u"WINDOWS7PIM", u"Windows7PIM",
                                         u"{B9D10C72-%VARIANT%-4f0d-8399-199334356F22}", 1987,
                                         u"Vossa_Windows7PIM"};

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor =
        windowspim::DescribeEngine(kNames, CreateSettings<syncmodel::CWindows7PIMSetup>);
    return descriptor;
}

} // namespace engineshell
