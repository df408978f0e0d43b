// The presets as the pages show them: what is locked, the summary dialog, the data-type and PC
// application pages, and the data-type choice of the direction page.

#include "quenlo2/admin/admindialog.h"
#include "quenlo2/admin/adminsettings.h"

#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"

namespace quenlo2 {

namespace {

using syncdialogs::CKavrelPropertyPage;
using syncmodel::E_FAIL;
using syncmodel::E_INVALIDARG;
using syncmodel::E_POINTER;

constexpr int kTypeCount = 32;
// Numbers of data types, which are also bit positions in the type masks: kFiles, 16, is bit
// 0x10000. The calendar covers the types 0 to 3, hence the four bits of kCalendarBits.
constexpr int kCalendar = 0, kContacts = 4, kBookmarks = 5, kEmail = 6, kNotes = 7, kFiles = 16;
constexpr std::uint32_t kCalendarBits = 0xF;
constexpr std::uint32_t kAdminButton = 20903;
constexpr std::uint32_t kChoiceBox = 20900;
// InitDataTypeChoice() moves these up by kChoiceBoxRoom when the choice box is hidden.
constexpr std::uint32_t kDirectionControls[] = {20756, 20758, 20757, 20760};
// Disabled under a locked direction. The replace box is not among them, because
// UpdateReplaceOption() decides about it by its own rule.
constexpr std::uint32_t kDirectionButtons[] = {20756, 20758, 20757};
constexpr std::uint32_t kReplaceBox = 20760;
constexpr int kChoiceBoxRoom = 50;
// The mode that ApplyReplaceDirection() stores. A lock on kSecondDirection lets it stand.
constexpr std::uint16_t kReplaceDirection = 274;
constexpr std::uint16_t kSecondDirection = 2;

// The type must be from 0 to 31, as a wider shift of a 32-bit value is undefined.
std::uint32_t bitOf(int dataType)
{
    return std::uint32_t(1) << dataType;
}

bool isOneOf(const QString& text, std::initializer_list<const char16_t*> choices)
{
    for (const char16_t* choice : choices) {
        if (text == QStringView(choice))
            return true;
    }
    return false;
}

// Any other text, an empty one included, counts as not locked here. The same holds for
// isLockedDirection().
bool isLockedSelection(const QString& preset)
{
    return isOneOf(preset, {u"2", u"4"});
}

bool isLockedDirection(const QString& preset)
{
    return isOneOf(preset, {u"4", u"5", u"6"});
}

/// The offered bit of a type: bookmarks and files come from the other types' mask.
bool isOffered(int dataType, std::uint32_t types, std::uint32_t otherTypes)
{
    const std::uint32_t mask = dataType == kBookmarks || dataType == kFiles ? otherTypes : types;
    return mask & bitOf(dataType);
}

/// Whether the partnership's phone synchronises e-mail: it names a largest e-mail size.
bool hasEmailCapability(const CSetupCollection& setups)
{
    return setups.m_nMaxEmailSize != 0;
}

/// The phone's data types, without e-mail when the phone cannot synchronise it.
std::uint32_t phoneTypesOf(const CSetupCollection& setups)
{
    std::uint32_t types = setups.m_dwDeviceDataTypes;
    if (!hasEmailCapability(setups))
        types &= ~bitOf(kEmail);
    return types;
}

// Pairs an application's number with the string of its name. Numbers missing from the table, such
// as 9 and 13, have no name.
struct ApplicationName
{
    int application;
    std::uint32_t stringId;
};
constexpr ApplicationName kApplicationNames[] = {
    {4, 20010},  {5, 20011},  {6, 20012},  {7, 20013},  {8, 20014},  {10, 20162},
    {11, 20016}, {12, 20015}, {14, 20102}, {15, 20116}, {16, 20160},
};

/// One line of the summary.
struct SummaryKind
{
    // One of these bits in the offered mask is enough. The calendar's line tests 0x1 alone, while
    // the data-type page tests all of kCalendarBits.
    std::uint32_t offeredBits;
    // Tests `otherTypes` instead of `types`, in line with isOffered().
    bool fromOtherTypes;
    // Leaves the line out when the page's setups have no e-mail capability.
    bool needsEmail;
    // The type whose presets are described, and whose bit in the disabled mask drops the line.
    int presetType;
    std::uint32_t label;
    std::uint32_t lineTemplate;
};
/// In the order in which the summary lists them.
constexpr SummaryKind kSummaryKinds[] = {
    {0x1, false, false, kCalendar, 20649, 20212},  {0x10, false, false, kContacts, 20646, 20213},
    {0x40, false, true, kEmail, 20601, 20214},     {0x80, false, false, kNotes, 20602, 20217},
    {0x20, true, false, kBookmarks, 20755, 20216}, {0x10000, true, false, kFiles, 20801, 20215},
};

/// A kind of the data-type page's check boxes.
struct PageKind
{
    int presetType;
    // Handed to the page as a whole, so the calendar's four types are locked and selected
    // together.
    std::uint32_t bits;
    bool fromOtherTypes;
    bool needsEmail;
};
constexpr PageKind kPageKinds[] = {
    {kCalendar, kCalendarBits, false, false},
    {kContacts, 0x10, false, false},
    {kNotes, 0x80, false, false},
    {kEmail, 0x40, false, true},
    {kBookmarks, 0x20, true, false},
    {kFiles, 0x10000, true, false},
};

/// The items of the choice box, in their order.
struct ChoiceItem
{
    std::uint32_t stringId;
    int dataType;
    // Tests all of the phone's types instead of those that the phone and the PC share.
    bool fromPhoneTypes;
};
constexpr ChoiceItem kChoiceItems[] = {
    {20649, kCalendar, false}, {20646, kContacts, false}, {20602, kNotes, false},
    {20601, kEmail, false},    {20755, kBookmarks, true}, {20801, kFiles, true},
};

// Null both without a page and without a setup collection, so callers have one pointer to test. It
// points into the collection, so changes made through it are changes to the page's own setup.
syncmodel::CSynchSetup* setupOf(CKavrelPropertyPage* page)
{
    CSetupCollection* setups = page ? page->GetSetupCollection() : nullptr;
    return setups ? &setups->m_SynchSetup : nullptr;
}

/// The type and the calendar's other three with the calendar.
template<typename Apply>
void forTypeAndCalendar(int dataType, Apply apply)
{
    apply(dataType);
    if (dataType == kCalendar) {
        // The calendar thus reaches the types 0, 1, 2 and 3, while type 6 reaches 6 alone.
        for (int other = 1; other <= 3; ++other)
            apply(other);
    }
}

} // namespace

// An application that is not in the table gives an empty text, without the template's words.
QString CAdminSettings::FormatApplicationName(const QString& nameTemplate, int application)
{
    for (const ApplicationName& name : kApplicationNames) {
        if (name.application == application)
            return platform::formatMessage(nameTemplate,
                                           syncdialogs::LoadResourceString(name.stringId));
    }
    return {};
}

// Tells whether at least one lock concerns the user. A type counts only when it is offered and not
// disabled, and then a locked selection or a locked direction is enough; a PIM lock counts
// whatever the types are. With `types` 0x40 and type 6 enabled, the direction preset "5" for that
// type gives true.
bool CAdminSettings::HasLockedSettings(std::uint32_t types, std::uint32_t otherTypes) const
{
    const std::uint32_t disabled = GetDisabledDataTypes();
    const auto applies = [&](int dataType) {
        return isOffered(dataType, types, otherTypes) && !(disabled & bitOf(dataType));
    };
    for (int type = 0; type < kTypeCount; ++type) {
        if (applies(type) && isLockedSelection(GetSelectionPreset(type)))
            return true;
    }
    for (int type = 0; type < kTypeCount; ++type) {
        if (applies(type) && isLockedDirection(GetDirectionPreset(type)))
            return true;
    }
    return IsPimLocked();
}

// Selection "4" is tested first because it outweighs any direction. Selection "2" has a text of
// its own while the direction is free; otherwise the locked direction picks the text, in a variant
// for selection "2". So "2" with direction "5" gives string 20203, and direction "5" without it
// gives 20204. The result is empty when neither preset is locked, and ShowSummary() then leaves
// the line out.
QString CAdminSettings::DescribePreset(int dataType) const
{
    const QString selection = GetSelectionPreset(dataType);
    const QString direction = GetDirectionPreset(dataType);
    if (selection == u"4")
        return syncdialogs::LoadResourceString(20200);
    if (selection == u"2" && !isLockedDirection(direction))
        return syncdialogs::LoadResourceString(20222);
    struct Description
    {
        const char16_t* direction;
        std::uint32_t withSelection;
        std::uint32_t alone;
    };
    static constexpr Description kDescriptions[] = {
        {u"4", 20205, 20206}, {u"5", 20203, 20204}, {u"6", 20201, 20202}};
    for (const Description& description : kDescriptions) {
        if (direction == QStringView(description.direction))
            return syncdialogs::LoadResourceString(selection == u"2" ? description.withSelection
                                                                     : description.alone);
    }
    return {};
}

// Returns IDOK without opening a dialog when no lock applies. Otherwise it adds one line for each
// kind that passes the tests, then the PIM line, and returns the dialog's result.
int CAdminSettings::ShowSummary(CKavrelPropertyPage* page, std::uint32_t types,
                                std::uint32_t otherTypes) const
{
    if (!HasLockedSettings(types, otherTypes))
        return syncdialogs::IDOK;
    CAdminDialog dialog(page ? page->window() : nullptr);
    const std::uint32_t disabled = GetDisabledDataTypes();
    const CSetupCollection* setups = page ? page->GetSetupCollection() : nullptr;
    QString summary;
    for (const SummaryKind& kind : kSummaryKinds) {
        const std::uint32_t offered = kind.fromOtherTypes ? otherTypes : types;
        // A disabled type gets no line even if its preset is locked, which agrees with
        // HasLockedSettings().
        if (!(offered & kind.offeredBits) || (disabled & bitOf(kind.presetType)))
            continue;
        // Without a page there is no phone to ask, so the e-mail line stays. With a page that has
        // no setups it is dropped.
        if (kind.needsEmail && page && !(setups && hasEmailCapability(*setups)))
            continue;
        const QString description = DescribePreset(kind.presetType);
        if (description.isEmpty())
            continue;
        summary +=
            platform::formatMessage(syncdialogs::LoadResourceString(kind.lineTemplate),
                                    syncdialogs::LoadResourceString(kind.label), description);
    }
    if (IsPimLocked()) {
        summary += platform::formatMessage(
            syncdialogs::LoadResourceString(20218), syncdialogs::LoadResourceString(20739),
            FormatApplicationName(syncdialogs::LoadResourceString(20211), GetPimApplication()));
    }
    dialog.m_strSummary = summary.replace(u'\t', u' ');
    return page ? page->RunChildDialog(&dialog) : dialog.DoModal();
}

// Locking and selecting are separate steps. A locked preset locks its kind even when the kind is
// not offered, but the selection is set only for an offered kind and, for e-mail, only when the
// phone can synchronise it. A kind whose preset cannot be parsed keeps its state.
std::int32_t CAdminSettings::ApplyPresetsToDataTypePage(IDataTypeChoices* page, std::uint32_t types,
                                                        std::uint32_t otherTypes) const
{
    if (!page)
        return E_POINTER;
    CKavrelPropertyPage& window = page->DataTypePage();
    if (IsPimLocked()) {
        // Both the sheet and its Back button may be absent, and the presets are still applied
        // then.
        if (syncdialogs::CKavrelPropertySheet* sheet = window.GetSheet()) {
            if (QWidget* back = sheet->GetDlgItem(syncdialogs::CKavrelPropertySheet::ID_WIZBACK))
                back->setEnabled(false);
        }
    }
    const CSetupCollection* setups = window.GetSetupCollection();
    for (const PageKind& kind : kPageKinds) {
        bool selected = false;
        bool locked = false;
        if (!ParseSelectionPreset(kind.presetType, selected, locked))
            continue;
        if (locked)
            page->LockDataType(kind.bits);
        const std::uint32_t offered = kind.fromOtherTypes ? otherTypes : types;
        const bool emailOk = !kind.needsEmail || (setups && hasEmailCapability(*setups));
        if ((offered & kind.bits) && emailOk)
            page->SetDataTypeSelected(kind.bits, selected);
    }
    return 0;
}

std::int32_t CAdminSettings::ApplyPimPreset(IPimApplicationChoice* page) const
{
    if (!page)
        return E_POINTER;
    const int application = GetPimApplication();
    // With -1 there is no application to select, so the page is left untouched.
    if (application == -1)
        return E_INVALIDARG;
    page->SelectApplication(application);
    // The preset is selected in either case; only a lock takes the choice away from the user.
    page->EnableApplicationBox(!IsPimLocked());
    return 0;
}

std::int32_t CAdminSettings::ShowAdminButton(CKavrelPropertyPage* page) const
{
    if (!page)
        return E_POINTER;
    const CSetupCollection* setups = page->GetSetupCollection();
    const std::uint32_t phone = setups ? phoneTypesOf(*setups) : 0;
    const std::uint32_t pc = setups ? setups->m_dwPcDataTypes : 0;
    // The button is hidden here but never shown, so a page with locked settings keeps it as it
    // was. The first mask holds what both sides offer and the second what the phone offers. With
    // 0x30 on the phone and 0x10 on the PC, contacts count through the first and bookmarks, 0x20,
    // through the second.
    if (!HasLockedSettings(phone & pc, phone))
        page->ShowDlgItem(kAdminButton, false);
    return 1;
}

// Decides whether the page sets its direction per data type. One direction preset that is not
// empty, locked or not, is enough if its type is offered and not disabled. The choice box is then
// shown and filled; otherwise it is hidden and the direction controls move into its room.
int CAdminSettings::InitDataTypeChoice(CKavrelPropertyPage* page)
{
    const CSetupCollection* setups = page ? page->GetSetupCollection() : nullptr;
    const std::uint32_t phone = setups ? phoneTypesOf(*setups) : 0;
    const std::uint32_t both = phone & (setups ? setups->m_dwPcDataTypes : 0);
    const std::uint32_t disabled = GetDisabledDataTypes();
    bool perType = false;
    for (int type = 0; type < kTypeCount && !perType; ++type) {
        if (GetDirectionPreset(type).isEmpty() || (disabled & bitOf(type)))
            continue;
        const bool other = type == kBookmarks || type == kFiles;
        perType = other ? (phone & bitOf(type)) != 0 : (both & bitOf(type)) != 0;
    }
    if (perType) {
        if (page) {
            // Has to precede the loop below, which adds its items through m_dataTypeChoice.
            m_dataTypeChoice.Attach(page->GetDlgItem(kChoiceBox));
            page->ShowDlgItem(kChoiceBox, true);
        }
        for (const ChoiceItem& item : kChoiceItems) {
            const std::uint32_t offered = item.fromPhoneTypes ? phone : both;
            if ((offered & bitOf(item.dataType)) && !(disabled & bitOf(item.dataType)))
                AddDataTypeItemById(item.stringId, item.dataType);
        }
        // Gives the methods that ask GetSelectedDataType() a type from the start, namely the first
        // one that was offered.
        m_dataTypeChoice.SetCurSel(0);
        return 1;
    }
    if (page) {
        page->ShowDlgItem(kChoiceBox, false);
        for (const std::uint32_t id : kDirectionControls) {
            // The move is relative, so this must run once per page: a second call would shift the
            // controls by another 50 pixels.
            if (QWidget* control = page->GetDlgItem(id))
                control->move(control->x(), control->y() - kChoiceBoxRoom);
        }
    }
    return 1;
}

// Gives -1 when nothing is selected, and callers must test for it before they use the number as a
// type.
int CAdminSettings::GetSelectedDataType()
{
    const int selected = m_dataTypeChoice.GetCurSel();
    if (selected < 0)
        return -1;
    // The type is kept as the item's data because the index depends on what was offered: if the
    // calendar was left out and contacts were not, index 0 stands for type 4.
    return m_dataTypeChoice.GetItemData(selected).toInt();
}

int CAdminSettings::AddDataTypeItem(const QString& text, int dataType)
{
    const int index = m_dataTypeChoice.AddString(text);
    // A negative index means that no item was added, so there is nothing to attach the type to.
    // The caller gets that index back.
    if (index >= 0)
        m_dataTypeChoice.SetItemData(index, dataType);
    return index;
}

int CAdminSettings::AddDataTypeItemById(std::uint32_t stringId, int dataType)
{
    return AddDataTypeItem(syncdialogs::LoadResourceString(stringId), dataType);
}

// Names the PC side of the chosen type. `text` is left as it was when the result is E_FAIL, which
// here also covers the case that no type is chosen.
std::int32_t CAdminSettings::GetSelectedTypeTargetName(CKavrelPropertyPage* page,
                                                       const QString& applicationName,
                                                       QString& text)
{
    const int type = GetSelectedDataType();
    syncmodel::CSynchSetup* setup = setupOf(page);
    if (!setup || type == -1)
        return E_FAIL;
    if (type == kBookmarks) {
        // Browser codes 1 and 2 have strings of their own; any other code falls back to the string
        // that files use.
        const std::uint16_t browser = setup->GetBookmarkBrowser();
        text = syncdialogs::LoadResourceString(browser == 1 ? 1990 : browser == 2 ? 1989 : 20221);
    } else if (type == kFiles) {
        text = syncdialogs::LoadResourceString(20221);
    } else {
        text = applicationName;
    }
    return 0;
}

// Stores mode 0 for the chosen type and leaves its conflict mode alone, unlike the other two
// methods that apply a direction. All three return 1 and change nothing when no type is chosen.
std::int32_t CAdminSettings::ApplyTwoWayDirection(CKavrelPropertyPage* page)
{
    syncmodel::CSynchSetup* setup = setupOf(page);
    if (!setup)
        return E_FAIL;
    const int type = GetSelectedDataType();
    if (type == -1)
        return 1;
    forTypeAndCalendar(type, [&](int each) { setup->SetDataSynchMode(each, 0); });
    return 0;
}

std::int32_t CAdminSettings::ApplyOneWayDirection(bool secondDirection, CKavrelPropertyPage* page)
{
    syncmodel::CSynchSetup* setup = setupOf(page);
    if (!setup)
        return E_FAIL;
    const int type = GetSelectedDataType();
    if (type == -1)
        return 1;
    // The two modes are stored as a pair: 2 with conflict mode 1 for the second direction, 1 with
    // conflict mode 0 for the first. For the calendar, all four types get the same pair.
    forTypeAndCalendar(type, [&](int each) {
        setup->SetDataSynchMode(each, secondDirection ? 2 : 1);
        setup->SetDataConflictMode(each, secondDirection ? 1 : 0);
    });
    return 0;
}

std::int32_t CAdminSettings::ApplyReplaceDirection(CKavrelPropertyPage* page)
{
    syncmodel::CSynchSetup* setup = setupOf(page);
    if (!setup)
        return E_FAIL;
    const int type = GetSelectedDataType();
    if (type == -1)
        return 1;
    forTypeAndCalendar(type, [&](int each) {
        setup->SetDataSynchMode(each, kReplaceDirection);
        // The same conflict mode as for the second one-way direction.
        setup->SetDataConflictMode(each, 1);
    });
    return 0;
}

// Reads the stored mode of the chosen type and lets a locked preset override it, without writing
// to the setup. `direction` is set only when the result is 0. For the calendar it reads type 0
// alone, as the methods that apply a direction give all four types the same mode.
std::int32_t CAdminSettings::GetDirectionWithPreset(std::uint16_t& direction,
                                                    CKavrelPropertyPage* page)
{
    syncmodel::CSynchSetup* setup = setupOf(page);
    if (!setup)
        return E_FAIL;
    const int type = GetSelectedDataType();
    if (type == -1)
        return 1;
    direction = setup->GetDataSynchMode(type);
    std::uint16_t preset = 0;
    bool locked = false;
    if (ParseDirectionPreset(type, preset, locked) && locked) {
        for (const std::uint32_t id : kDirectionButtons)
            page->EnableDlgItem(id, false);
        // Replacing counts as compatible with the second direction, so a lock on that one does not
        // undo it: a stored 274 stays under preset 2 but becomes 1 under preset 1.
        if (!(direction == kReplaceDirection && preset == kSecondDirection))
            direction = preset;
    }
    return 0;
}

// Leaves the replace box usable for a type without a lock or with a lock on the second direction.
// A locked preset of 1 disables it, a locked 2 does not, and files never have it.
std::int32_t CAdminSettings::UpdateReplaceOption(CKavrelPropertyPage* page)
{
    if (!page)
        return E_FAIL;
    const int type = GetSelectedDataType();
    if (type == -1)
        return 1;
    std::uint16_t preset = 0;
    bool locked = false;
    const bool lockedOther =
        ParseDirectionPreset(type, preset, locked) && locked && preset != kSecondDirection;
    page->EnableDlgItem(kReplaceBox, !lockedOther && type != kFiles);
    return 0;
}

// Also true when no type is chosen, or when the type's preset is not locked and so merely proposes
// a direction.
bool CAdminSettings::IsDirectionChoiceFree()
{
    const int type = GetSelectedDataType();
    if (type == -1)
        return true;
    std::uint16_t preset = 0;
    bool locked = false;
    return !(ParseDirectionPreset(type, preset, locked) && locked);
}

} // namespace quenlo2
