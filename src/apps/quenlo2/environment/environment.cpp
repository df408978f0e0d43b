#include "quenlo2/environment/environment.h"

#include "syncmodel/environment/environmentcontrol.h"

namespace quenlo2 {

syncmodel::CEnvironmentControl& GetEnvironmentControl()
{
    static syncmodel::CEnvironmentControl environment;
    return environment;
}

} // namespace quenlo2
