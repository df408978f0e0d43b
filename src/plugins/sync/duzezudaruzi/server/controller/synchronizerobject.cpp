/*
 * Expands the ProgID through the module's environment, creates the component of that name and
 * returns it through its ISynchU interface.
 */
#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "platform/componentfactory.h"

namespace duzezudaruzi {

platform::ComponentPtr<ISynchU> CreateSynchronizer()
{
    const QString progId = module().environment().ExpandProgID(QString::fromUtf16(kSynchUProgId));
    return platform::createComponent(progId).as<ISynchU>();
}

} // namespace duzezudaruzi
