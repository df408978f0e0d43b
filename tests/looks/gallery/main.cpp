/*
 * Shows a page of sample widgets under a chosen style, or saves pictures instead. With "sheet" it
 * gathers the images in the plug-ins' resources and ends before any style or window is made.
 * Otherwise it creates the style, then the page for the same key, and runs the event loop, which
 * "screenshot" ends after one picture.
 */
#include "assetgen/engine/contactsheet.h"
#include "looks/gallery/pages/pages.h"
#include "looks/gallery/pages/plugins.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {

bool saveContactSheet(const QString& path)
{
    // Resources inside a library are registered when it is loaded, so this has to come before they
    // are listed.
    looks::loadAllPlugins();
    QMap<QString, QImage> images;
    for (const QString& resource : looks::resourceFiles()) {
        // A resource that is no readable image, such as a style sheet, gives a null image and is
        // left out.
        if (const QImage image(resource); !image.isNull())
            images.insert(resource, image);
    }
    return assetgen::contactSheet(images, QColor(176, 176, 176)).save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows widgets in all their states under one of the styles.");
    parser.addHelpOption();
    parser.addPositionalArgument("key", "CorvixTheme (the default), QellStyle or TreskStyle.");
    parser.addOptions({
        {"rtl", "Lay out from right to left."},
        {"screenshot", "Save the window's picture and end.", "file"},
        {"sheet", "Save a contact sheet of every plug-in's images and end.", "file"},
    });
    parser.process(application);
    if (parser.isSet("sheet"))
        return saveContactSheet(parser.value("sheet")) ? EXIT_SUCCESS : EXIT_FAILURE;

    if (parser.isSet("rtl"))
        QApplication::setLayoutDirection(Qt::RightToLeft);
    const QString key = parser.positionalArguments().value(0, "CorvixTheme");
    QStyle* style = looks::createStyle(key);
    // An unknown key gives no style. showHelp() ends the program, so setStyle() below never gets
    // null.
    if (!style)
        parser.showHelp(EXIT_FAILURE);
    // The application takes ownership of the style.
    QApplication::setStyle(style);

    // Declared after the application, so the widgets are destroyed before it.
    const std::unique_ptr<QWidget> page = looks::createPage(key);
    page->show();
    if (parser.isSet("screenshot")) {
        // The delay lets the event loop lay out and paint the window first. The references stay
        // valid because main() is still inside exec(), whose result is the code passed to exit().
        QTimer::singleShot(300, page.get(), [&] {
            QApplication::exit(page->grab().save(parser.value("screenshot")) ? EXIT_SUCCESS
                                                                             : EXIT_FAILURE);
        });
    }
    return QApplication::exec();
}
