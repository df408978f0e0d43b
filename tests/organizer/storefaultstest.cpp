// Whole runs against an Organizer file that another program holds, that finds the disk full,
// or that answers so slowly that a run can be killed in the middle of its writes; a change on
// the phone that a full file did not take reaches it in the next run.

#include "orgfixture.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/printers.h"
#include "support/process.h"

#include "phone/api/phoneservers.h"

#include "platform/componentfactory.h"
#include "platform/storage/storageerror.h"

#include <QFile>
#include <QFileInfo>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orgtest;
using namespace support;
using namespace syncmodel;

namespace {

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;

/// A warning of the PC's side, not one that the phone gives of an entry of its own, such as a
/// series of its seeded calendar that it cannot give the PC.
bool isPcWarning(const support::LogRecord& record)
{
    return record.type == kLogWrn && !record.title.startsWith(u"Phone "_qs);
}

class OrganizerStoreFaults : public ::testing::Test, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        seedPhone(kContactCount, kEventCount);
        file = createFile(u"pc.or6"_qs);
        writeProfile(u"ORG50"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
                     engineSettings(file), [](CSynchSetup& setup) { setCalendarWindow(setup); });
    }

    void setFault(const QStringList& command) const
    {
        QStringList arguments = command;
        arguments.insert(1, file);
        const Finished finished = run(u"vorganizer"_qs, arguments);
        ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
    }

    int addresses() const { return int(recordsOf(dumpFile(file), u"Address"_qs).size()); }

    /// Gives the phone's contact at that location another name, as its user would.
    void renamePhoneContact(std::uint32_t location, const QString& name) const
    {
        const auto contacts = platform::createComponent(phone::kPhoneContactServerClass)
                                  .as<phone::IPhoneContactServer>();
        ASSERT_TRUE(contacts);
        platform::ComponentPtr<phone::IPhoneContact> contact;
        ASSERT_EQ(contacts->fetch(phone::ContactFetch::ByLocation, location, contact), 0);
        bool named = false;
        for (std::int32_t index = 1; index <= contact->fieldCount(); ++index) {
            std::int32_t type = 0;
            ASSERT_EQ(contact->fieldType(index, type), 0);
            if (type == phone::directfield::kName) {
                ASSERT_EQ(contact->setFieldValue(index, name), 0);
                named = true;
            }
        }
        ASSERT_TRUE(named);
        ASSERT_EQ(contacts->store(location, contact.get()), 0);
    }

    /// How many of the file's addresses hold the text in one of their fields.
    int addressesWith(const QString& text) const
    {
        int count = 0;
        for (const QJsonObject& record : recordsOf(dumpFile(file), u"Address"_qs))
            count += QJsonDocument(record).toJson().contains(text.toUtf8());
        return count;
    }

    int journalLines() const
    {
        QFile lines(file + u".journal"_qs);
        return lines.open(QIODevice::ReadOnly) ? int(lines.readAll().count('\n')) : 0;
    }

    QString file;
};

} // namespace

TEST_F(OrganizerStoreFaults, AFileHeldOrDamagedFailsTheRunAndThePhoneKeepsEveryEntry)
{
    const QByteArray fileBefore = readFile(file);
    const QByteArray phoneBefore = phoneDump();
    // Only a file that another program holds gets the advice after the message.
    for (const auto& [fault, advised] : {std::pair{u"lock"_qs, true}, {u"damage"_qs, false}}) {
        SCOPED_TRACE(fault.toStdString());
        setFault({fault});
        EXPECT_NE(synchronise(), 0);
        const std::string advice = engineString(8039).toStdString();
        EXPECT_EQ(reports().find(advice) != std::string::npos, advised) << reports();
        EXPECT_EQ(phoneDump(), phoneBefore);
        EXPECT_EQ(readFile(file), fileBefore);
        setFault({u"clear"_qs});
    }

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(addresses(), kContactCount);
}

TEST_F(OrganizerStoreFaults, AFullDiskFailsTheRunOnceAsAFullDiskAndTheRunAfterItCompletes)
{
    const QByteArray phoneBefore = phoneDump();
    setFault({u"full"_qs});

    // The first insert is refused: the run ends there as a full disk, told once, and the
    // entries stay to be written by the next run.
    EXPECT_EQ(synchronise(), platform::STG_E_MEDIUMFULL) << reports();
    ASSERT_EQ(sink->reports.size(), 1) << reports();
    EXPECT_TRUE(sink->reports.first().contains(u"disk"_qs)
                && sink->reports.first().contains(u"full"_qs))
        << reports();
    // The window shows the first failure whole: it names the file by its name, and the log
    // keeps where it lies.
    const auto failure = std::ranges::find_if(sink->log, isPcWarning);
    ASSERT_NE(failure, sink->log.end()) << reports();
    EXPECT_EQ(failure->text, u"The disk that holds \"%1\" is full: no more entries can be stored "
                             u"in it."_qs.arg(QFileInfo(file).fileName()));
    EXPECT_EQ(failure->text2, file);
    EXPECT_EQ(addresses(), 0);
    EXPECT_EQ(journalLines(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(addresses(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OrganizerStoreFaults, APhoneChangeThatAFullFileDidNotTakeIsWrittenByTheNextRun)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    ASSERT_EQ(addresses(), kContactCount);
    renamePhoneContact(1, u"Newerfamily"_qs);

    setFault({u"full"_qs});
    synchronise();
    EXPECT_EQ(addressesWith(u"Newerfamily"_qs), 0);

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(addressesWith(u"Newerfamily"_qs), 1);
    EXPECT_EQ(addresses(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OrganizerStoreFaults, ASlowFileKilledInTheMiddleStaysReadableAndTheNextRunEqualsTheStores)
{
    setFault({u"slow"_qs, u"5"_qs});
    ASSERT_TRUE(killRunWhen([&] { return journalLines() >= 20; }));
    const int written = addresses();
    EXPECT_LT(written, kContactCount);

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(addresses(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
    const QByteArray fileAfter = readFile(file);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(readFile(file), fileAfter);
}

TEST_F(OrganizerStoreFaults, AFileThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    expectEveryWayAStoreGoesToFailTheRun(file,
                                         [&] { return QJsonDocument(dumpFile(file)).toJson(); });
    EXPECT_EQ(addresses(), kContactCount);
}

TEST_F(OrganizerStoreFaults, AFileEmptiedCutShortOrZeroedFailsTheRunNamingItAndDeletesNothing)
{
    expectEachDamageOfAStoreFileToFailTheRun(
        {file}, [&] { return QJsonDocument(dumpFile(file)).toJson(); });
    EXPECT_EQ(addresses(), kContactCount);
}

TEST_F(OrganizerStoreFaults, AFileThatCannotBeSavedAtCloseFailsTheRunAndTheNextDoublesNothing)
{
    {
        // The records go to the file's journal; the file itself cannot be replaced at close.
        Immutable held(file);
        ASSERT_TRUE(held.made()) << "chattr cannot make the file immutable";
        EXPECT_LT(synchronise(), 0) << reports();
        EXPECT_NE(reports().find(file.toStdString()), std::string::npos) << reports();
    }
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(addresses(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
    const QByteArray phoneAfter = phoneDump();
    const QJsonObject fileAfter = dumpFile(file);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneAfter);
    EXPECT_EQ(dumpFile(file), fileAfter);
}

TEST(StoreFaultCommands, SetAndClearTheSettingBesideTheStoreAndRefuseWhatTheyDoNotTake)
{
    const QString file = createFile(u"faults.or6"_qs);
    const QString setting = file + u".faults"_qs;
    const struct
    {
        QStringList arguments;
        int exitCode;
    } uses[] = {
        {{u"slow"_qs, file, u"abc"_qs}, 2},   {{u"slow"_qs, file, u"-1"_qs}, 2},
        {{u"slow"_qs, file, u"60001"_qs}, 2}, {{u"slow"_qs, file}, 2},
        {{u"lock"_qs, file, u"now"_qs}, 2},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.arguments.join(u' ').toStdString());
        EXPECT_EQ(run(u"vorganizer"_qs, use.arguments).exitCode, use.exitCode);
        EXPECT_FALSE(QFileInfo::exists(setting));
    }
    // Faults add up, and a store without any has no setting.
    ASSERT_EQ(run(u"vorganizer"_qs, {u"lock"_qs, file}).exitCode, 0);
    ASSERT_EQ(run(u"vorganizer"_qs, {u"slow"_qs, file, u"10"_qs}).exitCode, 0);
    const QJsonObject faults = QJsonDocument::fromJson(readFile(setting)).object();
    EXPECT_TRUE(faults[u"locked"_qs].toBool());
    EXPECT_EQ(faults[u"slowMilliseconds"_qs].toInt(), 10);
    ASSERT_EQ(run(u"vorganizer"_qs, {u"clear"_qs, file}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(setting));
    // The tool itself reads a held store.
    ASSERT_EQ(run(u"vorganizer"_qs, {u"lock"_qs, file}).exitCode, 0);
    EXPECT_EQ(run(u"vorganizer"_qs, {u"dump"_qs, file}).exitCode, 0);
}
