#include "installer/main/installerwnd.h"
#include "installer/pages/pagefactory.h"

#include "styleapi/fonts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A silent run, an unpacking and a run under sudo need no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    styleapi::installFontSubstitutions();

    installer::CPageFactory pages;
    installer::SetPageFactory(&pages);
    installer::CInstallerWnd window;
    QObject::connect(&window, &installer::CInstallerWnd::closed, &application,
                     [&window] { QApplication::exit(window.GetExitCode()); });
    window.Start();
    return QApplication::exec();
}
