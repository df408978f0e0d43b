// Whole runs against an address book that another program holds, whose folder cannot be read,
// that finds the disk full, or that answers so slowly that a run can be killed in the middle of
// its writes.

#include "wabfixture.h"

#include "support/files.h"
#include "support/permissions.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/process.h"
#include "support/wait.h"

#include "syncapi/logtypes.h"

#include "syncmodel/setup/wadrbsetup.h"

#include "sync/engines/addressbook/store/wab.h"

#include "mapi/api/codes.h"

#include "platform/folders.h"
#include "platform/storage/storageerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace support;
using namespace syncmodel;
using namespace wabtest;

namespace {

constexpr int kContactCount = 300;

/// Gives the test's address book a fault, as `vwab` does.
void setFault(const QStringList& command)
{
    const Finished finished = run(u"vwab"_qs, command + QStringList{u"--file"_qs, addressBook()});
    ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
}

class AddressBookStoreFaults : public ::testing::Test, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        seedPhone(kContactCount, 0);
        writeProfile(u"WADRB"_qs, {kContacts}, engineSettings());
    }

    /// The contacts that `vwab dump` finds.
    static int contacts()
    {
        const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
        EXPECT_EQ(dump.exitCode, 0) << dump.errors.constData();
        return int(QJsonDocument::fromJson(dump.output).array().size());
    }

    static int contactFiles() { return int(QDir(sharedContacts()).entryList(QDir::Files).size()); }
};

} // namespace

TEST_F(AddressBookStoreFaults, AnAddressBookThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    expectEveryWayAStoreGoesToFailTheRun(addressBook(), [] {
        return run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()}).output;
    });
    EXPECT_EQ(contacts(), kContactCount);
}

TEST_F(AddressBookStoreFaults,
       TheUsersOwnAddressBookThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    CWadrbSetup usersOwn;
    writeProfile(u"WADRB"_qs, {kContacts}, setupBytes(usersOwn));
    const QString own = platform::knownFolder(platform::Folder::LocalAppData) + u"/Address Book"_qs;
    expectEveryWayAStoreGoesToFailTheRun(own, [] {
        return run(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs}).output;
    });
    const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--identity"_qs});
    EXPECT_EQ(QJsonDocument::fromJson(dump.output).array().size(), kContactCount);
}

TEST_F(AddressBookStoreFaults, AnEntryEmptiedCutShortOrZeroedFailsTheRunNamingItAndDeletesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QStringList entries = QDir(sharedContacts()).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(entries.isEmpty());
    const QString entry = sharedContacts() + u'/' + entries.front();

    // The window names the entry's file and why in the address book's words; the log keeps its
    // place, and the run its answer.
    const QByteArray whole = readFile(entry);
    const struct
    {
        QByteArray bytes;
        QString why;
    } damages[] = {{{}, u"is empty"_qs},
                   {whole.left(whole.size() / 2), u"is damaged or cut short"_qs},
                   {"{\"format\": \"a letter\"}", u"does not hold an address book entry"_qs}};
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.why.toStdString());
        writeFile(entry, damage.bytes);
        EXPECT_EQ(synchronise(), mapi::MAPI_E_CORRUPT_DATA) << reports();
        ASSERT_EQ(sink->logged(kLogWrn), 1) << reports();
        const auto warning = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
        EXPECT_EQ(warning->text, u"The address book \"%1\" cannot be read: the entry file "
                                 u"\"%2\" %3."_qs.arg(QFileInfo(addressBook()).fileName(),
                                                      entries.front(), damage.why));
        EXPECT_TRUE(warning->text2.split(u'\n').contains(entry)) << warning->text2.toStdString();
        EXPECT_EQ(warning->numbers[2], mapi::MAPI_E_CORRUPT_DATA);
    }
    writeFile(entry, whole);

    expectEachDamageOfAStoreFileToFailTheRun({entry}, [] {
        return run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()}).output;
    });
    EXPECT_EQ(contacts(), kContactCount);
}

TEST_F(AddressBookStoreFaults, AnAddressBookHeldOrDamagedFailsTheRunSayingWhyAndThePhoneKeepsAll)
{
    struct Fault
    {
        QString command;
        QString why;
    };
    const QByteArray phoneBefore = phoneDump();
    for (const Fault& fault : {Fault{u"lock"_qs, u"another program is using its data"_qs},
                               Fault{u"damage"_qs, u"its data are damaged"_qs}}) {
        SCOPED_TRACE(fault.command.toStdString());
        setFault({fault.command});
        EXPECT_NE(synchronise(), 0);
        EXPECT_EQ(phoneDump(), phoneBefore);
        EXPECT_EQ(contactFiles(), 0);
        // The window after the run takes the warning: it names the address book and why.
        ASSERT_EQ(sink->logged(kLogWrn), 1) << reports();
        const auto warning = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
        EXPECT_TRUE(warning->text.contains(u"address book"_qs) && warning->text.contains(fault.why))
            << warning->text.toStdString();
        EXPECT_NE(warning->numbers[2], 0);
        setFault({u"clear"_qs});
    }

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(contacts(), kContactCount);
}

TEST_F(AddressBookStoreFaults, AFolderThatCannotBeListedFailsTheRunAndThePhoneKeepsAll)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    ASSERT_EQ(synchronise(), 0) << reports();
    ASSERT_EQ(contactFiles(), kContactCount);
    const QByteArray phoneBefore = phoneDump();
    const QString folder = sharedContacts();
    const QString aside = folder + u".aside"_qs;

    // A file where the folder was, and then the folder without its owner's permissions.
    ASSERT_TRUE(QDir().rename(folder, aside));
    support::writeFile(folder, "not a folder");
    EXPECT_NE(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(aside, folder));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::Permissions{}));
    EXPECT_NE(synchronise(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    ASSERT_TRUE(QFile::setPermissions(folder, owner));

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(contacts(), kContactCount);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(AddressBookStoreFaults, AFullDiskFailsTheRunOnceAsAFullDiskAndTheRunAfterItCompletes)
{
    const QByteArray phoneBefore = phoneDump();
    setFault({u"full"_qs});

    EXPECT_EQ(synchronise(), platform::STG_E_MEDIUMFULL) << reports();
    EXPECT_EQ(contactFiles(), 0) << reports();
    EXPECT_EQ(phoneDump(), phoneBefore);
    // One warning, which names the disk, where there was one for each contact.
    ASSERT_EQ(sink->logged(kLogWrn), 1) << reports();
    const auto warning = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
    EXPECT_TRUE(warning->text.contains(u"disk"_qs) && warning->text.contains(u"full"_qs))
        << warning->text.toStdString();

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(contacts(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(AddressBookStoreFaults, ASlowAddressBookKilledInTheMiddleStaysReadableAndTheNextRunEndsIt)
{
    setFault({u"slow"_qs, u"5"_qs});
    ASSERT_TRUE(killRunWhen([] { return contactFiles() >= 20; }));
    EXPECT_LT(contacts(), kContactCount);

    setFault({u"clear"_qs});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(contacts(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

/// A slow address book holds a call that writes to it as long again once the write is done, so
/// that a test that kills a run after the run's last write still finds the run alive.
TEST(SlowAddressBook, HoldsTheCallThatDeletesAContactOnceItsFileIsGone)
{
    wadrb::CWab addressBookOfTheRun(addressBook(), 1);
    ASSERT_TRUE(addressBookOfTheRun.IsOpen());
    wadrb::CContact contact;
    contact.givenName = u"Held"_qs;
    contact.surname = u"After its write"_qs;
    ASSERT_EQ(addressBookOfTheRun.AddContact(contact), mapi::S_OK);
    const qsizetype before = QDir(sharedContacts()).entryList(QDir::Files).size();
    ASSERT_GT(before, 0);
    setFault({u"slow"_qs, u"2000"_qs});

    std::atomic<bool> returned = false;
    std::thread deleter([&] {
        addressBookOfTheRun.DeleteContact(contact.identifier);
        returned = true;
    });
    const bool deleted = waitUntil(
        [&] { return QDir(sharedContacts()).entryList(QDir::Files).size() < before || returned; });
    EXPECT_TRUE(deleted && !returned) << "the call returned as soon as its contact was deleted";
    deleter.join();
    setFault({u"clear"_qs});
}
