// The administrator's presets as the pages show them: what counts as locked, the summary, the
// data-type page's check boxes and the PC application's box.

#include "pagesfixture.h"

#include "quenlo2/admin/admindialog.h"
#include "quenlo2/admin/adminsettings.h"

#include "ostrel/skin/skinmessages.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncmodel/setup/synchsetup.h"

#include <QDialog>
#include <QLabel>

#include <map>

using namespace quenlo2;

namespace {

// Writes administrator values through setAdminValue and checks what CAdminSettings makes of them:
// whether settings count as locked, the summary text, the calls made to a page and the modes
// stored in a setup. A test that needs values writes them before it constructs the CAdminSettings
// that has to see them. RecordingChoices takes the place of the real page and keeps the calls for
// comparison, while summaryShown drives the modal summary and hands back its text. The setups
// object comes from the base fixture.
class AdminPresets : public pagestest::PagesTest
{
};

/// The summary that ShowSummary shows, read from its dialog, which is then closed.
QString summaryShown(const CAdminSettings& admin, std::uint32_t types, std::uint32_t other)
{
    // ShowSummary also answers 1 when there is nothing to show, so the return value below does not
    // prove that a dialog opened. In that case this string stays empty and the caller's comparison
    // fails.
    QString shown;
    // Registered before ShowSummary is called, because that call blocks until the dialog closes,
    // and it is done(1) in this handler that closes it.
    support::whenModal([&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (ostrel::controlId(label) == CAdminDialog::kSummaryId)
                shown = label->text();
        }
        support::screenshot(dialog, u"quenlo2-admin-summary"_qs);
        dialog.done(1);
    });
    EXPECT_EQ(admin.ShowSummary(nullptr, types, other), 1);
    return shown;
}

/// What the presets did to the data-type page's boxes.
class RecordingChoices : public IDataTypeChoices, public IPimApplicationChoice
{
public:
    class Page : public syncdialogs::CKavrelPropertyPage
    {
    public:
        Page()
            : CKavrelPropertyPage(0)
        {}

    protected:
        void RegisterControls() override {}
    };

    syncdialogs::CKavrelPropertyPage& DataTypePage() override { return page; }
    // Locks from several calls add up in one mask. A selection is kept under the whole mask of its
    // call, so the calendar's four bits make one entry, {0xF, false}.
    void LockDataType(std::uint32_t bits) override { locked |= bits; }
    void SetDataTypeSelected(std::uint32_t bits, bool on) override { selected[bits] = on; }
    void SelectApplication(int number) override { application = number; }
    void EnableApplicationBox(bool enable) override { boxEnabled = enable; }

    Page page;
    std::uint32_t locked = 0;
    std::map<std::uint32_t, bool> selected;
    // The starting values -1 and true differ from the 12 and false that a test expects later, so a
    // call that was not made is noticed.
    int application = -1;
    bool boxEnabled = true;
};

} // namespace

TEST_F(AdminPresets, WithoutTheKeyNothingIsLockedAndNoSummaryIsShown)
{
    const CAdminSettings admin;
    EXPECT_FALSE(admin.HasLockedSettings(0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_EQ(admin.ShowSummary(nullptr, 0xFF, 0x10020), 1);
    RecordingChoices choices;
    // The two failures are told apart: E_INVALIDARG when a choice object is given but no
    // application is preset, E_POINTER when the object itself is null.
    EXPECT_EQ(admin.ApplyPimPreset(&choices), std::int32_t(0x80070057));
    EXPECT_EQ(admin.ApplyPimPreset(nullptr), std::int32_t(0x80004003));
}

TEST_F(AdminPresets, SummaryListsTheLockedKindsAndTheApplication)
{
    setAdminValue(u"ConSelection"_qs, u"2"_qs);
    setAdminValue(u"AptDirection"_qs, u"4"_qs);
    // Switched off by the administrator: neither locked nor listed.
    setAdminValue(u"NoteSelection"_qs, u"2"_qs);
    setAdminValue(u"NoteSupported"_qs, u"0"_qs);
    setAdminValue(u"PIMApplication"_qs, u"MSO"_qs);
    setAdminValue(u"PIMLocked"_qs, u"1"_qs);
    const CAdminSettings admin;
    EXPECT_TRUE(admin.HasLockedSettings(0x10, 0));
    EXPECT_EQ(admin.DescribePreset(4), u"Always synchronised."_qs);
    // The lines follow the order calendar, contacts, application, whatever the order in which the
    // values were set. The application is listed although the second mask is 0.
    EXPECT_EQ(summaryShown(admin, 0x91, 0),
              u"Calendar: Synchronised from the PC to the phone only when chosen.\n"
              "Contacts: Always synchronised.\n"
              "PC application: Microsoft Outlook\n"_qs);

    RecordingChoices choices;
    EXPECT_EQ(admin.ApplyPimPreset(&choices), 0);
    EXPECT_EQ(choices.application, 12);
    EXPECT_FALSE(choices.boxEnabled);
}

TEST_F(AdminPresets, LockedApplicationWithoutPresetStillCounts)
{
    setAdminValue(u"PIMLocked"_qs, u"1"_qs);
    const CAdminSettings admin;
    EXPECT_TRUE(admin.HasLockedSettings(0, 0));
    EXPECT_EQ(summaryShown(admin, 0, 0), u"PC application: \n"_qs);
}

TEST_F(AdminPresets, SelectionPresetsSetAndLockTheDataTypeBoxes)
{
    setAdminValue(u"AptSelection"_qs, u"4"_qs);
    setAdminValue(u"ConSelection"_qs, u"1"_qs);
    setAdminValue(u"EmailSelection"_qs, u"2"_qs);
    setAdminValue(u"FileSelection"_qs, u"2"_qs);
    // Too long for its value's room: no preset.
    setAdminValue(u"BkmkSelection"_qs, u"12"_qs);
    const CAdminSettings admin;
    RecordingChoices choices;
    choices.page.SetSetupCollection(&setups);
    setups.m_nMaxEmailSize = 0; // the phone synchronises no e-mail
    // AptSelection 4 clears and locks 0xF, although the mask names just the lowest of those bits.
    // ConSelection 1 ticks 0x10 without locking it. EmailSelection 2 locks 0x40 but sets no tick,
    // since the phone takes no e-mail. FileSelection 2 ticks and locks 0x10000.
    EXPECT_EQ(admin.ApplyPresetsToDataTypePage(&choices, 0xD1, 0x10020), 0);
    EXPECT_EQ(choices.locked, 0xFu | 0x40 | 0x10000);
    const std::map<std::uint32_t, bool> expected{{0xF, false}, {0x10, true}, {0x10000, true}};
    EXPECT_EQ(choices.selected, expected);
}

TEST_F(AdminPresets, ADirectionPresetTurnsTheStoredModeKeepingItsRunAndRefreshBits)
{
    // Presets 1 and 4 put 2 into the low bits, presets 2 and 5 put 1 there, and the higher bits
    // stay: 0x112 with preset 5 becomes 0x100 | 0x10 | 1 = 0x111.
    const struct
    {
        std::uint16_t stored;
        const char16_t* preset;
        std::uint16_t expected;
    } cases[] = {
        {0, u"1", 2},         {0, u"2", 1},
        {0x12, u"2", 0x11},   {0x12, u"4", 0x12},   // the phone's SyncML one-way modes
        {0x112, u"5", 0x111}, {0x102, u"2", 0x101}, // refreshes
        {0x12, u"3", 0x12},                         // a two-way preset sets nothing
    };
    constexpr int kContacts = 4;
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message()
                     << entry.stored << " with " << QString::fromUtf16(entry.preset).toStdString());
        syncmodel::CSynchSetup& setup = setups.m_SynchSetup;
        setup.SetDataSynchMode(kContacts, entry.stored);
        setAdminValue(u"ConDirection"_qs, QString::fromUtf16(entry.preset));
        EXPECT_EQ(CAdminSettings().ApplyPresetsToSetup(setup, true), 0);
        EXPECT_EQ(setup.GetDataSynchMode(kContacts), entry.expected);
    }

    // From the phone to the PC only: the PC's changes are ignored, the phone's are not.
    setups.m_SynchSetup.SetDataSynchMode(kContacts, 0x12);
    setAdminValue(u"ConDirection"_qs, u"2"_qs);
    CAdminSettings().ApplyPresetsToSetup(setups.m_SynchSetup, true);
    for (int kind = 1; kind <= 3; ++kind) {
        // Side 0 is the phone and side 1 the PC. The bit 0x10 is 1 << 4, the place of kContacts in
        // a mask of data types.
        EXPECT_EQ(setups.m_SynchSetup.GetIgnoreFlags(0, kind) & 0x10, 0);
        EXPECT_EQ(setups.m_SynchSetup.GetIgnoreFlags(1, kind) & 0x10, 0x10);
    }
}
