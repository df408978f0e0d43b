// Dunmore: removes earlier versions of the suite's products before the suite is installed.

#include "uninstall/dunmore/dunmore.h"

int main()
{
    // The command line is left alone: the program works through its own list only.
    using namespace std::chrono_literals;
    uninstall::Dunmore dunmore(uninstall::Waits::read(2000ms));
    return dunmore.run(QString::fromLatin1(uninstall::Dunmore::builtInList()));
}
