// Brackle: removes older generations of the suite and the maker's earlier products.

#include "uninstall/brackle/brackle.h"
#include "uninstall/common/usage.h"

int main(int argc, char** argv)
{
    if (const auto refused = uninstall::checkArguments(
            {"Brackle",
             "Removes the older generations of the suite and the maker's earlier products"},
            argc, argv))
        return *refused;
    using namespace std::chrono_literals;
    uninstall::Brackle brackle(uninstall::Waits::read(1000ms));
    return brackle.run();
}
