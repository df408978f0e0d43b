// Brackle: removes older generations of the suite and the maker's earlier products.

#include "uninstall/brackle/brackle.h"

int main()
{
    using namespace std::chrono_literals;
    uninstall::Brackle brackle(uninstall::Waits::read(1000ms));
    return brackle.run();
}
