// vbrowser: run with a page file it is the browser, which loads its profile's extensions;
// "install [--version V]", "remove", "dump", "seed FILE", "extensions" and "quit" set it up,
// show its bookmarks and stop it.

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
            const browserhost::nsID& cid = *module.classes[0].cid;
            const QString classId = QString::asprintf("%08X-%04X-%04X", cid.m0, cid.m1, cid.m2);
            print(QJsonDocument(QJsonObject{{u"class"_qs, classId},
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

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    const QStringList arguments = application.arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == u"install"_qs)
        return install(arguments);
    if (command == u"remove"_qs)
        return Remove() ? 0 : fail(u"the browser's folder cannot be removed"_qs);
    if (command == u"dump"_qs)
        return dump();
    if (command == u"seed"_qs)
        return seed(arguments.value(1));
    if (command == u"extensions"_qs)
        return listExtensions();
    if (command == u"quit"_qs)
        return quitRunning();
    return browse(command);
}
