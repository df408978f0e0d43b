// Makes the launcher's user guide, a PDF, of the pages of a help book:
//
//     helpguide BOOK-FOLDER GUIDE.pdf

#include "helpguide/guide.h"

#include <QGuiApplication>
#include <QStringList>

#include <iostream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication::setDesktopSettingsAware(false);
    const QGuiApplication application(argc, argv);

    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::cerr << "Usage: helpguide BOOK-FOLDER GUIDE.pdf\n";
        return EXIT_FAILURE;
    }
    const QString html = helpguide::bookAsHtml(arguments[1]);
    if (html.isEmpty()) {
        std::cerr << "helpguide: " << qPrintable(arguments[1]) << " has no index.html\n";
        return EXIT_FAILURE;
    }
    if (!helpguide::writePdf(html, arguments[1], arguments[2])) {
        std::cerr << "helpguide: cannot write " << qPrintable(arguments[2]) << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
