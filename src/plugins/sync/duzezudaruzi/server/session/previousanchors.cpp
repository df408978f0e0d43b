/*
 * Remembers, for each store, the anchor pair that came before the current one, in memory and in a
 * small JSON file. The constructor loads the file once; after that Before answers from memory,
 * while Keep and Forget write the whole file anew before they change the map. Memory thus takes on
 * a change only after the file has.
 */
#include "sync/duzezudaruzi/server/session/previousanchors.h"

#include "syncmodel/text/paths.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace duzezudaruzi {

namespace {

// The file holds, by the phone's database,
// {"stored": {"client": ..., "server": ...}, "previous": {"client": ..., "server": ...}}.
const QString kStored = u"stored"_qs;
const QString kPrevious = u"previous"_qs;
const QString kClient = u"client"_qs;
const QString kServer = u"server"_qs;

std::optional<AnchorPair> pairOf(const QJsonValue& value)
{
    const QJsonObject pair = value.toObject();
    // Both members must be strings, or the pair is refused as a whole; empty strings pass here and
    // are dealt with in Before.
    if (!value.isObject() || !pair.value(kClient).isString() || !pair.value(kServer).isString())
        return std::nullopt;
    return AnchorPair{pair.value(kClient).toString(), pair.value(kServer).toString()};
}

QJsonObject objectOf(const AnchorPair& pair)
{
    return QJsonObject{{kClient, pair.client}, {kServer, pair.server}};
}

} // namespace

CPreviousAnchors::CPreviousAnchors(const QString& settingsPath)
    : m_path(PathFor(settingsPath))
{
    load();
}

QString CPreviousAnchors::PathFor(const QString& settingsPath)
{
    return syncmodel::PreviousAnchorsPathOf(settingsPath);
}

/// A file that cannot be read keeps nothing: a phone that holds the anchors before then gets the
/// slow sync that it would have got without the file.
void CPreviousAnchors::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that does not parse gives a null document, whose object is empty, so the loop below
    // adds nothing.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject stores = document.object();
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        const QJsonObject entry = store.value().toObject();
        const std::optional<AnchorPair> stored = pairOf(entry.value(kStored));
        const std::optional<AnchorPair> previous = pairOf(entry.value(kPrevious));
        // An entry with only one usable pair is dropped, and the other stores are still loaded.
        if (stored && previous)
            m_entries.insert(store.key(), Entry{*stored, *previous});
    }
}

bool CPreviousAnchors::save(const EntryMap& entries) const
{
    // With nothing to keep the file is removed rather than written empty; a file that is already
    // absent counts as success.
    if (entries.isEmpty())
        return !QFile::exists(m_path) || QFile::remove(m_path);
    QJsonObject document;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        document.insert(entry.key(), QJsonObject{{kStored, objectOf(entry->stored)},
                                                 {kPrevious, objectOf(entry->previous)}});
    return platform::replaceFile(m_path, QJsonDocument(document).toJson(QJsonDocument::Compact),
                                 nullptr, platform::NewFileAccess::OwnerOnly);
}

std::optional<AnchorPair> CPreviousAnchors::Before(const QString& store,
                                                   const AnchorPair& stored) const
{
    const auto entry = m_entries.constFind(store);
    // The kept pair answers only for the anchors it was kept with. After Keep with stored (c2, s2)
    // and previous (c1, s1), asking with (c2, s2) gives (c1, s1), while (c3, s3) or (c2, s3) gives
    // nothing.
    if (stored.client.isEmpty() || stored.server.isEmpty() || entry == m_entries.cend()
        || entry->stored != stored)
        return std::nullopt;
    return entry->previous;
}

bool CPreviousAnchors::Keep(const QString& store, const AnchorPair& stored,
                            const AnchorPair& previous)
{
    // The change is made on a copy, which replaces the map only once it is saved, so a failed
    // write leaves memory as it was.
    EntryMap entries = m_entries;
    entries.insert(store, Entry{stored, previous});
    if (!save(entries))
        return false;
    m_entries = std::move(entries);
    return true;
}

bool CPreviousAnchors::Forget(const QString& store)
{
    // A store without an entry needs no write, so forgetting it twice succeeds without touching
    // the file.
    if (!m_entries.contains(store))
        return true;
    EntryMap entries = m_entries;
    entries.remove(store);
    if (!save(entries))
        return false;
    m_entries = std::move(entries);
    return true;
}

} // namespace duzezudaruzi
