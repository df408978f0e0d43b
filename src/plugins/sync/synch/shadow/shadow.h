#pragma once

#include "sync/synch/shadow/entity.h"

#include "syncapi/progress3.h"

#include "syncmodel/vobject/data.h"

#include "platform/component.h"
#include "platform/storage/storage.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class ResourceModule;
}
namespace syncmodel {
class CMapSetup;
class CSynchSetup;
class ISynchProgress;
} // namespace syncmodel

namespace synch {

/// The entries of one side and data type by their UID. It owns none of them.
using CEntryMap = QHash<QString, syncmodel::CEntry*>;

/// The synchronizer's memory of the last run and its working set: one entity per item, kept in
/// the settings file as one sub-storage per data type.
class CShadow
{
public:
    static constexpr int kTypeSlots = 16;
    static constexpr int kDataTypes = 8;

    /// Brings the settings' version up to date, honours their reset requests and opens (or
    /// makes) the sub-storage of every data type that takes part. `root` may be null.
    CShadow(const QString& name, platform::IStorage* root, syncmodel::CSynchSetup* setup,
            syncmodel::CMapSetup* maps, const platform::ResourceModule* strings = nullptr);
    ~CShadow();

    CShadow(const CShadow&) = delete;
    CShadow& operator=(const CShadow&) = delete;

    /// Loads every sub-storage: 0, the storage's failure, or 1 when the sink reports a cancel.
    /// Nothing is taken for an empty store that could not be read.
    std::int32_t ReadShadow(syncmodel::ISynchProgress* progress);
    /// Writes the entities back when the shadow is dirty: 0, or the first storage failure.
    std::int32_t WriteShadow(syncmodel::ISynchProgress* progress);

    CEntityArray& entities() { return m_entities; }
    CEntryMap* uidMap(int side, int type) { return m_uidMap[side][type].get(); }
    syncmodel::CvData* scratch(int side) { return m_scratch[side].get(); }
    const QString& shadowTime(int side, int type) const { return m_shadowTime[side][type]; }
    platform::IStorage* typeStorage(int type) const { return m_typeStorage[type].get(); }
    bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }

    /// Counters of the reconciliation, 32 bits wide.
    std::int32_t deleteCount = 0;
    std::int32_t changeCount = 0;
    std::array<std::int32_t, 2> deleteTotal{};
    std::array<std::array<std::int32_t, kDataTypes>, 2> deleteByType{};

private:
    void migrateVersion();
    void clearResetTypes();
    void prepareSide(int side, platform::IStorage* root);
    bool takesPart(int type) const;

    std::int32_t listStreams(int type);
    std::int32_t loadType(int type, syncmodel::ISynchProgress* progress);
    std::int32_t loadStream(int type, int position);
    void migrateEntry(int type, int side, syncmodel::CEntry& entry);
    void migrateEmail(syncmodel::CvData& data);
    void migrateBookmark(int side, syncmodel::CEntry& entry);
    void enterIntoMaps(CEntity& entity);

    std::int32_t writeEntities();
    void removeLeftovers(int type);

    QString m_name;
    syncmodel::CSynchSetup* m_setup;
    syncmodel::CMapSetup* m_maps;
    const platform::ResourceModule* m_strings;
    std::array<platform::ComponentPtr<platform::IStorage>, kTypeSlots> m_typeStorage;
    std::array<std::uint32_t, kTypeSlots> m_nextStream{};
    std::array<QStringList, kTypeSlots> m_streamNames;
    std::array<std::unique_ptr<syncmodel::CvData>, 2> m_scratch;
    std::array<std::array<QString, kTypeSlots>, 2> m_shadowTime;
    std::array<std::array<std::unique_ptr<CEntryMap>, kTypeSlots>, 2> m_uidMap;
    CEntityArray m_entities;
    /// A sub-storage that exists but could not be opened: reading fails with it.
    std::int32_t m_openFailure = 0;
    bool m_dirty = false;
    bool m_emailDropBinary = false;
    bool m_emailBinary2 = false;
    bool m_bookmarkRss = false;
};

} // namespace synch
