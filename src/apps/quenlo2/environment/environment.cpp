/*
 * Holds two process-wide objects as function-local statics, each constructed once on its first
 * call, even when several threads call together.
 */
#include "quenlo2/environment/environment.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"

namespace quenlo2 {

syncmodel::CEnvironmentControl& GetEnvironmentControl()
{
    static syncmodel::CEnvironmentControl environment;
    return environment;
}

syncmodel::AbortQueryClock& GetAbortQueryClock()
{
    static syncmodel::AbortQueryClock clock;
    return clock;
}

} // namespace quenlo2
