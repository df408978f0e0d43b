/*
 * Keeps the process's one pointer to the main progress window, without owning the window; it is
 * null until set.
 */
#include "quenlo2/progress/progresswindow.h"

namespace quenlo2 {

namespace {

IProgressWindow* applicationMainWindow = nullptr;

} // namespace

IProgressWindow* GetApplicationMainWindow()
{
    return applicationMainWindow;
}

void SetApplicationMainWindow(IProgressWindow* window)
{
    applicationMainWindow = window;
}

} // namespace quenlo2
