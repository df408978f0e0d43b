#include "quenlo2/pages/advdirectionpage.h"

#include "quenlo2/pages/advconflictpage.h"
#include "quenlo2/pages/pcsidename.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include <QComboBox>

namespace quenlo2 {

namespace {

// Bits of the phone's allowed-direction word.
constexpr std::uint16_t kTwoWayBit = 0x01;
constexpr std::uint16_t kFirstOneWayBits = 0x2A;
constexpr std::uint16_t kSecondOneWayBits = 0x54;
constexpr std::uint16_t kReplaceBit = 0x40;

constexpr std::uint16_t kReplaceDirection = 274;
constexpr int kLastModeType = 16;

// The labels, each with the PC side's name.
constexpr std::uint32_t kFirstOneWayText = 20080;
constexpr std::uint32_t kSecondOneWayText = 20079;
constexpr std::uint32_t kReplaceText = 20103;

struct DirectionButton
{
    std::uint32_t id;
    std::uint16_t allowedBits;
};
constexpr DirectionButton kDirectionButtons[] = {
    {CAdvDirectionPage::kTwoWayButton, kTwoWayBit},
    {CAdvDirectionPage::kFirstOneWayButton, kFirstOneWayBits},
    {CAdvDirectionPage::kSecondOneWayButton, kSecondOneWayBits},
};

/// The direction code that a type's Direction preset gives back when Replace is unticked.
int directionOfPreset(const QString& preset)
{
    if (preset == u"1" || preset == u"4")
        return 2;
    if (preset == u"2" || preset == u"5")
        return 1;
    return 0;
}

} // namespace

CAdvDirectionPage::CAdvDirectionPage()
    : CKavrelPropertyPage(kPageId)
{}

void CAdvDirectionPage::RegisterControls()
{
    AddStaticText(20759, 3);
    AddComboBox(kChoiceBox, m_admin.DataTypeChoice());
    AddCheckButton(kReplaceBox);
    AddRadioButton(kTwoWayButton);
    AddRadioButton(kFirstOneWayButton);
    AddRadioButton(kSecondOneWayButton);
}

bool CAdvDirectionPage::DoDataExchange(bool save)
{
    ExchangeCheck(save, kReplaceBox, m_bReplace);
    ExchangeRadio(save, {kTwoWayButton, kFirstOneWayButton, kSecondOneWayButton}, m_nDirection);
    return true;
}

bool CAdvDirectionPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    m_admin.InitDataTypeChoice(this);
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kChoiceBox)))
        QObject::connect(box, &QComboBox::activated, this, [this] { OnChoiceChanged(); });
    Load();
    UpdateTexts();
    return true;
}

bool CAdvDirectionPage::OnSetActive()
{
    const bool result = CKavrelPropertyPage::OnSetActive();
    if (m_pSetupCollection) {
        m_nAllowed = std::uint16_t(m_pSetupCollection->m_nSynchModes);
        EnableDirectionButtons(true);
        if (!(m_nAllowed & kReplaceBit))
            ShowDlgItem(kReplaceBox, false);
    }
    OnChoiceChanged();
    return result;
}

bool CAdvDirectionPage::OnKillActive()
{
    UpdateData(true);
    return CKavrelPropertyPage::OnKillActive();
}

int CAdvDirectionPage::OnWizardNext()
{
    saveChoice();
    return CKavrelPropertyPage::OnWizardNext();
}

bool CAdvDirectionPage::OnApply()
{
    saveChoice();
    return CKavrelPropertyPage::OnApply();
}

/// Only a choice that the user made is stored: a stored direction that none of the buttons
/// stands for (a phone's slow one-way mode, say) would otherwise become the two-way direction
/// that the page starts with, even where the phone cannot synchronise both ways.
void CAdvDirectionPage::saveChoice()
{
    if (IsModified())
        Save();
}

bool CAdvDirectionPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    switch (id) {
    case kTwoWayButton:
    case kFirstOneWayButton:
    case kSecondOneWayButton:
        OnDirectionClicked();
        return true;
    case kReplaceBox:
        OnReplaceClicked();
        return true;
    default:
        return CKavrelPropertyPage::OnCommand(id, code);
    }
}

void CAdvDirectionPage::EnableDirectionButtons(bool enable)
{
    for (const DirectionButton& button : kDirectionButtons)
        EnableDlgItem(button.id, enable && (m_nAllowed & button.allowedBits) != 0);
}

QString CAdvDirectionPage::targetName()
{
    if (!m_pSetupCollection)
        return {};
    QString name;
    if (m_admin.GetSelectedTypeTargetName(this, PcApplicationName(*m_pSetupCollection), name) != 0)
        name = PcSideLabel(*m_pSetupCollection);
    return name;
}

void CAdvDirectionPage::UpdateTexts()
{
    const QString target = targetName();
    const auto text = [&](std::uint32_t id) {
        return platform::formatMessage(syncdialogs::LoadResourceString(id), target);
    };
    SetSkinnedRadioText(kFirstOneWayButton, text(kFirstOneWayText));
    SetSkinnedRadioText(kSecondOneWayButton, text(kSecondOneWayText));
    SetSkinnedControlText(kReplaceBox, text(kReplaceText));
}

void CAdvDirectionPage::Load()
{
    if (!m_pSetupCollection)
        return;
    std::uint16_t direction = 0;
    if (m_admin.GetDirectionWithPreset(direction, this) != 0)
        direction = m_pSetupCollection->m_SynchSetup.GetDataSynchMode(0);
    if (direction <= 2) {
        m_nDirection = direction;
        m_bReplace = 0;
    } else if (direction == kReplaceDirection) {
        m_nDirection = 2;
        m_bReplace = 1;
    }
    EnableDirectionButtons(!m_bReplace && m_admin.IsDirectionChoiceFree());
    if (m_admin.UpdateReplaceOption(this) == 1)
        EnableDlgItem(kReplaceBox, true);
    UpdateData(false);
}

void CAdvDirectionPage::Save()
{
    if (!m_pSetupCollection)
        return;
    UpdateData(true);
    syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    if (!m_bReplace) {
        if (m_nDirection == 0) {
            if (m_admin.ApplyTwoWayDirection(this) == 1)
                setup.SetAllDataSynchModes(0);
        } else if (m_nDirection == 1 || m_nDirection == 2) {
            const bool second = m_nDirection == 2;
            if (m_admin.ApplyOneWayDirection(second, this) == 1) {
                setup.SetAllDataSynchModes(second ? 2 : 1);
                setup.SetAllDataConflictModes(second ? 1 : 0);
            }
        }
        return;
    }
    if (m_admin.ApplyReplaceDirection(this) == 1) {
        setup.SetAllDataSynchModes(kReplaceDirection);
        setup.SetAllDataConflictModes(1);
    }
    m_nDirection = 2;
    UpdateData(false);
}

void CAdvDirectionPage::OnDirectionClicked()
{
    SetModified(true);
    UpdateData(true);
    Save();
    if (!m_pConflictPage || !m_pSetupCollection || !m_pSheet || m_pSheet->IsWizardMode())
        return;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    const std::uint32_t offered = m_pSetupCollection->m_dwDeviceDataTypes
                                  & m_pSetupCollection->m_dwPcDataTypes
                                  & ~m_admin.GetDisabledDataTypes();
    bool twoWay = false;
    for (int type = 0; type <= kLastModeType && !twoWay; ++type)
        twoWay = setup.GetDataSynchMode(type) == 0 && (offered & (1u << type));
    m_pConflictPage->ApplyToChildren(twoWay);
}

void CAdvDirectionPage::OnReplaceClicked()
{
    SetModified(true);
    UpdateData(true);
    if (m_bReplace) {
        EnableDirectionButtons(false);
        m_nDirection = 2;
    } else {
        EnableDirectionButtons(m_admin.IsDirectionChoiceFree());
        const int type = m_admin.GetSelectedDataType();
        m_nDirection = type == -1 ? 0 : directionOfPreset(m_admin.GetDirectionPreset(type));
    }
    UpdateData(false);
    OnDirectionClicked();
}

void CAdvDirectionPage::OnChoiceChanged()
{
    UpdateTexts();
    Load();
}

} // namespace quenlo2
