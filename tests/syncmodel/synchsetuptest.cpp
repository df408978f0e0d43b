// The profile's main record: its stored block read by an independent reader, its direction
// rules, and its full and changes-only dumps.

#include "teststreams.h"

#include "support/files.h"
#include "support/process.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

/// A profile as the sync application sets one up.
void fillProfile(CSynchSetup& setup)
{
    setup.SetVersion(kCurrentSetupVersion);
    setup.SetSynchronisationName(u"Phone ↔ Outlook"_qs);
    setup.SetApplicationKey(1, kContacts, u"OUTLOOK2"_qs);
    setup.SetApplicationKey(0, kContacts, u"SYNCML"_qs);
    setup.SetStartTime(kAppointments, 2, 7);
    setup.SetEndTime(kEmail, 3, 30);
    setup.SetDataSynchMode(kNotes, 2);
    setup.SetDataTypeEnabled(kContacts, 1);
    setup.SetDataTypeEnabled(kFiles, 1);
}

QString dump(CSynchSetup& setup, bool all)
{
    QString text;
    setup.Dump(&text, all);
    return text;
}

} // namespace

TEST(SynchSetup, SavesItsBlockAtTheOffsetsThatAnIndependentReaderFinds)
{
    CSynchSetup setup;
    fillProfile(setup);
    auto stream = platform::createMemoryStream();
    ASSERT_EQ(setup.Save(stream.get()), S_OK);
    EXPECT_EQ(setup.Save(stream.get()), S_FALSE);
    const QByteArray stored = test::contentOf(stream.get());
    ASSERT_EQ(stored.size(), 8524);

    const QString path = support::writeFile(u"synchsetup.bin"_qs, stored);
    const support::Finished python = support::runPython(uR"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
text = lambda at, units: b[at:at + 2 * units].decode('utf-16-le').split('\0')[0]
print(hex(struct.unpack_from('<I', b, 0)[0]))
print(text(4, 256))
print(text(552 + 512 * 1 + 32 * 4, 16), text(552 + 32 * 4, 16))
print(*struct.unpack_from('<hh', b, 6680), *struct.unpack_from('<hh', b, 6940))
print(struct.unpack_from('<h', b, 2600 + 2 * 4)[0], hex(struct.unpack_from('<I', b, 8376)[0]))
print(struct.unpack_from('<H', b, 8380 + 2 * 7)[0], struct.unpack_from('<H', b, 8444 + 2 * 7)[0])
print(hex(struct.unpack_from('<H', b, 6576)[0]))
)"_qs,
                                                        {path});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(python.output),
              u"0x20003\nPhone ↔ Outlook\nOUTLOOK2 SYNCML\n2 7 3 30\n1 0x10000\n2 1\n0x80\n"_qs);

    CSynchSetup loaded;
    ASSERT_EQ(loaded.Load(stream.get()), S_OK);
    EXPECT_EQ(std::memcmp(&loaded.block(), &setup.block(), sizeof(SynchSetupBlock)), 0);
}

TEST(SynchSetup, KeepsReservedBytesAndTheTailOfALongerStream)
{
    QByteArray stored(9000, '\x5A');
    auto stream = platform::createMemoryStream(stored);
    CSynchSetup setup;
    ASSERT_EQ(setup.Load(stream.get()), S_OK);
    EXPECT_EQ(setup.block().reserved2632, 0x5A5A);
    setup.SetVersion(kCurrentSetupVersion);
    ASSERT_EQ(setup.Save(stream.get()), S_OK);
    const QByteArray saved = test::contentOf(stream.get());
    EXPECT_EQ(saved.size(), 9000);
    EXPECT_EQ(saved.mid(2632, 2), QByteArray("\x5A\x5A"));
    EXPECT_EQ(saved.mid(8524), stored.mid(8524));
}

TEST(SynchSetup, AShortStreamLoadsWithDefaultsBehindIt)
{
    CSynchSetup setup;
    setup.SetVersion(7);
    auto empty = platform::createMemoryStream();
    EXPECT_EQ(setup.Load(empty.get()), S_OK);
    EXPECT_EQ(setup.GetVersion(), 0u);
    EXPECT_TRUE(setup.IsModified());

    auto cut = platform::createMemoryStream(QByteArray("\x03\x00\x02\x00", 4));
    EXPECT_EQ(setup.Load(cut.get()), S_OK);
    EXPECT_EQ(setup.GetVersion(), kCurrentSetupVersion);
    EXPECT_EQ(setup.GetSynchronisationName(), QString());
}

TEST(SynchSetup, OneWayAndTwoWayModesMoveTheIgnoreMasksAndTheConflictRule)
{
    CSynchSetup setup;
    EXPECT_EQ(setup.GetTwoWayConflictMode(), 0);
    setup.SetDataSynchMode(kContacts, 1);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(setup.GetIgnoreFlags(1, kind), 0x10);
        EXPECT_EQ(setup.GetIgnoreFlags(0, kind), 0);
    }
    EXPECT_EQ(setup.GetDataConflictMode(kContacts), 0);

    setup.SetDataSynchMode(kContacts, 2);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(setup.GetIgnoreFlags(0, kind), 0x10);
        EXPECT_EQ(setup.GetIgnoreFlags(1, kind), 0);
    }
    EXPECT_EQ(setup.GetDataConflictMode(kContacts), 1);

    setup.SetDataConflictMode(kAppointments, 4096);
    setup.SetDataSynchMode(kContacts, 0);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(setup.GetIgnoreFlags(0, kind), 0);
        EXPECT_EQ(setup.GetIgnoreFlags(1, kind), 0);
    }
    EXPECT_EQ(setup.GetDataConflictMode(kContacts), 4096);

    CSynchSetup files;
    files.SetDataSynchMode(kFiles, 1);
    EXPECT_EQ(files.GetIgnoreFlags(1, 1), 0);
    EXPECT_EQ(files.GetDataConflictMode(kFiles), 0);

    CSynchSetup modified;
    modified.ModifyDataSynchMode(kContacts, 1, 0);
    EXPECT_EQ(modified.GetIgnoreFlags(1, 3), 0x10);
    EXPECT_EQ(modified.GetIgnoreFlags(0, 3), 0);
}

TEST(SynchSetup, ChangesOnlyDumpsListWhatChangedSinceThePreviousDump)
{
    CSynchSetup setup;
    const QString full = dump(setup, true);
    EXPECT_TRUE(full.startsWith(u"\nGeneral setup data\nSynchSetup           : 0x0000214C bytes\n\n"
                                u"Version              : 0x00000000 (Unknown Version)\n"_qs))
        << full.left(200).toStdString();
    EXPECT_EQ(full.count(u"[NULL]"_qs), 16);
    for (const QString& title :
         {u"\nApp[0] setup data\n"_qs, u"\nApp[1] setup data\n"_qs, u"\nCalendar setup data\n"_qs,
          u"\nEmail setup data\n"_qs, u"\nJotter setup data\n"_qs, u"\nBookmark setup data\n"_qs})
        EXPECT_TRUE(full.contains(title)) << title.toStdString();
    EXPECT_FALSE(full.contains(u"Contact setup"_qs));
    EXPECT_EQ(dump(setup, false), QString());

    setup.SetDataSynchMode(kContacts, 1);
    EXPECT_EQ(dump(setup, false), u"\nGeneral setup data\n"
                                  u"DataSynchMode[CON]   : 0x0001 (One-Way (App0 - App1))\n"
                                  u"\nApp[1] setup data\n"
                                  u"IgnoreDeletes        : 0x0010 (Contact)\n"
                                  u"IgnoreAmends         : 0x0010 (Contact)\n"
                                  u"IgnoreInserts        : 0x0010 (Contact)\n"_qs);

    setup.SetDataSynchMode(kContacts, 2);
    EXPECT_EQ(dump(setup, false), u"\nGeneral setup data\n"
                                  u"DataSynchMode[CON]   : 0x0002 (One-Way (App1 - App0))\n"
                                  u"DataConflictMode[CON] : 0x0001 (App1 wins)\n"
                                  u"\nApp[0] setup data\n"
                                  u"IgnoreDeletes        : 0x0010 (Contact)\n"
                                  u"IgnoreAmends         : 0x0010 (Contact)\n"
                                  u"IgnoreInserts        : 0x0010 (Contact)\n"
                                  u"\nApp[1] setup data\n"
                                  u"IgnoreDeletes        : 0x0000\n"
                                  u"IgnoreAmends         : 0x0000\n"
                                  u"IgnoreInserts        : 0x0000\n"_qs);

    setup.SetDataSynchMode(kContacts, 0);
    EXPECT_EQ(dump(setup, false), u"\nGeneral setup data\n"
                                  u"DataSynchMode[CON]   : 0x0000 (Two-Way)\n"
                                  u"DataConflictMode[CON] : 0x0000 (App0 wins)\n"
                                  u"\nApp[0] setup data\n"
                                  u"IgnoreDeletes        : 0x0000\n"
                                  u"IgnoreAmends         : 0x0000\n"
                                  u"IgnoreInserts        : 0x0000\n"_qs);

    setup.SetBookmarkRoot(u"Links"_qs);
    EXPECT_EQ(dump(setup, false),
              u"\nGeneral setup data\n"
              u"NewSource2[1]        : 0x0020 (Re-Synchronising using Shadow Data) (Bookmark)\n"
              u"\nBookmark setup data\n"
              u"BookmarkRoot         : Links\n"_qs);

    setup.SetApplicationKey(1, kEmail, u"OUTLOOK2"_qs);
    EXPECT_EQ(dump(setup, false).count(u"Application Node ["_qs), 16);

    setup.SetVersion(9);
    EXPECT_EQ(setup.Dump(nullptr, false), 0);
    EXPECT_TRUE(dump(setup, false).contains(u"Version"_qs));
}

TEST(SynchSetup, SettersChangeOnlyWhatTheyMay)
{
    CSynchSetup setup;
    setup.SetSynchronisationName(QString());
    EXPECT_FALSE(setup.IsModified());
    EXPECT_EQ(setup.Save(nullptr), S_FALSE);

    EXPECT_FALSE(setup.SetPcLogFile(QString(256, u'x')));
    EXPECT_TRUE(setup.SetPcLogFile(QString(255, u'x')));
    setup.SetSynchronisationName(QString(300, u'n'));
    EXPECT_EQ(setup.GetSynchronisationName().size(), 255);

    setup.SetFolderMask(0x8);
    setup.GetResynchFlags()->ClearResynchFlags();
    setup.SetFolderMask(0xC);
    EXPECT_EQ(setup.GetNewSource2(1), 0x40);
    setup.GetResynchFlags()->ClearResynchFlags();
    setup.SetFolderMask(0x8);
    EXPECT_EQ(setup.GetNewSource2(1), 0);

    setup.SetBookmarkOptions(0x30000);
    setup.SetBookmarkBrowser(1);
    setup.GetResynchFlags()->ClearResynchFlags();
    setup.SetBookmarkBrowser(2);
    EXPECT_EQ(setup.block().bookmarkApp, 0x30002u);
    EXPECT_EQ(setup.GetNewShadow(), 0x20);

    setup.SetStartTime(kEmail, 2, 7);
    EXPECT_EQ(setup.block().emailStartTime.count, 2);
    EXPECT_EQ(setup.block().emailStartTime.unit, 7);
    setup.SetStartTime(kContacts, 5, 5);
    EXPECT_EQ(setup.GetStartCount(kContacts), 0);

    setup.SetApplicationKey(1, kEmail, u"OUTLOOK2"_qs);
    setup.SetApplicationKey(1, kAppointments, u"NOTES50"_qs);
    EXPECT_EQ(setup.GetApplicationKey(1, kAnyType), u"NOTES50"_qs);
    CSynchSetup bookmarksOnly;
    bookmarksOnly.SetApplicationKey(1, kBookmarks, u"PINDLE"_qs);
    EXPECT_EQ(bookmarksOnly.GetApplicationKey(1, kAnyType), QString());

    setup.SetDataTypeEnabled(kFiles, 1);
    EXPECT_EQ(setup.IsDataTypeEnabled(kFiles), 0x10000);
    EXPECT_TRUE(setup.IsFilesOnly());
    setup.ModifyDataTypes(0x10, 0x10);
    EXPECT_FALSE(setup.IsContactsEnabled());

    setup.SetDataRequired(kNotes, 1);
    setup.Reset();
    EXPECT_EQ(setup.GetDataRequired(kNotes), 0);
    EXPECT_EQ(setup.GetMaxSize(40), 0);
}

TEST(SetupBlocks, TheSyncMLAndPhoneBlocksLieWhereAnIndependentReaderLooks)
{
    CSyncMLSetup syncml;
    syncml.SetServerLocURI(u"http://sync.example/"_qs);
    syncml.SetAuthUserName(u"user"_qs);
    syncml.GetServerStores()->SetServerDataStore(kCalendarStore, u"Calendar"_qs, 0x11);
    syncml.SetSupportedSyncModes(0x47);
    syncml.editBlock().clientDataStore[2].maxGUIDSize = 64;
    CKavrelSetup phone;
    phone.SetPhoneIMEI(u"350000000000001"_qs);
    std::uint8_t limits[kPhoneLimitsSize] = {};
    limits[0] = 0x01;
    limits[22] = 40;
    limits[24] = 0xFF;
    limits[25] = 0x01;
    phone.SetPhoneLimits(limits);

    auto syncmlStream = platform::createMemoryStream();
    auto phoneStream = platform::createMemoryStream();
    ASSERT_EQ(syncml.Save(syncmlStream.get()), S_OK);
    ASSERT_EQ(phone.Save(phoneStream.get()), S_OK);
    EXPECT_EQ(syncml.Save(syncmlStream.get()), S_FALSE);
    const QString syncmlPath =
        support::writeFile(u"syncml.bin"_qs, test::contentOf(syncmlStream.get()));
    const QString phonePath =
        support::writeFile(u"phone.bin"_qs, test::contentOf(phoneStream.get()));
    const support::Finished python = support::runPython(uR"(
import struct, sys
s = open(sys.argv[1], 'rb').read()
p = open(sys.argv[2], 'rb').read()
text = lambda b, at, units: b[at:at + 2 * units].decode('utf-16-le').split('\0')[0]
print(len(s), text(s, 512, 256), text(s, 1024, 256))
print(text(s, 3908 + 514, 256), hex(struct.unpack_from('<H', s, 3908 + 514 + 512)[0]))
print(hex(struct.unpack_from('<H', s, 8054)[0]), struct.unpack_from('<I', s, 11508 + 2 * 1036 + 1032)[0])
print(len(p), text(p, 0, 64), *struct.unpack_from('<Hhh', p, 8324), struct.unpack_from('<h', p, 8346)[0])
)"_qs,
                                                        {syncmlPath, phonePath});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    EXPECT_EQ(QString::fromUtf8(python.output),
              u"16688 http://sync.example/ user\nCalendar 0x11\n0x47 64\n"
              u"8352 350000000000001 1 0 0 40\n"_qs);

    CSyncMLSetup syncmlBack;
    CKavrelSetup phoneBack;
    ASSERT_EQ(syncmlBack.Load(syncmlStream.get()), S_OK);
    ASSERT_EQ(phoneBack.Load(phoneStream.get()), S_OK);
    EXPECT_EQ(std::memcmp(&syncmlBack.block(), &syncml.block(), sizeof(SyncMLSetupBlock)), 0);
    EXPECT_EQ(std::memcmp(&phoneBack.block(), &phone.block(), sizeof(KavrelSetupBlock)), 0);
    EXPECT_EQ(phoneBack.GetNoteTextSize(), 0x1FF);
}

TEST(SynchSetup, TheCalendarWindowsStoredDatesAreFlaggedWhereTheyHoldAText)
{
    CSynchSetup setup;
    EXPECT_EQ(setup.GetWindowDateFlags(), 0);

    ASSERT_TRUE(setup.SetMinStartTime(u"20090101T000000Z"_qs));
    ASSERT_TRUE(setup.SetLastEndDate(kAppointments, u"20111231T000000Z"_qs));
    EXPECT_EQ(setup.GetWindowDateFlags(), 0x1 | 0x8);
    EXPECT_EQ(setup.GetWindowDateText(0), u"20090101T000000Z"_qs);
    EXPECT_EQ(setup.GetWindowDateText(1), QString());
    EXPECT_EQ(setup.GetWindowDateText(3), u"20111231T000000Z"_qs);

    ASSERT_TRUE(setup.SetStartTimeText(kAppointments, u"20100301T000000Z"_qs));
    ASSERT_TRUE(setup.SetEndTimeText(kAppointments, u"20100901T000000Z"_qs));
    EXPECT_EQ(setup.GetWindowDateFlags(), 0xF);
    EXPECT_EQ(setup.GetWindowDateText(1), u"20100301T000000Z"_qs);
    EXPECT_EQ(setup.GetWindowDateText(2), u"20100901T000000Z"_qs);
    EXPECT_EQ(setup.GetWindowDateText(4), QString());
    EXPECT_EQ(setup.GetWindowDateText(-1), QString());
}
