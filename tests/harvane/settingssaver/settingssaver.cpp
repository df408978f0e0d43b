// harvane_settingssaver FILE: saves the launcher's settings file FILE over and over, each time
// with other values, until it is killed. It prints "saved" once the first save is done.

#include "harvane/base/settings.h"

#include <QCoreApplication>

#include <cstdio>

using namespace harvane;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: harvane_settingssaver FILE\n", stderr);
        return 2;
    }
    QellSettings settings(arguments.at(1), false);
    for (int index = 0;; ++index) {
        settings.setValue(u"Imei_35"_qs, u"k%1"_qs.arg(index % 50), QString(index % 300, u'x'));
        if (!settings.saveSettings())
            return 1;
        if (index == 0) {
            std::puts("saved");
            std::fflush(stdout);
        }
    }
}
