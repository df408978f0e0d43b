#pragma once

#include "syncmodel/maps/mapentry.h"
#include "syncmodel/setup/basesetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"

#include "platform/export.h"

#include <array>
#include <memory>

namespace platform {
class ResourceModule;
}

namespace syncmodel {

class CEnvironmentControl;
class CMapData;
class CSynchSetup;

/// The property maps of a profile: per side and data type, which property is which property of
/// a common list. Kept in the "Mapping" stream.
class KAVREL_EXPORT CMapSetup : public CBaseSetup
{
public:
    static constexpr int kSides = 2;
    /// Flags of `AddMapEntry`.
    static constexpr int kMapIn = 0x1;
    static constexpr int kMapOut = 0x2;

    CMapSetup();
    ~CMapSetup() override;

    /// E_NOTIMPL.
    int Reset() override;
    HRESULT Load(platform::IComponent* source) override;
    /// Writes the whole record, modified or not.
    HRESULT Save(platform::IComponent* target) override;
    int Dump(QString* text, bool all) override;

    std::uint16_t GetIsMapped(int side) const { return m_isMapped[std::size_t(side)]; }
    CMapEntry* GetMapEntriesIn(int side, int type) const;
    CMapEntry* GetMapEntriesOut(int side, int type) const;
    CvData* GetCommonList(int type) const;

    /// New empty maps of the type on both sides; answers 1.
    int ResetDataType(int type);
    /// Answers 1.
    int AddMapEntry(int side, int type, const QString& name, const QString& parameters,
                    const QString& target, int flags);
    int AddPropertyMap(int type, const QString& target, int flags, const QString& parameters,
                       const QString& name);
    int AddPropertyMapSide0(int type, const QString& name, const QString& parameters, int flags,
                            const QString& target);
    int AddPropertyMapPair(int type, const QString& name0, const QString& parameters0, int flags0,
                           const QString& target, int flags1, const QString& parameters1,
                           const QString& name1);
    /// "target;[n]" with the first n that the entry does not hold yet.
    static QString UniqueTarget(const QString& target, const CMapEntry& entry);
    /// 1 with the common property of the map data; 0 without.
    int GetTargetProperty(int type, const CMapData* data, QString& name, QString& parameters) const;

private:
    void parseMapping(CvProperty& property, int type);
    void parseMappings(CMapEntry& entry, int type);
    CvData& commonList(int type);
    HRESULT loadEntry(platform::IStream* stream, int type, std::unique_ptr<CMapEntry>& slot);
    void dumpEntries(QString& out, const char* label, int side, int type,
                     const CMapEntry* entry) const;

    std::array<std::uint16_t, 4> m_isMapped{};
    std::unique_ptr<CMapEntry> m_in[kSides][kPimDataTypeCount];
    std::unique_ptr<CMapEntry> m_out[kSides][kPimDataTypeCount];
    std::unique_ptr<CvData> m_common[kPimDataTypeCount];
};

/// The display text of an application key: the suite's own name for the engines it knows (from
/// the language module when given), the description of its "SupportedApps" key, the phone's
/// name, or the key itself. Without an environment control one is made for the call.
KAVREL_EXPORT QString GetEngineDisplayName(const QString& key, int node,
                                           const CSynchSetup* settings,
                                           CEnvironmentControl* environment = nullptr,
                                           const platform::ResourceModule* strings = nullptr);

/// The stage text that the suite gives an application of a known key while it is read from or
/// written to, from the language module; empty for other keys and without a module.
KAVREL_EXPORT QString KnownApplicationStageText(const QString& key, bool reading,
                                                const platform::ResourceModule* strings);

} // namespace syncmodel
