#pragma once

#include "sync/synch/shadow/summary.h"

#include "syncmodel/vobject/entry.h"

#include "platform/storage/stream.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace syncmodel {
class CMapSetup;
class CSynchSetup;
} // namespace syncmodel

namespace synch {

/// One item of the profile: the entry as side 0 holds it and as side 1 holds it, and the key
/// properties by which the two are compared.
class CEntity
{
public:
    CEntity(std::int16_t type, const QString& id, std::int32_t objectCode);

    std::int16_t type = 0;
    std::uint32_t formatFlags = 0;
    /// The stream that holds the entity.
    QString id;
    /// Its position in that stream.
    std::int32_t index = 0;
    std::unique_ptr<CvSummary> summary;
    std::array<std::unique_ptr<syncmodel::CEntry>, 2> entry;

    bool hasBothEntries() const { return entry[0] && entry[1]; }

    /// The key properties anew from the entry of that side.
    void RebuildSummary(int side, const syncmodel::CSynchSetup& setup,
                        const syncmodel::CMapSetup& maps);

    /// One stored record: 1 when it is invalid or cut short, else 0.
    int Load(platform::IStream* stream);
    /// 0, or the stream's failure.
    std::int32_t Save(platform::IStream* stream, std::uint32_t settingsVersion);
};

/// The entities of a run, owned, in load order with new ones appended.
class CEntityArray
{
public:
    int size() const { return int(m_entities.size()); }
    CEntity* at(int index) const { return m_entities[std::size_t(index)].get(); }
    CEntity* add(std::unique_ptr<CEntity> entity);
    /// Deletes in one pass every entity that `drop` names, keeping the order of the others.
    template<typename Drop>
    void removeIf(Drop drop)
    {
        std::erase_if(m_entities,
                      [&](const std::unique_ptr<CEntity>& entity) { return drop(*entity); });
    }

    auto begin() const { return m_entities.begin(); }
    auto end() const { return m_entities.end(); }

private:
    std::vector<std::unique_ptr<CEntity>> m_entities;
};

/// `summary` built anew from the key properties of an entry of the type, given its data.
void SummariseEntry(CvSummary& summary, const syncmodel::CvData* data, int type,
                    const syncmodel::CSynchSetup& setup, const syncmodel::CMapSetup& maps);

/// The stored name of an entity stream: two hexadecimal digits of the type, eight of the number.
QString ShadowStreamName(int type, std::uint32_t number);

} // namespace synch
