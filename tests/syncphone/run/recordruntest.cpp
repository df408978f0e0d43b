// Whole synchronisations of the phone's other calendar records and of notes through Synch.Control
// with the virtual phone's SyncML client: an all-day event, a birthday, a to-do and a note of
// several lines go from the in-memory PC engine to the phone and stay unchanged on the PC, the
// phone's store is read back by its dump and every calendar document it got by python3-vobject,
// and the next run writes nothing.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

/// One record of the PC side and the phone's store that keeps it.
struct Record
{
    std::int16_t dataType;
    const char* name;
    QStringList lines;
    /// What the phone's dump shows of it.
    const char16_t* dumpKey;
    QString dumpValue;
    /// What python3-vobject reads in the document that the phone got; none for plain text.
    QString readBack;
};

/// The phone's store of a data type, as the profile names it.
struct PhoneStore
{
    int index;
    QString name;
    std::uint16_t type;
    QString dump;
};

PhoneStore phoneStoreOf(std::int16_t dataType)
{
    switch (dataType) {
    case syncmodel::kContacts:
        return {syncmodel::kContactStore, u"Contacts"_qs, 0x2, u"contacts"_qs};
    case syncmodel::kNotes:
        return {syncmodel::kNotesStore, u"Notes"_qs, 0x8, u"notes"_qs};
    default:
        return {syncmodel::kCalendarStore, u"Calendar"_qs, 0x11, u"calendar"_qs};
    }
}

/// A small picture, as the PC side keeps a contact's photo.
const QString kPhoto = QString::fromLatin1(QByteArray("\x89PNG\r\n\x1a\n tiny picture").toBase64());

const Record kRecords[] = {
    {syncmodel::kContacts,
     "Contact",
     {u"N:Lindqvist;Maja"_qs, u"FN:Maja Lindqvist"_qs, u"TEL;CELL:+15557000001"_qs,
      u"TEL;WORK:+15557000002"_qs, u"TEL;HOME:+15557000003"_qs,
      u"ADR;HOME:;;Storgatan 1;Uppsala;;75320;Sweden"_qs,
      u"PHOTO;ENCODING=BASE64;TYPE=PNG:"_qs + kPhoto},
     u"name",
     u"Maja Lindqvist"_qs,
     u"VCARD Lindqvist 3 Uppsala photo"_qs},
    {syncmodel::kEvents,
     "AllDayEvent",
     {u"SUMMARY:Company day"_qs, u"DTSTART:20270115T000000"_qs, u"DTEND:20270115T000000"_qs},
     u"subject",
     u"Company day"_qs,
     u"VEVENT Company day"_qs},
    {syncmodel::kAnniversaries,
     "Birthday",
     {u"SUMMARY:Ada"_qs, u"DTSTART:20270512T000000"_qs, u"DTEND:20270512T000000"_qs,
      u"RRULE:YM1 5 #0"_qs},
     u"subject",
     u"Ada"_qs,
     u"VEVENT Ada"_qs},
    {syncmodel::kToDos,
     "ToDo",
     {u"SUMMARY:Buy paint"_qs, u"DUE:20270120T170000"_qs, u"PRIORITY:2"_qs},
     u"subject",
     u"Buy paint"_qs,
     u"VTODO Buy paint"_qs},
    {syncmodel::kNotes,
     "Note",
     {u"SUBJECT:Shopping"_qs, u"BODY;ENCODING=QUOTED-PRINTABLE:milk=0D=0Abread"_qs},
     u"text",
     u"Shopping\nmilk\nbread"_qs,
     {}},
};

struct Case
{
    Dialect dialect;
    Record record;
};

class RecordRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        SynchTest::SetUp();
        const Dialect& dialect = GetParam().dialect;
        m_phone.set({u"syncml"_qs, u"version"_qs, dialect.version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, dialect.wbxml ? u"wbxml"_qs : u"xml"_qs});
        writeRecordProfile(GetParam().record.dataType);
    }

    void TearDown() override { m_zone.reset(); }

    void writeRecordProfile(std::int16_t dataType)
    {
        writeProfile([dataType](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(dataType, 1);
            setup.SetApplicationKey(0, dataType, u"SYNCML"_qs);
            setup.SetApplicationKey(1, dataType, u"MEMB"_qs);
            setup.SetPrefChar(1, dataType, 65001);
        });
        const PhoneStore phone = phoneStoreOf(dataType);
        smlservertest::editSyncMLSettings(m_profile, [phone](syncmodel::CSyncMLSetup& syncml) {
            syncml.SetServerLocURI(u"Harvane"_qs);
            syncml.GetServerStores()->SetServerDataStore(phone.index, phone.name, phone.type);
            auto& client = syncml.editBlock().clientDataStore[phone.index];
            const QString database = u"./"_qs + phone.name;
            std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase), u'\0');
            std::copy(database.utf16(), database.utf16() + database.size(), client.clientDatabase);
            client.dataType = phone.type;
        });
    }

    void forgetPhoneAnchor()
    {
        const int store = phoneStoreOf(GetParam().record.dataType).index;
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [store](syncmodel::CSyncMLSetup& syncml) {
                auto& anchor = syncml.editBlock().clientDataStore[store].clientAnchor;
                std::fill(std::begin(anchor), std::end(anchor), u'\0');
            }));
    }

    std::vector<std::int64_t> run(QByteArrayList* sent = nullptr,
                                  QByteArrayList* received = nullptr)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().dialect.version,
                                                GetParam().dialect.wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        if (sent)
            *sent = transport.sent();
        if (received)
            *received = transport.received();
        m_notWritten += sink->logged(kNotWrittenLog);
        return results.inOrder;
    }

    QJsonArray phoneStore() const
    {
        return m_phone.dump(phoneStoreOf(GetParam().record.dataType).dump);
    }

    static QStringList sorted(QStringList lines)
    {
        lines.sort();
        return lines;
    }

    /// The vCalendar and vCard documents that the PC sent, as python3-vobject reads them.
    static QString readByVobject(const QByteArrayList& messages)
    {
        QStringList paths;
        for (const QByteArray& message : messages) {
            for (const QByteArrayView container : {"VCALENDAR", "VCARD"}) {
                const QByteArray begin = "BEGIN:" + container.toByteArray();
                const QByteArray end = "END:" + container.toByteArray();
                for (qsizetype from = message.indexOf(begin); from >= 0;
                     from = message.indexOf(begin, from + 1)) {
                    const qsizetype to = message.indexOf(end, from);
                    if (to < from)
                        continue;
                    paths << QDir(qEnvironmentVariable("KAVREL_ROOT"))
                                 .filePath(u"item%1.vobject"_qs.arg(paths.size()));
                    QFile file(paths.last());
                    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(message.mid(from, to + end.size() - from));
                }
            }
        }
        const support::Finished check = support::runPython(QString::fromUtf8(kItemCheck), paths);
        EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
        return QString::fromUtf8(check.output).trimmed();
    }

    static constexpr auto kItemCheck = R"(
import sys, vobject
for path in sys.argv[1:]:
    item = vobject.readOne(open(path, 'rb').read().decode('utf-8'))
    if item.name == 'VCARD':
        city = item.adr.value.city if 'adr' in item.contents else '-'
        print('VCARD', item.n.value.family, len(item.contents.get('tel', [])), city,
              'photo' if 'photo' in item.contents else 'no photo')
        continue
    for component in item.getChildren():
        if component.name in ('VEVENT', 'VTODO'):
            print(component.name, component.summary.value)
)";
    static constexpr std::int16_t kNotWrittenLog = 9;
    support::VirtualPhone m_phone;
    int m_notWritten = 0;
    std::optional<support::PcZone> m_zone;
};

TEST_P(RecordRunTest, ThePcsRecordReachesThePhoneStaysAsItWasAndTheNextRunWritesNothing)
{
    const Record& record = GetParam().record;
    engine(u"MEMB"_qs).store = {{u"r1"_qs, record.lines}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_notWritten, 0);

    const QJsonArray phone = phoneStore();
    ASSERT_EQ(phone.size(), 1);
    EXPECT_EQ(phone.at(0).toObject().value(QString::fromUtf16(record.dumpKey)).toString(),
              record.dumpValue);
    if (!record.readBack.isEmpty()) {
        EXPECT_EQ(readByVobject(sent), record.readBack);
    }

    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_EQ(sorted(engine(u"MEMB"_qs).store.begin()->second), sorted(record.lines))
        << "the PC's record comes back as it was";

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneStore(), phone);

    // Once the PC forgets the phone's anchor, the phone sends its record back whole: it is the
    // PC's as it was, and nothing is written on either side.
    forgetPhoneAnchor();
    QByteArrayList returned;
    EXPECT_EQ(run(nullptr, &returned), (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(returned.join().contains(record.dumpValue.section(u'\n', 0, 0).toUtf8()))
        << "the phone sent its record";
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(sorted(engine(u"MEMB"_qs).store.begin()->second), sorted(record.lines));
    EXPECT_EQ(phoneStore(), phone);
}

/// A phone of SyncML 1.2 that declares one name, two numbers and a note of ten characters.
class SmallPhoneRunTest : public RecordRunTest
{
protected:
    void SetUp() override
    {
        RecordRunTest::SetUp();
        m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    }

    /// The phone's user makes its one contact the card.
    void editOnPhone(const QByteArray& card) const
    {
        const QString path = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"edit.vcf"_qs);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(card);
        file.close();
        m_phone.run(u"edit"_qs, {phoneStore().at(0).toObject().value(u"uid"_qs).toString(), path});
    }

    /// The values of the contact's fields on the phone.
    QStringList phoneValues() const
    {
        QStringList values;
        for (const QJsonValue& field : phoneStore().at(0).toObject().value(u"fields"_qs).toArray())
            values << field.toObject().value(u"value"_qs).toString();
        values.sort();
        return values;
    }
};

TEST_P(SmallPhoneRunTest, ThePhoneGetsWhatItDeclaresCutAtACharacterAndThePcKeepsTheRest)
{
    // The cut at ten units would split the emoji: the note ends before it.
    const QStringList card{u"N:Lindqvist;Maja"_qs,       u"TEL;CELL:+15557000001"_qs,
                           u"TEL;WORK:+15557000002"_qs,  u"TEL;HOME:+15557000003"_qs,
                           u"EMAIL:maja@example.org"_qs, u"NOTE:Hej, Maja\U0001F600 hi"_qs};
    engine(u"MEMB"_qs).store = {{u"r1"_qs, card}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    const QStringList values = phoneValues();
    EXPECT_TRUE(values.contains(u"+15557000001"_qs)) << values.join(u'|').toStdString();
    EXPECT_TRUE(values.contains(u"+15557000002"_qs));
    EXPECT_FALSE(values.contains(u"+15557000003"_qs)) << "two numbers at most";
    EXPECT_FALSE(values.contains(u"maja@example.org"_qs)) << "no e-mail declared";
    EXPECT_TRUE(values.contains(u"Hej, Maja"_qs)) << values.join(u'|').toStdString();
    EXPECT_EQ(readByVobject(sent), u"VCARD Lindqvist 2 - no photo"_qs);

    EXPECT_EQ(sorted(engine(u"MEMB"_qs).store.begin()->second), sorted(card));
    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);

    // The phone sends back what it keeps; the PC's card keeps all the rest.
    forgetPhoneAnchor();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(sorted(engine(u"MEMB"_qs).store.begin()->second), sorted(card));
    EXPECT_EQ(phoneValues(), values);
}

TEST_P(SmallPhoneRunTest, AfterAnEditOnThePhoneThePcKeepsWhatThePhoneCouldNotHold)
{
    const QStringList card{u"N:Lindqvist;Maja"_qs,       u"TEL;CELL:+15557000001"_qs,
                           u"TEL;WORK:+15557000002"_qs,  u"TEL;HOME:+15557000003"_qs,
                           u"EMAIL:maja@example.org"_qs, u"NOTE:Hej, Maja\U0001F600 hi"_qs};
    engine(u"MEMB"_qs).store = {{u"r1"_qs, card}};
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    // The phone's user gives the work number a new value and leaves the rest as the phone has it.
    editOnPhone("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lindqvist;Maja\r\nTEL;CELL:+15557000001\r\n"
                "TEL;WORK:+15557000009\r\nNOTE:Hej, Maja\r\nEND:VCARD\r\n");
    EXPECT_TRUE(phoneValues().contains(u"+15557000009"_qs));
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    // The card keeps its own form of its lines, each once; what the phone could not hold stays.
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    const QString pcCard = engine(u"MEMB"_qs).store.begin()->second.join(u'\n');
    EXPECT_TRUE(pcCard.contains(u":+15557000009"_qs)) << pcCard.toStdString();
    EXPECT_FALSE(pcCard.contains(u":+15557000002"_qs)) << "the edit replaced the work number";
    EXPECT_EQ(pcCard.count(u":+15557000001"_qs), 1) << pcCard.toStdString();
    for (const QString& kept : {u"TEL;HOME:+15557000003"_qs, u"EMAIL:maja@example.org"_qs,
                                u"NOTE:Hej, Maja\U0001F600 hi"_qs, u"TEL;CELL:+15557000001"_qs})
        EXPECT_TRUE(pcCard.contains(kept)) << kept.toStdString() << " in " << pcCard.toStdString();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
}

TEST_P(SmallPhoneRunTest, ANoteEditedOnThePhoneReachesThePcInASlowRunAndThePcKeepsTheRest)
{
    const QStringList card{u"N:Lindqvist;Maja"_qs,       u"TEL;CELL:+15557000001"_qs,
                           u"TEL;WORK:+15557000002"_qs,  u"TEL;HOME:+15557000003"_qs,
                           u"EMAIL:maja@example.org"_qs, u"NOTE:Hej, Maja\U0001F600 hi"_qs};
    engine(u"MEMB"_qs).store = {{u"r1"_qs, card}};
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    // The phone's user rewrites the note; then the PC loses its anchor, so the phone sends all.
    editOnPhone("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lindqvist;Maja\r\nTEL;CELL:+15557000001\r\n"
                "TEL;WORK:+15557000002\r\nNOTE:Ring\r\nEND:VCARD\r\n");
    forgetPhoneAnchor();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    const QString pcCard = engine(u"MEMB"_qs).store.begin()->second.join(u'\n');
    EXPECT_TRUE(pcCard.contains(u"NOTE:Ring"_qs)) << pcCard.toStdString();
    EXPECT_FALSE(pcCard.contains(u"Hej"_qs)) << pcCard.toStdString();
    for (const QString& kept : {u"TEL;HOME:+15557000003"_qs, u"EMAIL:maja@example.org"_qs,
                                u":+15557000002"_qs, u":+15557000001"_qs})
        EXPECT_TRUE(pcCard.contains(kept)) << kept.toStdString() << " in " << pcCard.toStdString();
    EXPECT_TRUE(phoneValues().contains(u"Ring"_qs));
}

TEST_P(SmallPhoneRunTest, ANoteShortenedOnThePhoneReachesThePcInASlowRunWhereThePhonesCutDoesNot)
{
    // The phone holds the first nine units of the note, which is all it can take of it.
    const QStringList card{u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs,
                           u"NOTE:Hej, Maja\U0001F600 hi"_qs};
    engine(u"MEMB"_qs).store = {{u"r1"_qs, card}};
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    ASSERT_TRUE(phoneValues().contains(u"Hej, Maja"_qs));

    // The phone's user shortens the note further; then the PC loses its anchor.
    editOnPhone("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lindqvist;Maja\r\nTEL;CELL:+15557000001\r\n"
                "NOTE:Hej\r\nEND:VCARD\r\n");
    forgetPhoneAnchor();
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));

    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    const QStringList pcCard = engine(u"MEMB"_qs).store.begin()->second;
    EXPECT_TRUE(pcCard.contains(u"NOTE:Hej"_qs)) << pcCard.join(u'|').toStdString();
    EXPECT_EQ(pcCard.filter(u"NOTE"_qs).size(), 1) << pcCard.join(u'|').toStdString();
    EXPECT_TRUE(phoneValues().contains(u"Hej"_qs)) << phoneValues().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Limits, SmallPhoneRunTest,
                         ::testing::Values(Case{{0x12, false, "SyncML12Xml"}, kRecords[0]},
                                           Case{{0x12, true, "SyncML12Wbxml"}, kRecords[0]}),
                         [](const auto& info) { return std::string(info.param.dialect.name); });

/// The PC's note and the phone's, whose user gives it another title.
class NoteRunTest : public RecordRunTest
{
protected:
    /// The phone's user makes its one note this text.
    void editOnPhone(const QByteArray& text) const
    {
        const QString path = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"edit.vnt"_qs);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY;ENCODING=QUOTED-PRINTABLE:" + text
                   + "\r\nEND:VNOTE\r\n");
        file.close();
        m_phone.run(u"edit"_qs, {phoneStore().at(0).toObject().value(u"uid"_qs).toString(), path});
    }

    /// A run over the PC's note; then the phone's user gives it the text (`written` as the phone
    /// holds it) and the PC loses its anchor. After the run that follows, each side holds one note,
    /// the phone's the user's text: the PC's lines, joined by "|".
    QString pcNoteAfterASlowRun(const QByteArray& quotedPrintable, const QString& written)
    {
        engine(u"MEMB"_qs).store = {{u"r1"_qs, GetParam().record.lines}};
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        editOnPhone(quotedPrintable);
        EXPECT_EQ(phoneTexts(), QStringList{written});
        forgetPhoneAnchor();
        EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
        EXPECT_EQ(phoneTexts(), QStringList{written});
        QStringList notes;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store)
            notes << lines.join(u'|');
        EXPECT_EQ(notes.size(), 1) << notes.join(u" / "_qs).toStdString();
        return notes.value(0);
    }

    /// The texts of the phone's notes, sorted.
    QStringList phoneTexts() const
    {
        QStringList texts;
        for (const QJsonValue& note : phoneStore())
            texts << note.toObject().value(u"text"_qs).toString();
        texts.sort();
        return texts;
    }
};

TEST_P(NoteRunTest, ASlowRunKeepsANoteRetitledOnThePhoneAsOne)
{
    const QString pcNote =
        pcNoteAfterASlowRun("Groceries=0D=0Amilk=0D=0Abread", u"Groceries\nmilk\nbread"_qs);
    EXPECT_TRUE(pcNote.contains(u"SUBJECT:Groceries"_qs)) << pcNote.toStdString();
}

TEST_P(NoteRunTest, ASlowRunCarriesTheTextOfANoteEditedOnThePhone)
{
    const QString pcNote = pcNoteAfterASlowRun("Shopping=0D=0Amilk=0D=0Abread=0D=0Aeggs",
                                               u"Shopping\nmilk\nbread\neggs"_qs);
    EXPECT_TRUE(pcNote.contains(u"SUBJECT:Shopping"_qs)) << pcNote.toStdString();
    EXPECT_TRUE(pcNote.contains(u"eggs"_qs)) << pcNote.toStdString();
}

std::vector<Case> allCases()
{
    const Dialect dialects[] = {{0x11, false, "SyncML11Xml"},
                                {0x11, true, "SyncML11Wbxml"},
                                {0x12, false, "SyncML12Xml"},
                                {0x12, true, "SyncML12Wbxml"}};
    std::vector<Case> cases;
    for (const Dialect& dialect : dialects) {
        for (const Record& record : kRecords)
            cases.push_back({dialect, record});
    }
    return cases;
}

std::vector<Case> noteCases()
{
    std::vector<Case> cases;
    for (const Case& c : allCases()) {
        if (c.record.dataType == syncmodel::kNotes)
            cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteRunTest, ::testing::ValuesIn(noteCases()),
                         [](const auto& info) { return std::string(info.param.dialect.name); });

INSTANTIATE_TEST_SUITE_P(Records, RecordRunTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             return std::string(info.param.record.name) + "_"
                                    + info.param.dialect.name;
                         });

} // namespace
