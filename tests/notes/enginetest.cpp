// The engine's lifecycle and reading over the stand-in: what Open opens and how it fails, the
// password through the add-in's hook, and the selections of the read passes.

#include "enginefixture.h"

#include "support/engines/engineconformance.h"
#include "support/process.h"

#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "platform/registry.h"
#include "platform/sections/sharedsection.h"
#include "platform/storage/stream.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace notestest;

namespace {

constexpr std::int16_t kApt = 0;
constexpr std::int16_t kTod = 3;
constexpr std::int16_t kCon = 4;
constexpr std::int16_t kSrc = 0;
constexpr std::int16_t kDel = 3;
constexpr std::int16_t kIns = 1;

class EngineReadTest : public EngineTest
{
protected:
    void seed(const notesstore::SeedCounts& counts)
    {
        const auto ini = notesstore::NotesIni::read(iniPath());
        ASSERT_TRUE(ini);
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, counts, QDate::currentDate()));
    }

    /// Makes every note of the database two days old, as if nobody had touched it since.
    void age(const QString& database)
    {
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        QDir notes(dataFolder() + u'/' + database + u"/notes"_qs);
        for (const QString& name : notes.entryList({u"*.json"_qs})) {
            QFile file(notes.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
            json[u"modified"_qs] = old.toString(u"yyyy-MM-ddTHH:mm:ss.00Z"_qs);
            file.resize(0);
            file.write(QJsonDocument(json).toJson());
            file.flush();
            file.setFileTime(old, QFileDevice::FileModificationTime);
        }
    }

    static QString yesterday()
    {
        syncmodel::CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        QString text;
        syncmodel::FormatIsoDateTime(now.AddDays(-1), text, true);
        return text;
    }

    QString noteFile(const QString& uid) const
    {
        return u"%1/mail.nsf/notes/%2.json"_qs.arg(dataFolder(), uid.rightJustified(8, u'0'));
    }
};

} // namespace

TEST_F(EngineReadTest, ANotes8MailAddressTakesTheWorkSlotUnlessAnotherSlotHoldsItInTheSameCase)
{
    ASSERT_TRUE(start());
    const notes::DBHANDLE contacts = openDatabase("names.nsf");
    addDocument(contacts, {{"Form", "Person"},
                           {"LastName", "Doe"},
                           {"MailAddress", "Ann@Example.org"},
                           {"MiscPhone1", "ann@example.org"}});
    addDocument(contacts, {{"Form", "Person"},
                           {"LastName", "Roe"},
                           {"MailAddress", "bob@example.org"},
                           {"MiscPhone1", "bob@example.org"}});
    api().NSFDbClose(contacts);
    helper().Terminate();
    m_notesVersion = 8;
    enable(1u << kCon, false);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kCon, kSrc), 0);
    const QString text = QString::fromUtf8(read);
    EXPECT_TRUE(text.contains(u"EMAIL;WORK:Ann@Example.org"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"EMAIL;HOME:bob@example.org"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"EMAIL;WORK:bob@example.org"_qs)) << text.toStdString();
}

TEST_F(EngineReadTest, ALineBreakOfAnAddressInATextListIsReadAsALineBreak)
{
    ASSERT_TRUE(start());
    const notes::DBHANDLE contacts = openDatabase("names.nsf");
    notes::NOTEHANDLE person = notes::NULLHANDLE;
    ASSERT_EQ(api().NSFNoteCreate(contacts, &person), notes::NOERROR);
    api().NSFItemSetText(person, "Form", "Person", 0xFFFF);
    api().NSFItemSetText(person, "LastName", "Doe", 0xFFFF);
    const char street[] = "Hall 2\0Main Street 1";
    ASSERT_EQ(api().NSFItemCreateTextList(person, "OfficeStreetAddress", street, sizeof street - 1),
              notes::NOERROR);
    ASSERT_EQ(api().NSFNoteUpdate(person, 0), notes::NOERROR);
    api().NSFNoteClose(person);
    api().NSFDbClose(contacts);
    helper().Terminate();
    enable(1u << kCon, false);
    initialise();
    ASSERT_EQ(open(), 0);

    ASSERT_EQ(readPass(kCon, kSrc), 0);
    const QString text = QString::fromUtf8(read);
    // Quoted-printable, folded after the line break.
    EXPECT_TRUE(text.contains(u"ADR;WORK;QUOTED-PRINTABLE:;;Hall 2=0D=0A=\r\nMain Street 1;"_qs))
        << text.toStdString();
}

TEST_F(EngineReadTest, AContactWithNothingToReadIsNamedAsUnreadable)
{
    seed({3, 0, 0, 0});
    // One person document keeps its form and nothing that a card could hold.
    bool emptied = false;
    QDirIterator walk(dataFolder(), {u"*.json"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext() && !emptied) {
        QFile file(walk.next());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        QJsonArray kept;
        for (const QJsonValue item : json[u"items"_qs].toArray()) {
            const QJsonObject fields = item.toObject();
            if (fields[u"name"_qs].toString() == u"Form"
                && fields[u"value"_qs].toVariant().toString().contains(u"Person"_qs))
                kept.append(item);
        }
        if (kept.isEmpty())
            continue;
        json[u"items"_qs] = kept;
        file.resize(0);
        file.write(QJsonDocument(json).toJson());
        emptied = true;
    }
    ASSERT_TRUE(emptied);
    enable(1u << kCon, false);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kCon, kSrc), 0);
    EXPECT_EQ(readUids().size(), 3);
    EXPECT_EQ(QString::fromUtf8(read).count(u"X-VOSSA-UNREADABLE"_qs), 1) << read.constData();
    EXPECT_EQ(close(), 0);
}

TEST_F(EngineReadTest, ContactsAreReadAsCards)
{
    seed({3, 0, 0, 0});
    enable(1u << kCon, false);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kCon, kSrc), 0);
    EXPECT_EQ(readUids().size(), 3);
    const QString text = QString::fromUtf8(read);
    EXPECT_TRUE(text.startsWith(u"BEGIN:VCARD"_qs) || text.contains(u"VERSION:2.1"_qs))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"N:Family2;Given2"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"TEL;CELL:+4917000002"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"EMAIL:person2@example.org"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ORG:Kavrel"_qs)) << text.toStdString();
    EXPECT_EQ(readPass(kCon, kIns), 1);
    EXPECT_EQ(readPass(kCon, kDel), 0);
    EXPECT_TRUE(readUids().isEmpty());
    EXPECT_EQ(close(), 0);
}

TEST_F(EngineReadTest, ADatabaseThatCannotBeSearchedFailsTheReadNamingIt)
{
    seed({3, 0, 0, 0});
    enable(1u << kCon);
    for (const QString& fault : {u"lock"_qs, u"damage"_qs}) {
        SCOPED_TRACE(fault.toStdString());
        initialise();
        ASSERT_EQ(open(), 0);
        // Held or damaged once the run has it open: the read fails rather than reads as empty.
        ASSERT_EQ(
            support::run(u"vnotes"_qs, {fault, u"--ini="_qs + iniPath(), u"names.nsf"_qs}).exitCode,
            0);
        m_sink->log.clear();
        EXPECT_LT(readPass(kCon, kSrc), 0);
        const auto warning = std::ranges::find(m_sink->log, 8, &support::LogRecord::type);
        ASSERT_NE(warning, m_sink->log.end());
        EXPECT_TRUE(
            warning->text.startsWith(u"The Lotus Notes database names.nsf cannot be read: "_qs))
            << warning->text.toStdString();
        ASSERT_EQ(
            support::run(u"vnotes"_qs, {u"clear"_qs, u"--ini="_qs + iniPath(), u"names.nsf"_qs})
                .exitCode,
            0);
        m_engine->Term(m_sink.get());
        m_mainSettings->seek(0, platform::SeekOrigin::Start);
        m_notesSettings->seek(0, platform::SeekOrigin::Start);
    }
}

TEST_F(EngineReadTest, ALaterRunReportsExactlyWhatChangedWentOrLeftTheWindow)
{
    seed({0, 6, 0, 0});
    enable(1u << kApt);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kApt, kSrc), 0);
    const QStringList first = readUids();
    ASSERT_GE(first.size(), 5);
    ASSERT_EQ(close(), 0);
    m_engine->Term(m_sink.get());
    m_engine = {};
    age(u"mail.nsf"_qs);

    // One edited by hand, one deleted, one moved two hundred days ahead.
    const QString edited = first[0];
    const QString deleted = first[1];
    const QString moved = first[2];
    {
        QFile file(noteFile(edited));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll().replace("Meeting ", "Changed meeting ");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    ASSERT_TRUE(start());
    const notes::DBHANDLE database = openDatabase("mail.nsf");
    ASSERT_EQ(api().NSFNoteDelete(database, deleted.toUInt(nullptr, 16), 0), notes::NOERROR);
    notes::NOTEHANDLE note = notes::NULLHANDLE;
    ASSERT_EQ(api().NSFNoteOpen(database, moved.toUInt(nullptr, 16), 0, &note), notes::NOERROR);
    notes::TIMEDATE later{};
    api().OSCurrentTIMEDATE(&later);
    api().TimeDateAdjust(&later, 0, 0, 0, 200, 0, 0);
    const QByteArray range = [&] {
        notes::RANGE head{1, 0};
        QByteArray bytes(reinterpret_cast<const char*>(&head), sizeof head);
        return bytes + QByteArray(reinterpret_cast<const char*>(&later), sizeof later);
    }();
    api().NSFItemDelete(note, "StartDateTime", 13);
    api().NSFItemAppend(note, notes::ITEM_SUMMARY, "StartDateTime", 13, notes::TYPE_TIME_RANGE,
                        range.constData(), notes::DWORD(range.size()));
    ASSERT_EQ(api().NSFNoteUpdate(note, 0), notes::NOERROR);
    api().NSFNoteClose(note);
    api().NSFDbClose(database);
    helper().Terminate();

    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kApt, kSrc, yesterday()), 0);
    EXPECT_EQ(readUids(), QStringList{edited});
    EXPECT_TRUE(read.contains("SUMMARY:Changed meeting")) << read.constData();
    ASSERT_EQ(readPass(kApt, kDel, yesterday()), 0);
    QStringList gone = readUids();
    gone.sort();
    QStringList expected{deleted, moved};
    expected.sort();
    EXPECT_EQ(gone, expected);
}

/// A data type, the database that holds it, and whether the type has a shadow time, that is,
/// whether the run is a later one.
struct DeletedCase
{
    std::int16_t dataType;
    const char* database;
    notesstore::SeedCounts counts;
    bool shadowed;
};

class DeletedDocumentTest : public EngineReadTest, public ::testing::WithParamInterface<DeletedCase>
{
};

// A deleted document no longer matches its type's selection. A later run reports it gone; a
// first run, whose type has no shadow time yet, keeps it out of every list.
TEST_P(DeletedDocumentTest, IsReportedGoneOnlyWhenTheTypeHasAShadowTime)
{
    const DeletedCase& test = GetParam();
    seed(test.counts);
    enable(1u << test.dataType, test.shadowed);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(test.dataType, kSrc), 0);
    const QStringList first = readUids();
    ASSERT_GE(first.size(), 2);
    ASSERT_EQ(close(), 0);
    m_engine->Term(m_sink.get());
    m_engine = {};

    const QString deleted = first[0];
    ASSERT_TRUE(start());
    const notes::DBHANDLE database = openDatabase(test.database);
    ASSERT_EQ(api().NSFNoteDelete(database, deleted.toUInt(nullptr, 16), 0), notes::NOERROR);
    api().NSFDbClose(database);
    helper().Terminate();

    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(test.dataType, kSrc, yesterday()), 0);
    EXPECT_FALSE(readUids().contains(deleted));
    ASSERT_EQ(readPass(test.dataType, kDel, yesterday()), 0);
    EXPECT_EQ(readUids(), test.shadowed ? QStringList{deleted} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(ToDosAndPersons, DeletedDocumentTest,
                         ::testing::Values(DeletedCase{kTod, "mail.nsf", {0, 0, 3, 0}, true},
                                           DeletedCase{kTod, "mail.nsf", {0, 0, 3, 0}, false},
                                           DeletedCase{kCon, "names.nsf", {3, 0, 0, 0}, true},
                                           DeletedCase{kCon, "names.nsf", {3, 0, 0, 0}, false}));

TEST_F(EngineReadTest, AppointmentsCarryTheirTimesAlarmsAndPlaces)
{
    seed({0, 3, 0, 0});
    enable(1u << kApt, false);
    initialise();
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(readPass(kApt, kSrc), 0);
    const QString text = QString::fromUtf8(read);
    EXPECT_TRUE(text.contains(u"VERSION:1.0"_qs));
    EXPECT_EQ(text.count(u"BEGIN:VEVENT"_qs), 3);
    EXPECT_EQ(text.count(u"AALARM:"_qs), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(u"LOCATION:Room 1"_qs));
    EXPECT_TRUE(text.contains(u"SUMMARY:Meeting 3"_qs));
}

TEST_F(EngineReadTest, ADatabaseThatCannotBeOpenedFailsTheOpen)
{
    const struct
    {
        QString file;
        std::int32_t result;
    } cases[] = {
        {u"absent.nsf"_qs, 1},
        {u"names.nsf"_qs, std::int32_t(0x80004005)},
        {QString(), 1},
    };
    for (const auto& entry : cases) {
        useDatabases(entry.file, u"names.nsf"_qs, u"mail.nsf"_qs);
        enable(1u << kApt);
        initialise();
        EXPECT_EQ(open(), entry.result) << entry.file.toStdString();
        EXPECT_FALSE(m_sink->reports.isEmpty());
        EXPECT_EQ(readPass(kApt, kSrc), 1);
        m_engine->Term(m_sink.get());
        m_sink->reports.clear();
    }

    seed({0, 2, 0, 0});
    QDir notes(dataFolder() + u"/mail.nsf/notes"_qs);
    QFile damaged(notes.filePath(notes.entryList({u"*.json"_qs}).last()));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(10);
    damaged.close();
    useDatabases(u"mail.nsf"_qs, u"names.nsf"_qs, u"mail.nsf"_qs);
    initialise();
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(readPass(kApt, kSrc), 1);
}

TEST_F(EngineReadTest, WithoutNotesIniOpenSaysSoAndFails)
{
    ASSERT_TRUE(QFile::remove(iniPath()));
    initialise();
    m_sink->calls.clear();
    m_sink->log.clear();
    EXPECT_EQ(open(), 1);
    ASSERT_EQ(m_sink->reports.size(), 1);
    EXPECT_TRUE(m_sink->reports.first().contains(u"notes.ini"_qs));
    // The log has it before the box, which a run that nobody watches waits on.
    ASSERT_EQ(m_sink->log.size(), 1u);
    EXPECT_EQ(m_sink->log.front().type, 8);
    EXPECT_EQ(m_sink->log.front().text, m_sink->reports.first());
    EXPECT_LT(m_sink->calls.indexOf(u"LogEx"_qs), m_sink->calls.indexOf(u"Report"_qs));
}

TEST_F(EngineReadTest, ThePasswordReachesTheRuntimeThroughTheHookAndLeavesNoTrace)
{
    const QString idPath = dataFolder() + u"/user.id"_qs;
    auto id = notesstore::IdFile::read(idPath);
    id->setPassword("s3cret pass");
    ASSERT_TRUE(id->write(idPath));
    useDatabases(u"mail.nsf"_qs, u"names.nsf"_qs, u"mail.nsf"_qs, u"s3cret pass"_qs);
    enable(1u << kApt | 1u << 6);
    initialise();
    ASSERT_EQ(open(), 0) << m_sink->reports.join(u'\n').toStdString();
    EXPECT_TRUE(m_sink->reports.isEmpty());
    EXPECT_TRUE(notesstore::NotesIni::read(iniPath())
                    ->value(u"EXTMGR_ADDINS"_qs)
                    .contains(u"VOSSA_NOTES50.DLL"_qs));
    ASSERT_EQ(close(), 0);
    EXPECT_FALSE(platform::SharedSection::open(notes::CNotesHelper::kPasswordBlockName, 0));
    for (const QString& name : QDir(dataFolder()).entryList(QDir::Files)) {
        QFile file(dataFolder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("s3cret")) << name.toStdString();
    }
    m_engine->Term(m_sink.get());

    useDatabases(u"mail.nsf"_qs, u"names.nsf"_qs, u"mail.nsf"_qs, u"wrong"_qs);
    initialise();
    EXPECT_EQ(open(), 1);
    ASSERT_FALSE(m_sink->reports.isEmpty());
    EXPECT_TRUE(m_sink->reports.last().contains(u"password"_qs))
        << m_sink->reports.last().toStdString();
}

TEST_F(EngineReadTest, AnAdministratorsRepeatPresetAsksForANewRun)
{
    enable(1u << kApt);
    initialise();
    EXPECT_EQ(m_engine->CheckSource(m_sink.get()), 0);
    m_engine->Term(m_sink.get());

    ASSERT_TRUE(
        platform::Registry::machine().setString(u"SOFTWARE\\Kavrel\\Quenlo\\Settings\\Admin"_qs,
                                                u"Harvane_ExpandComplexRepeats"_qs, u"3"_qs));
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    initialise();
    EXPECT_EQ(m_engine->CheckSource(m_sink.get()), -3);
    m_engine->Term(m_sink.get());
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    initialise();
    EXPECT_EQ(m_engine->CheckSource(m_sink.get()), 0);
}

TEST_F(EngineReadTest, APasswordLongerThanTheRuntimeTakesIsNotSupplied)
{
    const QString idPath = dataFolder() + u"/user.id"_qs;
    for (const int length : {128, 129}) {
        const QString password(length, u'p');
        auto id = notesstore::IdFile::read(idPath);
        id->setPassword(password.toUtf8());
        ASSERT_TRUE(id->write(idPath));
        useDatabases(u"mail.nsf"_qs, u"names.nsf"_qs, u"mail.nsf"_qs, password);
        enable(1u << kApt | 1u << 6);
        initialise();
        EXPECT_EQ(open(), length == 128 ? 0 : 1) << length;
        m_engine->Term(m_sink.get());
    }
}

TEST_F(EngineReadTest, RegistrationWritesTheClassAndTheSupportedApplicationAndTakesThemBack)
{
    support::EngineUnderTest engine{u"Vossa_Notes50"_qs, u"NOTES50"_qs,
                                    u"%COMPANY%.%PRODUCT%.Notes50.ISynchAppU"_qs};
    engine.writesMapiValue = false;
    support::checkRegistration(engine);
}
