#include "assetgen/engine/bundle.h"
#include "assetgen/engine/contactsheet.h"
#include "assetgen/engine/error.h"
#include "assetgen/engine/interpreter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <iostream>

namespace {

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription("Draws the images of a manifest.");
    parser.addHelpOption();
    parser.addPositionalArgument("manifest", "The manifest to draw.");
    parser.addOptions({
        {"icons", "The icon theme.", "folder"},
        {"library", "Where shared manifests are found.", "folder"},
        {"output", "Write the images and images.qrc here.", "folder"},
        {"depfile", "List the files that were read, as a make rule.", "file"},
        {"depfile-target", "The target of that rule.", "file"},
        {"sheet", "Write a contact sheet of all images.", "file"},
        {"sheet-background", "The contact sheet's colour.", "colour", "#ececec"},
    });
}

void generate(const QCommandLineParser& parser)
{
    using namespace assetgen;

    const Bundle bundle = renderManifest(parser.positionalArguments().first(),
                                         {parser.value("icons"), parser.value("library")});
    if (parser.isSet("output"))
        writeBundle(bundle, parser.value("output"));
    if (parser.isSet("depfile"))
        writeDepfile(bundle, parser.value("depfile"), parser.value("depfile-target"));
    if (parser.isSet("sheet")) {
        const QImage sheet = contactSheet(bundle.images, QColor(parser.value("sheet-background")));
        if (!sheet.save(parser.value("sheet")))
            throw Error("cannot write " + parser.value("sheet"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication::setDesktopSettingsAware(false);
    const QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(EXIT_FAILURE);

    try {
        generate(parser);
    } catch (const assetgen::Error& error) {
        std::cerr << error.text().toStdString() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
