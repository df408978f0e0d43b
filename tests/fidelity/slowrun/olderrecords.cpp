/*
 * Strips one property from every appointment record in a partnership's settings file. Each stream
 * of the appointment storage is read whole into entities, changed in memory and written anew under
 * the same name. The storages are opened transacted, so nothing reaches the file before the
 * commits at the end, and a failure on the way returns -1 with them undone.
 */
#include "olderrecords.h"

#include "sync/synch/shadow/entity.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/vobject/data.h"

#include "platform/storage/compoundfile.h"

#include <memory>
#include <vector>

namespace slowrun {
namespace {

using namespace platform;

constexpr std::uint32_t kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
constexpr std::uint32_t kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
/// The storage of the appointments in the partnership's file.
const QString kAppointments = QStringLiteral("Apt");

/// Whether the entry held the mark, which it no longer does.
bool takeTheMark(syncmodel::CEntry* entry)
{
    syncmodel::CvData* data = entry ? entry->GetData() : nullptr;
    if (!data)
        return false;
    bool held = false;
    // Counting down keeps the indexes still to visit right after a removal; counting up, marks at
    // 1 and 2 would lose only the first.
    for (int at = data->GetCount() - 1; at >= 0; --at) {
        if (data->GetAt(at)->GetName() == QStringView(syncmodel::kAgendaEntryTypeExtension)) {
            data->Properties().RemoveAt(at);
            held = true;
        }
    }
    if (held)
        data->UpdateHash();
    return held;
}

using Entities = std::vector<std::unique_ptr<synch::CEntity>>;

bool readEntities(IStream& stream, const QString& name, Entities& entities)
{
    std::uint64_t size = 0;
    if (stream.size(size) < 0)
        return false;
    std::uint64_t at = 0;
    // Seeking by 0 only reports the position, which Load moves on; an empty stream gives no
    // entities and still succeeds.
    while (stream.seek(0, SeekOrigin::Current, &at) >= 0 && at < size) {
        auto entity = std::make_unique<synch::CEntity>(std::int16_t(0), name, 0);
        if (entity->Load(&stream) != 0)
            return false;
        entities.push_back(std::move(entity));
    }
    return true;
}

/// The records of one stream without their marks, written back in their order: the number that
/// held one, or -1.
int rewriteStream(IStorage& storage, const QString& name)
{
    Entities entities;
    {
        // The stream is open exclusively, so this block closes it before the same name is created
        // again.
        auto opened = storage.openStream(name, kStreamMode);
        if (!opened || !readEntities(*opened->get(), name, entities))
            return -1;
    }
    int marked = 0;
    for (const auto& entity : entities) {
        bool held = false;
        // The call stands before the "||" so that a mark already found does not skip the later
        // entries. An entity with two marked entries still counts as one.
        for (const auto& entry : entity->entry)
            held = takeTheMark(entry.get()) || held;
        marked += held ? 1 : 0;
    }
    auto created = storage.createStream(name, kStreamMode | STGM_CREATE);
    if (!created)
        return -1;
    for (const auto& entity : entities) {
        // Each record keeps the form that it was stored in.
        if (entity->Save(created->get(), 0) < 0)
            return -1;
    }
    return marked;
}

} // namespace

int forgetTheKeptAppointmentKinds(const QString& settingsFile)
{
    auto root = CompoundFile::open(settingsFile, kMode);
    if (!root)
        return -1;
    auto storage = (*root)->openStorage(kAppointments, kMode);
    if (!storage)
        return -1;
    auto elements = (*storage)->elements();
    if (!elements)
        return -1;
    int marked = 0;
    for (const StorageElement& element : *elements) {
        if (element.type != STGTY_STREAM)
            continue;
        const int held = rewriteStream(*storage->get(), element.name);
        if (held < 0)
            return -1;
        marked += held;
    }
    // The inner commit only hands its changes to the root, whose own commit then writes them to
    // the file, so the order matters.
    if ((*storage)->commit() < 0 || (*root)->commit() < 0)
        return -1;
    return marked;
}

} // namespace slowrun
