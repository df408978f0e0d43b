// The partnership of a phone: its settings file in the phone's own data folder, the wizard that
// makes it and the settings that survive every cancelled or failed wizard, checked byte for byte
// and with python3-olefile.

#include "recorder.h"
#include "scriptedsheet.h"

#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicedetails.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/run/runmessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "support/permissions.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/vobject/property.h"

#include "platform/componentfactory.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <utility>

using namespace quenlo2;
using syncmodel::HRESULT;

namespace {

// The literal is unsigned and has its top bit set; converted to HRESULT it is the negative value
// that stands for failure.
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);

/// Lists the streams of a compound file as olefile reads them.
constexpr const char* kStreamListing = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in sorted(ole.listdir(streams=True, storages=False)):
    print('/'.join(path))
)";

// A file that is missing or cannot be opened gives the same empty array as an empty file.
// Comparing two results is meaningful when the first is known to hold something.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The parent process of a running process, as the kernel lists it; 0 when it has gone.
pid_t parentOf(pid_t pid)
{
    // The command may hold blanks and brackets: the fields after its closing bracket count.
    const QByteArray stat = contentsOf(u"/proc/%1/stat"_qs.arg(pid));
    // For "12 (a b) S 7 ..." the text after the last bracket and its blank is "S 7 ...", so field
    // 1 is the parent, 7. Searching from the end copes with a bracket inside the name. A process
    // that has gone gives empty text, which splits into a single field, hence the size check.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields[1].toInt()) : 0;
}

// Holds what a partnership needs: the loaded models, a SyncML phone, scripted wizard pages and the
// configuration under test. A test changes the phone or the page answers first and then goes
// through `open()`, the wizard or a check, and `Close()`.
class Partnership : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can rely on
        // the models being loaded.
        ASSERT_GT(LoadSupportedDevices(m_support, SupportedDevicesPath()), 0);
        m_device.kind = kKindOmaDs;
        m_device.serialNumber = u"350123451234560"_qs;
        m_device.typeDesignator = u"KV-500"_qs;
        m_device.modelName = u"KV-500"_qs;
        // A plain pointer to a member of this fixture is registered for the whole process, so
        // `TearDown` has to take it back before the member is destroyed.
        SetPartnershipPages(&m_pages);
        // Records each box with its owner and answers 1 at once, so no test waits for a user. The
        // lambda captures `this` and must be removed in `TearDown` for the same reason as the
        // pages.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget* owner, const QString& text, const QString&, int) {
                m_shown.append(text);
                m_owners.append(owner);
                return 1;
            });
    }

    void TearDown() override
    {
        SetPartnershipPages(nullptr);
        GetEnvironmentControl().SetMessageBoxHook({});
    }

    HRESULT open(bool reset = false)
    {
        // The configuration is given the addresses of the phone and the models, so changes that a
        // test makes to them before opening are what it sees.
        return m_config.Open(u"test"_qs, &m_device, &m_support, reset);
    }

    /// A partnership made by a finished wizard, closed again; its settings file's bytes.
    QByteArray makePartnership()
    {
        // Opening answers 1 when a partnership has still to be made and 0 when its settings can be
        // used. This helper therefore needs a phone without a settings file: a test that calls it
        // again removes the old file first or takes another serial number.
        EXPECT_EQ(open(), 1);
        m_pages.answer = kWizardFinish;
        EXPECT_EQ(m_config.RunWizard(nullptr), 0) << m_config.LastError();
        // Closed before the file is read, so that the bytes are those of a file no longer in use;
        // the path can still be asked for afterwards.
        m_config.Close();
        return contentsOf(m_config.SettingsFilePath());
    }

    CDeviceSupport m_support;
    CConnectedDeviceObject m_device;
    ScriptedPages m_pages;
    // Declared after the phone and the models whose addresses it is given, so it is destroyed
    // before them.
    CKavrelConfig m_config;
    QStringList m_shown;
    QList<QWidget*> m_owners;
};

} // namespace

TEST_F(Partnership, ACancelledFirstWizardLeavesNoSettingsFile)
{
    EXPECT_EQ(open(), 1);
    // A missing partnership is an ordinary state, not an error: the result is 1 while the last
    // error stays 0.
    EXPECT_EQ(m_config.LastError(), 0);
    EXPECT_TRUE(m_config.SettingsFilePath().endsWith(u"/350123451234560/Quenlo2.SML"_qs));
    // The sheet's answer for Cancel. The wizard then returns 1, apart from both success, 0, and
    // failure, which is negative.
    m_pages.answer = 2;
    EXPECT_EQ(m_config.RunWizard(nullptr), 1);
    EXPECT_EQ(m_pages.shown, 1);
    EXPECT_FALSE(QFileInfo::exists(m_config.SettingsFilePath()));
    EXPECT_FALSE(
        QFileInfo::exists(QFileInfo(m_config.SettingsFilePath()).path() + u"/Quenlo2.BAK"_qs));
}

TEST_F(Partnership, AFinishedWizardWritesEveryStreamAndTheNextOpenAcceptsIt)
{
    const QByteArray written = makePartnership();
    ASSERT_FALSE(written.isEmpty());
    // An independent reader goes over the file and raises an error on incorrect structure, so the
    // exit code alone says whether the compound file is well formed.
    const support::Finished listing =
        support::runPython(QString::fromLatin1(kStreamListing), {m_config.SettingsFilePath()});
    ASSERT_EQ(listing.exitCode, 0) << listing.errors.toStdString();
    const QStringList streams = QString::fromUtf8(listing.output).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(streams.size(), 4) << listing.output.toStdString();

    EXPECT_EQ(open(), 0) << m_config.LastError();
    EXPECT_EQ(m_config.CheckPartnership(true), 0) << m_config.LastError();
    const syncmodel::CSynchSetup& setup = m_config.GetSetupCollection()->m_SynchSetup;
    EXPECT_EQ(setup.GetVersion(), syncmodel::kCurrentSetupVersion);
    // Side 0 is the phone and side 1 the PC, and each data type has a key on both sides.
    EXPECT_EQ(setup.GetApplicationKey(0, syncmodel::kContacts), u"SYNCML"_qs);
    EXPECT_EQ(setup.GetApplicationKey(1, syncmodel::kContacts), u"WINDOWS7PIM"_qs);
    EXPECT_EQ(setup.GetDeleteThreshold(), 100);
    // A partnership in good order has to pass the check without a question to the user.
    EXPECT_TRUE(m_shown.isEmpty());
}

// A reset sets the old file aside, and an unfinished wizard has to bring it back unchanged. Both
// ways of not finishing are tried: Cancel, which returns 1, and a sheet that ends without Finish,
// which is an error.
TEST_F(Partnership, ResetAndCancelLeaveTheSettingsFileByteForByte)
{
    const QByteArray before = makePartnership();
    EXPECT_EQ(open(true), 1);
    EXPECT_FALSE(QFileInfo::exists(m_config.SettingsFilePath())) << "the wizard starts afresh";
    m_pages.answer = 2;
    EXPECT_EQ(m_config.RunWizard(nullptr), 1);
    EXPECT_EQ(contentsOf(m_config.SettingsFilePath()), before);

    // The second reset starts from the file that the first round put back, so it also shows that
    // this file can be used again.
    m_config.Close();
    EXPECT_EQ(open(true), 1);
    m_pages.answer = 0; // the sheet ended without Finish
    EXPECT_EQ(m_config.RunWizard(nullptr), E_FAIL);
    EXPECT_EQ(m_config.LastError(), CKavrelConfig::kWizardNotFinished);
    EXPECT_EQ(contentsOf(m_config.SettingsFilePath()), before);
}

TEST_F(Partnership, AResetWhoseBackupCannotBeMadeKeepsTheSettingsFile)
{
    const QByteArray before = makePartnership();
    const QString folder = QFileInfo(m_config.SettingsFilePath()).path();
    // A backup that cannot be replaced: a folder with something in it.
    ASSERT_TRUE(QDir(folder).mkpath(u"Quenlo2.BAK/held"_qs));
    // The reset gives up before it touches the settings when they cannot be backed up. Opening
    // fails here instead of answering 1, so no wizard should follow.
    EXPECT_EQ(open(true), E_FAIL);
    EXPECT_EQ(m_config.LastError(), CKavrelConfig::kSetupNotSaved);
    EXPECT_EQ(contentsOf(m_config.SettingsFilePath()), before);
}

TEST_F(Partnership, AFinishThatCannotSavePutsTheOldSettingsBack)
{
    // Root writes into every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    const QByteArray before = makePartnership();
    const QString folder = QFileInfo(m_config.SettingsFilePath()).path();
    // Remembered so that the folder can be made writable again; the second opening below needs
    // that.
    const QFile::Permissions writable = QFile::permissions(folder);
    EXPECT_EQ(open(true), 1);
    m_pages.answer = kWizardFinish;
    // Runs while the sheet is up, after the reset has set the old file aside and before Finish
    // saves. Taking the permission away earlier would make the reset itself fail, which is a
    // different case.
    m_pages.duringSheet = [&] {
        // The folder can still be listed and entered, but no file can be created, renamed or
        // removed in it.
        EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    };
    EXPECT_EQ(m_config.RunWizard(nullptr), E_FAIL);
    EXPECT_EQ(m_config.LastError(), CKavrelConfig::kSetupNotSaved);
    EXPECT_TRUE(QFile::setPermissions(folder, writable));

    m_config.Close();
    EXPECT_EQ(open(), 0) << "the partnership is found again";
    EXPECT_EQ(contentsOf(m_config.SettingsFilePath()), before);
}

// Three cases for the two files beside the settings: a cancelled reset keeps them, a finished one
// drops them, and they also go when the settings file itself has disappeared.
TEST_F(Partnership, WhatTheServerKeptBesideAPartnershipGoesWithItAndStaysWithOneThatIsPutBack)
{
    makePartnership();
    // The phone's ids and the earlier anchors, as the SyncML server keeps them.
    const QString pairs = m_config.SettingsFilePath() + u".pairs"_qs;
    const QString anchors = m_config.SettingsFilePath() + u".anchors"_qs;
    // Writes both files anew for each case. The assertion inside leaves just this lambda, not the
    // test.
    const auto keep = [&] {
        for (const auto& [path, contents] :
             {std::pair{pairs, R"({"Contacts":{"anchors":[""],"pairs":{"./1":"4711"}}})"},
              std::pair{anchors, R"({"Contacts":{"client":"1","server":"2"}})"}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
    };
    // True if one of the two is left, so its negation requires both to be gone; the check after
    // Cancel asks for both to exist instead.
    const auto kept = [&] { return QFileInfo::exists(pairs) || QFileInfo::exists(anchors); };

    keep();
    EXPECT_EQ(open(true), 1);
    m_pages.answer = 2;
    EXPECT_EQ(m_config.RunWizard(nullptr), 1);
    EXPECT_TRUE(QFileInfo::exists(pairs) && QFileInfo::exists(anchors))
        << "the partnership that was put back keeps them";

    m_config.Close();
    EXPECT_EQ(open(true), 1);
    m_pages.answer = kWizardFinish;
    EXPECT_EQ(m_config.RunWizard(nullptr), 0) << m_config.LastError();
    EXPECT_FALSE(kept()) << "a partnership made afresh takes nothing of the old";

    m_config.Close();
    keep();
    // Removes the settings but leaves the files beside them, so the next opening meets phone ids
    // without a partnership to which they belong.
    ASSERT_TRUE(QFile::remove(m_config.SettingsFilePath()));
    EXPECT_EQ(open(), 1);
    EXPECT_FALSE(kept()) << "what was kept beside a settings file that is gone goes too";
}

TEST_F(Partnership, ASerialNumberNamesOneFolderInsideTheDataFolder)
{
    // Used as it stands, this serial number would lead one folder up, out of the place for
    // partnerships.
    m_device.serialNumber = u"../x"_qs;
    EXPECT_EQ(open(), 1);
    const QString dataFolder = platform::knownFolder(platform::Folder::AppData);
    // Cleaning resolves the ".." parts first. Without that, a path that climbs out would still
    // begin with the right text and pass the comparisons below.
    const QString path = QDir::cleanPath(m_config.SettingsFilePath());
    EXPECT_TRUE(path.startsWith(dataFolder + u'/')) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).dir().dirName().contains(u'/'), false);
    EXPECT_TRUE(QFileInfo(path).dir().absolutePath().startsWith(dataFolder
                                                                + u"/Kavrel/Quenlo/SynchData/"_qs))
        << path.toStdString();
}

TEST_F(Partnership, AFileOfAnotherVersionNeedsConfiguring)
{
    // Both a version of 0x20004 and one of 0x10000 are turned away, while 0x20000 in the next test
    // is accepted and brought up to date.
    for (const std::uint32_t version : {0x20004u, 0x10000u}) {
        makePartnership();
        EXPECT_EQ(open(), 0);
        m_config.GetSetupCollection()->m_SynchSetup.SetVersion(version);
        EXPECT_EQ(m_config.SaveSetup(false), 0);
        m_config.Close();
        EXPECT_EQ(open(), 1) << std::hex << version;
        // Opening answers 1 as for a new phone; the last error is what tells an unusable file from
        // a missing one, for which it stays 0.
        EXPECT_EQ(m_config.LastError(), CKavrelConfig::kNeedsConfiguration);
        m_config.Close();
        // `makePartnership()` expects to find no settings, so the file has to go before the next
        // version is tried.
        QFile::remove(m_config.SettingsFilePath());
    }
}

TEST_F(Partnership, OlderSettingsAreBroughtUpToDate)
{
    makePartnership();
    EXPECT_EQ(open(), 0);
    syncmodel::CSynchSetup& setup = m_config.GetSetupCollection()->m_SynchSetup;
    // Three outdated things are stored at once: a threshold of 50, an older version and a disabled
    // type that still has its application key.
    setup.SetDeleteThreshold(50);
    setup.SetVersion(0x20000);
    setup.SetDataTypeEnabled(syncmodel::kNotes, 0);
    EXPECT_EQ(m_config.SaveSetup(false), 0);
    m_config.Close();

    EXPECT_EQ(open(), 0);
    // The check, not the opening, does the upgrade. Closing and opening again afterwards shows
    // that it was also written to the file and not just changed in memory.
    EXPECT_EQ(m_config.CheckPartnership(false), 0);
    m_config.Close();
    EXPECT_EQ(open(), 0);
    const syncmodel::CSynchSetup& upgraded = m_config.GetSetupCollection()->m_SynchSetup;
    EXPECT_EQ(upgraded.GetDeleteThreshold(), 100);
    EXPECT_EQ(upgraded.GetVersion(), syncmodel::kCurrentSetupVersion);
    EXPECT_EQ(upgraded.GetApplicationKey(1, syncmodel::kContacts), u"WINDOWS7PIM"_qs);
    EXPECT_TRUE(upgraded.GetApplicationKey(1, syncmodel::kNotes).isEmpty())
        << "a disabled type loses its key";
}

TEST_F(Partnership, SettingsOfAnOlderProgramTakeTheirModesOnceAndKeepWhatTheUserChoseAfter)
{
    makePartnership();
    EXPECT_EQ(open(), 0);
    syncmodel::CSynchSetup& old = m_config.GetSetupCollection()->m_SynchSetup;
    old.SetLastKnownConfigVersion(500);
    const std::uint16_t oldMode = std::uint16_t(old.GetSynchMode());
    // One more than the single mode, so that the two differ and it can be seen that the upgrade
    // replaces this value. The sum is an int and has to be brought back to 16 bits.
    old.SetDataSynchMode(syncmodel::kContacts, std::uint16_t(oldMode + 1));
    EXPECT_EQ(m_config.SaveSetup(false), 0);
    m_config.Close();

    EXPECT_EQ(open(), 0);
    EXPECT_EQ(m_config.CheckPartnership(false), 0);
    syncmodel::CSynchSetup& upgraded = m_config.GetSetupCollection()->m_SynchSetup;
    EXPECT_EQ(upgraded.GetDataSynchMode(syncmodel::kContacts), oldMode)
        << "the single mode of the older program goes to every data type";
    // The raised level is what makes this a one-time step: with 500 still stored, the next check
    // would overwrite the user's mode again.
    EXPECT_GE(upgraded.GetLastKnownConfigVersion(), 682u);
    // The user's own choice afterwards survives the next looks at the partnership.
    upgraded.SetDataSynchMode(syncmodel::kContacts, std::uint16_t(oldMode + 1));
    // Saves the raised level together with the user's choice, so the two looks below start from an
    // upgraded file.
    EXPECT_EQ(m_config.SaveSetup(false), 0);
    m_config.Close();
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(m_config.CheckPartnership(false), 0);
        m_config.Close();
    }
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(m_config.GetSetupCollection()->m_SynchSetup.GetDataSynchMode(syncmodel::kContacts),
              oldMode + 1);
}

namespace {

/// The contact entries of each side, in and out, each with the common property and the
/// occurrence that it meets. A stored list holds its entries in an order of its own, which the
/// occurrences make irrelevant: each list is sorted.
QStringList contactMapsOf(const syncmodel::CMapSetup& maps)
{
    QStringList lines;
    for (int side = 0; side < 2; ++side) {
        for (const auto& [direction, entry] :
             {std::pair{"in", maps.GetMapEntriesIn(side, syncmodel::kContacts)},
              std::pair{"out", maps.GetMapEntriesOut(side, syncmodel::kContacts)}}) {
            QStringList list;
            // A side may have no entry for contacts; the null test then leaves its list empty, and
            // the heading still stands, so the output keeps the same shape.
            for (int i = 0; entry && i < entry->GetData()->GetCount(); ++i) {
                const syncmodel::CvProperty& property = *entry->GetData()->GetAt(i);
                list << property.GetName() + u';' + property.GetParameters() + u" meets "_qs
                            + property.GetValue();
            }
            // Sorts within one side and direction. Sorting the joined lines instead would mix
            // entries from under different headings and hide one that moved to another side.
            list.sort();
            lines << u"side %1 %2:"_qs.arg(side).arg(QString::fromLatin1(direction)) << list;
        }
    }
    return lines;
}

/// The contact maps that the page of Windows Contacts writes today for a KV-40, served by the
/// phone engine, or a KV-500, a SyncML phone with typed contacts.
QStringList todaysContactMaps(bool phoneEngine)
{
    const std::span<const ContactMapRow> rows =
        phoneEngine ? ContactMapRows(kPimWindows7, 0, kProtocolPhoneEngine, 0)
                    : ContactMapRows(kPimWindows7, 0, kProtocolSyncML, kTypedContactsOption);
    // The rows go through the same writer and the same listing as a stored partnership, so the two
    // texts differ only when the maps do.
    syncmodel::CMapSetup maps;
    WriteContactMaps(maps, rows);
    return contactMapsOf(maps);
}

} // namespace

// The contact maps gained rows for a phone engine's car phone and home mobile at level 683, and
// rows that give a PC store a phone's values beyond those that it keeps of a kind at 684 and, for
// further numbers, faxes and addresses, at 685: a partnership that an older program made gets
// today's maps in place of its own once, on its next look, with either phone; one made at 685 or
// later keeps its maps and its level.
TEST_F(Partnership, APartnershipOfAnOlderProgramGetsTheContactMapsOfTodayOnce)
{
    constexpr std::uint32_t kFirstLevelWithTodaysMaps = 685;
    // An older program's maps: one number of no kind.
    constexpr ContactMapRow kOlderMaps[] = {
        {"TEL", MapDirection::kBoth, "TEL", MapDirection::kBoth, "TEL"}};
    // The levels lie on both sides of 685: 682 to 684 have to be rewritten, 685 and above left
    // alone. Each row has its own serial number and thus its own folder, so the partnerships do
    // not meet one another's files.
    const struct
    {
        bool phoneEngine;
        std::uint32_t made;
        const char* serial;
    } partnerships[] = {
        {true, 682, "350123451234577"},
        {false, 682, "350123451234585"},
        {true, 683, "350123451234593"},
        {false, 683, "350123451234601"},
        {false, 684, "350123451234619"},
        {true, 684, "350123451234643"},
        {true, 685, "350123451234627"},
        {false, 686, "350123451234650"},
        {false, ProgramConfigVersion(), "350123451234635"},
    };
    for (const auto& [phoneEngine, made, serial] : partnerships) {
        SCOPED_TRACE(std::string(phoneEngine ? "KV-40 " : "KV-500 ") + std::to_string(made));
        m_device.kind = phoneEngine ? kKindProprietary : kKindOmaDs;
        m_device.typeDesignator = m_device.modelName = phoneEngine ? u"KV-40"_qs : u"KV-500"_qs;
        m_device.serialNumber = QString::fromLatin1(serial);
        makePartnership();
        EXPECT_EQ(open(), 0);
        CSetupCollection& setups = *m_config.GetSetupCollection();
        // Takes the place of the maps that the wizard has just written, so the partnership looks
        // like an older one even though it was made a moment ago.
        WriteContactMaps(setups.m_MapSetup, kOlderMaps);
        // Listed before saving, as the expected value for those partnerships whose maps have to
        // stay.
        const QStringList olderMaps = contactMapsOf(setups.m_MapSetup);
        setups.m_SynchSetup.SetLastKnownConfigVersion(made);
        EXPECT_EQ(m_config.SaveSetup(false), 0);
        m_config.Close();

        // The wizard may have written maps while the partnership was made; from here on the count
        // covers the two looks alone.
        m_pages.propertyMapsWritten = 0;
        // Two looks show the "once". Made at 684, the first look rewrites the maps and raises the
        // level, and the second finds nothing to do, so the count is 1. Made at 686, both leave it
        // alone and the count is 0.
        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(open(), 0);
            EXPECT_EQ(m_config.CheckPartnership(false), 0);
            m_config.Close();
        }
        const bool rewritten = made < kFirstLevelWithTodaysMaps;
        EXPECT_EQ(m_pages.propertyMapsWritten, rewritten ? 1 : 0);
        EXPECT_EQ(open(), 0);
        const CSetupCollection& looked = *m_config.GetSetupCollection();
        // A partnership that is recent enough keeps its level too, so 686 stays 686 and is not
        // raised to the program's.
        EXPECT_EQ(looked.m_SynchSetup.GetLastKnownConfigVersion(),
                  rewritten ? ProgramConfigVersion() : made);
        // Joined to one text, so that a failure prints the two sets of maps in full.
        EXPECT_EQ(
            contactMapsOf(looked.m_MapSetup).join(u'\n').toStdString(),
            (rewritten ? todaysContactMaps(phoneEngine) : olderMaps).join(u'\n').toStdString());
        m_config.Close();
    }
}

TEST_F(Partnership, APcApplicationThatThePhoneDoesNotAllowNeedsConfiguring)
{
    makePartnership();
    CDeviceDetails* record = m_support.FindDevice(u"KV-500"_qs, {}, kOmaDsList);
    ASSERT_NE(record, nullptr);
    // Changed after the wizard has finished, because the partnership is made with the Windows PIM
    // that this record no longer allows. The record belongs to the models that the configuration
    // was given, so the check sees the change.
    record->supportedPCApplications = 0x1000; // Outlook only
    QWidget owner;
    m_config.SetOwnerWindow({}, &owner);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(m_config.CheckPartnership(true), 1);
    EXPECT_EQ(m_config.LastError(), CKavrelConfig::kNeedsConfiguration);
    // The user is told once, not once for each data type.
    EXPECT_EQ(m_shown.size(), 1);
    // The configuration's owner holds the box.
    EXPECT_EQ(m_owners, QList<QWidget*>{&owner});
}

// Schedule 0 answers 1, meaning that nothing is scheduled. Schedules 1 and 2 answer 0, and just
// the last has a period: 15 minutes are 15 * 60 * 1000 = 900000 milliseconds.
TEST_F(Partnership, TheAutomaticScheduleFollowsTheSettings)
{
    makePartnership();
    struct Case
    {
        std::int16_t how;
        bool onConnection;
        HRESULT answer;
        int period;
    };
    for (const Case& c : {Case{0, true, 1, 0}, Case{1, false, 0, 0}, Case{1, true, 0, 0},
                          Case{2, false, 0, 900000}}) {
        EXPECT_EQ(open(), 0);
        m_config.GetSetupCollection()->m_SynchSetup.SetAutoSchedule(c.how, 15, 0);
        EXPECT_EQ(m_config.ScheduleAutomaticSync(c.onConnection), c.answer) << c.how;
        EXPECT_EQ(m_config.AutomaticSyncPeriod(), c.period) << c.how;
        m_config.Close();
    }
    // While a task is running a new schedule is refused with the Windows code for denied access,
    // even though the settings can still be opened.
    m_config.SetTaskRunning(true);
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(m_config.ScheduleAutomaticSync(true), HRESULT(0x80070005u));
}

TEST_F(Partnership, OnEveryConnectionTheAutomaticSyncCommandGoesToTheOwner)
{
    makePartnership();
    MessageRecorder owner;
    m_config.SetOwnerWindow(owner.handle(), nullptr);
    EXPECT_EQ(open(), 0);
    m_config.GetSetupCollection()->m_SynchSetup.SetAutoSchedule(1, 15, 0);
    // First without a new connection, then with one. Both calls succeed, but a command sent by the
    // first would make the count below 2.
    EXPECT_EQ(m_config.ScheduleAutomaticSync(false), 0);
    EXPECT_EQ(m_config.ScheduleAutomaticSync(true), 0);
    // The command reaches the window as a message and may arrive after the call has returned, so
    // the test waits for it.
    ASSERT_TRUE(support::waitUntil([&] { return !owner.messagesOf(WM_COMMAND).empty(); }));
    const auto commands = owner.messagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << "only for the new connection";
    EXPECT_EQ(commands.front().wParam, kCommandAutomaticSync);
}

// The phone's mode bits are translated, not copied: 0x3 becomes 0x47 on the SyncML side with data
// mode 0, and 0x40 becomes 0x20 with data mode 274.
TEST_F(Partnership, TheDefaultsFollowThePhonesSyncModes)
{
    CDeviceDetails* record = m_support.FindDevice(u"KV-500"_qs, {}, kOmaDsList);
    ASSERT_NE(record, nullptr);
    struct Case
    {
        std::uint16_t phoneModes;
        std::uint16_t syncMLModes;
        std::uint16_t dataMode;
    };
    for (const Case& c : {Case{0x3, 0x47, 0}, Case{0x40, 0x20, 274}}) {
        record->supportedSyncModes = c.phoneModes;
        EXPECT_EQ(open(), 1);
        // Loading comes before the defaults, which are written into the setups that it provides.
        // No wizard is run here, so the values are those of the defaults alone.
        ASSERT_EQ(m_config.LoadSetup(false), 0);
        EXPECT_EQ(m_config.ApplyNewPartnershipDefaults(), 0);
        CSetupCollection& setups = *m_config.GetSetupCollection();
        EXPECT_EQ(setups.GetSyncMLSetup()->GetSupportedSyncModes(), c.syncMLModes);
        EXPECT_EQ(setups.m_SynchSetup.GetDataSynchMode(syncmodel::kContacts), c.dataMode);
        EXPECT_EQ(setups.m_SynchSetup.GetApplicationKey(0, syncmodel::kNotes), u"SYNCML"_qs);
        EXPECT_EQ(setups.GetSyncMLSetup()->GetServerLocURI(), u"Harvane"_qs);
        m_config.Close();
        // Clears the path so that the next pass starts as a new phone and opening answers 1 again.
        QFile::remove(m_config.SettingsFilePath());
    }
}

// The phone's data servers work on the selected phone, which may be another than the one that the
// user chose in the program: the phone engine refuses a phone that the partnership does not name.
TEST_F(Partnership, ANewPartnershipOfAPhoneWithoutSyncMLNamesItsPhone)
{
    m_device.kind = kKindProprietary;
    m_device.typeDesignator = m_device.modelName = u"KV-40"_qs;
    makePartnership();
    EXPECT_EQ(open(), 0);
    constexpr int kCancelled = 2;
    // The settings are shown and cancelled, so what the collection holds afterwards does not
    // depend on a choice confirmed in the sheet.
    m_pages.answer = kCancelled;
    m_config.ShowSettings(nullptr);
    EXPECT_EQ(m_config.GetSetupCollection()->GetKavrelSetup()->GetPhoneIMEI(),
              m_device.serialNumber);
}

TEST_F(Partnership, ANewPartnershipsBookmarksGoToTheFirstBrowserWithFeedsWhenThePhoneHasThem)
{
    // The first value has just the top bit set and leads to the bookmark option 0x10000; without
    // it the options stay 0. The browser is 1 in both cases.
    for (const std::uint32_t phoneOptions : {0x80000000u, 0u}) {
        EXPECT_EQ(open(), 1);
        ASSERT_EQ(m_config.LoadSetup(false), 0);
        CSetupCollection& setups = *m_config.GetSetupCollection();
        // Set between loading and applying, since the defaults are worked out from the phone's
        // options at that moment.
        setups.m_dwDeviceOptions = phoneOptions;
        EXPECT_EQ(m_config.ApplyNewPartnershipDefaults(), 0);
        EXPECT_EQ(setups.m_SynchSetup.GetBookmarkBrowser(), 1) << phoneOptions;
        EXPECT_EQ(setups.m_SynchSetup.GetBookmarkOptions(), phoneOptions ? 0x10000u : 0u)
            << phoneOptions;
        m_config.Close();
        QFile::remove(m_config.SettingsFilePath());
    }
}

TEST_F(Partnership, ShowLogStartsTheViewerApartSoThatNoEndedViewerLingersAsOurChild)
{
    makePartnership();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(m_config.ShowLog(), 0) << m_config.LastError();
    QString viewer;
    ASSERT_TRUE(support::waitUntil([&] {
        // `value(0)` gives an empty text while no viewer is listed, so the wait can poll until the
        // process has appeared.
        viewer = support::runningCommandsOf(u"QuenloLV"_qs).value(0);
        return !viewer.isEmpty();
    }));
    // A listed command begins with its process id, followed by a blank.
    const pid_t pid = viewer.section(u' ', 0, 0).toInt();
    EXPECT_NE(parentOf(pid), ::getpid()) << "a child of ours would be a zombie once it ends";
    ::kill(pid, SIGTERM);
    // Waits until the viewer has really ended, so that it is not found running by a later test.
    EXPECT_TRUE(
        support::waitUntil([] { return support::runningCommandsOf(u"QuenloLV"_qs).isEmpty(); }));
}

TEST_F(Partnership, AGivenSettingsFileIsUsedAsItIs)
{
    const QString given = support::scratchPath(u"elsewhere.SML"_qs);
    // Nothing is created at this path, and opening still answers 0, where a phone's own missing
    // file would give 1. Whoever sets a file answers for its contents.
    m_config.SetSettingsFile(given);
    EXPECT_EQ(open(), 0) << "the file is not looked at";
    EXPECT_EQ(m_config.SettingsFilePath(), given);
    // An empty path returns to the phone's own file at once, without another opening.
    m_config.SetSettingsFile({});
    EXPECT_TRUE(m_config.SettingsFilePath().endsWith(u"/Quenlo2.SML"_qs));
}

TEST_F(Partnership, WithoutPagesTheWizardMakesNothing)
{
    // With no pages registered the wizard ends like a sheet without Finish: the same failure, the
    // same last error and no file left behind.
    SetPartnershipPages(nullptr);
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(m_config.RunWizard(nullptr), E_FAIL);
    EXPECT_EQ(m_config.LastError(), CKavrelConfig::kWizardNotFinished);
    EXPECT_FALSE(QFileInfo::exists(m_config.SettingsFilePath()));
}

namespace {

const QString kAdminKey = u"SOFTWARE\\Kavrel\\Quenlo\\Settings\\Admin"_qs;

// Writes to the machine's part of the registry, as an administrator's setting would be. It returns
// nothing because the assertion needs that, and a failure leaves this function but not the calling
// test.
void preset(const QString& name, const QString& text)
{
    ASSERT_TRUE(platform::Registry::machine().setString(kAdminKey, name, text));
}

} // namespace

TEST_F(Partnership, TheAdministratorsDataLocationHoldsThePhonesFolder)
{
    const QString location = support::scratchPath(u"company data"_qs);
    // The folder is made before the preset names it, and the preset is in place before opening,
    // when the path is worked out.
    ASSERT_TRUE(QDir().mkpath(location));
    preset(u"Harvane_SynchDataLocation"_qs, location);
    EXPECT_EQ(open(), 1);
    // The phone's folder lies directly in the given location, without the Kavrel/Quenlo/SynchData
    // levels of the usual data folder.
    EXPECT_EQ(m_config.SettingsFilePath(), location + u"/350123451234560/Quenlo2.SML"_qs);
}

TEST_F(Partnership, ALockedPcApplicationAcceptsOnlyItsOwnPartnerships)
{
    preset(u"Harvane_PIMApplication"_qs, u"MSO"_qs);
    // The lock turns the chosen application into a condition: a partnership with "OUTLOOK2" passes
    // under "MSO", while one with "WADRB" needs configuring.
    preset(u"Harvane_PIMLocked"_qs, u"1"_qs);
    struct Case
    {
        const char16_t* key;
        std::uint16_t application;
        int needsConfiguration;
    };
    for (const Case& c : {Case{u"OUTLOOK2", kPimOutlook, 0}, Case{u"WADRB", kPimAddressBook, 1}}) {
        // The key that the scripted pages give to the PC side, so the wizard itself makes both the
        // matching and the other partnership.
        m_pages.pcKey = QString::fromUtf16(c.key);
        makePartnership();
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(m_config.CheckPartnership(false), c.needsConfiguration)
            << m_pages.pcKey.toStdString();
        m_config.Close();
        QFile::remove(m_config.SettingsFilePath());
    }
}

TEST_F(Partnership, SelectionPresetsApplyToNewAndExistingPartnerships)
{
    // The values "1" and "2" both switch their type on in a new partnership, and the direction 5
    // shows as the lowest bit of the contacts' mode.
    preset(u"Harvane_NoteSelection"_qs, u"1"_qs);
    preset(u"Harvane_ConSelection"_qs, u"2"_qs);
    preset(u"Harvane_ConDirection"_qs, u"5"_qs);
    EXPECT_EQ(open(), 1);
    ASSERT_EQ(m_config.LoadSetup(false), 0);
    EXPECT_EQ(m_config.ApplyNewPartnershipDefaults(), 0);
    syncmodel::CSynchSetup& setup = m_config.GetSetupCollection()->m_SynchSetup;
    EXPECT_TRUE(setup.IsNotesEnabled());
    EXPECT_TRUE(setup.IsContactsEnabled());
    EXPECT_EQ(setup.GetDataSynchMode(syncmodel::kContacts) & 1, 1) << "the preset's direction";
    m_config.Close();
    // The second half starts with `makePartnership()`, which needs a phone without settings.
    QFile::remove(m_config.SettingsFilePath());

    makePartnership();
    // Changed after the partnership was made, so it can take effect only through the check of an
    // existing one.
    preset(u"Harvane_ConSelection"_qs, u"4"_qs);
    EXPECT_EQ(open(), 0);
    // Switching a type off is no reason to configure again: the check still answers 0.
    EXPECT_EQ(m_config.CheckPartnership(false), 0);
    m_config.Close();
    // Opened afresh from the file, so the deselection seen here was saved by the check.
    EXPECT_EQ(open(), 0);
    EXPECT_FALSE(m_config.GetSetupCollection()->m_SynchSetup.IsContactsEnabled())
        << "a locked deselection switches the type off and is saved";
}
