// Whole runs against databases that another program holds, that find the disk full, or that
// answer so slowly that a run can be killed in the middle of its writes.

#include "notesfixture.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/process.h"

#include "syncmodel/setup/notessetup.h"

#include "platform/storage/storageerror.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace notestest;
using namespace support;
using namespace syncmodel;

namespace {

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;

class NotesStoreFaults : public NotesTest, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        seedPhone(kContactCount, kEventCount);
        CNotesSetup notes;
        notes.SetFile(kAppointments, u"mail.nsf"_qs);
        notes.SetFile(kContacts, u"names.nsf"_qs);
        writeProfile(u"NOTES50"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
                     setupBytes(notes), setCalendarWindow);
    }

    void setFault(const QString& command, const QString& database,
                  const QStringList& rest = {}) const
    {
        const Finished finished =
            run(u"vnotes"_qs, QStringList{command, u"--ini="_qs + iniPath(), database} + rest);
        ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
    }

    /// The persons that `vnotes dump` finds in the address book.
    int persons() const
    {
        int count = 0;
        for (const QJsonValue note : notesOf(u"names.nsf"_qs)) {
            for (const QJsonValue item : note[u"items"_qs].toArray())
                count += item[u"name"_qs].toString().compare(u"Form"_qs, Qt::CaseInsensitive) == 0
                         && item[u"value"_qs].toString() == u"Person"_qs;
        }
        return count;
    }

    int noteFiles(const QString& database) const
    {
        return int(
            QDir(dataFolder() + u'/' + database + u"/notes"_qs).entryList(QDir::Files).size());
    }
};

} // namespace

TEST_F(NotesStoreFaults, AnAddressBookThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    expectEveryWayAStoreGoesToFailTheRun(
        dataFolder() + u"/names.nsf"_qs,
        [&] {
            return run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs})
                .output;
        },
        u"names.nsf"_qs);
    EXPECT_EQ(persons(), kContactCount);
}

TEST_F(NotesStoreFaults, ADatabaseEmptiedCutShortOrZeroedFailsTheRunNamingItAndDeletesNothing)
{
    const QString database = dataFolder() + u"/names.nsf"_qs;
    const QStringList notes = QDir(database + u"/notes"_qs).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(notes.isEmpty());
    expectEachDamageOfAStoreFileToFailTheRun(
        {database + u"/database.json"_qs, database + u"/notes/"_qs + notes.front()},
        [&] {
            return run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs})
                .output;
        },
        u"names.nsf"_qs);
    EXPECT_EQ(persons(), kContactCount);
}

TEST_F(NotesStoreFaults, ADatabaseThatAnotherProgramHoldsFailsTheRunAndThePhoneKeepsEveryEntry)
{
    const QByteArray phoneBefore = phoneDump();
    const int filesBefore = noteFiles(u"names.nsf"_qs);
    setFault(u"lock"_qs, u"names.nsf"_qs);

    EXPECT_NE(synchronise(), 0);
    EXPECT_NE(reports().find("in use by another program"), std::string::npos) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(noteFiles(u"names.nsf"_qs), filesBefore);

    setFault(u"clear"_qs, u"names.nsf"_qs);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(persons(), kContactCount);
}

TEST_F(NotesStoreFaults, AFullDiskFailsTheRunOnceAsAFullDiskAndTheRunAfterItCompletes)
{
    const QByteArray phoneBefore = phoneDump();
    setFault(u"full"_qs, u"names.nsf"_qs);

    // The first refused write ends the run as a full disk, and the runtime's text says so once.
    EXPECT_EQ(synchronise(), platform::STG_E_MEDIUMFULL) << reports();
    ASSERT_EQ(sink->reports.size(), 1) << reports();
    EXPECT_TRUE(sink->reports.first().contains(u"disk"_qs, Qt::CaseInsensitive)) << reports();
    EXPECT_EQ(persons(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);

    setFault(u"clear"_qs, u"names.nsf"_qs);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(persons(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(NotesStoreFaults, ASlowDatabaseKilledInTheMiddleStaysReadableAndTheNextRunEqualsTheStores)
{
    setFault(u"slow"_qs, u"names.nsf"_qs, {u"5"_qs});
    const int filesBefore = noteFiles(u"names.nsf"_qs);
    ASSERT_TRUE(killRunWhen([&] { return noteFiles(u"names.nsf"_qs) >= filesBefore + 20; }));
    EXPECT_LT(persons(), kContactCount);

    setFault(u"clear"_qs, u"names.nsf"_qs);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(persons(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}
