// vbrowser: run with a page file it is the browser, which loads its profile's extensions; its
// verbs set it up, show its bookmarks and stop it, and need no display.

#include "browserwindow.h"
#include "extensions.h"
#include "placesstore.h"
#include "profile.h"
#include "services.h"

#include "browser/core/componentcore.h"

#include "bookmarks/browser/firefoxinstallation.h"

#include "platform/messages/windowmessages.h"
#include "platform/program.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace vbrowser;

namespace {

int fail(const QString& problem)
{
    std::fprintf(stderr, "vbrowser: %s\n", qPrintable(problem));
    return 1;
}

void print(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

std::optional<CPlacesStore> openStore()
{
    const QString profile = ProfileFolder();
    if (profile.isEmpty())
        return std::nullopt;
    if (!KeepsPlacesStore())
        return CPlacesStore::Empty(StoreFile(profile));
    return CPlacesStore::Load(StoreFile(profile));
}

int install(const QStringList& arguments)
{
    QString version = kDefaultVersion;
    const qsizetype option = arguments.indexOf(u"--version"_qs);
    if (option >= 0 && option + 1 < arguments.size())
        version = arguments[option + 1];
    QString problem;
    return Install(version, &problem) ? 0 : fail(problem);
}

int dump()
{
    const std::optional<CPlacesStore> store = openStore();
    if (!store)
        return fail(u"no bookmark store can be read"_qs);
    const QJsonObject tree{{u"menu"_qs, store->toJson(CPlacesStore::kMenu)},
                           {u"toolbar"_qs, store->toJson(CPlacesStore::kToolbar)}};
    print(QJsonDocument(tree).toJson(QJsonDocument::Compact));
    return 0;
}

int seed(const QString& path)
{
    std::optional<CPlacesStore> store = openStore();
    QFile file(path);
    if (!store || !file.open(QIODevice::ReadOnly))
        return fail(u"no bookmark store or no seed"_qs);
    const QJsonObject seed = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& item : seed.value(u"menu").toArray())
        store->addJson(CPlacesStore::kMenu, item.toObject());
    for (const QJsonValue& item : seed.value(u"toolbar").toArray())
        store->addJson(CPlacesStore::kToolbar, item.toObject());
    return store->save() ? 0 : fail(u"the store cannot be written"_qs);
}

/// In its usual form: 8-4-4-4-12 hexadecimal digits, upper case, without braces.
QString classIdText(const browserhost::nsID& id)
{
    const std::uint8_t* tail = id.m3;
    const QUuid uuid(id.m0, id.m1, id.m2, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5],
                     tail[6], tail[7]);
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

int listExtensions()
{
    QStringList problems;
    const std::vector<LoadedExtension> loaded =
        LoadExtensions(ExtensionsFolder(ProfileFolder()), &problems);
    for (const QString& problem : problems)
        fail(problem);
    for (const LoadedExtension& extension : loaded) {
        const browserhost::ModuleDescriptor& module = *extension.module;
        for (const browserhost::CategoryEntry* entry = module.categories; entry && entry->category;
             ++entry) {
            print(QJsonDocument(QJsonObject{{u"class"_qs, classIdText(*module.classes[0].cid)},
                                            {u"contract"_qs, QString::fromUtf8(entry->value)},
                                            {u"category"_qs, QString::fromUtf8(entry->category)},
                                            {u"entry"_qs, QString::fromUtf8(entry->entry)}})
                      .toJson(QJsonDocument::Compact));
        }
    }
    return 0;
}

/// Asks the browser that runs from this program to quit.
int quitRunning()
{
    const std::optional<bookmarks::RunningFirefox> running = bookmarks::FindRunningFirefox();
    if (!running)
        return fail(u"no browser runs"_qs);
    for (const platform::ReceiverDescription& window : platform::topLevelReceivers()) {
        if (window.processId == running->processId
            && window.className == bookmarks::kBrowserWindowClass)
            platform::postMessage(window.handle, bookmarks::kQuitMessage);
    }
    return 0;
}

int browse(const QString& page)
{
    std::optional<CPlacesStore> store = openStore();
    if (!store)
        return fail(u"no bookmark store can be read"_qs);
    CBrowserServices services(std::move(*store));
    SetServiceManager(services.manager());
    QStringList problems;
    const std::vector<LoadedExtension> loaded =
        LoadExtensions(ExtensionsFolder(ProfileFolder()), &problems);
    for (const QString& problem : problems)
        fail(problem);
    std::vector<browserhost::nsISupports*> components =
        CreateCategory(loaded, browserhost::kProfileAfterChange);

    CBrowserWindow window;
    window.showPage(page);
    if (platform::startState() == platform::StartState::Minimised)
        window.showMinimized();
    else
        window.show();
    QObject::connect(&window, &CBrowserWindow::quitRequested, qApp, &QApplication::quit);
    const int code = QApplication::exec();

    services.notify("quit-application");
    services.notify("xpcom-shutdown");
    for (browserhost::nsISupports* component : components)
        component->Release();
    SetServiceManager(nullptr);
    return code;
}

struct Verb
{
    QString name;
    QString arguments;
    QString description;
    int (*run)(const QStringList& arguments);
};

int removeBrowser(const QStringList&)
{
    return Remove() ? 0 : fail(u"the browser's folder cannot be removed"_qs);
}

const std::array kVerbs{
    Verb{u"install"_qs, u"[--version V]"_qs, u"registers the browser, of version V"_qs, &install},
    Verb{u"remove"_qs, {}, u"removes the registration and the browser's folder"_qs, &removeBrowser},
    Verb{u"dump"_qs,
         {},
         u"prints the bookmarks of the menu and the toolbar as JSON"_qs,
         [](const QStringList&) { return dump(); }},
    Verb{u"seed"_qs, u"FILE"_qs, u"adds the bookmarks of a file shaped as the dump"_qs,
         [](const QStringList& arguments) { return seed(arguments.value(1)); }},
    Verb{u"extensions"_qs,
         {},
         u"lists what the profile's extensions offer"_qs,
         [](const QStringList&) { return listExtensions(); }},
    Verb{u"quit"_qs,
         {},
         u"asks the running browser to quit"_qs,
         [](const QStringList&) { return quitRunning(); }},
};

bool isHelp(const QString& word)
{
    return word == u"--help" || word == u"-h";
}

void printUsageLine(const QString& words, const QString& description)
{
    constexpr int kWordsWidth = -25; // left-aligned
    print(u"  vbrowser %1 %2"_qs.arg(words, kWordsWidth).arg(description).toUtf8());
}

void printUsage()
{
    print("usage:");
    printUsageLine(u"[PAGE]"_qs, u"shows the page, with the profile's extensions"_qs);
    for (const Verb& verb : kVerbs)
        printUsageLine((verb.name + u' ' + verb.arguments).trimmed(), verb.description);
    print("The verbs need no display.");
}

/// As the toolkit would find one, without its ending the program when it finds none.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const Verb* findVerb(const QString& name)
{
    const auto verb = std::ranges::find(kVerbs, name, &Verb::name);
    return verb == kVerbs.end() ? nullptr : &*verb;
}

} // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (isHelp(command)) {
        printUsage();
        return 0;
    }
    if (const Verb* verb = findVerb(command)) {
        const QCoreApplication application(argc, argv);
        return verb->run(QCoreApplication::arguments().mid(1));
    }
    if (!hasDisplay())
        return fail(u"the browser needs a display, and there is none; its verbs need none "
                    u"(vbrowser --help)"_qs);
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    return browse(command);
}
