/*
 * Keeps identifier pairs per phone database in memory and mirrors them to a JSON file. The
 * constructor loads the file; after that, changes pass through edit, which alters a copy, writes
 * it and only then makes it current, all under one lock. The anchors stored with the pairs decide,
 * in DropUnlessUnder, whether they still belong to the profile. A file that could not be read
 * leaves the store empty and a mark that the next successful write clears.
 */
#include "sync/duzezudaruzi/server/session/keptpairs.h"

#include "syncml/objects/cmdobject.h"
#include "syncmodel/text/paths.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace duzezudaruzi {

namespace {

// The file holds, by the phone's database, {"anchors": [...], "pairs": {server: phone}}.
const QString kAnchors = u"anchors"_qs;
const QString kPairs = u"pairs"_qs;

bool holdsOnlyTexts(const QJsonArray& values)
{
    for (const QJsonValue& value : values) {
        if (!value.isString())
            return false;
    }
    return true;
}

bool holdsOnlyTexts(const QJsonObject& values)
{
    for (auto value = values.begin(); value != values.end(); ++value) {
        if (!value.value().isString())
            return false;
    }
    return true;
}

} // namespace

CKeptIdentifierPairs::CKeptIdentifierPairs(const QString& settingsPath)
    : m_path(PathFor(settingsPath))
{
    load();
}

QString CKeptIdentifierPairs::PathFor(const QString& settingsPath)
{
    return syncmodel::KeptPairsPathOf(settingsPath);
}

void CKeptIdentifierPairs::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unread = Unread::NotOpened;
        return;
    }
    if (!read(file.readAll())) {
        // Reading may have filled in some stores before it met the malformed one; a damaged file
        // must not count in part.
        m_stores.clear();
        m_unread = Unread::Damaged;
    }
}

bool CKeptIdentifierPairs::read(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject stores = document.object();
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        const QJsonObject kept = store.value().toObject();
        const QJsonArray anchors = kept.value(kAnchors).toArray();
        const QJsonObject pairs = kept.value(kPairs).toObject();
        // The conversions above turn a value of the wrong type into an empty one, so the types are
        // checked here to tell a damaged store from an empty one.
        if (!store.value().isObject() || !kept.value(kAnchors).isArray()
            || !kept.value(kPairs).isObject() || !holdsOnlyTexts(anchors) || !holdsOnlyTexts(pairs))
            return false;
        StorePairs& into = m_stores[store.key()];
        for (const QJsonValue& anchor : anchors)
            into.anchors.insert(anchor.toString());
        for (auto pair = pairs.begin(); pair != pairs.end(); ++pair)
            into.pairs.insert(pair.key(), pair.value().toString());
    }
    return true;
}

bool CKeptIdentifierPairs::save(const StoreMap& stores) const
{
    QJsonObject document;
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        // A store whose last pair was forgotten leaves the file, along with its anchors.
        if (store->pairs.isEmpty())
            continue;
        QJsonObject pairs;
        for (auto pair = store->pairs.begin(); pair != store->pairs.end(); ++pair)
            pairs.insert(pair.key(), pair.value());
        // In their order, not the set's, which changes from one process to the next: the same
        // pairs make the same file.
        QStringList sorted(store->anchors.cbegin(), store->anchors.cend());
        sorted.sort();
        const QJsonArray anchors = QJsonArray::fromStringList(sorted);
        document.insert(store.key(), QJsonObject{{kAnchors, anchors}, {kPairs, pairs}});
    }
    // With no pairs left the file is removed, and having none to remove is success as well.
    if (document.isEmpty())
        return !QFile::exists(m_path) || QFile::remove(m_path);
    // The new content replaces the old file, with access for its owner only.
    return platform::replaceFile(m_path, QJsonDocument(document).toJson(QJsonDocument::Compact),
                                 nullptr, platform::NewFileAccess::OwnerOnly);
}

bool CKeptIdentifierPairs::edit(const std::function<bool(StoreMap&)>& change)
{
    // Held through the write too, so that two edits can't start from the same state and the later
    // one undo the earlier. The mutex is not recursive: a change passed in must not call a method
    // that locks.
    QMutexLocker locked(&m_lock);
    // The hash shares its data until written to, so an edit that changes nothing costs little.
    StoreMap stores = m_stores;
    // An edit without a change succeeds without touching the file, and a mark of an unread file
    // stays.
    if (!change(stores))
        return true;
    if (!save(stores))
        return false;
    m_stores = std::move(stores);
    m_unread = Unread::None;
    return true;
}

QStringList CKeptIdentifierPairs::Stores() const
{
    QMutexLocker locked(&m_lock);
    QStringList stores;
    for (auto store = m_stores.begin(); store != m_stores.end(); ++store) {
        if (!store->pairs.isEmpty())
            stores.append(store.key());
    }
    return stores;
}

std::vector<CKeptIdentifierPairs::Pair> CKeptIdentifierPairs::PairsOf(const QString& store) const
{
    QMutexLocker locked(&m_lock);
    std::vector<Pair> pairs;
    // A store that isn't known gives an empty hash here, and so no pairs.
    const QHash<QString, QString> kept = m_stores.value(store).pairs;
    for (auto pair = kept.begin(); pair != kept.end(); ++pair)
        pairs.emplace_back(pair.key(), pair.value());
    return pairs;
}

bool CKeptIdentifierPairs::HoldsServerId(const QString& store, const QString& server) const
{
    QMutexLocker locked(&m_lock);
    const auto kept = m_stores.constFind(store);
    // Compared in the same form that Keep stores, so either spelling of the identifier matches.
    return kept != m_stores.cend() && kept->pairs.contains(syncml::RelativeURI(server));
}

bool CKeptIdentifierPairs::Keep(const QString& store, const QString& anchor,
                                const std::vector<Pair>& pairs)
{
    return edit([&](StoreMap& stores) {
        StorePairs& kept = stores[store];
        // A new anchor alone is reason to write, but only when pairs come with it; a call without
        // pairs changes nothing.
        bool changed = !pairs.empty() && !kept.anchors.contains(anchor);
        if (changed)
            kept.anchors.insert(anchor);
        for (const auto& [given, client] : pairs) {
            const QString server = syncml::RelativeURI(given);
            const auto found = kept.pairs.constFind(server);
            // A Map repeated with the same pairs causes no further write; a different phone
            // identifier replaces the old one.
            if (found != kept.pairs.cend() && *found == client)
                continue;
            kept.pairs.insert(server, client);
            changed = true;
        }
        return changed;
    });
}

bool CKeptIdentifierPairs::Forget(const QString& store, const std::vector<Pair>& saved)
{
    return edit([&](StoreMap& stores) {
        StorePairs& kept = stores[store];
        bool changed = false;
        for (const auto& [server, client] : saved) {
            const auto found = kept.pairs.constFind(syncml::RelativeURI(server));
            // Both halves must match: if the synchronizer saved server 7 as phone 12 and a later
            // Map made it 15, the pair with 15 stays until that one is saved.
            if (found == kept.pairs.cend() || *found != client)
                continue;
            kept.pairs.erase(found);
            changed = true;
        }
        return changed;
    });
}

bool CKeptIdentifierPairs::Carry(const QString& store, const QString& anchor)
{
    return edit([&](StoreMap& stores) {
        const auto kept = stores.find(store);
        // Without pairs there is nothing to carry, and an anchor already listed needs no write.
        if (kept == stores.end() || kept->pairs.isEmpty() || kept->anchors.contains(anchor))
            return false;
        kept->anchors.insert(anchor);
        return true;
    });
}

int CKeptIdentifierPairs::DropUnlessUnder(const QString& store, const QString& anchor)
{
    int dropped = 0;
    const bool saved = edit([&](StoreMap& stores) {
        const auto kept = stores.find(store);
        // One match among the anchors is enough: pairs under A and B survive a profile that holds
        // B, while one that holds C drops them all.
        if (kept == stores.end() || kept->anchors.contains(anchor))
            return false;
        dropped = int(kept->pairs.size());
        stores.erase(kept);
        // An entry that held no pairs is not worth a write, so it stays in memory as it is.
        return dropped > 0;
    });
    // A failed write left the pairs in memory, so they are removed there directly. The lock is
    // taken anew because edit has released its own.
    if (!saved) {
        QMutexLocker locked(&m_lock);
        m_stores.remove(store);
    }
    return dropped;
}

bool CKeptIdentifierPairs::SettleUnread()
{
    QMutexLocker locked(&m_lock);
    if (m_unread == Unread::None)
        return true;
    // On failure the mark stays, so a later call tries again.
    if (!save(m_stores))
        return false;
    m_unread = Unread::None;
    return true;
}

} // namespace duzezudaruzi
