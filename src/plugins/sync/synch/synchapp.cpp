#include "synchapp.h"

namespace synch {

CSynchApp& CSynchApp::instance()
{
    static CSynchApp application;
    return application;
}

CSynchApp::CSynchApp()
    : LibraryState(u"Vossa_Synch"_qs)
{}

} // namespace synch
