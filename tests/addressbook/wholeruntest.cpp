// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the address book engine on node 1.

#include "wabfixture.h"

#include "support/files.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "platform/storage/storageerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace platform;
using namespace support;
using namespace syncmodel;
using namespace wabtest;

namespace {

constexpr int kContactCount = 300;

// Maps each file's name to its bytes, so comparing two results finds files added, removed, renamed
// or changed.
std::map<QString, QByteArray> contactFiles()
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(sharedContacts()).entryList(QDir::Files))
        files[name] = readFile(sharedContacts() + u'/' + name);
    return files;
}

/// The surnames of the contact files as an independent reader finds them, sorted.
QStringList surnamesByPython()
{
    // The script takes the folder as its argument and reads the surname under the key 3A11001F. A
    // file that is not whole JSON raises an error and so ends it with a failing exit code.
    const Finished finished =
        runPython(u"import sys, os, json\n"
                  "names = []\n"
                  "for name in os.listdir(sys.argv[1]):\n"
                  "    entry = json.load(open(os.path.join(sys.argv[1], name), encoding='utf-8'))\n"
                  "    names.append(entry['properties'].get('3A11001F', ''))\n"
                  "print('\\n'.join(sorted(names)))\n"_qs,
                  {sharedContacts()});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    // Empty lines are dropped, so a contact without a surname makes the list shorter than the
    // number of files.
    return QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts);
}

class AddressBookWholeRun : public ::testing::Test, protected PhoneWholeRun
{
protected:
    // The phone starts with all the contacts, and the profile must be there before the first run.
    void SetUp() override
    {
        seedPhone(kContactCount, 0);
        writeProfile(u"WADRB"_qs, {kContacts}, engineSettings());
    }
};

} // namespace

TEST_F(AddressBookWholeRun, ThePhonesContactsReachTheAddressBookAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors.constData();
    EXPECT_EQ(QJsonDocument::fromJson(dump.output).array().size(), kContactCount);
    const QStringList surnames = surnamesByPython();
    // The full count also shows that no contact lost its surname on the way.
    EXPECT_EQ(surnames.size(), kContactCount);
    EXPECT_EQ(surnames.count(QString()), 0);

    // Both sides are recorded after the first run, as either could be changed by a second one.
    const auto before = contactFiles();
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles(), before);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
}

TEST_F(AddressBookWholeRun, AnAddressBookWhoseListingFailsEndsTheRunAndThePhoneKeepsEveryContact)
{
    ASSERT_EQ(synchronise(), 0);
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    const auto files = contactFiles();
    // The first file by name now stops in the middle of its JSON. The contacts it hides must not
    // be taken for deleted ones and removed from the phone.
    writeFile(sharedContacts() + u'/' + files.begin()->first, "{\"format\": ");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(AddressBookWholeRun, ARunKilledWhileWritingLeavesWholeContactsAndTheNextRunEndsIt)
{
    // The kill comes once 300 / 3 = 100 files are there, well before the run could have written
    // them all.
    ASSERT_TRUE(killRunWhen(
        [] { return QDir(sharedContacts()).entryList(QDir::Files).size() >= kContactCount / 3; }));
    // Every file that is there is a whole contact, as vwab and an independent reader find it.
    const Finished dump = run(u"vwab"_qs, {u"dump"_qs, u"--file"_qs, addressBook()});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors.constData();
    // Counted and not taken to be 100, since the run may store more contacts before it dies.
    const qsizetype written = QJsonDocument::fromJson(dump.output).array().size();
    EXPECT_GT(written, 0);
    EXPECT_EQ(surnamesByPython().size(), written);

    ASSERT_EQ(synchronise(), 0) << reports();
    // An exact count on both sides: the contacts written before the kill must be neither lost nor
    // stored a second time.
    EXPECT_EQ(surnamesByPython().size(), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(AddressBookWholeRun, ARealFullDiskEndsTheRunSayingSoAndTheNextCarriesTheContact)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QString contacts = sharedContacts();
    // The contacts' files, without the one that fills the disk.
    const auto stored = [&] {
        // The filler lies in the contacts' own folder and would otherwise count as one of them.
        QStringList files = QDir(contacts).entryList(QDir::Files);
        files.removeAll(u"filler"_qs);
        return files.size();
    };
    const qsizetype before = stored();
    // Added after the first run, so this is the one contact that the next run has to store.
    device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    {
        // A small memory disk over the address book, filled: the store said that the contact
        // could not be stored, and the run went on as though nothing were wrong with the disk.
        const QString aside = contacts + u".aside"_qs;
        // A mount hides what lies beneath it, so the real folder moves away first and stays
        // readable for the copying.
        ASSERT_TRUE(QDir().rename(contacts, aside));
        QDir().mkpath(contacts);
        const bool mounted = run(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=4m"_qs,
                                               u"tmpfs"_qs, contacts})
                                 .exitCode
                             == 0;
        // No ASSERT from here until the folder is back: it would leave the test at once and skip
        // the steps that restore it.
        EXPECT_TRUE(mounted);
        // The run has to meet the contacts it already knows, as an empty folder would look like a
        // store whose contacts are gone.
        for (const QFileInfo& file : QDir(aside).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), contacts + u'/' + file.fileName());
        QFile filler(contacts + u"/filler"_qs);
        if (filler.open(QIODevice::WriteOnly)) {
            // QFile buffers what it is given, so the flush is what makes a full disk show. The
            // loop ends at the first write or flush that fails.
            while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
            }
            filler.close();
        }
        // The result is kept and judged only once the real folder is back in place.
        const std::int32_t result = synchronise();
        // Counted before the unmounting, while the folder still shows the memory disk.
        EXPECT_EQ(stored(), before);
        if (mounted)
            run(u"umount"_qs, {contacts});
        // Comes after the unmounting, as a mount point in use cannot be removed, and before the
        // renaming, which fails while the target exists.
        QDir(contacts).removeRecursively();
        QDir().rename(aside, contacts);
        EXPECT_EQ(result, platform::STG_E_MEDIUMFULL) << reports();
        const auto failure = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, sink->log.end()) << reports();
        EXPECT_EQ(failure->text.toStdString(),
                  "The disk that holds Windows Address Book is full: no more contacts can be "
                  "stored in it.");
    }
    ASSERT_EQ(synchronise(), 0) << reports();
    // One more than before: the contact that found no room is carried now, and carried once.
    EXPECT_EQ(stored(), before + 1);
}
