// harvane_partsprobe [--without-shutdown]: the launcher's application object with a main window,
// ended as the launcher ends, or with the switch by the object's own destruction alone. A child of
// the window asks the utilities for the main window while it is destroyed, as the window's panes
// may; the program prints what it got: "none" or "the window".

#include "harvane/app/application.h"
#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"

#include <QObject>

#include <cstdio>

using namespace harvane;

namespace {

class WindowQuestion : public QObject
{
public:
    using QObject::QObject;

    ~WindowQuestion() override
    {
        std::fputs(QellUtil::mainWindow() ? "the window\n" : "none\n", stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QellApplication application(argc, argv);
    application.mainWindow = new QellMainWindow(nullptr, Qt::Window);
    new WindowQuestion(application.mainWindow);
    QellUtil::setApplicationParts({application.mainWindow, nullptr, nullptr, nullptr});
    if (!QApplication::arguments().contains(u"--without-shutdown"_qs))
        application.shutdown();
    return 0;
}
