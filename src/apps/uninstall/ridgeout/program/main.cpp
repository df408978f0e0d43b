// Ridgeout: removes the previous cable-driver product before the suite is installed.

#include "uninstall/ridgeout/ridgeout.h"

int main()
{
    using namespace std::chrono_literals;
    uninstall::Ridgeout ridgeout(uninstall::Waits::read(1000ms));
    return ridgeout.run();
}
