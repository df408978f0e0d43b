/*
 * Lets the user choose the kinds of data to synchronise and keeps the setup, the check boxes and
 * the other pages in step with that choice. The members behind the boxes are the working state:
 * TransferSetup moves them between controls and setup, and the step count, the buttons and the
 * dependent pages are worked out from them. On activation the page first narrows the choices to
 * what phone, PC and administrator settings permit, then applies the presets and stores the
 * result. In a wizard, following pages are created on Next and dropped on return; in a tabbed
 * sheet, existing pages are switched on or off instead.
 */
#include "quenlo2/pages/datatype/datatypepage.h"

#include "quenlo2/pages/advancedsheet.h"
#include "quenlo2/pages/bookmarkspage.h"
#include "quenlo2/pages/calendarpage.h"
#include "quenlo2/pages/emailpage.h"
#include "quenlo2/pages/filefolderpage.h"
#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/pagecollection.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/pimapplications.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include "quenlo2/environment/environment.h"

#include <QWidget>

#include <array>

namespace quenlo2 {

namespace {

using syncdialogs::CKavrelPropertyPage;
using syncdialogs::CKavrelPropertySheet;

// These masks are tested against the type masks of the phone and the PC. The calendar group covers
// four type bits behind one check box; each other group has a single bit.
constexpr std::uint32_t kCalendarTypes = 0xF;
constexpr std::uint32_t kContactsType = 0x10;
constexpr std::uint32_t kBookmarksType = 0x20;
constexpr std::uint32_t kEmailType = 0x40;
constexpr std::uint32_t kNotesType = 0x80;
constexpr std::uint32_t kFilesType = 0x10000;
/// The phone's device option of web feeds.
constexpr std::uint32_t kRssFeeds = 0x80000000;

constexpr std::uint32_t kPicture = 20700;
constexpr std::uint32_t kPictureImage = 5008;
constexpr std::uint32_t kFeedsText = 20155;
constexpr std::uint32_t kHeadingFormat = 20065;
constexpr std::uint32_t kNothingSelected = 20003;
constexpr std::uint32_t kResetQuestion = 20017;
constexpr std::uint32_t kCaption = 20000;
constexpr std::uint32_t kWizardCaption = 20001;
constexpr int kYesNoQuestion = 0x24;
constexpr int kYes = 6;
/// The step count with every page of the wizard.
constexpr int kAllSteps = 8;

/// The check boxes, in the order that takes the places of the page.
struct DataTypeBox
{
    std::uint32_t id;
    std::uint32_t groups;
    int CDataTypePage::*member;
};
// Each row ties a check box to its type bits and its member. Layout, exchange, locking and click
// handling all go through this table.
constexpr std::array kBoxes{
    DataTypeBox{CDataTypePage::kCalendarBox, kCalendarTypes, &CDataTypePage::m_bCalendar},
    DataTypeBox{CDataTypePage::kContactsBox, kContactsType, &CDataTypePage::m_bContacts},
    DataTypeBox{CDataTypePage::kNotesBox, kNotesType, &CDataTypePage::m_bNotes},
    DataTypeBox{CDataTypePage::kEmailBox, kEmailType, &CDataTypePage::m_bEmail},
    DataTypeBox{CDataTypePage::kBookmarksBox, kBookmarksType, &CDataTypePage::m_bBookmarks},
    DataTypeBox{CDataTypePage::kFilesBox, kFilesType, &CDataTypePage::m_bFiles},
};

/// The order in which the data exchange goes through the boxes.
constexpr std::array kExchangeOrder{CDataTypePage::kCalendarBox,  CDataTypePage::kContactsBox,
                                    CDataTypePage::kBookmarksBox, CDataTypePage::kNotesBox,
                                    CDataTypePage::kEmailBox,     CDataTypePage::kFilesBox};

/// The PC applications' pages, in the order in which the first one present counts.
constexpr std::array kEnginePageSlots{
    CPageCollection::kOutlookSlot, CPageCollection::kOrganizerSlot,
    CPageCollection::kNotesSlot,   CPageCollection::kAddressBookSlot,
    CPageCollection::kVistaSlot,   CPageCollection::kWindows7Slot};

/// The pages that follow the data type page in the wizard, dropped in this order.
constexpr std::array kFollowingSlots{CPageCollection::kCalendarSlot, CPageCollection::kEmailSlot,
                                     CPageCollection::kBookmarksSlot,
                                     CPageCollection::kFileFolderSlot, CPageCollection::kFinalSlot};

/// The name string of a PC application and major version; 0 for none.
std::uint32_t applicationNameString(std::uint16_t application, int major)
{
    struct Name
    {
        std::uint16_t application;
        int major;
        std::uint32_t string;
    };
    static constexpr Name kNames[] = {
        {kPimNotes, 4, 20012},     {kPimNotes, 5, 20013}, {kPimNotes, 6, 20014},
        {kPimNotes, 7, 20102},     {kPimNotes, 8, 20160}, {kPimOrganizer, 5, 20010},
        {kPimOrganizer, 6, 20011},
    };
    // These applications have a name for each listed major version, and an unlisted version ends
    // up with 0. kPimNotes with major 7 gives 20102, with major 9 it gives 0. The applications in
    // the switch below ignore the version.
    for (const Name& name : kNames) {
        if (name.application == application && name.major == major)
            return name.string;
    }
    switch (application) {
    case kPimOutlook:
        return 20015;
    case kPimAddressBook:
        return 20016;
    case kPimVista:
        return 20116;
    case kPimWindows7:
        return 20162;
    default:
        return 0;
    }
}

} // namespace

// The page collection may be null: the methods that use it test it first, and then leave the other
// pages alone.
CDataTypePage::CDataTypePage(CPageCollection* pages, std::uint32_t templateId)
    : CKavrelPropertyPage(templateId)
    , m_pPages(pages)
{}

CDataTypePage::~CDataTypePage() = default;

bool CDataTypePage::isWizard() const
{
    return GetSheet() && GetSheet()->IsWizardMode();
}

// Acts only in a tabbed sheet whose window exists; in a wizard the call does nothing.
void CDataTypePage::CancelPage()
{
    if (window() && !isWizard())
        OnCancel();
}

void CDataTypePage::RegisterControls()
{
    AddButton(kAdvancedButton, 9008, 9009);
    AddButton(kResetButton, 9010, 9011);
    AddButton(kPresetsButton, 9014, 9015);
    for (const DataTypeBox& box : kBoxes)
        AddCheckButton(box.id, box.id == kBookmarksBox);
    AddStaticText(20739, 5);
    AddStaticText(kApplicationHeading, 3);
    AddStaticText(20714, 5);
    AddStaticText(20715, 3);
    AddStaticText(20790, 3);
    AddStaticBitmap(kPicture, kPictureImage);
}

bool CDataTypePage::DoDataExchange(bool save)
{
    if (!CKavrelPropertyPage::DoDataExchange(save))
        return false;
    // The outer loop sets the order and the inner one finds the member that belongs to the box,
    // because kBoxes is sorted for the layout and has the bookmarks in a different place.
    for (const std::uint32_t id : kExchangeOrder) {
        for (const DataTypeBox& box : kBoxes) {
            if (box.id == id)
                ExchangeCheck(save, box.id, this->*box.member);
        }
    }
    return true;
}

// With store false, the setup goes to the members and then to the controls. With store true, the
// controls are read first, so a member changed in code must be shown with UpdateData(false)
// beforehand or its old tick is read back over it.
void CDataTypePage::TransferSetup(bool store)
{
    if (!m_pSetupCollection)
        return;
    syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    if (!store) {
        // One enabled calendar type is enough to tick the common box.
        m_bCalendar = setup.IsAnyDataTypeEnabled(kCalendarTypes);
        m_bContacts = setup.IsContactsEnabled();
        m_bBookmarks = setup.IsBookmarksEnabled();
        m_bEmail = setup.IsEmailEnabled();
        m_bNotes = setup.IsNotesEnabled();
        m_bFiles = setup.IsFilesEnabled();
        UpdateData(false);
        return;
    }
    UpdateData(true);
    // The single calendar box stands for four types, and each is enabled only if phone and PC both
    // have it. With a phone mask of 0xF and a PC mask of 0xD, a ticked box leaves the type of bit
    // 0x2 disabled.
    const std::uint32_t both =
        m_pSetupCollection->m_dwDeviceDataTypes & m_pSetupCollection->m_dwPcDataTypes;
    for (int type = syncmodel::kAppointments; type <= syncmodel::kToDos; ++type)
        setup.SetDataTypeEnabled(type, m_bCalendar && (both & (1u << type)));
    setup.SetDataTypeEnabled(syncmodel::kContacts, m_bContacts);
    setup.SetDataTypeEnabled(syncmodel::kBookmarks, m_bBookmarks);
    // Feeds need both the ticked bookmarks box and the phone's option. The call is made in either
    // case, so that unticking the box clears a feeds bit stored earlier.
    const bool feeds = m_bBookmarks && (m_pSetupCollection->m_dwDeviceOptions & kRssFeeds);
    StoreBookmarkFeeds(setup, feeds);
    setup.SetDataTypeEnabled(syncmodel::kEmail, m_bEmail);
    setup.SetDataTypeEnabled(syncmodel::kNotes, m_bNotes);
    setup.SetDataTypeEnabled(syncmodel::kFiles, m_bFiles);
}

bool CDataTypePage::IsAnySelected() const
{
    return m_bCalendar || m_bContacts || m_bEmail || m_bNotes || m_bBookmarks || m_bFiles;
}

// Without a setup collection the question is asked for kPimNone. Bookmarks and files are not
// passed on, so they have no influence on whether the PC application's page is needed.
bool CDataTypePage::IsEnginePageNeeded() const
{
    const std::uint16_t application =
        m_pSetupCollection ? m_pSetupCollection->GetPimApplication() : std::uint16_t(kPimNone);
    // The qualified name is required, as the member function of the same name would hide the free
    // one.
    return quenlo2::IsEnginePageNeeded(application, {.calendar = m_bCalendar != 0,
                                                     .contacts = m_bContacts != 0,
                                                     .notes = m_bNotes != 0,
                                                     .email = m_bEmail != 0});
}

// Starts from the full wizard and takes off one step for each page that is left out. With only
// calendar and e-mail ticked, the engine page needed and the PC application not locked, the count
// is 8 - 2 = 6. With only contacts ticked, no engine page and a locked application it is 8 - 4 - 1
// - 1 = 2.
void CDataTypePage::UpdateStepCount()
{
    int count = kAllSteps;
    // Contacts and notes are absent because they have no page of their own; they matter only
    // through the engine page.
    for (const int* chosen : {&m_bCalendar, &m_bEmail, &m_bBookmarks, &m_bFiles}) {
        if (!*chosen)
            --count;
    }
    if (!IsEnginePageNeeded())
        --count;
    if (m_admin.IsPimLocked())
        --count;
    if (GetSheet())
        GetSheet()->SetStepCount(count);
}

bool CDataTypePage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    m_admin.ShowAdminButton(this);
    TransferSetup(false);
    if (GetSheet() && !isWizard())
        GetSheet()->SelectTab(0);
    addBoxesToFamily();
    setBookmarksText();
    return true;
}

void CDataTypePage::addBoxesToFamily()
{
    m_family.SetDialog(window());
    // Emptying the family first keeps the boxes from being added twice if this runs again.
    m_family.RemoveAll();
    for (const DataTypeBox& box : kBoxes)
        m_family.AddControl(box.id, box.groups);
}

void CDataTypePage::setBookmarksText()
{
    const QString feeds = LoadPageString(kFeedsText);
    // The feeds label is used only if the phone has the option, the string could be loaded and the
    // box exists. Otherwise the box gets the string that has the same number as the control.
    const bool withFeeds = m_pSetupCollection && (m_pSetupCollection->m_dwDeviceOptions & kRssFeeds)
                           && !feeds.isEmpty() && GetDlgItem(kBookmarksBox);
    SetSkinnedControlText(kBookmarksBox, withFeeds ? feeds : LoadPageString(kBookmarksBox));
}

bool CDataTypePage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    if (isWizard())
        dropFollowingPages();
    else
        showApplicationHeading();
    // The order matters from here on. offerChoices works out the two type masks that the presets
    // receive and clears the choices that are not offered; the step count then uses the final
    // members. UpdateData(false) has to show them before TransferSetup(true) reads the controls
    // back.
    offerChoices();
    m_admin.ApplyPresetsToDataTypePage(this, m_dwAvailableTypes, m_dwAllowedTypes);
    UpdateStepCount();
    UpdateData(false);
    TransferSetup(true);
    UpdateDependentPages();
    if (QWidget* calendar = GetDlgItem(kCalendarBox))
        calendar->setFocus();
    OnDataTypeClicked();
    if (GetSheet() && GetSheet()->window())
        GetSheet()->window()->update(0, 0, 1, 1);
    // With a locked PC application the Back button is not offered, and UpdateStepCount leaves out
    // one step for the same reason.
    NotifySheet(m_admin.IsPimLocked() ? syncdialogs::PSWIZB_NEXT
                                      : syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

void CDataTypePage::dropFollowingPages()
{
    if (!m_pPages || !GetSheet())
        return;
    CKavrelPropertySheet& sheet = *GetSheet();
    for (const int slot : kFollowingSlots) {
        // The collection was given ownership of these pages, so each one leaves the sheet before
        // its slot is emptied. The empty slot is also what makes makeFollowingPages create the
        // page again on the next pass.
        if (CKavrelPropertyPage* page = m_pPages->Get(slot)) {
            syncdialogs::RemovePageIfPresent(sheet, page);
            m_pPages->Set(slot, nullptr);
        }
    }
    // Coming back puts the PC application's page into the sheet again.
    for (const int slot : kEnginePageSlots) {
        if (CKavrelPropertyPage* page = m_pPages->Get(slot)) {
            // OnWizardNext may have taken this page out of the sheet while leaving it in the
            // collection. The index test prevents adding it a second time.
            if (sheet.GetPageIndex(page) == -1)
                syncdialogs::AddPageToSheet(sheet, page);
            break;
        }
    }
}

void CDataTypePage::showApplicationHeading()
{
    if (!m_pSetupCollection)
        return;
    const std::uint16_t application = m_pSetupCollection->GetPimApplication();
    const int major = m_pSetupCollection->m_SynchSetup.GetAppVersion(syncmodel::kPcNode, 0);
    // An application without a name string still gets a heading, formatted with an empty name.
    const std::uint32_t nameString = applicationNameString(application, major);
    const QString name = nameString ? LoadPageString(nameString) : QString();
    SetControlText(kApplicationHeading,
                   platform::formatMessage(LoadPageString(kHeadingFormat), name));
}

// Without a setup collection all masks are 0, so every group is hidden and every choice is
// cleared.
void CDataTypePage::offerChoices()
{
    const std::uint32_t phone = m_pSetupCollection ? m_pSetupCollection->m_dwDeviceDataTypes : 0;
    const std::uint32_t pc = m_pSetupCollection ? m_pSetupCollection->m_dwPcDataTypes : 0;
    const std::uint32_t emailFolders =
        m_pSetupCollection ? m_pSetupCollection->m_dwEmailFolders : 0;
    // Allowed means that the phone has the type and the administrator has not disabled it;
    // available means that the PC has it as well. With phone 0x7F, disabled 0x40 and PC 0x1F,
    // allowed is 0x3F and available 0x1F. Calendar, contacts and bookmarks are then offered, but
    // e-mail, notes and files are not.
    m_dwAllowedTypes = phone & ~m_admin.GetDisabledDataTypes();
    m_dwAvailableTypes = m_dwAllowedTypes & pc;

    // Bookmarks and files do not depend on the PC application.
    const struct
    {
        std::uint32_t groups;
        bool offered;
    } offers[] = {
        {kCalendarTypes, (m_dwAvailableTypes & kCalendarTypes) != 0},
        {kContactsType, (m_dwAvailableTypes & kContactsType) != 0},
        {kNotesType, (m_dwAvailableTypes & kNotesType) != 0},
        {kEmailType, (m_dwAvailableTypes & kEmailType) && emailFolders != 0},
        {kBookmarksType, (m_dwAllowedTypes & kBookmarksType) != 0},
        {kFilesType, (m_dwAllowedTypes & kFilesType) != 0},
    };
    for (const auto& offer : offers) {
        if (offer.offered)
            m_family.ShowGroup(offer.groups);
        else
            m_family.HideGroup(offer.groups);
    }
    m_family.Layout();
    // A hidden box must not remain chosen, or it would still count for the steps, the following
    // pages and the stored setup. Only the members change here; OnSetActive brings them to the
    // controls afterwards.
    for (const auto& offer : offers) {
        if (offer.offered)
            continue;
        for (const DataTypeBox& box : kBoxes) {
            if (box.groups == offer.groups)
                this->*box.member = 0;
        }
    }
}

void CDataTypePage::LockDataType(std::uint32_t bits)
{
    m_family.DisableGroup(bits);
}

// Any shared bit is enough, so passing 0x1 alone changes the whole calendar box. The control shows
// the new value only after the next UpdateData(false).
void CDataTypePage::SetDataTypeSelected(std::uint32_t bits, bool selected)
{
    for (const DataTypeBox& box : kBoxes) {
        if (box.groups & bits)
            this->*box.member = selected;
    }
}

// The transfer comes first, because everything after it works from the members and not from the
// controls. The sheet's Next or OK button is enabled only while at least one box is ticked.
void CDataTypePage::OnDataTypeClicked()
{
    TransferSetup(true);
    SetModified(true);
    if (CKavrelPropertySheet* sheet = GetSheet()) {
        const std::uint32_t button =
            isWizard() ? std::uint32_t(CKavrelPropertySheet::ID_WIZNEXT) : std::uint32_t(kOk);
        if (QWidget* widget = sheet->GetDlgItem(button))
            widget->setEnabled(IsAnySelected());
    }
    UpdateDependentPages();
    UpdateStepCount();
    UpdateSheetCaption();
}

// Applies to the tabbed sheet only, where unneeded pages stay in place and have their controls
// switched. The wizard adds and removes whole pages instead.
void CDataTypePage::UpdateDependentPages()
{
    if (isWizard() || !m_pPages)
        return;
    const struct
    {
        int slot;
        const int* chosen;
    } options[] = {{CPageCollection::kCalendarSlot, &m_bCalendar},
                   {CPageCollection::kEmailSlot, &m_bEmail},
                   {CPageCollection::kBookmarksSlot, &m_bBookmarks}};
    for (const auto& option : options) {
        if (CKavrelPropertyPage* page = m_pPages->Get(option.slot))
            page->ApplyToChildren(*option.chosen);
    }
    if (auto* files =
            dynamic_cast<CFileFolderPage*>(m_pPages->Get(CPageCollection::kFileFolderSlot))) {
        // Defaults are filled in only when files are chosen and the page has no folder settings
        // yet, so existing settings are not replaced.
        if (m_bFiles && !files->HasFolderSettings() && m_pSetupCollection)
            files->SetDefaults(m_pSetupCollection->m_strDeviceId);
        files->ApplyToChildren(m_bFiles);
    }
    const bool needed = IsEnginePageNeeded();
    // Unlike the wizard code, which stops at the first page present, this passes the state to each
    // engine page in the collection.
    for (const int slot : kEnginePageSlots) {
        if (CKavrelPropertyPage* page = m_pPages->Get(slot))
            page->ApplyToChildren(needed);
    }
}

void CDataTypePage::showNothingSelected()
{
    GetEnvironmentControl().ShowMessageBox(window(), LoadPageString(kNothingSelected),
                                           LoadPageString(kCaption), kPageMessageType);
}

// The choice is transferred before the test, and an empty one keeps the sheet from applying after
// a message.
bool CDataTypePage::OnApply()
{
    TransferSetup(true);
    if (IsAnySelected())
        return CKavrelPropertyPage::OnApply();
    showNothingSelected();
    return false;
}

int CDataTypePage::OnWizardNext()
{
    TransferSetup(true);
    if (!IsAnySelected()) {
        showNothingSelected();
        return syncdialogs::kWizardStay;
    }
    if (!IsEnginePageNeeded() && m_pPages && GetSheet()) {
        for (const int slot : kEnginePageSlots) {
            if (CKavrelPropertyPage* page = m_pPages->Get(slot)) {
                // The page is only taken out of the sheet. It stays in its slot, so that
                // dropFollowingPages can put it back when the user returns.
                syncdialogs::RemovePageIfPresent(*GetSheet(), page);
                break;
            }
        }
    }
    // The new pages have to be in the sheet before the wizard moves on, since one of them may be
    // the next step.
    makeFollowingPages();
    return CKavrelPropertyPage::OnWizardNext();
}

void CDataTypePage::makeFollowingPages()
{
    if (!m_pPages || !GetSheet())
        return;
    const auto make = [this](int slot, bool wanted, auto create) {
        // A page that already has a slot is left as it is, which avoids a second copy in the
        // sheet.
        if (!wanted || m_pPages->Get(slot))
            return;
        std::unique_ptr<CKavrelPropertyPage> page = create();
        CKavrelPropertyPage* made = page.get();
        made->Construct(made->GetPageId(), kWizardCaption);
        // Moving the pointer hands the page to the collection; the object itself does not move, so
        // made stays valid below.
        m_pPages->Set(slot, std::move(page));
        // The page needs the setup collection before its defaults or its setup are prepared.
        made->SetSetupCollection(m_pSetupCollection);
        if (slot == CPageCollection::kFileFolderSlot) {
            if (m_pSetupCollection)
                static_cast<CFileFolderPage*>(made)->SetDefaults(m_pSetupCollection->m_strDeviceId);
        } else if (slot != CPageCollection::kFinalSlot) {
            made->PrepareSetup(0, 0);
        }
        syncdialogs::AddPageToSheet(*GetSheet(), made);
    };
    // The order of these calls is the order in which the pages are added to the sheet. The final
    // page is always wanted and comes last.
    make(CPageCollection::kCalendarSlot, m_bCalendar,
         [] { return std::make_unique<CCalendarPage>(); });
    make(CPageCollection::kEmailSlot, m_bEmail, [] { return std::make_unique<CEmailPage>(); });
    make(CPageCollection::kBookmarksSlot, m_bBookmarks,
         [] { return std::make_unique<CBookmarksPage>(); });
    make(CPageCollection::kFileFolderSlot, m_bFiles,
         [] { return std::make_unique<CFileFolderPage>(); });
    make(CPageCollection::kFinalSlot, true, [] { return std::make_unique<CFinalPage>(); });
}

int CDataTypePage::OnWizardBack()
{
    UpdateData(false);
    TransferSetup(true);
    return CKavrelPropertyPage::OnWizardBack();
}

bool CDataTypePage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    // A click on any of the check boxes leads to the same handler, which reads all of them again,
    // so the id is needed only to recognise a box.
    for (const DataTypeBox& box : kBoxes) {
        if (box.id == id) {
            OnDataTypeClicked();
            return true;
        }
    }
    switch (id) {
    case kAdvancedButton:
        ShowAdvancedSettingsSheet(this);
        return true;
    case kResetButton:
        OnResetClicked();
        return true;
    case kPresetsButton:
        OnShowPresets();
        return true;
    default:
        return CKavrelPropertyPage::OnCommand(id, code);
    }
}

void CDataTypePage::OnShowPresets()
{
    m_admin.ShowSummary(this, m_dwAvailableTypes, m_dwAllowedTypes);
}

void CDataTypePage::OnResetClicked()
{
    const int answer = GetEnvironmentControl().ShowMessageBox(
        window(), LoadPageString(kResetQuestion), LoadPageString(kCaption), kYesNoQuestion);
    if (answer != kYes)
        return;
    // The sheet ends with IDCANCEL, which by itself does not tell a confirmed reset from a cancel.
    // The flag makes that difference and is therefore set before the sheet ends.
    m_bResetConfirmed = true;
    if (GetSheet())
        GetSheet()->EndDialog(syncdialogs::IDCANCEL);
}

} // namespace quenlo2
