// The PC applications that the wizard's first page offers for a phone and a system, the last
// choice kept for the user, the wizard's step count and the data types that the page switches
// on.

#include "quenlo2/setup/pimapplications.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/setup/synchsetup.h"

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::CSynchSetup;

namespace {

// These are the version codes that the list and lookup functions take as their second argument.
// The value -1 lies outside the positive codes, and with it neither index 10 nor index 15 is
// offered.
constexpr int kXp = 6;
constexpr int kVista = 7;
constexpr int kWindows7 = 8;
constexpr int kWindows10 = -1;

// Sets bit n for each index n, so {13, 12} gives 0x2000 | 0x1000 = 0x3000. The order of the
// indices and duplicates make no difference, and an empty list gives 0. An index has to lie
// between 0 and 31, since a wider or negative shift is undefined.
std::uint32_t bits(std::initializer_list<int> indices)
{
    std::uint32_t mask = 0;
    for (const int index : indices)
        mask |= 1U << index;
    return mask;
}

} // namespace

TEST(PimApplications, ListOffersWhatPhoneAndSystemAllowInItsOrder)
{
    // The expected lists keep one fixed order, whatever order the mask was built in: indices 4,
    // 11, 12, 16, 14 and 7 come back as 12, 11, 4, 7, 14, 16. Indices 0 to 3, 9 and 13 yield no
    // entry even when their bits are set. In the last three rows the same bits 10, 15 and 12 give
    // different lists, because 15 appears only with the Vista code and 10 only with the Windows 7
    // code.
    const struct
    {
        std::uint32_t mask;
        int versionCode;
        std::vector<int> listed;
    } cases[] = {
        {bits({13, 12}), kXp, {12}},
        {bits({0, 1, 2, 3, 9, 13}), kXp, {}},
        {bits({4, 11, 12, 16, 14, 7}), kXp, {12, 11, 4, 7, 14, 16}},
        {bits({16, 8}), kXp, {8, 16}},
        {bits({10, 15, 12}), kWindows10, {12}},
        {bits({10, 15, 12}), kVista, {12, 15}},
        {bits({10, 15, 12, 5}), kWindows7, {12, 5, 10}},
    };
    // The stream keeps std::hex once it is set, so std::dec has to come back before the version,
    // or the version would print in hexadecimal too.
    for (const auto& entry : cases)
        EXPECT_EQ(ListedPimApplications(entry.mask, entry.versionCode), entry.listed)
            << "mask " << std::hex << entry.mask << " version " << std::dec << entry.versionCode;
}

TEST(PimApplications, EachIndexNamesItsApplicationPageAndVersion)
{
    const PimApplicationEntry* notes8 = FindPimApplication(16, kXp);
    // The lookup returns a null pointer for an index without an entry, so the test has to stop
    // here rather than read through it.
    ASSERT_TRUE(notes8);
    EXPECT_EQ(notes8->applicationId, kPimNotes);
    EXPECT_EQ(notes8->page, PimPageKind::Notes);
    EXPECT_EQ(notes8->pageTemplate, 20511u);
    EXPECT_EQ(notes8->version, 8);
    EXPECT_EQ(notes8->listText, 20160u);
    const PimApplicationEntry* outlook = FindPimApplication(12, kXp);
    ASSERT_TRUE(outlook);
    EXPECT_EQ(outlook->applicationId, kPimOutlook);
    EXPECT_EQ(outlook->pageTemplate, 20528u);
    // The gaps are the indices that the list also leaves out, while -1 and 17 lie just beyond the
    // two ends of the range.
    for (const int none : {-1, 0, 1, 2, 3, 9, 13, 17})
        EXPECT_FALSE(FindPimApplication(none, kWindows7)) << none;
    EXPECT_FALSE(FindPimApplication(15, kWindows7)) << "Vista's entry only on Vista";
    EXPECT_TRUE(FindPimApplication(15, kVista));
}

TEST(PimApplications, LastChoiceOutsideTheIndicesCountsAsNotSet)
{
    // Zero doubles as "not set", which works because index 0 names no application. The check needs
    // settings that hold no LastApp value yet, so it has to come before the write.
    EXPECT_EQ(ReadLastPimApplication(), 0) << "nothing stored yet";
    ASSERT_TRUE(WriteLastPimApplication(14));
    EXPECT_EQ(ReadLastPimApplication(), 14);
    // The number goes straight into the registry, so that the range check on reading is what gets
    // tested. 17 is one past the highest index, 16.
    platform::Registry::user().setNumber(GetEnvironmentControl().GetSettingsKey(), u"LastApp"_qs,
                                         17);
    EXPECT_EQ(ReadLastPimApplication(), 0);
    // The text 12 would be a valid index as a number, so a result of 0 shows that the reader goes
    // by the kind of the value and does not convert it.
    platform::Registry::user().setString(GetEnvironmentControl().GetSettingsKey(), u"LastApp"_qs,
                                         u"12"_qs);
    EXPECT_EQ(ReadLastPimApplication(), 0) << "a value of another kind is not read";
}

TEST(PimApplications, StepsLeaveOutWhatPhoneOrSetupLacks)
{
    // The second member is a mask of the data types that the application handles. 0xDF has every
    // low bit but 0x20, the bookmarks, and yet Outlook gets a bookmarks step further down; 0x10 is
    // contacts alone.
    const SelectedApplication outlook{kPimOutlook, 0xDF};
    const SelectedApplication windows7{kPimWindows7, 0x10};
    // Without a setup nothing can be left out, so the count is the full 8, the same as for a setup
    // with every type switched on.
    EXPECT_EQ(WizardStepCount(nullptr, false, outlook, 0), 8);
    CSetupCollection setups(u"IMEI"_qs);
    CSynchSetup& setup = setups.m_SynchSetup;
    setups.m_dwDeviceDataTypes = 0x10;
    setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    // With the flag set, the count is 1 although the same setup gives 4 steps without it.
    EXPECT_EQ(WizardStepCount(&setups, true, outlook, 0), 1);
    EXPECT_EQ(WizardStepCount(&setups, false, outlook, 0), 4)
        << "no calendar, e-mail, bookmarks or files";
    EXPECT_EQ(WizardStepCount(&setups, false, windows7, 0), 3)
        << "Windows Contacts without the calendar needs no page of its own";
    EXPECT_EQ(WizardStepCount(&setups, false, {}, 0), 4) << "nothing selected yet";

    // The phone now offers appointments, contacts, e-mail, bookmarks and files. A step also needs
    // its type enabled in the setup, so calendar and e-mail raise the count from 4 to 6 first, and
    // bookmarks and files then bring it to 8.
    setups.m_dwDeviceDataTypes = 0x1 | 0x10 | 0x40 | 0x20 | 0x10000;
    setups.m_dwEmailFolders = 0xF;
    setup.SetDataTypeEnabled(syncmodel::kEvents,
                             1); // the phone has appointments only: still counts
    setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
    EXPECT_EQ(WizardStepCount(&setups, false, outlook, 0), 6);
    setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
    setup.SetDataTypeEnabled(syncmodel::kFiles, 1);
    EXPECT_EQ(WizardStepCount(&setups, false, outlook, 0), 8);
    // What the application or the administrator leaves out is not offered, whatever the setup.
    EXPECT_EQ(WizardStepCount(&setups, false, windows7, 0), 5) << "no calendar, no e-mail";
    // The last argument masks types out: 0x10000 takes away files and 0x40 e-mail, so 8 becomes 6.
    EXPECT_EQ(WizardStepCount(&setups, false, outlook, 0x10000 | 0x40), 6);
    setups.m_dwEmailFolders = 0;
    EXPECT_EQ(WizardStepCount(&setups, false, outlook, 0), 7) << "e-mail needs its folders";
}

TEST(PimApplications, TheApplicationsPageIsNeededForTheDataItSynchronises)
{
    // The rows pair an application with the data chosen for it. The page is needed only if the
    // application has settings for one of the chosen types: contacts alone need none for Windows
    // 7, but the calendar does, and for the address book it is the other way round. With no
    // application selected, chosen e-mail still calls for the page.
    const struct
    {
        std::uint16_t application;
        EnginePageData chosen;
        bool needed;
    } cases[] = {
        {kPimWindows7, {.contacts = true}, false},
        {kPimWindows7, {.calendar = true}, true},
        {kPimVista, {.contacts = true, .email = true}, false},
        {kPimAddressBook, {.calendar = true}, false},
        {kPimAddressBook, {.contacts = true}, true},
        {kPimOutlook, {}, false},
        {kPimOutlook, {.notes = true}, true},
        {kPimNone, {.email = true}, true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(IsEnginePageNeeded(entry.application, entry.chosen), entry.needed)
            << "application " << entry.application;
}

TEST(PimApplications, PhoneBookmarksJoinThroughTheBookmarkEngineUnlessThePresetSaysNo)
{
    // Without a preset, bookmarks go from off to on. A preset of false switches them off only when
    // 0x20 is also among the unsupported types; with a mask of 0 they end up on. In the last row a
    // preset of true does not switch them on while 0x20 is unsupported.
    const struct
    {
        std::optional<bool> presetSelected;
        std::uint32_t unsupported;
        bool enabledBefore;
        bool enabledAfter;
    } cases[] = {
        {std::nullopt, 0, false, true},
        {false, 0x20, true, false},
        {false, 0, true, true},
        {true, 0x20, false, false},
    };
    for (const auto& entry : cases) {
        CSetupCollection setups(u"IMEI"_qs);
        setups.m_dwDeviceDataTypes = 0x20;
        setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kBookmarks, entry.enabledBefore ? 1 : 0);
        AddPhoneBookmarks(setups, entry.presetSelected, entry.unsupported);
        // The PC side gains the bookmark type and its engine key in every row, even where the type
        // itself ends up disabled.
        EXPECT_EQ(setups.m_dwPcDataTypes, 0x20u);
        EXPECT_EQ(setups.m_SynchSetup.GetApplicationKey(1, syncmodel::kBookmarks), u"PINDLE"_qs);
        EXPECT_EQ(setups.m_SynchSetup.IsBookmarksEnabled(), entry.enabledAfter);
    }
    CSetupCollection without(u"IMEI"_qs);
    AddPhoneBookmarks(without, std::nullopt, 0);
    EXPECT_EQ(without.m_dwPcDataTypes, 0u) << "a phone without bookmarks adds nothing";
    EXPECT_FALSE(without.m_SynchSetup.IsBookmarksEnabled());
}

TEST(PimApplications, FinishSwitchesOnWhatBothSidesOfferWhenNothingIsChosen)
{
    CSetupCollection setups(u"IMEI"_qs);
    // The two masks share 0x1, 0x10 and 0x40, which are appointments, contacts and e-mail. Events
    // (0x2) are on the PC side only and notes (0x80) on the phone only, so neither may be switched
    // on.
    setups.m_dwDeviceDataTypes = 0x1 | 0x10 | 0x40 | 0x80;
    setups.m_dwPcDataTypes = 0x1 | 0x2 | 0x10 | 0x40;
    EnableOfferedDataTypes(setups);
    // This is a reference, so the checks after the second call see the changed setup and not a
    // copy of the first result.
    const CSynchSetup& setup = setups.m_SynchSetup;
    EXPECT_TRUE(setup.IsAppointmentsEnabled());
    EXPECT_FALSE(setup.IsEventsEnabled()) << "the phone lacks events";
    EXPECT_TRUE(setup.IsContactsEnabled());
    EXPECT_FALSE(setup.IsNotesEnabled()) << "the PC application lacks notes";
    EXPECT_FALSE(setup.IsEmailEnabled()) << "no e-mail folders";

    setups.m_dwEmailFolders = 0x8;
    // The first call left these two types on, and an enabled type counts as a choice that stops
    // the function from adding more. Both have to go off again before e-mail, which now has a
    // folder, can be switched on.
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
    setups.m_SynchSetup.SetDataTypeEnabled(syncmodel::kContacts, 0);
    EnableOfferedDataTypes(setups);
    EXPECT_TRUE(setup.IsEmailEnabled());

    // A choice already made stays as it is.
    CSetupCollection chosen(u"IMEI"_qs);
    chosen.m_dwDeviceDataTypes = chosen.m_dwPcDataTypes = 0x11;
    // Notes are in neither mask (0x11 is appointments and contacts), yet having them enabled is
    // enough to count as a choice, so contacts stay off.
    chosen.m_SynchSetup.SetDataTypeEnabled(syncmodel::kNotes, 1);
    EnableOfferedDataTypes(chosen);
    EXPECT_FALSE(chosen.m_SynchSetup.IsContactsEnabled());
}
