#include "quenlo2/app/applicationlock.h"

namespace quenlo2 {

namespace {

// The automation objects live on the user-interface thread only.
int lockCount = 0;

} // namespace

void LockApplication()
{
    ++lockCount;
}

void UnlockApplication()
{
    if (lockCount > 0)
        --lockCount;
}

bool CanExitApplication()
{
    return lockCount == 0;
}

} // namespace quenlo2
