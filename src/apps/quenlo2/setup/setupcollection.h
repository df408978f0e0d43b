#pragma once

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"
#include "syncmodel/setup/wadrbsetup.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace quenlo2 {

/// Protocol kinds of a partnership.
enum DeviceProtocol : std::uint16_t {
    kProtocolUnset = 0,
    kProtocolSyncML = 1,
    kProtocolPhoneEngine = 2
};

/// PC application ids of a partnership.
enum PimApplication : std::uint16_t {
    kPimNone = 0,
    kPimNotes = 17,
    kPimOrganizer = 18,
    kPimOutlook = 19,
    kPimAddressBook = 21,
    kPimVista = 22,
    kPimWindows7 = 23,
};

/// Everything that one partnership's configuration pages edit: the main setup and property-map
/// records, the protocol and PC application, the phone's capabilities that the pages consult,
/// and one record per engine, made when first asked for and kept until the collection ends.
/// Each engine record flags its data types for resynchronisation through the main record.
class CSetupCollection
{
public:
    explicit CSetupCollection(const QString& deviceId);
    ~CSetupCollection();
    CSetupCollection(const CSetupCollection&) = delete;
    CSetupCollection& operator=(const CSetupCollection&) = delete;

    std::uint16_t GetPimApplication() const { return m_nPimApplication; }
    CSetupCollection& SetPimApplication(std::uint16_t id)
    {
        m_nPimApplication = id;
        return *this;
    }
    std::uint16_t GetDeviceProtocol() const { return m_nProtocol; }
    CSetupCollection& SetDeviceProtocol(std::uint16_t kind)
    {
        m_nProtocol = kind;
        return *this;
    }

    syncmodel::CSyncMLSetup* GetSyncMLSetup() { return recordOf(m_pSyncMLSetup); }
    syncmodel::CKavrelSetup* GetKavrelSetup() { return recordOf(m_pKavrelSetup); }
    syncmodel::CNotesSetup* GetNotesSetup() { return recordOf(m_pNotesSetup); }
    syncmodel::COrgSetup* GetOrgSetup() { return recordOf(m_pOrgSetup); }
    syncmodel::CWadrbSetup* GetWadrbSetup() { return recordOf(m_pWadrbSetup); }
    syncmodel::COutlook2Setup* GetOutlook2Setup() { return recordOf(m_pOutlook2Setup); }
    syncmodel::CVistaPIMSetup* GetVistaPIMSetup() { return recordOf(m_pVistaPIMSetup); }
    syncmodel::CWindows7PIMSetup* GetWindows7PIMSetup() { return recordOf(m_pWindows7PIMSetup); }
    syncmodel::CFileFolderSetup* GetFileFolderSetup() { return recordOf(m_pFileFolderSetup); }

    /// Whether the record exists yet, without making it.
    bool HasSyncMLSetup() const { return m_pSyncMLSetup != nullptr; }

    std::uint32_t m_dwDeviceDataTypes = 0;
    std::uint32_t m_dwPcDataTypes = 0;
    syncmodel::CSynchSetup m_SynchSetup;
    syncmodel::CMapSetup m_MapSetup;
    std::int16_t m_nMaxEmailSize = 0;
    std::int16_t m_nDefEmailSize = 0;
    std::int16_t m_nSynchModes = 0;
    std::uint32_t m_dwEmailFolders = 0;
    std::uint32_t m_dwDeviceOptions = 0;
    std::uint32_t m_dwPimApplications = 0;
    QString m_strDeviceId;

private:
    template<typename Record>
    Record* recordOf(std::unique_ptr<Record>& record)
    {
        if (!record)
            record = std::make_unique<Record>(&m_SynchSetup);
        return record.get();
    }

    std::uint16_t m_nProtocol = kProtocolUnset;
    std::uint16_t m_nPimApplication = kPimNone;
    std::unique_ptr<syncmodel::CSyncMLSetup> m_pSyncMLSetup;
    std::unique_ptr<syncmodel::CKavrelSetup> m_pKavrelSetup;
    std::unique_ptr<syncmodel::CNotesSetup> m_pNotesSetup;
    std::unique_ptr<syncmodel::COrgSetup> m_pOrgSetup;
    std::unique_ptr<syncmodel::CWadrbSetup> m_pWadrbSetup;
    std::unique_ptr<syncmodel::COutlook2Setup> m_pOutlook2Setup;
    std::unique_ptr<syncmodel::CVistaPIMSetup> m_pVistaPIMSetup;
    std::unique_ptr<syncmodel::CWindows7PIMSetup> m_pWindows7PIMSetup;
    std::unique_ptr<syncmodel::CFileFolderSetup> m_pFileFolderSetup;
};

} // namespace quenlo2
