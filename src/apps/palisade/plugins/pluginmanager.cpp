/*
 * Owns the records of all plug-ins, keyed by id, and takes them from loading to unloading. add is
 * the one way into m_table and remove the one way out, and both keep m_objects, the same objects
 * in order of arrival, in step with it. Placing a plug-in also makes the hosts the targets of
 * m_left, m_navigation and m_search, which connectPlugins then uses to wire everything. At the end
 * the hosts must give back what they took before plug-ins are uninitialized, and that must precede
 * the deletion of objects and the unloading of libraries.
 */
#include "palisade/plugins/pluginmanager.h"

#include "palisade/plugins/connectbyname.h"
#include "palisade/plugins/vieworganizer.h"
#include "palisade/process/processmanager.h"
#include "palisade/services/serviceconnector.h"
#include "viewapi/preferences.h"
#include "viewapi/propertydialog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>

using palisade::connectByName;
using viewapi::PluginKind;

namespace {

/// Null for a kind that has no place.
QWidget* containerFor(PluginKind kind, const MainFrameContainer& container)
{
    // A null result makes placePlugins drop the plug-in, so a new kind needs a case here even if
    // it has no widget.
    switch (kind) {
    case PluginKind::MainView:
        return container.mainStack;
    case PluginKind::LeftHost:
        return container.leftStack;
    case PluginKind::NavigationHost:
        return container.navigationFrame;
    case PluginKind::NoWidget:
    case PluginKind::PreferencesProvider:
    case PluginKind::SearchHost:
        return container.frame;
    }
    return nullptr;
}

/// Asks the plug-in for its widget and puts that into the stack or the column.
QWidget* takeWidget(CPluginData& record, QWidget* parent)
{
    // The record keeps the widget even when no parent is given. The search host is handled that
    // way: its widget is fetched but put into no layout here.
    record.widget = record.plugin()->getPluginWidget();
    if (!record.widget || !parent)
        return record.widget;

    if (auto* stack = qobject_cast<QStackedWidget*>(parent))
        stack->addWidget(record.widget);
    else if (auto* column = qobject_cast<QVBoxLayout*>(parent->layout()))
        column->addWidget(record.widget, 1);
    return record.widget;
}

// Runs after place, so a plug-in from a file has been through initialize before it gets its
// language and help browser.
void introduce(CPluginData& record, CProcessManager& manager)
{
    IPluginInitialize& plugin = *record.plugin();
    plugin.setLanguage(manager.language());
    plugin.setBrowserControl(manager.helpBrowser());
    record.contentIds = plugin.getPrimaryObjectTypes();
    if (record.isFromFile())
        connectByName(&manager, "mainWindowRunning(qint32)", record.object());
}

} // namespace

CPluginManager::CPluginManager(QString applicationFolder)
    : m_applicationFolder(std::move(applicationFolder))
{
    // Connected once for the manager's whole life, so pluginsEnded follows whenever m_ending
    // finishes.
    connect(&m_ending, &CPluginEnding::ended, this, &CPluginManager::pluginsEnded);
}

QString CPluginManager::pluginDirectory() const
{
    QDir folder(m_applicationFolder);
    // A failed cd leaves the folder unchanged, which gives the fallback to the application's
    // folder.
    folder.cd(u"plugins"_qs);
    return folder.absolutePath();
}

void CPluginManager::addObjects(const QList<QObject*>& objects)
{
    for (QObject* object : objects)
        add(std::make_unique<CPluginData>(object));
}

int CPluginManager::loadPlugins()
{
    const QDir folder(pluginDirectory());
    for (const QString& name : folder.entryList({u"*.so"_qs}, QDir::Files)) {
        // A library that cannot be loaded yields no object, and add turns it down like any other
        // file without the interface. Only accepted files are announced.
        if (add(std::make_unique<CPluginData>(folder.filePath(name))))
            announce(name);
    }
    announce(QCoreApplication::translate(
        "Splash screen", "Initialising...",
        "Text shown in the splash screen when the application is initialized."));
    // Counts the objects given to addObjects as well, not just those from files.
    return int(m_objects.size());
}

bool CPluginManager::add(std::unique_ptr<CPluginData> record)
{
    // A library loaded a second time yields the same object, so the object has to be checked as
    // well as the id. The refused record is destroyed on return.
    if (!record->plugin() || m_objects.contains(record->object()))
        return false;

    const QUuid id = record->id();
    // The last one with an id wins: if a.so and b.so report the same id, b.so replaces a.so. The
    // old entry must go first, because emplace does not overwrite, and m_objects would then list
    // an object without a record.
    remove(id);
    m_objects.append(record->object());
    m_table.emplace(id, std::move(record));
    return true;
}

void CPluginManager::remove(QUuid id)
{
    // The extracted node keeps the record alive to the end of this block, while the table no
    // longer shows it to code that runs during the deletion.
    if (const auto node = m_table.extract(id)) {
        const CPluginData& record = *node.mapped();
        // Must come before the deletion, after which the record's QPointer is null and the entry
        // could not be found.
        m_objects.removeOne(record.object());
        // A built-in object is left to its creator. One from a file is deleted here, before the
        // record's destructor unloads the library that holds its code.
        if (record.isFromFile())
            delete record.object();
    }
}

void CPluginManager::announce(const QString& message)
{
    emit splashMessage(message, Qt::AlignRight | Qt::AlignBottom, Qt::black);
}

void CPluginManager::placePlugins(const MainFrameContainer& container)
{
    // plugins() returns a list of its own, so removing the current record from the table does not
    // disturb the loop.
    for (CPluginData* record : plugins()) {
        if (containerFor(record->kind(), container)) {
            place(*record, container);
            introduce(*record, *container.processManager);
        } else {
            remove(record->id());
        }
    }

    // A second pass, because the provider is known only after all are placed: a plug-in with a
    // lower id than the provider's would otherwise find none to give its pages to.
    if (IPropertyDialog* provider = preferencesProvider()) {
        for (const CPluginData* record : plugins())
            registerPreferences(record->object(), record->id(), container.frame);
        provider->pagesComplete();
    }
}

void CPluginManager::place(CPluginData& record, const MainFrameContainer& container)
{
    QWidget* parent = containerFor(record.kind(), container);
    if (record.isFromFile()) {
        // Comes before takeWidget, so a plug-in is initialized before it is asked for its widget.
        // Built-in objects are not initialized here.
        record.plugin()->initialize(container.application, parent,
                                    container.processManager->fileAssociation());
    }

    switch (record.kind()) {
    case PluginKind::MainView:
        takeWidget(record, parent);
        break;
    case PluginKind::LeftHost:
        m_leftWidget = takeWidget(record, parent);
        m_left.setTarget(record.object(), record.category());
        break;
    case PluginKind::NavigationHost:
        m_navigationWidget = takeWidget(record, parent);
        m_navigation.setTarget(record.object(), record.category());
        break;
    case PluginKind::SearchHost:
        m_searchWidget = takeWidget(record, nullptr);
        m_search.setTarget(record.object(), record.category());
        break;
    case PluginKind::PreferencesProvider:
        // The first provider in id order stays. One that does not offer IPropertyDialog reads as
        // null here and is replaced by the next.
        if (!preferencesProvider())
            m_preferencesProvider = record.object();
        break;
    case PluginKind::NoWidget:
        break;
    }
}

// Needs a provider, which is used unchecked below; placePlugins calls this only when there is one.
void CPluginManager::registerPreferences(QObject* plugin, QUuid id, QObject* mainWindow)
{
    auto* preferences = qobject_cast<IPreferences*>(plugin);
    if (!preferences)
        return;

    QVector<qint32> pageIds;
    for (int index = 0, count = preferences->getSheetCount(); index < count; ++index)
        pageIds.append(preferences->getPropertySheet(index));
    if (!pageIds.isEmpty()) {
        preferencesProvider()->addPages(id, pageIds);
        connectByName(plugin, "showPreferences(QUuid, qint32)", mainWindow);
    }

    // Done even for a plug-in without pages: its changed settings are told to all the others, but
    // not back to itself.
    for (const CPluginData* other : plugins()) {
        if (other->object() != plugin)
            connectByName(plugin, "settingsUpdated(QUuid)", other->object());
    }
}

void CPluginManager::connectPlugins(QObject* mainWindow)
{
    CServiceConnector::connectAll(m_objects);

    // One sorted list serves both the search and the navigation host, so they start with the same
    // order.
    const QList<QObject*> views = CViewOrganizer::orderViews(m_objects);
    m_search.connectActivation(views, m_navigation.target());
    m_navigation.connectViewIcons(views, mainWindow);
    CPluginInterfaceConnector::connectViewSelection(m_objects, mainWindow);
    m_left.connectPhoneSelection(m_objects, mainWindow);

    QList<QObject*> clients;
    for (const CPluginData* record : pluginsByKind({PluginKind::MainView, PluginKind::NoWidget})) {
        m_navigation.registerDropHandler(record->object(), record->id());
        m_left.registerDropHandler(record->object(), record->id());
        // hostControls deletes what its host does not accept. The second host still gets its share
        // because it asks the plug-in for the controls anew.
        m_left.hostControls(record->object(), record->id());
        m_navigation.hostControls(record->object(), record->id());
        clients.append(record->object());
    }
    m_left.connectNewItems(clients);
    m_left.connectProgress(clients);
    m_left.connectSwitchMode(mainWindow);
}

// Meant to run after connectPlugins, so that what a plug-in emits from initializationComplete
// reaches the others.
void CPluginManager::postInitializePlugins()
{
    for (const CPluginData* record : plugins()) {
        if (record->isFromFile() && record->plugin())
            record->plugin()->initializationComplete();
    }
}

void CPluginManager::letPluginsEnd()
{
    QList<CPluginEnding::Plugin> fromFiles;
    for (const CPluginData* record : plugins()) {
        if (record->isFromFile() && record->plugin())
            fromFiles.append({.object = record->object(), .plugin = record->plugin()});
    }
    // An empty list is fine: pluginsEnded then still comes from the event loop, so the caller
    // needs no special case.
    m_ending.begin(fromFiles);
}

void CPluginManager::shutdownPlugins()
{
    // The order has to be read while the navigation host still works, that is, before
    // uninitialize.
    CViewOrganizer::saveOrder(m_navigation.viewOrder());
    // Controls and drop handlers run plug-in code, so the hosts let go of them before their
    // plug-ins are uninitialized.
    for (CPluginInterfaceConnector* connector : {&m_search, &m_navigation, &m_left})
        connector->releaseHosted();

    for (const CPluginData* record : plugins()) {
        if (record->isFromFile() && record->plugin())
            record->plugin()->uninitialize();
    }
}

void CPluginManager::unloadPlugins()
{
    for (CPluginInterfaceConnector* connector : {&m_search, &m_navigation, &m_left})
        connector->setTarget(nullptr, 0);
    while (!m_table.empty())
        remove(m_table.begin()->first);
    // An object that was deleted elsewhere has left a null pointer in its record, so remove could
    // not take its entry out.
    m_objects.clear();
}

QList<CPluginData*> CPluginManager::plugins() const
{
    QList<CPluginData*> records;
    for (const auto& [id, record] : m_table)
        records.append(record.get());
    return records;
}

// A record has one kind, so none appears twice unless a kind is repeated in the list.
QList<CPluginData*> CPluginManager::pluginsByKind(std::initializer_list<PluginKind> kinds) const
{
    QList<CPluginData*> records;
    for (const PluginKind kind : kinds) {
        for (CPluginData* record : plugins()) {
            if (record->kind() == kind)
                records.append(record);
        }
    }
    return records;
}

CPluginData* CPluginManager::find(QUuid id) const
{
    const auto found = m_table.find(id);
    return found == m_table.end() ? nullptr : found->second.get();
}

// Null both when no provider was placed and when its object has been deleted since.
IPropertyDialog* CPluginManager::preferencesProvider() const
{
    return qobject_cast<IPropertyDialog*>(m_preferencesProvider.data());
}
