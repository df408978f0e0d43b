// Dunmore: removes earlier versions of the suite's products before the suite is installed.

#include "uninstall/common/usage.h"
#include "uninstall/dunmore/dunmore.h"

int main(int argc, char** argv)
{
    if (const auto refused = uninstall::checkArguments(
            {"Dunmore",
             "Removes the earlier versions of the suite's products before the suite is installed"},
            argc, argv))
        return *refused;
    // The program works through its own list only.
    using namespace std::chrono_literals;
    uninstall::Dunmore dunmore(uninstall::Waits::read(2000ms));
    return dunmore.run(QString::fromLatin1(uninstall::Dunmore::builtInList()));
}
