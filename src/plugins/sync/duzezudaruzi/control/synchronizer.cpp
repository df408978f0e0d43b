/*
 * Creates the synchronizer that a worker runs, and reports why when it cannot.
 */
#include "synchronizer.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncmodel/results.h"

#include "platform/componentfactory.h"

namespace duzezudaruzi {

platform::ComponentPtr<ISynch2> createSynchronizer2(std::int32_t& failure)
{
    const QString progId = module().environment().ExpandProgID(QString::fromUtf16(kSynch2ProgId));
    platform::HResult reason = 0;
    auto synchronizer = platform::createComponent(progId, &reason).as<ISynch2>();
    // Written on success too. An object that was created but lacks ISynch2 leaves no negative
    // reason, hence E_FAIL.
    failure = reason < 0 ? std::int32_t(reason) : syncmodel::E_FAIL;
    return synchronizer;
}

} // namespace duzezudaruzi
