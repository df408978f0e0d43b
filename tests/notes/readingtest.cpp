// Each data type read from seeded databases and checked by independent readers: the cards by
// python3-vobject against what vnotes dumps, the mail's file byte for byte.

#include "enginefixture.h"

#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "support/process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace notestest;

namespace {

/// The first document that a search reports.
notes::STATUS takeFirst(void* parameter, notes::SEARCH_MATCH* match, notes::ITEM_TABLE*)
{
    auto* id = static_cast<notes::NOTEID*>(parameter);
    // Zero means that nothing was found yet. Later matches leave the id alone, and NOERROR lets
    // the search run to its end.
    if (*id == 0)
        *id = match->NoteID;
    return notes::NOERROR;
}

constexpr std::int16_t kApt = 0;
constexpr std::int16_t kAnn = 2;
constexpr std::int16_t kTod = 3;
constexpr std::int16_t kCon = 4;
constexpr std::int16_t kEml = 6;

// Seeds the databases, adds a contact photo and an anniversary through the runtime, and only then
// starts the engine on the same folder.
class SeededReadTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const auto ini = notesstore::NotesIni::read(iniPath());
        // Two persons, three appointments, one task and three mails, the counts that the tests
        // expect.
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, {2, 3, 1, 3}, QDate::currentDate()));
        // The photo holds each byte value once, so a value lost or changed on the way shows.
        for (int index = 0; index < 256; ++index)
            photo.append(char(index));
        ASSERT_TRUE(start());
        addPhoto();
        addAnniversary();
        // The test's own use of the runtime ends before the engine starts.
        helper().Terminate();
        m_notesVersion = 8;
        // 0x5F is 0101 1111 in bits: types 0 to 4 and 6, which covers the five constants above and
        // leaves out type 5.
        enable(0x5F);
        initialise();
        ASSERT_EQ(open(), 0);
    }

    void addPhoto()
    {
        const notes::DBHANDLE contacts = openDatabase("names.nsf");
        notes::FORMULAHANDLE formula = notes::NULLHANDLE;
        const char text[] = "Form = \"Person\"";
        // The formula's length goes without the closing zero, here 15 bytes.
        ASSERT_EQ(api().NSFFormulaCompile(nullptr, 0, text, sizeof text - 1, &formula, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr),
                  notes::NOERROR);
        notes::NOTEID id = 0;
        api().NSFSearch(contacts, formula, nullptr, 0, notes::NOTE_CLASS_DOCUMENT, nullptr,
                        takeFirst, &id, nullptr);
        ASSERT_NE(id, 0u);
        notes::NOTEHANDLE person = notes::NULLHANDLE;
        ASSERT_EQ(api().NSFNoteOpen(contacts, id, 0, &person), notes::NOERROR);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"photo.jpg"_qs);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
        // Closing writes the bytes out, so that the attach call reads the whole file by its path.
        file.close();
        ASSERT_EQ(api().NSFNoteAttachFile(person, "$FILE", 5, path.toUtf8().constData(),
                                          "ContactPhoto", 1),
                  notes::NOERROR);
        ASSERT_EQ(api().NSFNoteUpdate(person, 0), notes::NOERROR);
        // Kept so that the card test knows which of the persons must have a photo.
        photoPerson = id;
        api().NSFNoteClose(person);
        api().NSFDbClose(contacts);
    }

    void addAnniversary()
    {
        const notes::DBHANDLE mail = openDatabase("mail.nsf");
        notes::NOTEHANDLE note = notes::NULLHANDLE;
        ASSERT_EQ(api().NSFNoteCreate(mail, &note), notes::NOERROR);
        // A length of 0xFFFF tells the runtime to take the text up to its closing zero.
        api().NSFItemSetText(note, "Form", "Appointment", 0xFFFF);
        // The type that makes this appointment an anniversary: it is read in the kAnn pass and not
        // among the three of kApt.
        api().NSFItemSetText(note, "AppointmentType", "1", 0xFFFF);
        api().NSFItemSetText(note, "Subject", "Wedding day", 0xFFFF);
        notes::TIMEDATE day{};
        api().OSCurrentTIMEDATE(&day);
        // The arguments run from seconds to years, so the 10 moves the day ten days ahead and
        // keeps the present time of day.
        api().TimeDateAdjust(&day, 0, 0, 0, 10, 0, 0);
        api().NSFItemSetTime(note, "StartDateTime", &day);
        ASSERT_EQ(api().NSFNoteUpdate(note, 0), notes::NOERROR);
        api().NSFNoteClose(note);
        api().NSFDbClose(mail);
    }

    QByteArray photo;
    notes::NOTEID photoPerson = 0;
};

// Gives the text of the first item of that name. A missing item and one whose value is not a text
// both give an empty string.
QString itemValue(const QJsonValue& note, const QString& name)
{
    for (const QJsonValue& item : note[u"items"_qs].toArray()) {
        if (item[u"name"_qs] == name)
            return item[u"value"_qs].toString();
    }
    return {};
}

} // namespace

TEST_F(SeededReadTest, CardsReadByAnIndependentReaderMatchTheDump)
{
    ASSERT_EQ(readPass(kCon, 0), 0);
    QTemporaryDir folder;
    const QString cards = folder.filePath(u"cards.vcf"_qs);
    QFile file(cards);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The container's begin and end wrap the cards; the reader takes the cards themselves.
    QByteArray text = read;
    // The search starts at 5 to pass over the container's own BEGIN:VCARD at position 0 and find
    // that of the first card.
    text = text.mid(text.indexOf("BEGIN:VCARD", 5));
    // Takes off the container's closing line, 11 bytes with its line end. The last card keeps its
    // own.
    text.chop(QByteArray("END:VCARD\r\n").size());
    file.write(text);
    file.close();
    // The reader prints each card as JSON, with the photo in base64, as raw bytes have no place in
    // JSON.
    const auto parsed = support::runPython(
        u"import sys, json, base64, vobject\n"
        "cards = []\n"
        "for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
        "    photo = card.contents.get('photo')\n"
        "    cards.append({'uid': card.uid.value, 'family': card.n.value.family,\n"
        "                  'given': card.n.value.given,\n"
        "                  'emails': sorted(e.value for e in card.contents.get('email', [])),\n"
        "                  'photo': base64.b64encode(photo[0].value).decode() if photo else ''})\n"
        "print(json.dumps(cards))\n"_qs,
        {cards});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.errors.constData() << text.constData();
    const QJsonArray found = QJsonDocument::fromJson(parsed.output).array();
    int persons = 0;
    for (const QJsonValue& note : notesOf(u"names.nsf"_qs)) {
        if (itemValue(note, u"Form"_qs) != u"Person"_qs)
            continue;
        ++persons;
        const QString uid = note[u"noteId"_qs].toString();
        const auto card = std::find_if(found.begin(), found.end(), [&](const QJsonValue& value) {
            return value[u"uid"_qs].toString() == uid;
        });
        ASSERT_NE(card, found.end()) << uid.toStdString();
        EXPECT_EQ((*card)[u"family"_qs].toString(), itemValue(note, u"LastName"_qs));
        EXPECT_EQ((*card)[u"given"_qs].toString(), itemValue(note, u"FirstName"_qs));
        const QJsonArray emails = (*card)[u"emails"_qs].toArray();
        // The two addresses come from different items, email_1 and MiscPhone1.
        EXPECT_EQ(emails.size(), 2);
        EXPECT_TRUE(emails.contains(itemValue(note, u"email_1"_qs)));
        EXPECT_TRUE(emails.contains(itemValue(note, u"MiscPhone1"_qs)));
        // UIDs are note ids in upper-case hex, so the id kept by addPhoto is put in the same form.
        // The other person's card must have no photo.
        const bool withPhoto = uid == QString::number(photoPerson, 16).toUpper();
        EXPECT_EQ((*card)[u"photo"_qs].toString(),
                  withPhoto ? QString::fromLatin1(photo.toBase64()) : QString());
    }
    EXPECT_EQ(persons, 2);
    // Each person was found among the cards above; the equal count rules out a card that belongs
    // to nobody.
    EXPECT_EQ(found.size(), 2);
}

TEST_F(SeededReadTest, EveryCalendarTypeAndTheMailFileAreRead)
{
    ASSERT_EQ(readPass(kApt, 0), 0);
    EXPECT_EQ(readUids().size(), 3);
    EXPECT_EQ(read.count("AALARM:"), 1);
    ASSERT_EQ(readPass(kAnn, 0), 0);
    EXPECT_EQ(readUids().size(), 1);
    EXPECT_TRUE(read.contains("SUMMARY:Wedding day"));
    // The anniversary was stored with a time of day, but is read as starting at midnight.
    EXPECT_TRUE(read.contains("T000000\r\n")) << read.constData();
    ASSERT_EQ(readPass(kTod, 0), 0);
    EXPECT_EQ(readUids().size(), 1);
    EXPECT_TRUE(read.contains("DUE:"));

    ASSERT_EQ(readPass(kEml, 0), 0);
    QByteArray attached;
    for (const QJsonValue& note : notesOf(u"mail.nsf"_qs)) {
        const QJsonObject objects = note[u"objects"_qs].toObject();
        // One seeded mail has a file, so the loop ends with that file's bytes.
        if (!objects.isEmpty())
            attached = QByteArray::fromBase64(objects.begin()->toString().toLatin1());
    }
    ASSERT_FALSE(attached.isEmpty());
    // In the stream a file's bytes follow their length, written as eight hex digits between
    // asterisks: 700 bytes would give *000002BC*.
    const QByteArray marker =
        "*" + QByteArray::number(attached.size(), 16).toUpper().rightJustified(8, '0') + "*";
    const qsizetype at = read.indexOf(marker);
    ASSERT_GE(at, 0) << read.constData();
    // Exactly as many bytes as the marker announces are compared, so a file cut short or shifted
    // fails.
    EXPECT_EQ(read.mid(at + marker.size(), attached.size()), attached);
}
