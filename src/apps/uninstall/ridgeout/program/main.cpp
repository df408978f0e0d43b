// Ridgeout: removes the previous cable-driver product before the suite is installed.

#include "uninstall/common/usage.h"
#include "uninstall/ridgeout/ridgeout.h"

int main(int argc, char** argv)
{
    if (const auto refused = uninstall::checkArguments(
            {"Ridgeout",
             "Removes the maker's previous cable-driver product before the suite is installed"},
            argc, argv))
        return *refused;
    using namespace std::chrono_literals;
    uninstall::Ridgeout ridgeout(uninstall::Waits::read(1000ms));
    return ridgeout.run();
}
