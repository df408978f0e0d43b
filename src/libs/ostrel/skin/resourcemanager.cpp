/*
 * Shares loaded bitmaps between holders, one for each module, id and mirrored value, and counts
 * the slots that hold it. A load fills an empty slot, and each successful load needs its own
 * UnloadBitmap, which empties the slot again.
 */
#include "ostrel/skin/resourcemanager.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/zeltbitmap.h"

#include <map>
#include <memory>
#include <tuple>

namespace ostrel {

namespace {

using Key = std::tuple<ModuleHandle, std::uint32_t, int>;

// Owns the bitmap; the slots hold plain pointers to it, valid while count is above 0.
struct Entry
{
    std::unique_ptr<CZeltBitmap> bitmap;
    int count = 0;
};

/// Lives until the process ends: pictures still held then are not destroyed.
std::map<Key, Entry>& table()
{
    static auto* entries = new std::map<Key, Entry>;
    return *entries;
}

} // namespace

bool CZeltResourceManager::LoadBitmapW(CZeltBitmap** slot, ModuleHandle module, std::uint32_t id,
                                       int mirrored, const char16_t*)
{
    // A filled slot is refused, as overwriting it would lose a counted reference.
    if (!slot || *slot)
        return false;
    const Key key{module, id, mirrored};
    if (auto found = table().find(key); found != table().end() && found->second.bitmap) {
        *slot = found->second.bitmap.get();
        ++found->second.count;
        return true;
    }
    auto bitmap = std::make_unique<CZeltBitmap>();
    // The key alone decides what the holders get, whatever the layout while it loads.
    bitmap->LoadStored(module, id);
    if (bitmap->GetPrimary().isNull())
        return false;
    if (mirrored != 0)
        bitmap->Mirror();
    *slot = bitmap.get();
    // Moving the unique_ptr leaves the bitmap at its address, so the pointer just stored in the
    // slot stays good.
    table()[key] = Entry{std::move(bitmap), 1};
    return true;
}

// The layout is read at the time of the load; a later change does not affect bitmaps already held.
bool CZeltResourceManager::LoadLayoutBitmap(CZeltBitmap** slot, ModuleHandle module,
                                            std::uint32_t id, const char16_t* type)
{
    return LoadBitmapW(slot, module, id, CZeltLib::IsLayoutRTL(), type);
}

bool CZeltResourceManager::UnloadBitmap(CZeltBitmap** slot)
{
    if (!slot || !*slot)
        return false;
    for (auto entry = table().begin(); entry != table().end(); ++entry) {
        if (entry->second.bitmap.get() != *slot)
            continue;
        // After two loads the count is 2: the first unload leaves 1, the second destroys the
        // bitmap. Erasing invalidates the iterator, so the loop must end here.
        if (--entry->second.count == 0)
            table().erase(entry);
        *slot = nullptr;
        return true;
    }
    return false;
}

int CZeltResourceManager::referenceCount(const CZeltBitmap* bitmap)
{
    for (const auto& [key, entry] : table()) {
        if (entry.bitmap.get() == bitmap)
            return entry.count;
    }
    return 0;
}

} // namespace ostrel
