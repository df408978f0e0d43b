// Databases as folders of note files: what the files hold, damage, edits by hand, attachments,
// rich text and times.

#include "notesfixture.h"

#include "notes/store/note.h"

#include "support/permissions.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace notes;
using namespace notestest;

namespace {

class StoreTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ASSERT_TRUE(start());
        m_database = openDatabase("mail.nsf");
    }

    // The name is the id in upper-case hexadecimal, padded to eight digits: id 0x8FA gives
    // 000008FA.json. A deletion record is found under the same name.
    QString noteFile(NOTEID id) const
    {
        return u"%1/mail.nsf/notes/%2.json"_qs.arg(dataFolder())
            .arg(QString::number(id, 16).toUpper().rightJustified(8, u'0'));
    }

    /// Ends the runtime and starts it again, so that the databases are read anew.
    void restart()
    {
        helper().Terminate();
        ASSERT_TRUE(start());
        // The old handle belonged to the ended runtime, so it is replaced here. Note handles are
        // not renewed: a test opens its note again by id.
        m_database = openDatabase("mail.nsf");
    }

    DBHANDLE m_database = NULLHANDLE;
};

// A file that cannot be opened reads as empty, so a check that something is absent needs another
// check beside it that something is present.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(StoreTest, ANoteFileShowsItsItemsAsThemselves)
{
    const NOTEID id = addDocument(m_database, {{"Form", "Memo"}, {"Subject", "Grüße"}});
    const QByteArray bytes = readFile(noteFile(id));
    // The space after the colon and the unescaped umlauts are part of the format: a person can
    // read and edit the file.
    EXPECT_TRUE(bytes.contains("\"value\": \"Grüße\"")) << bytes.constData();
    const auto note = notesstore::readNote(bytes);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->id, id);
    // Reading and writing again must give the same bytes, so nothing in the file may be lost or
    // reordered on the way.
    EXPECT_EQ(notesstore::writeNote(*note), bytes);
}

TEST_F(StoreTest, ADamagedOrMissingDatabaseDoesNotOpen)
{
    const NOTEID id = addDocument(m_database, {{"Form", "Memo"}});
    api().NSFDbClose(m_database);
    helper().Terminate();
    QFile file(noteFile(id));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Half of the file is JSON that breaks off, which must fail the whole database rather than
    // drop one note.
    file.resize(file.size() / 2);
    file.close();
    ASSERT_TRUE(start());
    DBHANDLE database = NULLHANDLE;
    EXPECT_EQ(api().NSFDbOpen("mail.nsf", &database), ERR_DAMAGED);
    EXPECT_EQ(api().NSFDbOpen("absent.nsf", &database), ERR_NOEXIST);
    // A path that leads out of the data folder is answered like a missing database.
    EXPECT_EQ(api().NSFDbOpen("../outside.nsf", &database), ERR_NOEXIST);
}

TEST_F(StoreTest, ADatabaseWhoseNotesItsOwnerMayNotReadDoesNotOpen)
{
    // Root reads every folder: it runs the test again without that power.
    if (support::ranWherePermissionsHoldBack())
        return;
    addDocument(m_database, {{"Form", "Memo"}});
    api().NSFDbClose(m_database);
    helper().Terminate();
    const QString notesFolder = dataFolder() + u"/mail.nsf/notes"_qs;
    // The files themselves stay whole, so the status expected below is ERR_DBOPEN and not
    // ERR_DAMAGED.
    ASSERT_TRUE(QFile::setPermissions(notesFolder, QFile::Permissions{}));
    ASSERT_TRUE(start());
    DBHANDLE database = NULLHANDLE;
    EXPECT_EQ(api().NSFDbOpen("mail.nsf", &database), ERR_DBOPEN);
    // Without these bits the folder could not be listed or emptied after the test.
    ASSERT_TRUE(
        QFile::setPermissions(notesFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(StoreTest, AHeldFullOrDamagedDatabaseAnswersItsStatusAndChangesNothing)
{
    const NOTEID id = addDocument(m_database, {{"Form", "Memo"}, {"Subject", "Kept"}});
    const QByteArray before = readFile(noteFile(id));
    // The command runs as a process of its own, so the running runtime has to notice a fault that
    // was set after it opened the database. A failed ASSERT leaves only this lambda, not the test.
    const auto setFault = [this](const QString& command) {
        ASSERT_EQ(support::run(u"vnotes"_qs, {command, u"--ini="_qs + iniPath(), u"mail.nsf"_qs})
                      .exitCode,
                  0);
    };
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), NOERROR);
    // The change is made once, in memory, before any fault. The same handle is then used for each
    // update, so the last one also shows that the refused updates did not lose the change.
    api().NSFItemSetText(note, "Subject", "Changed", 7);
    DBHANDLE second = NULLHANDLE;

    setFault(u"lock"_qs);
    EXPECT_EQ(api().NSFDbOpen("mail.nsf", &second), ERR_DB_IN_USE);
    EXPECT_EQ(api().NSFNoteUpdate(note, 0), ERR_DB_IN_USE);
    EXPECT_EQ(api().NSFNoteDelete(m_database, id, 0), ERR_DB_IN_USE);

    // Each fault is cleared before the next, so that a status can come from one fault alone.
    setFault(u"clear"_qs);
    setFault(u"full"_qs);
    EXPECT_EQ(api().NSFNoteUpdate(note, 0), ERR_DISK_FULL);
    EXPECT_EQ(api().NSFNoteDelete(m_database, id, 0), ERR_DISK_FULL);
    // Compared after the refused updates and deletions of both faults, the held database and the
    // full disk.
    EXPECT_EQ(readFile(noteFile(id)), before);

    setFault(u"clear"_qs);
    setFault(u"damage"_qs);
    EXPECT_EQ(api().NSFDbOpen("mail.nsf", &second), ERR_DAMAGED);

    setFault(u"clear"_qs);
    EXPECT_EQ(api().NSFNoteUpdate(note, 0), NOERROR);
    api().NSFNoteClose(note);
    EXPECT_TRUE(readFile(noteFile(id)).contains("Changed"));
}

TEST_F(StoreTest, ANoteEditedByHandGetsANewModifiedTime)
{
    const NOTEID id = addDocument(m_database, {{"Form", "Memo"}, {"Subject", "Before"}});
    NOTEHANDLE note = NULLHANDLE;
    TIMEDATE saved{};
    ASSERT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), NOERROR);
    api().NSFNoteGetInfo(note, _NOTE_MODIFIED, &saved);
    api().NSFNoteClose(note);
    api().NSFDbClose(m_database);

    QFile file(noteFile(id));
    // Both words have six letters, so the file keeps its size and only its content and time tell
    // of the edit.
    QByteArray bytes = readFile(noteFile(id)).replace("Before", "After!");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Bytes still in the buffer would be written at close and set the file's time anew, over the
    // one given next.
    file.flush();
    // A minute ahead puts the edit clearly after the saved time, even where file times are coarse
    // or the test runs within one tick.
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                     QFileDevice::FileModificationTime);
    file.close();
    restart();

    ASSERT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), NOERROR);
    TIMEDATE edited{};
    api().NSFNoteGetInfo(note, _NOTE_MODIFIED, &edited);
    char subject[16] = {};
    api().NSFItemGetText(note, "Subject", subject, sizeof subject);
    EXPECT_STREQ(subject, "After!");
    EXPECT_GT(api().TimeDateCompare(&edited, &saved), 0);
}

TEST_F(StoreTest, ADeletedNoteLeavesADeletionRecord)
{
    const NOTEID id = addDocument(m_database, {{"Form", "Memo"}, {"Subject", "Gone"}});
    ASSERT_EQ(api().NSFNoteDelete(m_database, id, 0), NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    // A deleted note is told apart from an id that never was, which gets ERR_INVALID_NOTE below.
    EXPECT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), ERR_NOTE_DELETED);
    EXPECT_EQ(api().NSFNoteDelete(m_database, id, 0), ERR_NOTE_DELETED);
    EXPECT_EQ(api().NSFNoteOpen(m_database, 0x12344, 0, &note), ERR_INVALID_NOTE);
    const QByteArray record = readFile(noteFile(id));
    EXPECT_TRUE(record.contains("\"deleted\": true"));
    // The record keeps the file but none of the note's content.
    EXPECT_FALSE(record.contains("Gone"));
}

TEST_F(StoreTest, AnAttachedFileStaysInTheNoteFileAndComesBackWhole)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(u"report.bin"_qs);
    QByteArray bytes;
    // The cast keeps the low eight bits: index 37 gives 259, stored as 3. As 7 and 256 share no
    // factor, every byte value occurs, zero and line ends included, so treating the file as text
    // would show.
    for (int index = 0; index < 5000; ++index)
        bytes.append(char(index * 7));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(api().NSFNoteCreate(m_database, &note), NOERROR);
    ASSERT_EQ(
        api().NSFNoteAttachFile(note, "$FILE", 5, source.toUtf8().constData(), "report.bin", 1),
        NOERROR);
    ASSERT_EQ(api().NSFNoteUpdate(note, 0), NOERROR);
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    api().NSFNoteClose(note);
    // With the source gone, the extracted bytes can only come from the note.
    ASSERT_TRUE(QFile::remove(source));
    EXPECT_TRUE(readFile(noteFile(id)).contains(bytes.toBase64()));

    restart();
    ASSERT_EQ(api().NSFNoteOpen(m_database, id, 0, &note), NOERROR);
    EXPECT_TRUE(api().NSFNoteHasObjects(note, nullptr));
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    // The item's block id found here is what extracting and detaching take.
    ASSERT_EQ(api().NSFItemInfo(note, "$FILE", 5, &item, &type, &value, &length), NOERROR);
    EXPECT_EQ(type, TYPE_OBJECT);
    const QString extracted = folder.filePath(u"out.bin"_qs);
    ASSERT_EQ(api().NSFNoteExtractFile(note, item, extracted.toUtf8().constData(), nullptr),
              NOERROR);
    EXPECT_EQ(readFile(extracted), bytes);
    ASSERT_EQ(api().NSFNoteDetachFile(note, item), NOERROR);
    // Seen on the open note: the detachment is not saved.
    EXPECT_FALSE(api().NSFNoteHasObjects(note, nullptr));
}

namespace {

struct Records
{
    std::vector<WORD> types;
};

// Passed to EnumCompositeBuffer, which hands the Records back as the context; the types are kept
// in the order of the records.
STATUS recordType(const char*, WORD type, DWORD, void* context)
{
    static_cast<Records*>(context)->types.push_back(type);
    return NOERROR;
}

} // namespace

TEST_F(StoreTest, RichTextGoesToRecordsAndBackToText)
{
    const QByteArray text = "First line\r\nSecond line\r\n\r\nFourth";
    DHANDLE block = NULLHANDLE;
    // An item value starts with its two-byte type, so the 33 bytes of text need a block of 35.
    ASSERT_EQ(api().OSMemAlloc(0, DWORD(text.size() + 2), &block), NOERROR);
    char* bytes = static_cast<char*>(api().OSLockObject(block));
    std::memcpy(bytes, &TYPE_TEXT, 2);
    std::memcpy(bytes + 2, text.constData(), std::size_t(text.size()));
    DHANDLE composite = NULLHANDLE;
    DWORD length = 0;
    ASSERT_EQ(api().ConvertItemToComposite({block, 0}, DWORD(text.size() + 2), 0x0A000001, "\r\n",
                                           8, &composite, &length, nullptr, nullptr, 0, 0),
              NOERROR);
    const char* records = static_cast<const char*>(api().OSLockObject(composite));

    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(api().NSFNoteCreate(m_database, &note), NOERROR);
    // The converted value starts with its type word too. NSFItemAppend takes the type as an
    // argument, so the word is skipped and the length is two less.
    ASSERT_EQ(
        api().NSFItemAppend(note, ITEM_SUMMARY, "Body", 4, TYPE_COMPOSITE, records + 2, length - 2),
        NOERROR);
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD valueLength = 0;
    ASSERT_EQ(api().NSFItemInfo(note, "Body", 4, &item, &type, &value, &valueLength), NOERROR);
    DHANDLE plain = NULLHANDLE;
    DWORD plainLength = 0;
    ASSERT_EQ(api().ConvertItemToText(value, valueLength, "\r\n", 0xFFFF, &plain, &plainLength, 1),
              NOERROR);
    EXPECT_EQ(QByteArray(static_cast<const char*>(api().OSLockObject(plain)), plainLength), text);

    Records seen;
    ASSERT_EQ(api().EnumCompositeBuffer(value, valueLength, recordType, &seen), NOERROR);
    EXPECT_EQ(seen.types.front(), SIG_CD_PARAGRAPH);
    // One paragraph for each line, the empty third one included.
    EXPECT_EQ(std::count(seen.types.begin(), seen.types.end(), SIG_CD_PARAGRAPH), 4);

    // A record whose length runs past the value is damage; the records before it were seen.
    api().NSFItemDelete(note, "Body", 4);
    // The header claims 200 bytes, but the value ends right after it.
    const WSIG cut{SIG_CD_TEXT, 200};
    QByteArray damaged(records + 2, 12);
    damaged.append(reinterpret_cast<const char*>(&cut), sizeof cut);
    api().NSFItemAppend(note, 0, "Body", 4, TYPE_COMPOSITE, damaged.constData(),
                        DWORD(damaged.size()));
    // The item was deleted and appended again, so its value has to be looked up anew.
    ASSERT_EQ(api().NSFItemInfo(note, "Body", 4, &item, &type, &value, &valueLength), NOERROR);
    seen.types.clear();
    EXPECT_EQ(api().EnumCompositeBuffer(value, valueLength, recordType, &seen), ERR_DAMAGED);
    EXPECT_EQ(api().ConvertItemToText(value, valueLength, "\r\n", 0xFFFF, &plain, &plainLength, 1),
              ERR_DAMAGED);
}

TEST_F(StoreTest, TimesGoBetweenZoneFieldsAndMoments)
{
    TIME time{};
    time.year = 1980;
    time.month = 2;
    time.day = 29;
    time.hour = 23;
    time.minute = 30;
    // A negative zone lies east of GM: 23:30 here is 21:30 GM on the same day.
    time.zone = -2;
    // The time conversions return true on failure, hence the ASSERT_FALSE.
    ASSERT_FALSE(api().TimeLocalToGM(&time));
    TIME utc{};
    utc.GM = time.GM;
    ASSERT_FALSE(api().TimeGMToLocalZone(&utc));
    EXPECT_EQ(utc.day, 29);
    EXPECT_EQ(utc.hour, 21);
    // Weekdays count from Sunday as 1, and 29 February 1980 was a Friday.
    EXPECT_EQ(utc.weekday, 6);

    TIME invalid = time;
    // Even a leap year has no 30 February: the date is refused, not carried over into March.
    invalid.day = 30;
    EXPECT_TRUE(api().TimeLocalToGM(&invalid));

    TIMEDATE moved = time.GM;
    // The fourth number is days: 29 February goes to 1 March, so the day count has to cross the
    // end of a month.
    ASSERT_EQ(api().TimeDateAdjust(&moved, 0, 0, 0, 1, 0, 0), NOERROR);
    EXPECT_EQ(api().TimeDateDifference(&moved, &time.GM), 86400);
    EXPECT_EQ(api().TimeExtractDate(&moved) - api().TimeExtractDate(&time.GM), 1u);
    TIMEDATE allDay{};
    api().TimeConstruct(api().TimeExtractDate(&moved), ALLDAY, &allDay);
    TIME fields{};
    fields.GM = allDay;
    ASSERT_FALSE(api().TimeGMToLocalZone(&fields));
    // An all-day time has no clock time, which the fields show as hour -1.
    EXPECT_EQ(fields.hour, -1);
    EXPECT_EQ(fields.day, 1);
    TIMEDATE minimum{};
    api().TimeConstant(TIMEDATE_MINIMUM, &minimum);
    EXPECT_LT(api().TimeDateCompare(&minimum, &allDay), 0);
}

TEST_F(StoreTest, VnotesSeedsAndDumpsTheDatabases)
{
    api().NSFDbClose(m_database);
    // The runtime is ended before another process writes the databases.
    helper().Terminate();
    const QString ini = u"--ini="_qs + iniPath();
    ASSERT_EQ(support::run(u"vnotes"_qs, {u"seed"_qs, ini, u"--persons=2"_qs,
                                          u"--appointments=3"_qs, u"--memos=3"_qs})
                  .exitCode,
              0);
    const auto dumped = support::run(u"vnotes"_qs, {u"dump"_qs, ini, u"mail.nsf"_qs});
    ASSERT_EQ(dumped.exitCode, 0);
    // Output that is not the expected JSON gives an empty array, and the counts below then fail.
    const QJsonArray notes = QJsonDocument::fromJson(dumped.output).object()[u"notes"_qs].toArray();
    int memos = 0, appointments = 0, files = 0;
    for (const QJsonValue& note : notes) {
        for (const QJsonValue& item : note[u"items"_qs].toArray()) {
            if (item[u"name"_qs] == u"Form"_qs) {
                // A comparison adds 1 or 0.
                memos += item[u"value"_qs] == u"Memo"_qs;
                appointments += item[u"value"_qs] == u"Appointment"_qs;
            }
            files += item[u"name"_qs] == u"$FILE"_qs;
        }
    }
    EXPECT_EQ(memos, 3);
    EXPECT_EQ(appointments, 3);
    EXPECT_EQ(files, 1);
    EXPECT_NE(support::run(u"vnotes"_qs, {u"dump"_qs, ini, u"absent.nsf"_qs}).exitCode, 0);
}
