/*
 * Keeps paired entries of two sides as entities in structured storage, with one storage for each
 * data type and numbered streams of back-to-back records inside it. Construction settles the
 * version, clears the times of reset types and opens the storages; ReadShadow() then fills the
 * entity list and the lookup maps. Later changes reach storage either stream by stream, through
 * streamChanged() and the commit methods, or in a full rewrite by WriteShadow() when m_dirty is
 * set. The lookup maps are keyed by object address or UID, so an entity has to pass through
 * forget() before it leaves the list.
 */
#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/names.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/parameters.h"

#include "platform/resources/resourcemodule.h"
#include "platform/storage/memorystream.h"

#include <algorithm>

using namespace platform;
using namespace syncmodel;

namespace synch {

namespace {

// Storages are opened transacted: streams written, renamed or removed inside one stay pending
// until commit() is called on it.
constexpr std::uint32_t kStorageMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
constexpr std::uint32_t kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::uint32_t kVersion1 = 0x20001;
constexpr std::uint32_t kVersion2 = 0x20002;
constexpr std::uint32_t kVersion3 = 0x20003;
constexpr std::uint32_t kOldestVersion = 0x20000;
constexpr int kScratchCode = 254;
constexpr int kResetSlots = 4;
constexpr int kEntitiesPerStreamStep = 2048;
/// What `ReadShadow` answers when the run was cancelled while it read.
constexpr std::int32_t kReadCancelled = 1;
constexpr int kStringRssFolder = 20156;

// The position is the data type number, which is also the bit number in the type masks. The texts
// are the element names in the root storage, so a changed text or order would make existing
// shadows unfindable or attach them to another type.
constexpr std::array<const char16_t*, kDataTypes> kStorageNames = {
    u"Apt", u"Eve", u"Ann", u"Todo", u"Con", u"BkMk", u"Email", u"Note"};

QString storageName(int type)
{
    return QString::fromUtf16(kStorageNames[std::size_t(type)]);
}

bool hasWindowGroup(int type)
{
    return type <= kToDos || type == kEmail || type == kNotes;
}

QString stripLeadingBackslashes(QString text)
{
    while (text.startsWith(u'\\'))
        text.remove(0, 1);
    return text;
}

} // namespace

// The order of the steps matters. migrateVersion() has to see the stored version before
// clearResetTypes() may overwrite it with kVersion3, and prepareSide() copies the shadow times, so
// they must have been cleared by then.
CShadow::CShadow(const QString& name, IStorage* root, CSynchSetup* setup, CMapSetup* maps,
                 const ResourceModule* strings, CEnvironmentControl* environment,
                 const SlowRun& slow)
    : m_name(name)
    , m_setup(setup)
    , m_maps(maps)
    , m_strings(strings)
    , m_environment(environment)
    , m_slow(slow)
{
    migrateVersion();
    clearResetTypes();
    m_pairsUnknown = m_setup->GetNewShadow();
    for (int side = 0; side < 2; ++side)
        prepareSide(side, root);
    computeWindows();
}

CShadow::~CShadow()
{
    writeChangedStreams();
}

// The range test comes first so that slots from kDataTypes up to kTypeSlots, which prepareSide()
// also walks through, are never looked up in the setup.
bool CShadow::takesPart(int type) const
{
    return type < kDataTypes && m_setup->IsDataTypeEnabled(type) != 0
           && m_setup->GetDataRequired(type) == 0;
}

// Version 0 is merely stamped as current, and a version below kOldestVersion is left as it is.
// From 0x20000 up to 0x20002 the conversions are chosen: 0x20000 gets the key copy, the BINARY2
// change and the bookmark change, while 0x20002 gets the dropping of binary e-mail values and the
// bookmark change.
void CShadow::migrateVersion()
{
    const std::uint32_t version = m_setup->GetVersion();
    if (version == 0) {
        m_setup->SetVersion(kVersion3);
        return;
    }
    if (version > kVersion3) {
        // A shadow of a later version cannot be read: every type begins without one.
        m_slow.types = 0;
        m_setup->SetVersion(kVersion3);
        // All sixteen bits are set, so the mask covers whatever type number it is tested for.
        m_setup->GetResynchFlags()->SetNewShadow(0xFFFF);
        m_setup->GetResynchFlags()->SetNewSynch(1);
        return;
    }
    if (version < kOldestVersion || version == kVersion3)
        return;
    // One key for the whole side is spread over the types: an enabled type receives it, a disabled
    // one receives an empty key. A side without such a key keeps its keys for the types untouched.
    if (version < kVersion1) {
        for (int side = 0; side < 2; ++side) {
            const QString key = m_setup->GetApplicationKey(side, kWholeApplication);
            if (key.isEmpty())
                continue;
            for (int type = 0; type < kDataTypes; ++type)
                m_setup->SetApplicationKey(side, type,
                                           m_setup->IsDataTypeEnabled(type) ? key : QString());
        }
    }
    // Only flags are raised here. The records themselves change while loadStream() hands each
    // entry to migrateEntry(), and m_dirty then makes WriteShadow() store all of them in the new
    // form.
    if (version == kVersion2)
        m_emailDropBinary = true;
    else
        m_emailBinary2 = true;
    m_bookmarkRss = true;
    m_dirty = true;
    m_setup->SetVersion(kVersion3);
}

/// A data type whose shadow or source is to be renewed is asked for everything again.
void CShadow::clearResetTypes()
{
    std::uint16_t anySource = m_setup->GetNewSource();
    for (int slot = 0; slot < kResetSlots; ++slot)
        anySource |= m_setup->GetNewSource2(slot);
    // Leaving here also spares the last synchronised date, which is cleared below as soon as a
    // single type is to be renewed.
    if (m_setup->GetNewShadow() == 0 && anySource == 0)
        return;
    m_setup->SetVersion(kVersion3);
    for (int type = 0; type < kDataTypes; ++type) {
        const auto bit = std::uint16_t(1u << type);
        for (int slot = 0; slot < kResetSlots; ++slot) {
            // A bit in the shadow or common source mask counts for all four slots, a bit in
            // GetNewSource2() for its own slot. If only GetNewSource2(2) is 0x10, type 4 loses its
            // time in slot 2 alone; the same bit in GetNewShadow() clears it in slots 0 to 3.
            const std::uint16_t asked =
                m_setup->GetNewShadow() | m_setup->GetNewSource() | m_setup->GetNewSource2(slot);
            if (!(asked & bit))
                continue;
            m_setup->SetShadowTime(slot, type, {});
            if (hasWindowGroup(type))
                m_setup->SetLastEndDate(type, {});
        }
    }
    m_setup->SetLastSynchronisedDate({});
}

// Storages belong to both sides together, so they are destroyed, opened and created during the
// pass for side 0. Side 1 adds just its own scratch data, shadow times and UID maps.
void CShadow::prepareSide(int side, IStorage* root)
{
    m_scratch[side] = std::make_unique<CvData>(kScratchCode);
    for (int type = 0; type < kTypeSlots; ++type) {
        // The old storage goes before the open below, which then finds nothing and creates an
        // empty one. The result is ignored because a storage that does not exist is no obstacle. A
        // slow type keeps its storage even when its bit is set.
        if (side == 0 && (m_setup->GetNewShadow() & (1u << type)) && !isSlow(type)) {
            m_dirty = true;
            if (type < kDataTypes && root)
                (void)root->destroyElement(storageName(type));
        }
        if (side == 0) {
            m_typeStorage[type] = {};
            m_nextStream[type] = 0;
            m_streamNames[type].clear();
        }
        m_shadowTime[side][type].clear();
        m_uidMap[side][type].reset();
        if (!takesPart(type))
            continue;
        m_shadowTime[side][type] = m_setup->GetShadowTime(side, type);
        m_uidMap[side][type] = std::make_unique<CEntryMap>();
        if (side != 0 || !root)
            continue;
        auto opened = root->openStorage(storageName(type), kStorageMode);
        // Just a missing storage is created. Another error is kept in m_openFailure, because a
        // constructor has no result to return; the first one stays and ReadShadow() answers with
        // it.
        if (!opened && opened.error() == STG_E_FILENOTFOUND) {
            m_dirty = true;
            opened = root->createStorage(storageName(type), kStorageMode);
        }
        if (opened)
            m_typeStorage[type] = *opened;
        else if (m_openFailure == 0)
            m_openFailure = opened.error();
    }
}

// Returns 0 when all was read, a negative storage error, or kReadCancelled. After an error or a
// cancellation the entities loaded so far remain in the list, and m_pairedTypes is not worked out
// anew.
std::int32_t CShadow::ReadShadow(ISynchProgress* progress)
{
    forgetChildrenByParent();
    if (m_openFailure < 0)
        return m_openFailure;
    // The streams of all types are listed before the first is loaded, so a storage that cannot be
    // listed ends the run before any entity is added.
    for (int type = 0; type < kDataTypes; ++type) {
        if (!m_typeStorage[type])
            continue;
        if (std::int32_t result = listStreams(type); result < 0)
            return result;
    }
    for (int type = 0; type < kDataTypes; ++type) {
        if (!m_typeStorage[type])
            continue;
        if (std::int32_t result = loadType(type, progress); result != 0)
            return result;
        // loadType() answers 0 for a cancelled run too, so the question is put again here to tell
        // that apart from a finished type.
        if (progress && progress->Aborted())
            return kReadCancelled;
    }
    notePairedTypes();
    return 0;
}

// Sets one bit for each type that has at least one entity with entries on both sides: a single
// such entity of type 2 gives 0x4.
void CShadow::notePairedTypes()
{
    m_pairedTypes = 0;
    for (const auto& entity : m_entities) {
        if (entity->hasBothEntries())
            m_pairedTypes |= std::uint16_t(1u << entity->type);
    }
}

std::int32_t CShadow::listStreams(int type)
{
    auto elements = m_typeStorage[type]->elements();
    if (!elements)
        return elements.error();
    QStringList& names = m_streamNames[type];
    names.clear();
    for (const StorageElement& element : *elements) {
        if (element.type == STGTY_STREAM)
            names << element.name;
    }
    // loadStream() compares the name at each position with the next expected number, and
    // removeLeftovers() works from the end. Both need ascending order.
    std::sort(names.begin(), names.end());
    return 0;
}

std::int32_t CShadow::loadType(int type, ISynchProgress* progress)
{
    for (int position = 0; position < m_streamNames[type].size(); ++position) {
        if (std::int32_t result = loadStream(type, position); result < 0)
            return result;
        if (progress && progress->Aborted())
            break;
    }
    return 0;
}

std::int32_t CShadow::loadStream(int type, int position)
{
    // Numbers are handed out without gaps. If streams 0, 2 and 3 are found, the second is renamed
    // to 1 and the third to 2; going upwards, the wanted name has always been vacated already. The
    // rename also sets m_dirty, as the entities now carry a new stream name.
    const QString expected = ShadowStreamName(type, m_nextStream[type]++);
    IStorage* storage = m_typeStorage[type].get();
    if (m_streamNames[type][position] != expected) {
        m_dirty = true;
        if (StorageStatus renamed = storage->renameElement(m_streamNames[type][position], expected);
            renamed < 0)
            return renamed;
        m_streamNames[type][position] = expected;
    }
    auto opened = storage->openStream(expected, kStreamMode);
    if (!opened)
        return opened.error();
    IStream* stream = opened->get();
    std::uint64_t size = 0;
    if (StorageStatus sized = stream->size(size); sized < 0)
        return sized;
    std::uint64_t at = 0;
    // The stream holds no record count. A seek by 0 reports the current position, and records are
    // read until it reaches the size, which is why writers must empty a stream before filling it.
    while (stream->seek(0, SeekOrigin::Current, &at) >= 0 && at < size) {
        auto entity = std::make_unique<CEntity>(std::int16_t(type), expected, 0);
        // A record of another data type in this store is damaged as well.
        if (entity->Load(stream) != 0 || entity->type != type) {
            // The returned code does not say which type is affected, so the bit records it.
            m_damagedTypes |= std::uint16_t(1u << type);
            return STG_E_DOCFILECORRUPT;
        }
        for (int side = 0; side < 2; ++side) {
            CEntry* entry = entity->entry[side].get();
            if (!entry)
                continue;
            // Migration has to come before everything else done with the entry: mapped properties
            // are numbered and copies are taken from the converted data, and enterIntoMaps() uses
            // the UID that migrateBookmark() may shorten or empty.
            migrateEntry(type, side, *entry);
            if (m_maps->GetIsMapped(side) & (1u << type))
                NumberMappedProperties(type, *entry, m_maps->GetMapEntriesIn(side, type));
            if (entry->GetAction() == kIns) {
                entity->RebuildSummary(side, *m_setup, *m_maps);
                // The copy preserves the data as loaded, independent of later changes to the
                // entry. It is filed under the entry's address, which forget() has to remove
                // again.
                m_handedOver.insert(entry, copyOf(*entry->GetData()));
            } else if (entry->GetAction() == kAmd && entry->GetHoldMark() == 0) {
                // One that a hold mark kept back, as a contact without a name, was never sent.
                m_amendmentsSent.insert(entry, copyOf(*entry->GetData()));
            }
        }
        enterIntoMaps(*m_entities.add(std::move(entity)));
    }
    return 0;
}

// An entry always becomes findable by address, but by UID only if its type takes part and the UID
// is not empty. Empty UIDs would otherwise all fall on one key.
void CShadow::enterIntoMaps(CEntity& entity)
{
    for (int side = 0; side < 2; ++side) {
        CEntry* entry = entity.entry[side].get();
        if (entry)
            m_entityOf.insert(entry, &entity);
        CEntryMap* map = m_uidMap[side][entity.type].get();
        if (!entry || !map || !entry->GetUid() || entry->GetUid()->GetValue().isEmpty())
            continue;
        map->insert(entry->GetUid()->GetValue(), entry);
    }
}

void CShadow::migrateEntry(int type, int side, CEntry& entry)
{
    CvData* data = entry.GetData();
    if (!data || data->GetCount() == 0)
        return;
    if (type == kEmail && (m_emailDropBinary || m_emailBinary2))
        migrateEmail(*data);
    if (type == kBookmarks && m_bookmarkRss)
        migrateBookmark(side, entry);
}

/// Stored e-mail of older versions carried binary values that this one keeps otherwise.
void CShadow::migrateEmail(CvData& data)
{
    const QString binary = u"VALUE=BINARY"_qs;
    CvPropertyArray& properties = data.Properties();
    // Runs backwards because RemoveAt() moves later properties down; going forwards, the one after
    // a removed property would be skipped.
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        CvProperty* property = properties.GetAt(index);
        if (FindParam(property->GetParameters(), binary) < 0)
            continue;
        if (m_emailDropBinary) {
            properties.RemoveAt(index);
            continue;
        }
        QString parameters = property->GetParameters();
        RemoveParam(parameters, binary);
        AddParameter(parameters, u"VALUE=BINARY2"_qs);
        property->SetParameters(parameters);
        property->UpdateHash();
    }
    data.UpdateHash();
}

/// Older versions kept feeds inside a folder of bookmarks; they are bookmarks of their own kind
/// now.
void CShadow::migrateBookmark(int side, CEntry& entry)
{
    CvData& data = *entry.GetData();
    CvProperty* kind = data.Find(u"X-VOSSA-TYPE"_qs);
    CvProperty* title = data.Find(u"TITLE"_qs);
    CvProperty* parentUid = data.Find(u"X-VOSSA-PARENT-UID"_qs);
    CvProperty* path = data.Find(u"X-VOSSA-PARENTPATH"_qs);
    if (!kind || !path || !m_strings)
        return;
    // The folder is recognised by its name in the string resources. Without that name no entry can
    // be told to lie inside it, so nothing is converted.
    const QString folder = m_strings->string(kStringRssFolder).value_or(QString());
    if (folder.isEmpty())
        return;

    // This is the feed folder itself, lying at the root. It is marked deleted, and its emptied UID
    // keeps enterIntoMaps() from listing it.
    if (title && title->GetValue() == folder
        && (path->GetValue().isEmpty() || path->GetValue() == u"\\"_qs)) {
        entry.SetAction(kDtd);
        if (entry.GetUid())
            entry.GetUid()->SetValue({});
        return;
    }
    // With a folder named Feeds, "\Feeds\News" becomes "Feeds\News", its first section matches,
    // and the path ends up as "\News". "\Feeds" alone becomes "\". "\FeedsOld\News" stays
    // unchanged, since whole sections are compared.
    const QString rest = stripLeadingBackslashes(path->GetValue());
    if (rest.section(u'\\', 0, 0) != folder)
        return;
    if (rest == folder) {
        path->SetValue(u"\\"_qs);
        // An entry that moves to the root has no parent any more, so the property goes. The
        // pointer is cleared because the step for the browser below tests it.
        if (parentUid) {
            const int index = data.Properties().IndexOf(parentUid);
            data.Properties().RemoveAt(index);
            parentUid = nullptr;
        }
    } else {
        path->SetValue(rest.mid(folder.size()));
    }
    path->UpdateHash();
    if (kind->GetValue() == u"FOLDER")
        kind->SetValue(u"RSS_FOLDER"_qs);
    else if (kind->GetValue() == u"BOOKMARK")
        kind->SetValue(u"RSS_FEED"_qs);
    kind->UpdateHash();

    // For this application and browser the UIDs are paths too and must lose the folder as well:
    // "\Feeds\News" becomes "News", without a leading backslash. The browser number is compared by
    // its low 16 bits.
    if (m_setup->GetApplicationKey(side, kBookmarks) == u"PINDLE"
        && (m_setup->GetBookmarkBrowser() & 0xFFFF) == 1) {
        auto dropFolder = [&folder](CvProperty* property) {
            QString value = stripLeadingBackslashes(property->GetValue());
            property->SetValue(stripLeadingBackslashes(value.mid(folder.size())));
            property->UpdateHash();
        };
        if (entry.GetUid())
            dropFolder(entry.GetUid());
        if (parentUid && !parentUid->GetValue().isEmpty())
            dropFolder(parentUid);
    }
    data.UpdateHash();
}

// Without m_dirty just the streams named by streamChanged() are written, and the commit is left to
// commitStorages() or commitType(). With it, entities are weeded out, renumbered, written and
// committed type by type.
std::int32_t CShadow::WriteShadow(ISynchProgress*)
{
    if (!m_dirty)
        return writeChangedStreams();
    // Every stream is written again below.
    m_changedStreams.clear();
    // The journal's records are keyed by entity address, so they are dropped before entities leave
    // the list.
    forgetJournaledEntities();
    const bool storeDeletes = m_setup->GetStoreDeletes() != 0;
    m_entities.removeIf([&](const CEntity& entity) {
        // An entity with one side missing is never stored. One deleted on both sides goes too,
        // unless deletions are to be kept. The first test also guards the two entry pointers used
        // after it.
        const bool drop = !entity.hasBothEntries()
                          || (!storeDeletes && entity.entry[0]->GetAction() == kDtd
                              && entity.entry[1]->GetAction() == kDtd);
        if (drop)
            forget(entity);
        return drop;
    });
    if (const std::int32_t written = writeEntities(); written < 0)
        return written;
    for (int type = 0; type < kDataTypes; ++type) {
        if (!m_typeStorage[type])
            continue;
        if (StorageStatus removed = removeLeftovers(type); removed < 0)
            return removed;
        // The commit comes after the leftovers are removed, so new streams and removals take
        // effect together. An error before this point leaves the last committed state of this type
        // in place, while types committed earlier in the loop keep their new one.
        if (StorageStatus committed = m_typeStorage[type]->commit(); committed < 0)
            return committed;
    }
    return 0;
}

StorageStatus CShadow::commitStorages()
{
    if (StorageStatus written = writeChangedStreams(); written < 0)
        return written;
    forgetJournaledEntities();
    for (const auto& storage : m_typeStorage) {
        if (!storage)
            continue;
        if (StorageStatus committed = storage->commit(); committed < 0)
            return committed;
    }
    return 0;
}

// Pending streams of all types are written, but just the given type is committed. A type without a
// storage counts as success. The journal's records stay, unlike in commitStorages().
StorageStatus CShadow::commitType(int type)
{
    if (StorageStatus written = writeChangedStreams(); written < 0)
        return written;
    if (type < kDataTypes && m_typeStorage[type])
        return m_typeStorage[type]->commit();
    return 0;
}

void CShadow::streamChanged(const CEntity& entity, int index)
{
    if (entity.type >= kDataTypes || !m_typeStorage[entity.type])
        return;
    const std::pair<int, QString> stream = {entity.type, entity.id};
    // Subtracting the place within the stream from the place in the list gives the stream's first
    // entity: list position 12 with index 3 gives 9. This is a hint that firstOfStream() checks,
    // so an outdated value does no harm, and the first hint noted is kept.
    const int first = std::max(0, index - entity.index);
    m_changedStreams.try_emplace(stream, first);
    // Storage and journal have separate lists because each is emptied at its own time; writing a
    // stream does not mean it was journaled.
    m_streamsToJournal.try_emplace(stream, first);
    m_entitiesToJournal.insert(&entity);
}

StorageStatus CShadow::journalChangedStreams(const JournaledStream& journal)
{
    for (const auto& [stream, first] : m_streamsToJournal) {
        const auto& [type, id] = stream;
        // A stream without entities is not written either.
        const int start = firstOfStream(type, id, first);
        if (start < 0)
            continue;
        auto bytes = journaledBytesOf(type, id, start);
        if (!bytes)
            return bytes.error();
        if (StorageStatus status = journal(storageName(type), id, *bytes); status < 0)
            return status;
    }
    // Reached only when every stream was handed over. After a failure all of them stay named and
    // the next call passes them on again.
    m_streamsToJournal.clear();
    m_entitiesToJournal.clear();
    return 0;
}

/// The bytes that writeStream() would write.
Result<QByteArray, StorageStatus> CShadow::journaledBytesOf(int type, const QString& id, int start)
{
    QByteArray bytes;
    // Entities of one stream lie together in the list, so the first foreign one ends it. The loop
    // must choose the same entities as writeStream(), or journal and storage would differ.
    for (int at = start; at < m_entities.size(); ++at) {
        CEntity& entity = *m_entities.at(at);
        if (entity.type != type || entity.id != id)
            break;
        if (!entity.hasBothEntries())
            continue;
        auto saved = journaledEntity(entity);
        if (!saved)
            return saved.error();
        bytes += *saved;
    }
    return bytes;
}

Result<QByteArray, StorageStatus> CShadow::journaledEntity(CEntity& entity)
{
    // Bytes from an earlier round are reused unless streamChanged() has marked the entity since.
    // One changed entity therefore costs one new serialisation, however many share its stream.
    const auto journaled = m_journaledEntities.constFind(&entity);
    if (journaled != m_journaledEntities.cend() && !m_entitiesToJournal.contains(&entity))
        return *journaled;
    auto stream = createMemoryStream();
    if (std::int32_t saved = entity.Save(stream.get(), m_setup->GetVersion()); saved < 0)
        return StorageStatus(saved);
    QByteArray bytes = streamContent(stream.get());
    m_journaledEntities.insert(&entity, bytes);
    return bytes;
}

/// Once committed, the streams are what the journal starts from again; entities may go.
void CShadow::forgetJournaledEntities()
{
    m_streamsToJournal.clear();
    m_entitiesToJournal.clear();
    m_journaledEntities.clear();
}

/// A stream that could not be written stays named, so that a later commit tries it again.
StorageStatus CShadow::writeChangedStreams()
{
    while (!m_changedStreams.empty()) {
        // The name is copied out of the map, and the element is erased only after the write
        // succeeded.
        const auto [stream, first] = *m_changedStreams.begin();
        if (StorageStatus written = writeStream(stream.first, stream.second, first); written < 0)
            return written;
        m_changedStreams.erase(m_changedStreams.begin());
    }
    return 0;
}

StorageStatus CShadow::writeStream(int type, const QString& id, int first)
{
    const int start = firstOfStream(type, id, first);
    if (start < 0)
        return 0;
    // The stream must exist already, as new ones are created in writeEntities(). One for which no
    // entity is left was skipped above and keeps its old content.
    auto opened = m_typeStorage[type]->openStream(id, kStreamMode);
    if (!opened)
        return opened.error();
    IStream* stream = opened->get();
    // Without emptying it first, a shorter content would leave old records behind it, which
    // loadStream() would read as further entities.
    if (StorageStatus emptied = stream->setSize(0); emptied < 0)
        return emptied;
    for (int at = start; at < m_entities.size(); ++at) {
        CEntity& entity = *m_entities.at(at);
        if (entity.type != type || entity.id != id)
            break;
        if (!entity.hasBothEntries())
            continue;
        if (std::int32_t saved = entity.Save(stream, m_setup->GetVersion()); saved < 0)
            return saved;
    }
    return 0;
}

int CShadow::firstOfStream(int type, const QString& id, int guess) const
{
    const auto holds = [&](int at) {
        return at >= 0 && at < m_entities.size() && m_entities.at(at)->type == type
               && m_entities.at(at)->id == id;
    };
    // The hint counts only if the entity before it belongs to another stream; a hint into the
    // middle would lose the records in front of it.
    if (holds(guess) && !holds(guess - 1))
        return guess;
    // The list changed since the stream was named: its entities lie together all the same.
    for (int at = 0; at < m_entities.size(); ++at) {
        if (holds(at))
            return at;
    }
    return -1;
}

/// Nothing keeps pointing at an entity that goes.
void CShadow::forget(const CEntity& entity)
{
    forgetChildrenByParent();
    for (int side = 0; side < 2; ++side) {
        const CEntry* entry = entity.entry[side].get();
        if (!entry)
            continue;
        // These maps know the entry by its address. Left in place, they could be matched with a
        // new entry that later occupies the same memory.
        m_entityOf.remove(entry);
        m_handedOver.remove(entry);
        m_amendmentsSent.remove(entry);
        m_givenTheirIds.remove(entry);
        unmap(side, entity.type, *entry);
    }
}

void CShadow::unmap(int side, int type, const CEntry& entry)
{
    CEntryMap* map = type >= 0 && type < kTypeSlots ? m_uidMap[side][type].get() : nullptr;
    // The UID is released only if it still leads to this very entry, so another entry filed under
    // the same UID stays findable.
    if (map && entry.GetUid() && map->value(entry.GetUid()->GetValue()) == &entry)
        map->remove(entry.GetUid()->GetValue());
}

std::int32_t CShadow::writeEntities()
{
    // The number of entities in a stream grows with the shadow, which holds down the number of
    // streams: 100 entities give 2 in each, 5000 give 5000 / 2048 + 1 = 3.
    const int perStream = std::max(2, m_entities.size() / kEntitiesPerStreamStep + 1);
    // Loading left these counters at the number of streams read. They start at 0 again so that
    // existing streams are reused from the first on.
    for (int type = 0; type < kDataTypes; ++type)
        m_nextStream[type] = 0;
    ComponentPtr<IStream> stream;
    int currentType = kDataTypes;
    int position = 0;
    for (const auto& entity : m_entities) {
        IStorage* storage = entity->type < kDataTypes ? m_typeStorage[entity->type].get() : nullptr;
        if (!storage)
            continue;
        // A change of type closes the stream even if it is not full, because each type has its own
        // storage.
        if (entity->type != currentType) {
            stream = {};
            position = 0;
            currentType = entity->type;
        }
        if (!stream) {
            const QString name = ShadowStreamName(currentType, m_nextStream[currentType]++);
            auto opened = storage->openStream(name, kStreamMode);
            if (opened) {
                if (StorageStatus emptied = (*opened)->setSize(0); emptied < 0)
                    return emptied;
            } else if (opened.error() == STG_E_FILENOTFOUND) {
                opened = storage->createStream(name, kStreamMode);
                if (!opened)
                    return opened.error();
                // After a complete read the listed numbers run from 0 without gaps, so a missing
                // name lies beyond them and appending keeps the order that removeLeftovers()
                // needs.
                m_streamNames[currentType] << name;
            } else {
                // A stream that is there and cannot be opened is no missing one: the refusal
                // is the cause, which a try to make it anew would hide behind "already exists".
                return opened.error();
            }
            stream = *opened;
        }
        // The counter already stands at the following stream, hence the minus 1. Name and index
        // must match where the record really goes, as streamChanged() and firstOfStream() find the
        // stream through them.
        entity->id = ShadowStreamName(currentType, m_nextStream[currentType] - 1);
        entity->index = position;
        if (std::int32_t saved = entity->Save(stream.get(), m_setup->GetVersion()); saved < 0)
            return saved;
        // With 3 to a stream the position runs 0, 1, 2 and back to 0, which closes the stream so
        // that the next entity opens a new one.
        position = (position + 1) % perStream;
        if (position == 0)
            stream = {};
    }
    return 0;
}

/// Streams numbered beyond what was written are what a larger shadow left; one that stayed
/// would be read as entities of its own next time.
StorageStatus CShadow::removeLeftovers(int type)
{
    // If streams 0 and 1 were written, the counter is 2 and the names from number 2 on are
    // destroyed, last first. A type with no entities left has counter 0 and loses all its streams.
    // A name leaves the list only once its stream is gone.
    const QString next = ShadowStreamName(type, m_nextStream[type]);
    QStringList& names = m_streamNames[type];
    while (!names.isEmpty() && names.last().compare(next) >= 0) {
        if (StorageStatus removed = m_typeStorage[type]->destroyElement(names.last()); removed < 0)
            return removed;
        names.removeLast();
    }
    return 0;
}

} // namespace synch
