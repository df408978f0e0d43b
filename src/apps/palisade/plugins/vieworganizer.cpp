/*
 * Picks the main views out of a list of objects and puts them into the order that saveOrder left
 * in the settings as a list of id strings. Reading and writing share one key.
 */
#include "palisade/plugins/vieworganizer.h"

#include "platform/settings.h"
#include "viewapi/constants.h"
#include "viewapi/plugininitialize.h"

#include <algorithm>

namespace {

const QString kOrderKey = u"MainFrame/ViewOrder"_qs;

struct ViewEntry
{
    QUuid id;
    QObject* object;
};

// Objects without IPluginInitialize are passed over, so each entry's object is known to offer it.
QList<ViewEntry> collectViews(const QList<QObject*>& objects)
{
    QList<ViewEntry> views;
    for (QObject* object : objects) {
        auto* plugin = qobject_cast<IPluginInitialize*>(object);
        QString name;
        if (plugin
            && viewapi::pluginKind(plugin->getPluginCategory(name))
                   == viewapi::PluginKind::MainView) {
            views.append({plugin->getPluginId(), object});
        }
    }
    return views;
}

} // namespace

QList<QObject*> CViewOrganizer::orderViews(const QList<QObject*>& objects)
{
    QList<ViewEntry> remaining = collectViews(objects);
    QList<QObject*> ordered;
    for (const QString& id : platform::Settings().value(kOrderKey).toStringList()) {
        // A match leaves the remaining list, so an id stored twice places its view once, and an id
        // without a view is skipped. With B, X, A stored and views A, B, C present, the result is
        // B, A, C.
        const auto found = std::ranges::find(remaining, QUuid(id), &ViewEntry::id);
        if (found != remaining.end()) {
            ordered.append(found->object);
            remaining.erase(found);
        }
    }
    QList<QObject*> newcomers;
    for (const ViewEntry& newcomer : remaining)
        newcomers.append(newcomer.object);
    return ordered + defaultOrder(newcomers);
}

QList<QObject*> CViewOrganizer::defaultOrder(const QList<QObject*>& objects)
{
    QList<QObject*> views;
    for (const ViewEntry& entry : collectViews(objects))
        views.append(entry.object);
    return views;
}

void CViewOrganizer::saveOrder(const QList<QUuid>& order)
{
    QStringList ids;
    for (const QUuid& id : order)
        ids.append(id.toString());
    // An empty order is also what a missing navigation host reports, and must not wipe the stored
    // one.
    if (!ids.isEmpty())
        platform::Settings().setValue(kOrderKey, ids);
}
