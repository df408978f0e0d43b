#include "quenlo2/pages/emailpage.h"

#include "quenlo2/pages/calendarpage.h"
#include "quenlo2/pages/datatype/textwithmessage.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/datetime/isodate.h"

#include <QComboBox>
#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kCountSpin = 20764;
constexpr std::uint32_t kSizeSpin = 20774;
constexpr std::uint32_t kCaption = 20000;
const QString kNumberFormat = u"%d"_qs;
constexpr std::uint32_t kRangeMessage = 20009;
constexpr std::uint32_t kNumberMessage = 20092;
constexpr std::uint32_t kNoFolderMessage = 20767;
constexpr std::uint32_t kSizeLabels[] = {20775, 20776};
constexpr std::uint32_t kWithoutAttachments = 20084;
constexpr int kEmailType = 6;
constexpr std::uint16_t kEmailBit = 0x40;
constexpr int kLargestSize = 9999;
constexpr int kLowestCount = 1;
constexpr int kHighestCount = 99;
constexpr int kWithAttachments = 1;
constexpr std::uint32_t kOnlyFolder = 8;
/// A held arrow of the size moves it faster and faster.
const std::vector<syncdialogs::CSpinButtonCtrl::Acceleration> kSizeAcceleration{
    {1, 1}, {4, 5}, {8, 20}, {12, 40}};

/// The folders that the partnership's PC application can synchronise.
std::uint32_t availableFolders(const CSetupCollection& setups)
{
    switch (setups.GetPimApplication()) {
    case kPimNotes:
    case kPimOutlook:
        return setups.m_dwEmailFolders & 0xF;
    case kPimAddressBook:
    case kPimVista:
    case kPimWindows7:
        return setups.m_dwEmailFolders & 0x8;
    default:
        return 0;
    }
}

syncmodel::CDateTime windowStart(int count, int unit)
{
    syncmodel::CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    syncmodel::CDateTime start = now;
    syncmodel::ComputeWindowBoundary(start, now, count, unit, true);
    return start;
}

} // namespace

CEmailPage::CEmailPage()
    : CKavrelPropertyPage(kPageId)
{}

int CEmailPage::maximumSize() const
{
    const int maximum = m_pSetupCollection ? m_pSetupCollection->m_nMaxEmailSize : 0;
    return maximum < 0 || maximum > kLargestSize ? kLargestSize : maximum;
}

void CEmailPage::RegisterControls()
{
    AddStaticText(20766, 5);
    AddStaticText(20767, 3);
    AddStaticText(20761, 4);
    AddStaticText(20762, 3, true);
    AddStaticText(20703, 3);
    AddStaticText(20770, 4);
    AddStaticText(20771, 3);
    AddStaticText(20775, 3);
    AddStaticText(20776, 3);
    for (const std::uint32_t id : kFolderBoxes)
        AddCheckButton(id);
    AddComboBox(kUnitBox, m_unitBox);
    AddComboBox(kAttachmentBox, m_attachmentBox);
    SkipControl(kCountEdit);
    SkipControl(kSizeEdit);
}

bool CEmailPage::DoDataExchange(bool save)
{
    if (!DDX_TextWithMessage(*this, save, kCountEdit, kNumberFormat, kNumberMessage, kCaption,
                             m_nCount)
        || !DDX_TextWithMessage(*this, save, kSizeEdit, kNumberFormat, kNumberMessage, kCaption,
                                m_nSize))
        return false;
    for (std::size_t i = 0; i < std::size(kFolderBoxes); ++i)
        ExchangeCheck(save, kFolderBoxes[i], m_bFolders[i]);
    return true;
}

bool CEmailPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    m_countSpin.Attach(GetDlgItem(kCountSpin), qobject_cast<QLineEdit*>(GetDlgItem(kCountEdit)));
    m_countSpin.SetRange(kLowestCount, kHighestCount);
    m_sizeSpin.Attach(GetDlgItem(kSizeSpin), qobject_cast<QLineEdit*>(GetDlgItem(kSizeEdit)));
    const int phoneMaximum = m_pSetupCollection ? m_pSetupCollection->m_nMaxEmailSize : 0;
    if (phoneMaximum <= 0) {
        m_nSize = 0;
        m_sizeSpin.SetRange(0, 0);
    } else {
        m_sizeSpin.SetRange(0, maximumSize());
        m_sizeSpin.SetAccel(kSizeAcceleration);
        const int standard = m_pSetupCollection->m_nDefEmailSize;
        if (standard >= 0 && standard <= maximumSize())
            m_nSize = standard;
    }
    FillWindowUnits(m_unitBox);
    m_attachmentBox.AddString(syncdialogs::LoadResourceString(kWithoutAttachments));
    m_attachmentBox.AddString(syncdialogs::LoadResourceString(kWithoutAttachments + 1));
    m_attachmentBox.SetCurSel(0);
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kAttachmentBox))) {
        QObject::connect(box, &QComboBox::activated, this, [this] {
            UpdateEmailControls();
            SetModified(true);
        });
    }
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kSizeEdit)))
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    ExchangeEmailSettings(false);
    return true;
}

bool CEmailPage::OnSetActive()
{
    const bool result = CKavrelPropertyPage::OnSetActive();
    const std::uint32_t available = m_pSetupCollection ? availableFolders(*m_pSetupCollection) : 0;
    for (std::size_t i = 0; i < std::size(kFolderBoxes); ++i)
        EnableDlgItem(kFolderBoxes[i], GetChildrenEnabled() && (available & kFolderBits[i]));
    if (QWidget* first = GetDlgItem(kFolderBoxes[0]))
        first->setFocus();
    UpdateEmailControls();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return result;
}

void CEmailPage::UpdateEmailControls()
{
    const bool enabled = GetChildrenEnabled();
    EnableDlgItem(kAttachmentBox, enabled);
    EnableDlgItem(kSizeEdit, enabled);
    for (const std::uint32_t id : kSizeLabels)
        EnableDlgItem(id, enabled);
}

bool CEmailPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    for (const std::uint32_t box : kFolderBoxes) {
        if (id == box) {
            SetModified(true);
            return true;
        }
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

bool CEmailPage::refuse(std::uint32_t focus, const QString& text)
{
    if (m_pSheet && m_pSheet->GetActivePage() != this)
        m_pSheet->SetActivePage(this);
    if (QWidget* control = GetDlgItem(focus))
        control->setFocus();
    ShowPageMessage(window(), text);
    return false;
}

bool CEmailPage::ValidateEmailSettings()
{
    if (!UpdateData(true))
        return false;
    const bool anyFolder = std::any_of(std::begin(m_bFolders), std::end(m_bFolders),
                                       [](int ticked) { return ticked != 0; });
    if (!anyFolder)
        return refuse(kFolderBoxes[0], syncdialogs::LoadResourceString(kNoFolderMessage));
    const QString range = syncdialogs::LoadResourceString(kRangeMessage);
    if (m_nCount < kLowestCount || m_nCount > kHighestCount)
        return refuse(kCountEdit, platform::formatMessage(range, kLowestCount, kHighestCount));
    const int maximum =
        m_pSetupCollection && m_pSetupCollection->m_nMaxEmailSize > 0 ? maximumSize() : 0;
    if (m_nSize < 0 || m_nSize > maximum)
        return refuse(kSizeEdit, platform::formatMessage(range, 0, maximum));
    return true;
}

void CEmailPage::ExchangeEmailSettings(bool save)
{
    if (save)
        saveSettings();
    else
        loadSettings();
}

void CEmailPage::loadSettings()
{
    if (!m_pSetupCollection)
        return;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    for (std::size_t i = 0; i < std::size(kFolderBits); ++i) {
        if (setup.GetFolderMask() & kFolderBits[i])
            m_bFolders[i] = 1;
    }
    m_nCount = setup.GetStartCount(kEmailType);
    m_nSize = std::min(setup.GetMemoLimit() / 1024, maximumSize());
    const bool attachments = setup.GetExcludeAttachments() == 0 && setup.GetBodyLimit() != 0;
    m_attachmentBox.SetCurSel(attachments ? kWithAttachments : 0);
    m_unitBox.SetCurSel(WindowUnitItem(setup.GetStartUnit(kEmailType)));
    UpdateData(false);
}

void CEmailPage::saveSettings()
{
    if (!m_pSetupCollection || !UpdateData(true))
        return;
    syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    const std::int16_t unit = WindowUnitOfItem(m_unitBox.GetCurSel());
    const std::int16_t count = std::int16_t(std::max(m_nCount, 1));
    bool reread = false;
    if (m_pSetupCollection->GetDeviceProtocol() == kProtocolSyncML) {
        const auto oldStart =
            windowStart(setup.GetStartCount(kEmailType), setup.GetStartUnit(kEmailType));
        const auto newStart = windowStart(count, unit);
        if (newStart < oldStart) {
            const QString clean = setup.GetCleanTimeDate(kEmailType);
            QString reference = (setup.GetUseShadowCutoff() & kEmailBit) && !clean.isEmpty()
                                    ? clean
                                    : setup.GetStartTimeText(kEmailType);
            syncmodel::CDateTime referenceDate;
            syncmodel::ParseIsoDateTime(&reference, referenceDate);
            if (!(newStart < referenceDate))
                setup.GetResynchFlags()->ModifyNewSource2(syncmodel::kPcNode, kEmailBit, 0);
            else
                reread = true;
        }
    } else {
        reread = unit != setup.GetStartUnit(kEmailType) || count != setup.GetStartCount(kEmailType);
    }
    setup.SetStartTime(kEmailType, count, unit);

    const std::int16_t oldExclude = setup.GetExcludeAttachments();
    const std::int32_t oldMemo = setup.GetMemoLimit();
    const std::uint32_t oldFolders = setup.GetFolderMask();
    if (m_nSize < 0 && m_pSetupCollection->m_nMaxEmailSize != 0)
        m_nSize = 0;
    const std::int32_t limit = m_nSize * 1024;
    if (m_attachmentBox.GetCurSel() == kWithAttachments) {
        setup.SetExcludeAttachments(0);
        setup.SetSizeLimits(limit, limit, limit);
    } else {
        setup.SetExcludeAttachments(1);
        setup.SetSizeLimits(limit, 0, limit);
    }
    std::uint32_t set = 0;
    std::uint32_t clear = 0;
    for (std::size_t i = 0; i < std::size(kFolderBits); ++i)
        (m_bFolders[i] ? set : clear) |= kFolderBits[i];
    setup.ModifyFolderMask(set, clear);

    const std::uint32_t folders = setup.GetFolderMask();
    if ((folders != oldFolders && folders != kOnlyFolder) || setup.GetMemoLimit() > oldMemo
        || setup.GetExcludeAttachments() != oldExclude)
        setup.GetResynchFlags()->ModifyNewSource2(syncmodel::kPcNode, kEmailBit, 0);
    if (reread)
        setup.GetResynchFlags()->ModifyNewSource(kEmailBit, 0);
}

bool CEmailPage::OnApply()
{
    if (!ValidateEmailSettings())
        return false;
    ExchangeEmailSettings(true);
    return CKavrelPropertyPage::OnApply();
}

int CEmailPage::OnWizardNext()
{
    if (!ValidateEmailSettings())
        return syncdialogs::kWizardStay;
    ExchangeEmailSettings(true);
    return CKavrelPropertyPage::OnWizardNext();
}

} // namespace quenlo2
