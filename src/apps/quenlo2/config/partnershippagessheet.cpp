/*
 * Builds one wizard or settings sheet from a copied request, runs it, and reads the pages' answers
 * back. The constructor makes only the empty sheet and page collection, so BuildWizard or
 * BuildSettings has to come before DoModal. The pages share the request's setup collection, and
 * the application set there decides which page slot is read back. Close is the way in from outside
 * while DoModal runs.
 */
#include "quenlo2/config/partnershippagessheet.h"

#include "quenlo2/config/configstrings.h"
#include "quenlo2/pages/bookmarkspage.h"
#include "quenlo2/pages/calendarpage.h"
#include "quenlo2/pages/emailpage.h"
#include "quenlo2/pages/enginepages.h"
#include "quenlo2/pages/filefolderpage.h"
#include "quenlo2/pages/finalpage.h"
#include "quenlo2/pages/pagecollection.h"
#include "quenlo2/pages/pimselectionpage.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncdialogs/base/kavrelcontrolconverter.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

namespace quenlo2 {

namespace {

using syncdialogs::CKavrelControlConverter;
using syncdialogs::CKavrelPropertyPage;
using syncdialogs::CKavrelPropertySheet;

constexpr std::uint32_t kWizardDataTypeTemplate = 20504;
constexpr std::uint32_t kSettingsDataTypeTemplate = 20503;
constexpr std::uint32_t kBookmarksTemplate = 20531;
// One calendar page serves all four low bits, so 0x4 alone is enough to show it.
constexpr std::uint32_t kCalendarTypes = 0xF;
constexpr std::uint32_t kEmailType = 0x40;
constexpr std::uint32_t kBookmarkType = 0x20;
constexpr std::uint32_t kFilesType = 0x10000;

/// The buttons of a sheet by their index in a press request.
constexpr int kButtonsByIndex[] = {
    CKavrelControlConverter::kBack,
    CKavrelControlConverter::kNext,
    CKavrelControlConverter::kFinish,
    CKavrelControlConverter::kOk,
    0, // a sheet without Apply
    CKavrelControlConverter::kCancel,
    CKavrelControlConverter::kHelp,
};

/// The settings sheet's page of a data type option, by its slot; none for one this program
/// does not have.
std::unique_ptr<CKavrelPropertyPage> makeOptionPage(int slot)
{
    switch (slot) {
    case CPageCollection::kCalendarSlot:
        return std::make_unique<CCalendarPage>();
    case CPageCollection::kEmailSlot:
        return std::make_unique<CEmailPage>();
    case CPageCollection::kBookmarksSlot:
        return std::make_unique<CBookmarksPage>();
    case CPageCollection::kFileFolderSlot:
        return std::make_unique<CFileFolderPage>();
    default:
        return nullptr;
    }
}

} // namespace

CPartnershipPagesSheet::CPartnershipPagesSheet(const SheetRequest& request,
                                               const DataTypePageKind& dataTypePage)
    : m_request(request)
    , m_dataTypeKind(dataTypePage)
    , m_pPages(std::make_unique<CPageCollection>())
{
    const bool wizard = request.kind == SheetRequest::Kind::Wizard;
    m_sheet = std::make_unique<CKavrelPropertySheet>(request.owner, wizard ? kStringWizardTitle
                                                                           : kStringSettingsTitle);
    if (wizard)
        m_sheet->SetWizardMode();
}

// Defaulted here because the header only forward-declares the page and sheet types, which
// unique_ptr must see complete to delete them.
CPartnershipPagesSheet::~CPartnershipPagesSheet() = default;

void CPartnershipPagesSheet::addDataTypePage(std::uint32_t templateId, std::uint32_t captionId)
{
    if (!m_dataTypeKind.make)
        return;
    // A null result leaves m_pDataTypePage empty, which Close and RestartChoice test before they
    // use it.
    m_pDataTypePage = m_dataTypeKind.make(*m_pPages, templateId, captionId);
    if (!m_pDataTypePage)
        return;
    m_pDataTypePage->SetSetupCollection(m_request.setups);
    syncdialogs::AddPageToSheet(*m_sheet, m_pDataTypePage.get());
}

void CPartnershipPagesSheet::BuildWizard()
{
    m_pSelectionPage = std::make_unique<CPimSelectionPage>(m_pPages.get());
    m_pSelectionPage->Construct(CPimSelectionPage::kPageId, kEnginePageCaption);
    m_pSelectionPage->SetSetupCollection(m_request.setups);
    // A locked choice keeps this page out of the sheet, but AdvanceLockedSelection still runs its
    // OnWizardNext, so it is given the sheet directly.
    if (m_request.pimLocked)
        m_pSelectionPage->SetSheet(m_sheet.get());
    else
        syncdialogs::AddPageToSheet(*m_sheet, m_pSelectionPage.get());
    addDataTypePage(kWizardDataTypeTemplate, kEnginePageCaption);
}

bool CPartnershipPagesSheet::BuildSettings()
{
    CSetupCollection& setups = *m_request.setups;
    const std::optional<PimPageKind> kind = PimPageKindOf(setups.GetPimApplication());
    // Made first because its data type mask decides which option pages appear, although it joins
    // the sheet last.
    std::unique_ptr<CKavrelPropertyPage> made = kind ? MakeEnginePage(*kind) : nullptr;
    if (!made)
        return false;
    made->Construct(m_request.pimPageTemplate, m_request.pimPageCaption);
    made->SetSetupCollection(&setups);
    // Stays usable after the move below: the collection then owns the page, and pimPage finds it
    // by its slot.
    CKavrelPropertyPage* page = made.get();
    m_pPages->Set(PageSlotOf(*kind), std::move(made));

    addDataTypePage(kSettingsDataTypeTemplate, kSettingsDataTypeTemplate);
    const std::uint32_t pcTypes = setups.m_dwPcDataTypes | std::uint32_t(page->GetDataTypeMask());
    // With m_dwPcDataTypes 0x20 and a page mask of 0x4F, pcTypes is 0x6F; shownDataTypes of 0x2F
    // then leaves 0x2F, which gives the calendar and bookmarks pages but no email page.
    const std::uint32_t shown = m_request.shownDataTypes & pcTypes;
    if (shown & kCalendarTypes)
        addSettingsPage(CPageCollection::kCalendarSlot, CCalendarPage::kPageId);
    // The type bit is not enough: ShowSettings sets m_dwEmailFolders to 0 for a SyncML phone
    // without a record, which leaves this page out.
    if ((shown & kEmailType) && setups.m_dwEmailFolders != 0)
        addSettingsPage(CPageCollection::kEmailSlot, CEmailPage::kPageId);
    if (shown & kBookmarkType)
        addSettingsPage(CPageCollection::kBookmarksSlot, kBookmarksTemplate);
    if (shown & kFilesType)
        addSettingsPage(CPageCollection::kFileFolderSlot, CFileFolderPage::kPageId);
    syncdialogs::AddPageToSheet(*m_sheet, page);
    return true;
}

void CPartnershipPagesSheet::addSettingsPage(int slot, std::uint32_t templateId)
{
    // A page already in the slot is added as it is, without a second Construct.
    if (!m_pPages->Get(slot)) {
        std::unique_ptr<CKavrelPropertyPage> made = makeOptionPage(slot);
        if (!made)
            return;
        made->Construct(templateId, templateId);
        made->SetSetupCollection(m_request.setups);
        m_pPages->Set(slot, std::move(made));
    }
    syncdialogs::AddPageToSheet(*m_sheet, m_pPages->Get(slot));
}

int CPartnershipPagesSheet::DoModal()
{
    return m_sheet->DoModal();
}

void CPartnershipPagesSheet::Close(int code)
{
    // Code 5 is the cancel path below. Of the others, 3 presses OK, while 4, -1 and 7 give button
    // 0 and do nothing.
    if (code != kCloseSheetCancel) {
        const int index = code;
        const int button =
            index >= 0 && index < int(std::size(kButtonsByIndex)) ? kButtonsByIndex[index] : 0;
        if (button != 0) {
            // Queued, so the press happens in the sheet's event loop after Close has returned.
            // With the sheet as context object, Qt drops the call if the sheet is destroyed first.
            QMetaObject::invokeMethod(
                m_sheet.get(), [sheet = m_sheet.get(), button] { sheet->PressButton(button); },
                Qt::QueuedConnection);
        }
        return;
    }
    if (m_pDataTypePage && m_dataTypeKind.cancel && !m_sheet->IsWizardMode())
        m_dataTypeKind.cancel(*m_pDataTypePage);
    // The pages close the dialogs that they run; the sheet ends whatever they answer.
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        if (CKavrelPropertyPage* page = m_sheet->GetPage(i); page->window())
            page->OnCancel();
    }
    // A page that is not shown yet can run a dialog too: an application's page asks for its
    // files while it is being set up, before it joins the sheet.
    for (int slot = 0; slot < CPageCollection::kSlotCount; ++slot) {
        // The qualified call runs the base class's OnCancel even where a page overrides it.
        if (CKavrelPropertyPage* page = m_pPages->Get(slot); page && !page->window())
            page->CKavrelPropertyPage::OnCancel();
    }
    m_sheet->EndDialog(syncdialogs::IDCANCEL);
}

int CPartnershipPagesSheet::AdvanceLockedSelection()
{
    // A settings sheet has no selection page and answers kWizardStay.
    return m_pSelectionPage ? m_pSelectionPage->OnWizardNext() : syncdialogs::kWizardStay;
}

CKavrelPropertyPage* CPartnershipPagesSheet::pimPage() const
{
    // Looked up on each call, because the application in the setups can change while the wizard
    // runs.
    const std::optional<PimPageKind> kind = PimPageKindOf(m_request.setups->GetPimApplication());
    return kind ? m_pPages->Get(PageSlotOf(*kind)) : nullptr;
}

std::optional<std::uint32_t> CPartnershipPagesSheet::PimPageDataTypes() const
{
    CKavrelPropertyPage* page = pimPage();
    if (!page)
        return std::nullopt;
    return std::uint32_t(page->GetDataTypeMask());
}

std::optional<bool> CPartnershipPagesSheet::SynchroniseNowChoice() const
{
    // The cast gives null for an empty slot as well as for a page of another type.
    const auto* final = dynamic_cast<const CFinalPage*>(m_pPages->Get(CPageCollection::kFinalSlot));
    if (!final)
        return std::nullopt;
    return final->m_bSynchroniseNow != 0;
}

std::optional<bool> CPartnershipPagesSheet::RepeatChoice() const
{
    if (!m_pSelectionPage)
        return std::nullopt;
    return m_pSelectionPage->m_bRepeat != 0;
}

bool CPartnershipPagesSheet::RestartChoice() const
{
    // False without a data type page or without a resetConfirmed callback.
    return m_pDataTypePage && m_dataTypeKind.resetConfirmed
           && m_dataTypeKind.resetConfirmed(*m_pDataTypePage);
}

} // namespace quenlo2
