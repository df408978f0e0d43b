#include "quenlo2/pages/advconflictpage.h"

#include "quenlo2/pages/pcsidename.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/dialogenvironment.h"

namespace quenlo2 {

namespace {

constexpr std::uint32_t kPhoneSideString = 20043;
constexpr int kLastPimType = 7;
constexpr int kFilesType = 16;
constexpr std::uint16_t kTwoWay = 0;

} // namespace

CAdvConflictPage::CAdvConflictPage(bool enable)
    : CKavrelPropertyPage(kPageId)
{
    ApplyToChildren(enable);
}

void CAdvConflictPage::RegisterControls()
{
    AddStaticText(20721, 3);
    AddStaticText(20904, 3);
    AddRadioButton(kPcWins);
    AddRadioButton(kPhoneWins);
}

bool CAdvConflictPage::DoDataExchange(bool save)
{
    ExchangeRadio(save, {kPhoneWins, kPcWins}, m_nConflict);
    return true;
}

bool CAdvConflictPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    SetSkinnedRadioText(kPhoneWins, syncdialogs::LoadResourceString(kPhoneSideString));
    if (m_pSetupCollection)
        SetSkinnedRadioText(kPcWins, PcSideLabel(*m_pSetupCollection));
    Load();
    return true;
}

bool CAdvConflictPage::hasTwoWayType() const
{
    if (!m_pSetupCollection)
        return false;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    for (int type = 0; type <= kLastPimType; ++type) {
        if (setup.GetDataSynchMode(type) == kTwoWay && setup.IsDataTypeEnabled(type))
            return true;
    }
    return setup.GetDataSynchMode(kFilesType) == kTwoWay && setup.IsDataTypeEnabled(kFilesType);
}

bool CAdvConflictPage::OnSetActive()
{
    ApplyToChildren(hasTwoWayType());
    return CKavrelPropertyPage::OnSetActive();
}

bool CAdvConflictPage::OnApply()
{
    Save();
    return CKavrelPropertyPage::OnApply();
}

bool CAdvConflictPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kPhoneWins || id == kPcWins) {
        SetModified(true);
        Save();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void CAdvConflictPage::Load()
{
    if (!m_pSetupCollection)
        return;
    const std::uint16_t conflict = m_pSetupCollection->m_SynchSetup.GetTwoWayConflictMode();
    if (conflict == 0 || conflict == 1)
        m_nConflict = conflict;
    UpdateData(false);
}

void CAdvConflictPage::Save()
{
    UpdateData(true);
    if (m_pSetupCollection && (m_nConflict == 0 || m_nConflict == 1))
        m_pSetupCollection->m_SynchSetup.SetTwoWayConflictModes(std::uint16_t(m_nConflict));
}

} // namespace quenlo2
