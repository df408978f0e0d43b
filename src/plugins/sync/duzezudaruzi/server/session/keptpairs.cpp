#include "sync/duzezudaruzi/server/session/keptpairs.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace duzezudaruzi {

namespace {

const QString kSuffix = u".pairs"_qs;

QString relative(const QString& uri)
{
    return uri.startsWith(u"./") ? uri : u"./"_qs + uri;
}

} // namespace

CKeptIdentifierPairs::CKeptIdentifierPairs(const QString& settingsPath)
    : m_path(PathFor(settingsPath))
{
    load();
}

QString CKeptIdentifierPairs::PathFor(const QString& settingsPath)
{
    return settingsPath + kSuffix;
}

void CKeptIdentifierPairs::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stores = QJsonDocument::fromJson(file.readAll()).object();
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        const QJsonObject pairs = store.value().toObject();
        StorePairs& kept = m_stores[store.key()];
        for (auto pair = pairs.begin(); pair != pairs.end(); ++pair) {
            if (pair.value().isString())
                kept.insert(pair.key(), pair.value().toString());
        }
    }
}

bool CKeptIdentifierPairs::save(const QHash<QString, StorePairs>& stores) const
{
    QJsonObject document;
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        if (store.value().isEmpty())
            continue;
        QJsonObject pairs;
        for (auto pair = store.value().begin(); pair != store.value().end(); ++pair)
            pairs.insert(pair.key(), pair.value());
        document.insert(store.key(), pairs);
    }
    if (document.isEmpty())
        return !QFile::exists(m_path) || QFile::remove(m_path);
    return platform::replaceFile(m_path, QJsonDocument(document).toJson(QJsonDocument::Compact),
                                 nullptr, platform::NewFileAccess::OwnerOnly);
}

std::vector<CKeptIdentifierPairs::Pair> CKeptIdentifierPairs::PairsOf(const QString& store) const
{
    QMutexLocker locked(&m_lock);
    std::vector<Pair> pairs;
    const StorePairs kept = m_stores.value(store);
    for (auto pair = kept.begin(); pair != kept.end(); ++pair)
        pairs.emplace_back(pair.key(), pair.value());
    return pairs;
}

bool CKeptIdentifierPairs::HoldsServerId(const QString& store, const QString& server) const
{
    QMutexLocker locked(&m_lock);
    const auto kept = m_stores.constFind(store);
    return kept != m_stores.cend() && kept->contains(relative(server));
}

bool CKeptIdentifierPairs::Keep(const QString& store, const std::vector<Pair>& pairs)
{
    QMutexLocker locked(&m_lock);
    QHash<QString, StorePairs> stores = m_stores;
    StorePairs& kept = stores[store];
    bool changed = false;
    for (const auto& [given, client] : pairs) {
        const QString server = relative(given);
        const auto found = kept.constFind(server);
        if (found != kept.cend() && *found == client)
            continue;
        kept.insert(server, client);
        changed = true;
    }
    if (!changed)
        return true;
    if (!save(stores))
        return false;
    m_stores = std::move(stores);
    return true;
}

bool CKeptIdentifierPairs::Forget(const QString& store, const std::vector<Pair>& saved)
{
    QMutexLocker locked(&m_lock);
    QHash<QString, StorePairs> stores = m_stores;
    StorePairs& kept = stores[store];
    bool changed = false;
    for (const auto& [server, client] : saved) {
        const auto found = kept.constFind(relative(server));
        if (found == kept.cend() || *found != client)
            continue;
        kept.erase(found);
        changed = true;
    }
    if (!changed)
        return true;
    if (!save(stores))
        return false;
    m_stores = std::move(stores);
    return true;
}

} // namespace duzezudaruzi
