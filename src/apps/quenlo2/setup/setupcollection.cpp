#include "quenlo2/setup/setupcollection.h"

namespace quenlo2 {

CSetupCollection::CSetupCollection(const QString& deviceId)
    : m_strDeviceId(deviceId)
{}

CSetupCollection::~CSetupCollection()
{
    // The engine records go first, in a fixed order, while the main record they point at lives.
    m_pSyncMLSetup.reset();
    m_pKavrelSetup.reset();
    m_pNotesSetup.reset();
    m_pOrgSetup.reset();
    m_pWadrbSetup.reset();
    m_pOutlook2Setup.reset();
    m_pVistaPIMSetup.reset();
    m_pWindows7PIMSetup.reset();
    m_pFileFolderSetup.reset();
}

} // namespace quenlo2
