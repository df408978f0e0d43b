// The engine records: what a setting change marks in the profile, what their dumps keep
// secret, their stored forms, and damaged or failing streams.

#include "teststreams.h"

#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetuphandler.h"
#include "syncmodel/setup/wadrbsetup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace syncmodel;

namespace {

// Gathers a record's dump in a fresh string. Two records can then be compared by their dumps, as
// the round trip test does, and a test can search one for text that must or must not appear.
QString dumpOf(CBaseSetup& record)
{
    QString text;
    record.Dump(&text, true);
    return text;
}

// Builds the filled Outlook record that the password and round trip tests share. Its two folders
// have the same two-byte store ID but different data type masks and folder entry IDs, so a mix-up
// between them shows. The byte strings are given with explicit lengths, and the fourth argument of
// AddNewFolder is the one dumped as the folder entry ID.
std::unique_ptr<COutlook2Setup> outlookWithFolders(CSynchSetup* parent)
{
    auto setup = std::make_unique<COutlook2Setup>(parent);
    setup->SetProfile(u"Outlook"_qs);
    setup->SetPassword(u"hunter2"_qs);
    setup->AddNewFolder(0x10, u"Contacts"_qs, CByteStream("\x01\x02", 2),
                        CByteStream("\xAA\xBB\xCC", 3));
    setup->AddNewFolder(0x200, u"Sent Items"_qs, CByteStream("\x01\x02", 2),
                        CByteStream("\xDD", 1));
    return setup;
}

} // namespace

// Each setter of an engine record reports to its parent profile which data types need a new
// shadow, as bits in GetNewShadow. The test reads that mask after single changes and clears it
// whenever an expectation must show one change alone.
TEST(EngineRecords, SettingChangesMarkTheProfilesDataTypesForANewShadow)
{
    CSynchSetup profile;
    COutlook2Setup outlook(&profile);
    outlook.SetProfile(u"Work"_qs);
    // A new profile name marks every bit of the low byte except 0x20.
    EXPECT_EQ(profile.GetNewShadow(), 0xDF);

    // Marks pile up until they are cleared. Without this call the 0xDF from SetProfile would hide
    // what the new folder marks.
    profile.GetResynchFlags()->ClearResynchFlags();
    outlook.AddNewFolder(0x20, u"Notes"_qs, {}, {});
    EXPECT_EQ(profile.GetNewShadow(), 0x80);
    outlook.AddNewFolder(0x200, u"Sent"_qs, {}, {});
    // The mask was not cleared after the folder before, so this is 0x80 from that one plus 0x40
    // from the folder with mask 0x200.
    EXPECT_EQ(profile.GetNewShadow(), 0xC0);
    profile.GetResynchFlags()->ClearResynchFlags();
    // A new store ID, given with true as its second argument, marks nothing. The folder entry ID
    // set next marks 0x80, the same bit that adding this folder marked.
    outlook.GetFolder(0)->SetMsgStoreEntryID(CByteStream("\x07", 1), true);
    EXPECT_EQ(profile.GetNewShadow(), 0);
    outlook.GetFolder(0)->SetFolderEntryID(CByteStream("\x07", 1));
    EXPECT_EQ(profile.GetNewShadow(), 0x80);
    // Two folders exist, at indexes 0 and 1, so index 2 is past the end and gives a null pointer
    // rather than a failure.
    EXPECT_EQ(outlook.GetFolder(2), nullptr);

    // The records below report to the same profile as the Outlook record, so the mask is cleared
    // before each of them is tried.
    CNotesSetup notes(&profile);
    profile.GetResynchFlags()->ClearResynchFlags();
    notes.SetFile(kAppointments, u"mail/calendar.nsf"_qs);
    EXPECT_EQ(profile.GetNewShadow(), 0x0F);
    // An index out of range is refused with false when setting and gives an empty string when
    // reading.
    EXPECT_FALSE(notes.SetServer(5, u"server"_qs));
    EXPECT_EQ(notes.GetServer(7), QString());

    COrgSetup organizer(&profile);
    profile.GetResynchFlags()->ClearResynchFlags();
    organizer.SetSection(4, u"Address"_qs);
    EXPECT_EQ(profile.GetNewShadow(), 0x10);
    // There is no clearing after SetSection, so 0x9F still holds its 0x10. The file name must
    // therefore add at least 0x8F.
    organizer.SetFilename(u"org.or6"_qs);
    EXPECT_EQ(profile.GetNewShadow(), 0x9F);

    CVistaPIMSetup vista(&profile);
    profile.GetResynchFlags()->ClearResynchFlags();
    vista.SetCalendarName(u"/home/user/Calendars/Home.ics"_qs);
    EXPECT_EQ(profile.GetNewShadow(), 0x0F);
    // A name of 260 characters is too long and is refused through the return value, not cut.
    EXPECT_FALSE(vista.SetCalendarName(QString(260, u'c')));

    CWadrbSetup wab(&profile);
    profile.GetResynchFlags()->ClearResynchFlags();
    // Choosing another identity changes the record itself, which becomes modified, but marks no
    // data type in the profile.
    wab.SetWabIdentity(1);
    EXPECT_EQ(profile.GetNewShadow(), 0);
    EXPECT_TRUE(wab.IsModified());

    // A record without a parent profile has nowhere to put its marks. The setter must still
    // succeed and mark the record itself as modified.
    CWindows7PIMSetup orphan;
    EXPECT_TRUE(orphan.SetCalendarName(u"a.ics"_qs));
    EXPECT_TRUE(orphan.IsModified());
}

TEST(EngineRecords, NoDumpHoldsAPasswordOrTheEncodedCredentials)
{
    CSynchSetup profile;
    auto outlook = outlookWithFolders(&profile);
    CNotesSetup notes;
    notes.SetPassword(u"hunter2"_qs);
    COrgSetup organizer;
    organizer.SetFilePass(u"hunter2"_qs);
    CSyncMLSetupHandler handler;
    handler.GetSetup().SetAuthPassword(u"hunter2"_qs);
    handler.GetSetup().SetEncodedCred(u"aHVudGVyMg=="_qs);
    // The loop goes through the base class, so the same three checks hold for every record here
    // that carries a password. The Outlook record got its password from the helper.
    for (CBaseSetup* record :
         std::initializer_list<CBaseSetup*>{outlook.get(), &notes, &organizer, &handler}) {
        const QString text = dumpOf(*record);
        EXPECT_FALSE(text.contains(u"hunter2"_qs)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"aHVudGVyMg=="_qs));
        // The mask must be there as well. Without this check a dump that had dropped its password
        // line, or was empty, would pass the two checks above.
        EXPECT_TRUE(text.contains(u"********"_qs));
    }
    const QString outlookText = dumpOf(*outlook);
    // Entry IDs are dumped as upper-case hex without separators, and the data type mask is padded
    // to four digits, so 0x200 becomes 0x0200.
    EXPECT_TRUE(outlookText.contains(u"Folder Entry ID      : AABBCC\n"_qs));
    EXPECT_TRUE(outlookText.contains(u"Datatype Mask        : 0x0200\n"_qs));
}

TEST(EngineRecords, FieldRecordsRoundTripAndWriteOnEverySave)
{
    CSynchSetup profile;
    auto outlook = outlookWithFolders(&profile);
    auto stream = platform::createMemoryStream();
    ASSERT_EQ(outlook->Save(stream.get()), S_OK);
    const QByteArray first = test::contentOf(stream.get());
    // Nothing has changed since the first save, yet the second must leave the same bytes in the
    // stream. A save that wrote only modified records would lose data when the caller stores into
    // a new stream.
    ASSERT_EQ(outlook->Save(stream.get()), S_OK);
    EXPECT_EQ(test::contentOf(stream.get()), first);

    COutlook2Setup loaded(&profile);
    ASSERT_EQ(loaded.Load(stream.get()), S_OK);
    EXPECT_EQ(dumpOf(loaded), dumpOf(*outlook));
    // The dump masks the password, so equal dumps don't prove that it survived. It has to be
    // compared on its own.
    EXPECT_EQ(loaded.GetPassword(), u"hunter2"_qs);
    EXPECT_EQ(loaded.FindFolder(0x200)->GetFolderName(), u"Sent Items"_qs);

    CFileFolderSetup files;
    files.SetPCLocation(u"/home/user/Phone files"_qs);
    files.SetPhoneLocation(u"E:\\Images"_qs);
    files.SetFilterSize(512);
    // The filter flag is stored in 16 bits and read back with its sign. 0x10001 loses its upper
    // half and becomes 1, while 0xFFFF comes back as -1.
    for (const auto& [stored, expected] : {std::pair{0x10001, 1}, {0xFFFF, -1}}) {
        files.SetFilterEnabled(stored);
        // The same stream takes one save after another and is loaded with no seek in between, so
        // each load must find the record saved last.
        ASSERT_EQ(files.Save(stream.get()), S_OK);
        CFileFolderSetup reread;
        ASSERT_EQ(reread.Load(stream.get()), S_OK);
        EXPECT_EQ(reread.GetFilterEnabled(), expected);
        EXPECT_EQ(reread.GetPhoneLocation(), u"E:\\Images"_qs);
    }
    files.SetMemoryType(6);
    EXPECT_TRUE(dumpOf(files).contains(u"Phone Memory Type    : Unknown\n"_qs));
    EXPECT_TRUE(dumpOf(files).contains(u"Filter Size          : 512 (KB)\n"_qs));
    // The folder path depends on the kind of memory as well as the drive: the MMC entry puts the
    // folder directly under the drive, the DEV entry under Data.
    EXPECT_EQ(CMemoryData(u"E:"_qs, u"MMC"_qs).GetFolderPath(u"Images"_qs, 0x2000020),
              u"E:\\Images"_qs);
    EXPECT_EQ(CMemoryData(u"C:"_qs, u"DEV"_qs).GetFolderPath(u"Images"_qs, 0x2000020),
              u"C:\\Data\\Images"_qs);
    // The memory names are matched with their case, so "dev" is not the "DEV" used above.
    EXPECT_EQ(CMemoryData(u"C:"_qs, u"dev"_qs).GetMemoryType(), kUnknownMemory);

    CKavrelSetup phone;
    // The limits arrive as a raw byte block. Just two bytes are set, so the getters show which
    // offsets they read: 22 for the location size and 24 for the note text size.
    std::uint8_t limits[kPhoneLimitsSize] = {};
    limits[22] = 0x2A;
    limits[24] = 0x10;
    ASSERT_EQ(phone.SetPhoneLimits(limits), S_OK);
    EXPECT_EQ(phone.GetLocationSize(), 0x2A);
    EXPECT_EQ(phone.GetNoteTextSize(), 0x10);
    // 42 is the location size 0x2A in decimal. The limits are not part of the dump.
    EXPECT_FALSE(dumpOf(phone).contains(u"42"_qs));
}

TEST(EngineRecords, ThePhoneLimitsKeepTheContactMapAndChangeOnlyWhenAValueDoes)
{
    CKavrelSetup phone;
    // The contact map has 1024 entries with two fields each, so 1023 is the last valid index.
    // Reading index 1024 or field 2 gives 0 below.
    phone.SetConItem(1023, kConItemChecksum, 0xCAFE);
    phone.SetConItem(0, kConItemId, 7);
    // The count is kept as given, even far above the 1024 entries of the map, and 0xFFFF comes
    // back as a positive number.
    phone.SetNumConItems(0xFFFF);
    phone.SetNoteTextSize(3000);
    EXPECT_TRUE(phone.IsModified());
    EXPECT_EQ(phone.GetNumConItems(), 0xFFFF);
    // Pins the layout of the block. A member added before the map, or a cell of another size,
    // would move this offset and so change where the values lie.
    EXPECT_EQ(offsetof(KavrelSetupBlock, conItems[1023][1]), 8320u);
    EXPECT_EQ(phone.GetConItem(1023, kConItemChecksum), 0xCAFEu);
    EXPECT_EQ(phone.GetConItem(1024, kConItemId), 0u);
    EXPECT_EQ(phone.GetConItem(0, 2), 0u);

    // Starts from an unmodified record to show that writing a value already held, or writing
    // outside the map, does not make it modified.
    phone.ClearModified();
    phone.SetConItem(0, kConItemId, 7);
    phone.SetConItem(1024, kConItemId, 9);
    phone.SetNoteTextSize(3000);
    EXPECT_FALSE(phone.IsModified());
    phone.ClearConItems();
    EXPECT_TRUE(phone.IsModified());
    EXPECT_EQ(phone.GetConItem(0, kConItemId), 0u);
}

namespace {

using RecordMaker = std::function<std::unique_ptr<CBaseSetup>()>;

// One kind of record for the stream tests: a name for the failure messages, a maker of empty
// records and a function that fills one. A fill function casts the base reference to its own type
// without a check, so it may be given only a record from the maker in the same entry.
struct StoredRecord
{
    const char* name;
    RecordMaker make;
    std::function<void(CBaseSetup&)> fill;
};

// Lists the records that the cut and failing stream tests go through. A new kind added here is
// covered by both. Each fill sets enough content for the save to have nested parts, such as
// folders, to write.
std::vector<StoredRecord> storedRecords()
{
    return {
        {"outlook", [] { return std::make_unique<COutlook2Setup>(); },
         [](CBaseSetup& r) {
             auto& outlook = static_cast<COutlook2Setup&>(r);
             outlook.SetProfile(u"Outlook"_qs);
             outlook.AddNewFolder(0x10, u"Contacts"_qs, CByteStream("\x01", 1),
                                  CByteStream("\x02\x03", 2));
         }},
        {"files", [] { return std::make_unique<CFileFolderSetup>(); },
         [](CBaseSetup& r) {
             auto& files = static_cast<CFileFolderSetup&>(r);
             files.SetPCLocation(u"/home/a"_qs);
             files.SetSerialNumber(u"0123"_qs);
         }},
        {"handler", [] { return std::make_unique<CSyncMLSetupHandler>(); },
         [](CBaseSetup& r) {
             auto& handler = static_cast<CSyncMLSetupHandler&>(r);
             handler.SetDevInfVersion(4);
             // The list has to be created before a store can be added through GetDataStores. The
             // list then owns the store, as the handler owns the state info.
             handler.CreateDataStoreList();
             auto store = std::make_unique<CDataStore>();
             store->Name = u"./Calendar"_qs;
             handler.GetDataStores()->Add(std::move(store));
             handler.SetStateInfo(std::make_unique<CSyncMLStateInfo>());
         }},
        {"profile", [] { return std::make_unique<CSynchSetup>(); },
         [](CBaseSetup& r) { static_cast<CSynchSetup&>(r).SetVersion(kCurrentSetupVersion); }},
    };
}

} // namespace

TEST(DamagedStreams, EveryCutEndsWithTheRecordsResultAndNoCrash)
{
    for (const StoredRecord& kind : storedRecords()) {
        auto record = kind.make();
        kind.fill(*record);
        auto stream = platform::createMemoryStream();
        ASSERT_TRUE(succeeded(record->Save(stream.get()))) << kind.name;
        const QByteArray whole = test::contentOf(stream.get());
        // Takes every proper prefix, from no bytes to all but the last, so a cut falls inside each
        // field and between fields. A new record is made for every cut, so nothing loaded earlier
        // can hide a fault.
        for (int length = 0; length < whole.size(); ++length) {
            auto cut = platform::createMemoryStream(whole.left(length));
            auto loaded = kind.make();
            const HRESULT result = loaded->Load(cut.get());
            EXPECT_TRUE(result == S_OK || result == S_FALSE || result == E_FAIL)
                << kind.name << " cut at " << length << ": " << std::hex << result;
            QString text;
            // The result is not looked at. The point is that a record left half loaded can still
            // be walked through and dumped.
            loaded->Dump(&text, true);
        }
    }
}

TEST(DamagedStreams, AHugeStoredCountIsRefusedBeforeAnythingIsAllocated)
{
    // As a little-endian 32-bit number these bytes are 0x7FFFFFFF, the largest positive count. The
    // test puts them where a length or count is read, each time further into the record.
    const QByteArray huge("\xFF\xFF\xFF\x7F", 4);
    auto text = platform::createMemoryStream(huge);
    COutlook2Setup outlook;
    EXPECT_EQ(outlook.Load(text.get()), E_FAIL);
    EXPECT_EQ(outlook.GetProfile(), QString());

    // The eight zero bytes take the load past the texts as empty ones, so the huge number is now
    // read as the folder count.
    auto folders = platform::createMemoryStream(QByteArray(8, '\0') + huge);
    EXPECT_EQ(outlook.Load(folders.get()), E_FAIL);
    EXPECT_EQ(outlook.GetFolderCount(), 0);

    QByteArray devInf(16688, '\0');
    devInf += QByteArray("\x0a\0\0\0", 4);
    // Writes the text as UTF-16, low byte first, each character followed by a zero byte. The 10
    // stored before it is the length in characters, not in bytes.
    for (char c : QByteArray("./devinf12"))
        devInf += QByteArray(1, c) + QByteArray(1, '\0');
    CSyncMLSetupHandler handler;
    auto stores = platform::createMemoryStream(devInf + huge);
    EXPECT_EQ(handler.Load(stores.get()), E_FAIL);
    // Where the huge number stood above there are now four zero bytes, so the list of stores is
    // empty and the load goes on to a later count. After the failure no half-built state info may
    // remain.
    auto sessions = platform::createMemoryStream(
        devInf + QByteArray(4, '\0') + QByteArray("\x01\0\0\0", 4) + QByteArray(20, '\0') + huge);
    EXPECT_EQ(handler.Load(sessions.get()), E_FAIL);
    EXPECT_EQ(handler.GetStateInfo(), nullptr);

    // A stream with no bytes at all counts as a record without content, not as a damaged one.
    auto emptyText = platform::createMemoryStream();
    EXPECT_EQ(outlook.Load(emptyText.get()), S_OK);
}

TEST(FailingStreams, ASaveReportsTheFirstFailedWrite)
{
    for (const StoredRecord& kind : storedRecords()) {
        // Makes each write fail in turn. Records that need fewer than twelve writes never reach
        // the later ones, and those rounds must succeed.
        for (int failing = 1; failing <= 12; ++failing) {
            auto record = kind.make();
            kind.fill(*record);
            platform::ComponentPtr<test::FailingStream> stream(new test::FailingStream(failing));
            const HRESULT result = record->Save(stream.get());
            if (stream->writes() >= failing) {
                // The stream's own error has to come through unchanged, whichever write it came
                // from.
                EXPECT_EQ(result, platform::STG_E_MEDIUMFULL) << kind.name << " " << failing;
                if (auto* block = dynamic_cast<CSynchSetup*>(record.get())) {
                    // A profile whose save failed must stay modified, or its changes would be
                    // taken for stored.
                    EXPECT_TRUE(block->IsModified());
                }
            } else {
                EXPECT_TRUE(succeeded(result)) << kind.name << " " << failing;
            }
        }
    }
}
