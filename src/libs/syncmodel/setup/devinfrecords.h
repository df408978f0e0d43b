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

class CDataStoreObject;
class CPropParamObject;
class CPropertyObject;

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
    /// SeveralBits: two or more bits of the mask are set (the parameter combines values).
    void UpdateCombined();
    /// One value of a TYPE parameter: E_FAIL for an empty value, changing nothing.
    HRESULT SetFromTypeValue(const QString& value, std::uint32_t property, std::uint16_t dataType);
    /// E_FAIL without a parameter.
    HRESULT SetFromPropParam(const CPropParamObject* parameter, std::uint32_t property,
                             std::uint16_t dataType);

    std::uint32_t ParameterMask = 0;
    /// The parameter's name, or one value of a TYPE parameter.
    QString ParameterName;
    QString ParameterType;
    QString ParameterDisplayName;
    std::int32_t SeveralBits = 0;
};

class KAVREL_EXPORT CPropSupport : public CDevInfRecord
{
public:
    /// The largest size or count that the record keeps; a larger one declared is kept as it.
    static constexpr std::int16_t kLargestLimit = 32767;

    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    /// E_FAIL without a property, or when a parameter cannot be built.
    HRESULT SetFromDevInf(const CPropertyObject* property, std::uint16_t dataType);
    /// The parameter whose mask equals `mask`, or none.
    CParamSupport* FindParam(std::uint32_t mask) const;
    /// 1 when the parameters cover every bit of the mask (always for 0), else 0.
    int SupportsParams(std::uint32_t mask) const;
    /// 1 when the phone named `value` among the values of the parameter `name`, or named none of
    /// them, else 0.
    int SupportsParamValue(const QString& name, const QString& value) const;
    /// 1 when a parameter stands for several bits.
    int HasCombinedParam() const;

    std::uint32_t PropertyID = 0;
    QString PropertyName;
    QString PropertyDataType;
    /// −1 when the phone gave no limit.
    std::int16_t MaxPropertySize = -1;
    std::int16_t MaxPropertyOccur = -1;
    std::int32_t NoTruncate = 0;
    std::unique_ptr<CBaseSetupArray> Params;
};

class KAVREL_EXPORT CDataStore : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    /// E_FAIL without a store, or when a property cannot be built.
    HRESULT SetFromDevInf(const CDataStoreObject* store);
    CPropSupport* FindProperty(std::uint32_t identifier) const;
    /// Compares the stored names with the name without regard to case, as a vObject does, since a
    /// phone may declare a property in small letters.
    CPropSupport* FindMiscProperty(const QString& name) const;
    /// The record of the property of that name: by its bit, among the extension properties for
    /// an X- name, and by its name for a property that has no bit, of which the store may hold
    /// several under the bit 0.
    CPropSupport* FindPropertyNamed(const QString& name) const;

    std::uint16_t DataType = 0;
    std::int16_t FieldLevel = 0;
    std::int32_t Hierarchical = 0;
    std::int32_t MaxGUIDSize = 0;
    QString Name;
    std::unique_ptr<CBaseSetupArray> Properties;
    std::unique_ptr<CBaseSetupArray> MiscProperties;
};

/// How a record of 1.0 and 1.1 keeps among its parameter names the largest size of the value
/// that the phone declares: "SIZE=n".
inline constexpr char16_t kDeclaredSizePrefix[] = u"SIZE=";
/// How a record keeps among its parameter names each value that the phone declares it keeps of
/// the property itself, such as a STATUS of COMPLETED: "VALENUM=value", in capitals.
inline constexpr char16_t kDeclaredValuePrefix[] = u"VALENUM=";

class KAVREL_EXPORT CPropSupport11 : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    int HasParamName(const QString& name) const;
    /// The largest size of the value that the phone declares; −1 where it declares none.
    std::int32_t DeclaredSize() const;

    QString PropertyName;
    /// Absent until the first name.
    std::unique_ptr<QStringList> ParamNames;
};

class KAVREL_EXPORT CDataType11 : public CDevInfRecord
{
public:
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    /// Compares the stored names with the name without regard to case, as a vObject does, since a
    /// phone may declare a property in small letters.
    CPropSupport11* FindMiscProperty(const QString& name) const;

    std::uint16_t DataType = 0;
    std::unique_ptr<CBaseSetupArray> MiscProperties;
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
    /// 0 created, 1 already there.
    HRESULT CreateSessionInfoList();
    /// The first session info of that data type, or none.
    CSyncMLSetupSessionInfo* FindSessionInfo(std::uint16_t dataType) const;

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
    /// Mark A (the phone side's) and mark B (passed over by a path lookup that asks for it).
    std::int32_t Working[2] = {};
};

/// A list of OMA DS folders. A path is a sequence of folder names, each after a backslash
/// (backslashes in front are ignored); "/" is the root's identifier. Lookups by identifier and
/// by parent and name go through indexes that follow the list's own operations and the records
/// added to it; a caller that changes a folder's name, identifier or parent in place calls
/// `Reindex`, or gives it a name and parent through `SetPlace`.
class KAVREL_EXPORT CSyncMLFolders : public CDevInfRecord
{
public:
    CSyncMLFolders();
    ~CSyncMLFolders() override;

    int Reset() override;
    HRESULT WriteTo(platform::IStream* stream) const override;
    HRESULT ReadFrom(platform::IStream* stream) override;

    /// 0 created, 1 already there.
    HRESULT CreateList();
    /// Exact comparison.
    CSyncMLFolderInfo* FindByUID(const QString& uid);
    /// Without regard to case.
    CSyncMLFolderInfo* FindByType(const QString& type) const;
    CSyncMLFolderInfo* FindByName(const QString& name) const;
    /// Adds a folder at the top, named by the first segment of the path, unless a folder of that
    /// identifier exists. Always 0.
    HRESULT AddFolder(const QString& uid, const QString& path, const QString& type);
    /// Puts the folder at the head of the list, where lookups find it before the others.
    void AddAtHead(std::unique_ptr<CSyncMLFolderInfo> folder);
    /// The identifier of the folder that the path names; "/" when not found. A segment that is
    /// not found is passed over.
    QString ResolvePath(const QString& path);
    /// The same below `parentUid`; with `skipMarked`, folders that bear mark B are passed over.
    QString ResolvePathFrom(const QString& path, const QString& parentUid, bool skipMarked);
    /// The path of a folder; a single backslash for the root or an unknown identifier. A folder
    /// that is its own ancestor ends the walk.
    QString GetPath(const QString& uid);
    /// Renames an identifier, as a folder's own and as its children's parent. Always 0.
    HRESULT ReplaceUID(const QString& oldUid, const QString& newUid);
    /// Gives a folder of the list another name and parent, which lookups find at once.
    void SetPlace(CSyncMLFolderInfo& folder, const QString& parentUid, const QString& name);
    void Reindex();

    std::unique_ptr<CBaseSetupArray> Folders;

protected:
    virtual bool HasParents() const { return false; }

private:
    struct Index;
    Index& index();
    CSyncMLFolderInfo* folderAt(int position) const;

    std::unique_ptr<Index> m_index;
};

class KAVREL_EXPORT CSyncMLHierarchyFolders : public CSyncMLFolders
{
protected:
    bool HasParents() const override { return true; }
};

} // namespace syncmodel
