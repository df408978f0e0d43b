#pragma once

// What a SyncML handler remembers of a client device: its DevInf 1.1 data types or DevInf 1.2
// data stores, the state of an interrupted session and the OMA DS folder lists. These records
// are stored only inside the handler's stream; their own record operations answer E_NOTIMPL.

#include "syncmodel/setup/basesetup.h"

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace syncmodel {

/// Creates a list on first use: 1 when it existed, 0 when it was created.
KAVREL_EXPORT HRESULT CreateList(std::unique_ptr<CBaseSetupArray>& list);

/// The count of the present records of a list (0 without one), then each of them.
KAVREL_EXPORT HRESULT WriteRecordList(platform::IStream* stream, const CBaseSetupArray* list);

/// Reads `count` records into the list, created on first use. A record that the stream ends
/// inside makes the part damaged: E_FAIL, keeping the records read before it.
template<typename Record>
HRESULT ReadRecordList(platform::IStream* stream, std::int32_t count,
                       std::unique_ptr<CBaseSetupArray>& list)
{
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<Record>();
        const HRESULT result = record->ReadFrom(stream);
        if (result != S_OK)
            return result == S_FALSE ? E_FAIL : result;
        CreateList(list);
        list->Add(std::move(record));
    }
    return S_OK;
}

/// A record that only its handler stores.
class KAVREL_EXPORT CDevInfRecord : public CBaseSetup
{
public:
    int Reset() override { return 0; }
    HRESULT Load(platform::IComponent*) override { return E_NOTIMPL; }
    HRESULT Save(platform::IComponent*) override { return E_NOTIMPL; }
    int Dump(QString*, bool) override { return E_NOTIMPL; }

    virtual HRESULT WriteTo(platform::IStream* stream) const = 0;
    virtual HRESULT ReadFrom(platform::IStream* stream) = 0;
};

class KAVREL_EXPORT CParamSupport : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;
    /// Combined: two or more bits of the mask are set.
    void UpdateCombined();

    std::uint32_t ParameterMask = 0;
    QString Names;
    QString TypeName;
    QString DisplayName;
    bool Combined = false;
};

class KAVREL_EXPORT CPropSupport : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    std::uint32_t PropertyID = 0;
    QString Name;
    QString DataType;
    std::int16_t MaxSize = -1;
    std::int16_t MaxOccur = -1;
    std::int32_t NoTruncate = 0;
    std::unique_ptr<CBaseSetupArray> Parameters;
};

class KAVREL_EXPORT CDataStore : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    std::uint16_t DataType = 0;
    std::int16_t FieldLevel = 0;
    std::int32_t Hierarchical = 0;
    std::int32_t MaxGUIDSize = 0;
    QString Name;
    std::unique_ptr<CBaseSetupArray> Properties;
    std::unique_ptr<CBaseSetupArray> MiscProperties;
};

class KAVREL_EXPORT CPropSupport11 : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    QString Name;
    /// Absent until the first name.
    std::unique_ptr<QStringList> ParameterNames;
};

class KAVREL_EXPORT CDataType11 : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    std::uint16_t DataType = 0;
    std::unique_ptr<CBaseSetupArray> Properties;
};

class KAVREL_EXPORT CSyncMLSetupSessionInfo : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    std::uint16_t DataType = 0;
    std::int32_t SyncMode = 0;
};

class KAVREL_EXPORT CSyncMLStateInfo : public CDevInfRecord
{
public:
    CSyncMLStateInfo() { Reset(); }

    int Reset() override;
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    QString InterruptDate;
    std::int32_t Intentional = 0;
    std::int32_t CurSyncMLState = 0;
    std::int32_t PrevSyncMLState = 0;
    std::int32_t CurSyncMLPackage = 0;
    std::unique_ptr<CBaseSetupArray> Sessions;
    QString ChunkText;
    std::int32_t ChunkValue = 0;
    CByteStream ChunkData;
};

class KAVREL_EXPORT CSyncMLFolderInfo : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream*) const override { return E_NOTIMPL; }
    HRESULT ReadFrom(platform::IStream*) override { return E_NOTIMPL; }

    QString FolderName;
    QString FolderUID;
    QString FolderType;
    QString ParentUID;
    std::int32_t Working[2] = {};
};

class KAVREL_EXPORT CSyncMLFolders : public CDevInfRecord
{
public:
    int Reset() override;
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    std::unique_ptr<CBaseSetupArray> Folders;

protected:
    virtual bool HasParents() const { return false; }
};

class KAVREL_EXPORT CSyncMLHierarchyFolders : public CSyncMLFolders
{
protected:
    bool HasParents() const override { return true; }
};

} // namespace syncmodel
