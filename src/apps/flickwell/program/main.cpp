/*
 * Starts the program once per user session of work: a later start passes its argument to the
 * running one and ends. The first start loads the look and translations, asks for the folders if
 * either is not set, and then shows the main window behind a splash screen. From then on the
 * window also receives the arguments of later starts.
 */
#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/firstdialog.h"
#include "flickwell/dialogs/splashscreen.h"
#include "flickwell/startup/translations.h"
#include "flickwell/theme/look.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/window/trevikwindow.h"
#include "platform/crashfilter.h"
#include "platform/resolver.h"
#include "platform/singleinstance.h"
#include "platform/timezone.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

using namespace flickwell;

namespace {

constexpr int kNotStarted = -1;

/// A link as it is, or a file by its absolute path, which means the same to another process.
QString startArgument()
{
    const QString argument = QApplication::arguments().value(1);
    if (argument.isEmpty() || isProgramLink(argument))
        return argument;
    // Resolved against the folder the program was started in, so this must run before main()
    // changes the current folder.
    return QFileInfo(argument).absoluteFilePath();
}

bool isFirstRun()
{
    const platform::Settings settings = productSettings();
    return settings.value("Settings/ScanFolder").toString().isEmpty()
           || settings.value("Settings/MyCollectionFolder").toString().isEmpty();
}

int runMainWindow(platform::SingleInstance& instance, const QString& argument, bool firstRun)
{
    CSplashScreen splash(CThemeHelper::pixmap(CTheme::SplashScreen));
    splash.show();
    QApplication::processEvents();

    CTrevikWindow window;
    if (firstRun)
        window.on_toolButton_StartScan_clicked();
    window.show();
    splash.finish(&window);

    // A file is opened only once the event loop runs. The references in the lambda stay valid, as
    // exec() is called within this function.
    if (isProgramLink(argument))
        window.handOver(argument);
    else if (!argument.isEmpty())
        QTimer::singleShot(0, &window, [&] { window.openFile(argument); });

    // Comes after the window is built, because the handler uses it.
    instance.serve([&window](const QByteArray& request) {
        window.handOver(QString::fromUtf8(request));
        return 0;
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    platform::installCrashFilter();
    QApplication application(argc, argv);
    platform::followSystemTimeZone();
    QApplication::setOrganizationName("Kavrel");
    QApplication::setApplicationName("Kavrel Flickwell");

    const QString argument = startArgument();
    platform::SingleInstance instance("Zorv_AppKernelFlag");
    if (!instance.isFirst())
        instance.handOver(argument.toUtf8());
    // Asked again after the hand-over; only a process that is first by now goes on.
    if (!instance.isFirst())
        return kNotStarted;

    // Taken before installLook(), so that installTranslations() gets the font from before the
    // look.
    const QFont systemFont = QApplication::font();
    if (!installLook()) {
        QMessageBox(QMessageBox::NoIcon, "Zorv", "No skin file found. Application not started.")
            .exec();
        return kNotStarted;
    }
    QDir::setCurrent(platform::suiteFolder());
    installTranslations(systemFont);

    const bool firstRun = isFirstRun();
    if (firstRun && C1stDialog().exec() != QDialog::Accepted)
        return 0;
    return runMainWindow(instance, argument, firstRun);
}
