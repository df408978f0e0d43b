#pragma once

#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

class CSMLDeviceObject;
class CXMLObject;

/// The SyncML settings of a partner and what the SyncML engine learned of its client, in one
/// stream: the SyncML block first, exactly as `CSyncMLSetup` stores it, then the device
/// information from byte 16,688.
class KAVREL_EXPORT CSyncMLSetupHandler : public CBaseSetup
{
public:
    CSyncMLSetupHandler();
    ~CSyncMLSetupHandler() override;

    /// Keeps the DevInf version.
    int Reset() override;
    /// The result of reading the device information: 0, S_FALSE when there is none, E_FAIL for
    /// an unknown tag or a damaged part.
    HRESULT Load(platform::IComponent* source) override;
    /// Writes whatever the modified flag says, then cuts the stream to what it wrote. The
    /// result of writing the device information, or the first failed write.
    HRESULT Save(platform::IComponent* target) override;
    int Dump(QString* text, bool all) override;
    void DumpExtendedContents(QString* text) const;

    CSyncMLSetup& GetSetup() { return m_setup; }
    const CSyncMLSetup& GetSetup() const { return m_setup; }

    /// 0 created, 1 already there.
    HRESULT CreateStateInfo();
    HRESULT CreateFolders();
    /// The first record whose data type shares a bit with the mask, or none.
    CDataStore* FindDataStoreByType(std::uint16_t mask) const;
    CDataType11* FindDataType11ByType(std::uint16_t mask) const;
    /// Turns the phone's device information into capability records and setup fields: DevInf
    /// 1.2 (protocol mode 4) into one data store record for each data type, anything else into
    /// the property and parameter masks and the extension properties of 1.1. 0; E_FAIL without
    /// device information or when a 1.2 store cannot be built; 1 without a protocol mode.
    HRESULT ApplyDevInf(const CSMLDeviceObject* devInf);

    /// Whether the phone's device information names the property for a store of the
    /// content-type mask itself: unlike IsPropertyDeclared, a phone that declared nothing names
    /// nothing.
    bool IsPropertyListed(const QString& name, std::uint16_t storeMask) const;
    /// Whether the phone's device information names any property for a store of the
    /// content-type mask: one that names none takes all, as far as its declaration goes.
    bool DeclaresProperties(std::uint16_t storeMask) const;
    /// Whether the phone's device information declares the property (and, when given, every
    /// parameter of the `;`-separated list) for a store of the content-type mask. With DevInf 1.2
    /// the store's capabilities decide, and a store that declares no properties takes all; a
    /// VALUE must be one of those that the property names, where it names some. With 1.1 the
    /// setup's masks decide, 0 meaning all, and the recorded extension properties.
    bool IsPropertyDeclared(const QString& name, const QString* parameters,
                            std::uint16_t storeMask) const;

    /// The kinds of a property, given as TYPE values or bare kinds in the `;`-separated
    /// parameters, that the phone keeps and those that it leaves out, in capitals, as the values
    /// that it declares for the property's TYPE say. A phone that declares values that each name
    /// one kind keeps those that it names; one that declares values naming several kinds that it
    /// keeps together keeps the value with the most of the kinds given, and leaves out the rest.
    /// The kind that vCard gives a property of none (a TEL's VOICE, an EMAIL's INTERNET) is never
    /// left out. Where the phone declares no values, the 1.0 and 1.1 parameter mask of the
    /// property, where it holds some, leaves out the kinds that it lacks; otherwise nothing.
    struct Kinds
    {
        QStringList kept;
        QStringList leftOut;
    };
    Kinds KindsKept(const QString& name, const QString& parameters, std::uint16_t storeMask) const;
    /// The parameters of a property, given `;`-separated, that the phone leaves out, as it
    /// declares the property: where it names some parameters of the property, each parameter that
    /// it does not name, by its name in capitals ("LANGUAGE"), and each value that it does not
    /// list for a parameter whose values it lists ("RELATED=END"). Kinds, given as TYPE values or
    /// bare, are KindsKept's, unless the phone names no TYPE at all ("TYPE"). iCalendar's hyphen
    /// and vCalendar's blank in a value are one. Where the phone names no parameter of the
    /// property, the 1.0 and 1.1 parameter mask, where it has one for the property, tells which
    /// parameters it leaves out by their names ("RSVP" of an attendee); otherwise nothing is left
    /// out.
    QStringList ParametersLeftOut(const QString& name, const QString& parameters,
                                  std::uint16_t storeMask) const;
    /// The values of a property that the phone keeps and those that it leaves out, as they stand
    /// in the value, which may list several separated by `;` or `,` (CATEGORIES): where the phone
    /// lists the values that it keeps of the property, those that it lists, the hyphen and the
    /// blank taken as one, and all of them where it lists none.
    Kinds ValuesKept(const QString& name, const QString& value, std::uint16_t storeMask) const;

    void SetDevInfVersion(std::int16_t version);
    /// −1 without a version.
    std::int16_t GetDevInfVersion() const;
    HRESULT CreateDataStoreList() { return CreateList(m_dataStores); }
    HRESULT CreateDataTypeList() { return CreateList(m_dataTypes); }
    CBaseSetupArray* GetDataStores() const { return m_dataStores.get(); }
    CBaseSetupArray* GetDataTypes() const { return m_dataTypes.get(); }
    CSyncMLStateInfo* GetStateInfo() const { return m_stateInfo.get(); }
    CSyncMLFolders* GetFolders() const { return m_folders.get(); }
    CSyncMLHierarchyFolders* GetHierarchyFolders() const { return m_hierarchyFolders.get(); }
    void SetStateInfo(std::unique_ptr<CSyncMLStateInfo> info) { m_stateInfo = std::move(info); }
    void SetFolders(std::unique_ptr<CSyncMLFolders> folders) { m_folders = std::move(folders); }
    void SetHierarchyFolders(std::unique_ptr<CSyncMLHierarchyFolders> folders)
    {
        m_hierarchyFolders = std::move(folders);
    }

    HRESULT SaveSetupBlock(platform::IStream* stream);
    HRESULT LoadSetupBlock(platform::IStream* stream);
    HRESULT SaveAll(platform::IStream* stream);
    HRESULT LoadAll(platform::IStream* stream);
    HRESULT SaveDevInf(platform::IStream* stream);
    HRESULT LoadDevInf(platform::IStream* stream);

private:
    HRESULT applyDevInf12(const CSMLDeviceObject& devInf);
    void applyDevInf11(const CSMLDeviceObject& devInf);
    std::unique_ptr<CDataType11> vCalendarCapabilities(const CXMLObject& ctType);
    std::unique_ptr<CDataType11> vCardCapabilities(const CXMLObject& ctType);
    /// What the phone declares of the property beyond its bit, as the parameter names of its
    /// record: parameters, "NAME=value", the property's own "VALENUM=value" and "SIZE=n" (1.1).
    QStringList declarationOf(const QString& name, std::uint16_t storeMask) const;
    /// The values that the phone declares for the property's TYPE, in capitals, each as it
    /// declares it ("CELL,HOME"); empty where it declares none.
    QStringList declaredTypeValues(const QString& name, std::uint16_t storeMask) const;
    /// Of the parameters given, by the names by which the 1.0 and 1.1 parameter masks know them
    /// (a TEL's "CELL", an attendee's "RSVP"), those whose bit the property's mask lacks, where
    /// the mask holds some; nothing under 1.2.
    QStringList leftOutByMask(const QString& name, const QStringList& given,
                              std::uint16_t storeMask) const;
    HRESULT saveDevInf11(platform::IStream* stream) const;
    HRESULT saveDevInf12(platform::IStream* stream) const;
    HRESULT loadDevInf12(platform::IStream* stream);
    HRESULT loadDevInf11(platform::IStream* stream);

    CSyncMLSetup m_setup;
    std::unique_ptr<CProtocolMode> m_devInfVersion;
    std::unique_ptr<CBaseSetupArray> m_dataStores;
    std::unique_ptr<CBaseSetupArray> m_dataTypes;
    std::unique_ptr<CSyncMLStateInfo> m_stateInfo;
    std::unique_ptr<CSyncMLFolders> m_folders;
    std::unique_ptr<CSyncMLHierarchyFolders> m_hierarchyFolders;
};

} // namespace syncmodel
