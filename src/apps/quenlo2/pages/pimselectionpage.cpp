/*
 * Lets the user pick a PC application and turns that choice into a further wizard page.
 * OnInitDialog fills the list and m_nComboIndex, the table through which later code converts
 * between application indices and list positions. Next and Finish both lead to takeApplication,
 * which makes the application's page, keeps it in the page collection and adds it to the sheet;
 * OnSetActive takes such pages away again when the user returns. Administrator settings in m_admin
 * can preset or lock the choice, and the setup collection receives the result.
 */
#include "quenlo2/pages/pimselectionpage.h"

#include "quenlo2/pages/enginepages.h"
#include "quenlo2/pages/pagecollection.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/pimsetup/pimdatatypes.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"

#include <QComboBox>
#include <QWidget>

namespace quenlo2 {

namespace {

using syncdialogs::CKavrelPropertySheet;

constexpr std::uint32_t kTitleLabel = 20734;
constexpr std::uint32_t kTextLabels[] = {20711, 20712, 20713};
constexpr int kTitleFont = 5;
constexpr int kTextFont = 3;
constexpr std::uint32_t kBookmarkType = 0x20;

/// The order in which coming back to the page discards the pages of an earlier choice.
constexpr int kEngineSlots[] = {
    CPageCollection::kNotesSlot,       CPageCollection::kOrganizerSlot,
    CPageCollection::kAddressBookSlot, CPageCollection::kOutlookSlot,
    CPageCollection::kVistaSlot,       CPageCollection::kWindows7Slot,
};

} // namespace

CPimSelectionPage::CPimSelectionPage(CPageCollection* pages)
    : CKavrelPropertyPage(kPageId)
    , m_pPages(pages)
{
    // A std::array of int starts with indeterminate values, so the table is filled here for
    // lookups that come before OnInitDialog.
    m_nComboIndex.fill(kNotListed);
}

void CPimSelectionPage::RegisterControls()
{
    AddStaticText(kTitleLabel, kTitleFont);
    for (const std::uint32_t label : kTextLabels)
        AddStaticText(label, kTextFont);
    AddComboBox(kApplicationCombo, m_applications);
    AddCheckButton(kRepeatBox);
}

bool CPimSelectionPage::DoDataExchange(bool save)
{
    ExchangeCheck(save, kRepeatBox, m_bRepeat);
    return true;
}

// An index without an entry or a text keeps kNotListed. The index must lie below
// kPimApplicationIndices, because the array access is unchecked. If index 4 is the first one
// added, m_nComboIndex[4] becomes 0, and a selection at position 0 later leads back to 4.
void CPimSelectionPage::AddApplication(int index)
{
    const PimApplicationEntry* entry = FindPimApplication(index, syncmodel::GetOSVersionCode());
    if (!entry)
        return;
    const QString text = LoadPageString(entry->listText);
    if (text.isEmpty())
        return;
    m_nComboIndex[std::size_t(index)] = m_applications.AddString(text);
}

bool CPimSelectionPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    m_nComboIndex.fill(kNotListed);
    const std::uint32_t applications =
        m_pSetupCollection ? m_pSetupCollection->m_dwPimApplications : 0;
    for (const int index : ListedPimApplications(applications, syncmodel::GetOSVersionCode()))
        AddApplication(index);
    // The preset needs the filled list, since SelectApplication looks positions up in
    // m_nComboIndex. A nonzero result falls back to the first entry.
    if (m_admin.ApplyPimPreset(this) != 0)
        m_applications.SetCurSel(0);
    // Whether the application's own page follows depends on the application.
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kApplicationCombo)))
        QObject::connect(box, &QComboBox::activated, this, [this] { UpdateWizardSteps(); });
    return true;
}

// The order matters: the remembered application is selected before UpdateWizardSteps, whose step
// count depends on the selection. QComboBox::activated reports only the user's own choices, so
// selecting from code has to be followed by an explicit update.
bool CPimSelectionPage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    discardEnginePages();
    selectLastApplication();
    UpdateWizardSteps();
    m_applications.SetFocus();
    if (CKavrelPropertySheet* sheet = GetSheet()) {
        for (const std::uint32_t button : {std::uint32_t(CKavrelPropertySheet::ID_WIZNEXT),
                                           std::uint32_t(CKavrelPropertySheet::ID_WIZFINISH)}) {
            if (QWidget* item = sheet->GetDlgItem(button))
                item->setEnabled(true);
        }
    }
    // Applied after selectLastApplication, so that a choice the preset makes through
    // SelectApplication replaces the remembered one.
    m_admin.ApplyPimPreset(this);
    // The buttons that UpdateWizardSteps chose stand: with the repeat box set only Finish goes on.
    NotifySheet(m_bRepeat ? syncdialogs::PSWIZB_FINISH : syncdialogs::PSWIZB_NEXT);
    return shown;
}

void CPimSelectionPage::selectLastApplication()
{
    // An application chosen last that this list does not hold leaves the choice the page made
    // when it opened, so that the box never stands empty while it lists an application.
    const int remembered = m_nComboIndex[std::size_t(ReadLastPimApplication())];
    if (remembered != kNotListed)
        m_applications.SetCurSel(remembered);
    else if (m_applications.GetCurSel() < 0 && m_applications.GetCount() > 0)
        m_applications.SetCurSel(0);
}

void CPimSelectionPage::discardEnginePages()
{
    if (!m_pPages)
        return;
    for (const int slot : kEngineSlots) {
        syncdialogs::CKavrelPropertyPage* page = m_pPages->Get(slot);
        if (!page)
            continue;
        // The sheet has to let go of the page before the collection's slot is cleared, as clearing
        // deletes the page and the sheet would keep a dangling pointer.
        if (CKavrelPropertySheet* sheet = GetSheet())
            syncdialogs::RemovePageIfPresent(*sheet, page);
        m_pPages->Set(slot, nullptr);
    }
}

void CPimSelectionPage::UpdateWizardSteps()
{
    // Brings the check box into m_bRepeat through DoDataExchange; without it the step count and
    // the buttons would follow the previous state.
    UpdateData(true);
    const int steps = WizardStepCount(m_pSetupCollection, m_bRepeat != 0, selectedApplication(),
                                      m_admin.GetDisabledDataTypes());
    NotifySheet(m_bRepeat ? syncdialogs::PSWIZB_FINISH : syncdialogs::PSWIZB_NEXT);
    if (CKavrelPropertySheet* sheet = GetSheet()) {
        sheet->SetStepCount(steps);
        sheet->UpdateStepCaption();
    }
}

bool CPimSelectionPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kRepeatBox) {
        UpdateWizardSteps();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

// Translates the list position back to an application index and then to its entry. With no
// selection the loop does not run and the result is the empty default.
SelectedApplication CPimSelectionPage::selectedApplication()
{
    const int selection = m_applications.GetCurSel();
    for (int index = 1; index < kPimApplicationIndices && selection >= 0; ++index) {
        if (m_nComboIndex[std::size_t(index)] != selection)
            continue;
        const PimApplicationEntry* entry = FindPimApplication(index, syncmodel::GetOSVersionCode());
        if (!entry)
            break;
        return {entry->applicationId, PimApplicationDataTypes(entry->applicationId)};
    }
    return {};
}

// With a locked choice or no window the list is not consulted and the administrator's application
// is taken. Otherwise the table is searched from 1, because 0 is the answer for no match.
int CPimSelectionPage::chosenIndex()
{
    if (m_admin.IsPimLocked() || !window()) {
        // The base's step below moves the step bar on; a page that was never shown leaves it.
        if (CKavrelPropertySheet* sheet = GetSheet())
            sheet->StepBack();
        return m_admin.GetPimApplication();
    }
    const int selection = m_applications.GetCurSel();
    for (int index = 1; index < kPimApplicationIndices; ++index) {
        if (m_nComboIndex[std::size_t(index)] == selection)
            return index;
    }
    return 0;
}

int CPimSelectionPage::OnWizardNext()
{
    // Refreshes m_bRepeat, which takeApplication hands to PrepareSetup.
    UpdateData(true);
    const int index = chosenIndex();
    if (syncmodel::failed(takeApplication(index)))
        return syncdialogs::kWizardStay;
    // Written only once the application was accepted, so a failed attempt does not change what
    // selectLastApplication picks next time.
    WriteLastPimApplication(index);
    return CKavrelPropertyPage::OnWizardNext();
}

std::int32_t CPimSelectionPage::takeApplication(int index)
{
    const PimApplicationEntry* entry = FindPimApplication(index, syncmodel::GetOSVersionCode());
    if (!entry || !m_pSetupCollection || !m_pPages)
        return syncmodel::E_FAIL;
    // Must precede PrepareSetup: the Windows Contacts pages, for example, return E_FAIL there when
    // the collection names another application than their own.
    m_pSetupCollection->SetPimApplication(entry->applicationId);
    const int slot = PageSlotOf(entry->page);
    if (syncdialogs::CKavrelPropertyPage* old = m_pPages->Get(slot)) {
        if (CKavrelPropertySheet* sheet = GetSheet())
            syncdialogs::RemovePageIfPresent(*sheet, old);
        m_pPages->Set(slot, nullptr);
    }
    std::unique_ptr<syncdialogs::CKavrelPropertyPage> made = MakeEnginePage(entry->page);
    if (!made)
        return syncmodel::E_FAIL;
    made->Construct(entry->pageTemplate, kEnginePageCaption);
    made->SetSetupCollection(m_pSetupCollection);
    // The raw pointer is taken before the move, which leaves `made` empty. From then on the
    // collection owns the page, and `page` is valid only until its slot is cleared.
    syncdialogs::CKavrelPropertyPage* page = made.get();
    m_pPages->Set(slot, std::move(made));

    const std::int32_t result = page->PrepareSetup(entry->version, m_bRepeat);
    // An abort deletes the page before the sheet has seen it. After any other failure the page
    // stays in its slot and still joins the sheet, while OnWizardNext remains here; a new attempt
    // for the same slot removes it first.
    if (result == syncmodel::E_ABORT) {
        m_pPages->Set(slot, nullptr);
        return result;
    }
    m_pSetupCollection->m_dwPcDataTypes = std::uint32_t(page->GetDataTypeMask());
    if (CKavrelPropertySheet* sheet = GetSheet())
        syncdialogs::AddPageToSheet(*sheet, page);
    if (syncmodel::succeeded(result))
        addPhoneBookmarks();
    return result;
}

// Relies on takeApplication having checked m_pSetupCollection for null.
void CPimSelectionPage::addPhoneBookmarks()
{
    bool selected = false;
    bool locked = false;
    // Stays empty when the administrator set nothing, which AddPhoneBookmarks can thus tell apart
    // from a preset of false.
    std::optional<bool> preset;
    if (m_admin.ParseSelectionPreset(syncmodel::kBookmarks, selected, locked))
        preset = selected;
    // Tests a single bit: device types of 0x21 include 0x20 and pass, 0x1F does not.
    if (m_pSetupCollection->m_dwDeviceDataTypes & kBookmarkType)
        AddPhoneBookmarks(*m_pSetupCollection, preset, m_admin.GetDisabledDataTypes());
}

bool CPimSelectionPage::OnWizardFinish()
{
    if (m_pSetupCollection)
        EnableOfferedDataTypes(*m_pSetupCollection);
    OnWizardNext();
    return CKavrelPropertyPage::OnWizardFinish();
}

void CPimSelectionPage::SelectApplication(int application)
{
    // Indices outside the table are ignored, since the array access itself checks nothing.
    if (application >= 0 && application < kPimApplicationIndices)
        m_applications.SetCurSel(m_nComboIndex[std::size_t(application)]);
}

void CPimSelectionPage::EnableApplicationBox(bool enable)
{
    EnableDlgItem(kApplicationCombo, enable);
}

} // namespace quenlo2
