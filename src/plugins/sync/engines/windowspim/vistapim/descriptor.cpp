// Vossa_VistaPIM: the engine under its Windows Vista names.

#include "sync/engines/windowspim/engine/enginenames.h"

#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"

namespace engineshell {

namespace {

constexpr windowspim::EngineNames kNames{u"VISTAPIM", u"VistaPIM",
                                         u"{2EA9E57A-%VARIANT%-4964-8B4C-D9E102898CCA}", 1999,
                                         u"Vossa_VistaPIM"};

} // namespace

const EngineDescriptor& engineDescriptor()
{
    static const EngineDescriptor descriptor =
        windowspim::DescribeEngine(kNames, CreateSettings<syncmodel::CVistaPIMSetup>);
    return descriptor;
}

} // namespace engineshell
