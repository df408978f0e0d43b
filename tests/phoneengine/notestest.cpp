/*
 * Checks how notes pass between the phone's single text and the SUBJECT and BODY of a record, and
 * how failures on the way are answered. Two tests call the record conversions directly on note
 * objects; the others send whole records through write and read, so they also cover the note
 * server and the stream. Failures come from faults set on the virtual phone, or from a wrapper
 * around the note server that is put in through the server maker. In each case a failed read must
 * differ by its result from a phone without notes.
 */
#include "phonefixture.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"

using namespace syncmodel;
using namespace phoneenginetest;

namespace {

constexpr std::uint32_t kNotesOnly = 1u << kNotes;

platform::ComponentPtr<phone::IPhoneNote> noteWith(const QString& text)
{
    auto note = platform::createComponent(phone::kNewNoteClass).as<phone::IPhoneNote>();
    note->setText(text);
    return note;
}

// An empty uid leaves the UID line out, as for a note to be added. Subject and body go in
// unescaped, so they must hold no line break.
QByteArray vNote(const QString& uid, const QString& subject, const QString& body)
{
    QString text = u"BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\n"_qs;
    if (!uid.isEmpty())
        text += u"UID:"_qs + uid + u"\r\n"_qs;
    text +=
        u"SUBJECT:"_qs + subject + u"\r\nBODY:"_qs + body + u"\r\nEND:VNOTE\r\nEND:VNOTES\r\n"_qs;
    return text.toUtf8();
}

/// A note whose text the phone fails to give.
class UnreadableNote : public platform::Component<phone::IPhoneNote>
{
public:
    phone::Code attribute(std::int32_t& attribute) override
    {
        attribute = 0;
        return phone::SARV_OK;
    }
    phone::Code text(QString&) override { return phone::ESARV_UNKNOWN_ERROR_DEVICE; }
    phone::Code setText(const QString&) override { return phone::ESARV_UNKNOWN_ERROR_DEVICE; }
};

/// The phone's note server, whose second note fetched cannot be read.
class ServerWithAnUnreadableNote : public platform::Component<phone::IPhoneNoteServer>
{
public:
    explicit ServerWithAnUnreadableNote(platform::ComponentPtr<phone::IPhoneNoteServer> inner)
        : m_inner(std::move(inner))
    {}

    phone::Code list(std::vector<std::int32_t>& ids) override { return m_inner->list(ids); }
    phone::Code remove(std::int32_t id) override { return m_inner->remove(id); }
    phone::Code fetch(std::int32_t id, platform::ComponentPtr<phone::IPhoneNote>& note) override
    {
        const phone::Code code = m_inner->fetch(id, note);
        // Failed fetches are not counted. The count runs on over all reads of this server, so just
        // one note is swapped, and the code stays a success: the failure shows only when the text
        // is asked for.
        if (phone::succeeded(code) && ++m_fetched == 2)
            note = platform::ComponentPtr<phone::IPhoneNote>(new UnreadableNote);
        return code;
    }
    phone::Code add(phone::IPhoneNote* note, std::int32_t& id) override
    {
        return m_inner->add(note, id);
    }
    phone::Code store(std::int32_t id, phone::IPhoneNote* note) override
    {
        return m_inner->store(id, note);
    }
    platform::ComponentPtr<phone::IPhoneNote> newNote() override { return m_inner->newNote(); }
    QString errorText() override { return m_inner->errorText(); }

private:
    platform::ComponentPtr<phone::IPhoneNoteServer> m_inner;
    int m_fetched = 0;
};

using Notes = PhoneEngine;

TEST_F(Notes, ANoteWhoseTextCannotBeReadFailsTheReadInsteadOfLookingDeleted)
{
    start(kNotesOnly);
    for (const QString& subject : {u"One"_qs, u"Two"_qs, u"Three"_qs})
        ASSERT_EQ(write(kNotes, 1, vNote({}, subject, u"body"_qs)), 0);
    engine->Close(nullptr);
    // Set after the three writes and the close, so the notes reach the phone through the plain
    // server and the wrapper comes in with the next open.
    phoneengine::CSynchApp::SetServerMaker([](const platform::Guid& classId) {
        auto made = platform::createComponent(classId);
        if (classId != phone::kPhoneNoteServerClass)
            return made;
        return platform::ComponentPtr<platform::IComponent>(
            new ServerWithAnUnreadableNote(made.as<phone::IPhoneNoteServer>()));
    });
    ASSERT_EQ(engine->Open(nullptr), 0);
    std::int32_t result = 0;
    // Given no result, read itself expects 0, so this first read must succeed and the failure has
    // to come from the second.
    read(kNotes);
    EXPECT_TRUE(read(kNotes, &result).empty());
    EXPECT_LT(result, 0);
    phoneengine::CSynchApp::SetServerMaker({});
}

// The text up to the first line break becomes the subject and the rest the body, with "\n" turned
// into "\r\n". A rest of blanks gives no body, while a first line of blanks is kept. Since valueOf
// answers an empty string for a missing property too, the cases do not tell a missing one from an
// empty one.
TEST_F(Notes, ANoteReadsAsItsFirstLineAndTheRest)
{
    start(kNotesOnly);
    const struct
    {
        QString text;
        QString subject;
        QString body;
        HRESULT result;
    } cases[] = {
        {u"Shopping\nMilk\nEggs"_qs, u"Shopping"_qs, u"Milk\r\nEggs"_qs, S_OK},
        {u"Alone"_qs, u"Alone"_qs, {}, S_OK},
        {u"   \n   "_qs, u"   "_qs, {}, S_OK},
        {{}, {}, {}, S_FALSE},
    };
    for (const auto& c : cases) {
        CEntry entry(0, kVNote);
        // 26 is 0x1A, which the UID gives as eight hexadecimal digits, 0000001A, even for the
        // empty text that answers S_FALSE.
        const std::int32_t id = 26;
        EXPECT_EQ(engine->ReadNoteRecord(0, noteWith(c.text).get(), &entry, &id), c.result);
        EXPECT_EQ(valueOf(entry, u"SUBJECT"_qs), c.subject) << c.text.toStdString();
        EXPECT_EQ(valueOf(entry, u"BODY"_qs), c.body) << c.text.toStdString();
        EXPECT_EQ(uidOf(entry), u"0000001A");
    }
    CEntry locked(0, kVNote);
    const std::int32_t none = -1;
    EXPECT_EQ(engine->ReadNoteRecord(1, noteWith(u"x"_qs).get(), &locked, &none), S_FALSE);
    EXPECT_EQ(uidOf(locked), QString());
}

// A property that the entry lacks keeps the phone's part: the subject "New" over "Old\nKept" gives
// "New\nKept". One that is present but empty clears its part with the line break, so "Kept\nOld"
// becomes "Kept". With the limit of 12, the 14 characters of "A long subject" are cut to "A long
// subje". An entry with neither property answers S_FALSE and leaves the text alone.
TEST_F(Notes, AWriteMergesSubjectAndBodyIntoThePhonesTextCutToItsSize)
{
    start(kNotesOnly, [](CKavrelSetup& limits) { limits.SetNoteTextSize(12); });
    const struct
    {
        QString phone;
        std::vector<std::pair<QString, QString>> properties;
        QString stored;
        HRESULT result;
    } cases[] = {
        {{}, {{u"SUBJECT"_qs, u"A"_qs}, {u"BODY"_qs, u"B"_qs}}, u"A\nB"_qs, S_OK},
        {u"Old\nKept"_qs, {{u"SUBJECT"_qs, u"New"_qs}}, u"New\nKept"_qs, S_OK},
        {u"Kept\nOld"_qs, {{u"BODY"_qs, {}}}, u"Kept"_qs, S_OK},
        {{}, {{u"SUBJECT"_qs, u"A long subject"_qs}}, u"A long subje"_qs, S_OK},
        {u"Same"_qs, {{u"CATEGORIES"_qs, u"x"_qs}}, u"Same"_qs, S_FALSE},
    };
    for (const auto& c : cases) {
        const auto note = noteWith(c.phone);
        const auto entry = entryWith(kVNote, c.properties);
        EXPECT_EQ(engine->WriteNoteRecord(0, entry.get(), note.get()), c.result);
        QString stored;
        note->text(stored);
        EXPECT_EQ(stored, c.stored);
    }
    const auto entry = entryWith(kVNote, {{u"SUBJECT"_qs, u"A"_qs}});
    EXPECT_EQ(engine->WriteNoteRecord(0, entry.get(), nullptr), E_FAIL);
}

TEST_F(Notes, AreAddedChangedAndDeletedOnThePhoneAndReadBackAsItKeepsThemNamingOneCutShort)
{
    start(kNotesOnly, [](CKavrelSetup& limits) { limits.SetNoteTextSize(20); });
    EXPECT_TRUE(read(kNotes).empty());

    std::vector<std::unique_ptr<CEntry>> reply;
    ASSERT_EQ(write(kNotes, 1, vNote({}, u"Call Anna"_qs, u"about the long weekend"_qs), &reply),
              0);
    ASSERT_EQ(reply.size(), 1u);
    // Held as a string of its own, since the next write replaces the entries in reply.
    const QString uid = uidOf(*reply.front());
    EXPECT_EQ(uid.size(), 8);
    // The limit of 20 counts the joined text: 9 for "Call Anna" and 1 for the line break leave 10,
    // which is "about the " with its last blank.
    EXPECT_EQ(valueOf(*reply.front(), u"BODY"_qs), u"about the ");
    const auto warnings = [this] {
        QStringList named;
        for (const support::LogRecord& record : sink->log) {
            if (record.type == kLogWrn)
                named << record.text;
        }
        return named;
    };
    EXPECT_EQ(warnings(), QStringList{u"The text was shortened to fit the phone."_qs})
        << "the PC keeps the whole note";

    // Without this the next check would still find the first write's warning. "Call Bert", a line
    // break and "soon" make 14 characters, within the 20.
    sink->log.clear();
    ASSERT_EQ(write(kNotes, 2, vNote(uid, u"Call Bert"_qs, u"soon"_qs), &reply), 0);
    EXPECT_TRUE(warnings().isEmpty()) << "a note that fits is named for nothing";
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(uidOf(*reply.front()), uid);
    const auto notes = read(kNotes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(valueOf(*notes.front(), u"SUBJECT"_qs), u"Call Bert");
    EXPECT_EQ(valueOf(*notes.front(), u"BODY"_qs), u"soon");

    // Action 1 adds, 2 changes and 3 deletes; a change to a UID the phone does not have and the
    // action 4 both answer the not-served code.
    EXPECT_EQ(write(kNotes, 2, vNote(u"7FFFFFF0"_qs, u"x"_qs, u"y"_qs)), kSynchAppNotServed);
    EXPECT_EQ(write(kNotes, 4, vNote(uid, u"x"_qs, u"y"_qs)), kSynchAppNotServed);
    ASSERT_EQ(write(kNotes, 3, vNote(uid, u"Call Bert"_qs, u"soon"_qs), &reply), 0);
    EXPECT_TRUE(reply.empty());
    EXPECT_TRUE(read(kNotes).empty());
}

TEST_F(Notes, AReadThatFailsNeverReadsAsAnEmptyPhone)
{
    start(kNotesOnly);
    ASSERT_EQ(write(kNotes, 1, vNote({}, u"Kept"_qs, u"on the phone"_qs)), 0);
    // The first read of the class keeps the list; each later one reads the phone again.
    ASSERT_EQ(read(kNotes).size(), 1u);
    device.failCall(u"PhoneNoteServer::list"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE, 1);
    std::int32_t result = 0;
    EXPECT_TRUE(read(kNotes, &result).empty());
    EXPECT_LT(result, 0);
    EXPECT_EQ(sink->reports.size(), 1);

    device.unplug();
    EXPECT_TRUE(read(kNotes, &result).empty());
    EXPECT_LT(result, 0);
    // The same engine goes on without a new open once the phone is back, and the note is still
    // there.
    device.plug();
    device.select();
    EXPECT_EQ(read(kNotes).size(), 1u);
}

TEST_F(Notes, AFailedAddEndsTheRunOnlyWhenNotesAreTheLastClassAndAnyOtherFailureAlways)
{
    start(kNotesOnly);
    device.fault({u"full"_qs});
    EXPECT_LT(write(kNotes, 1, vNote({}, u"No room"_qs, u"at all"_qs)), 0);
    device.clearFaults();
    EXPECT_EQ(engine->lastEngineError(), 0);
    ASSERT_EQ(write(kNotes, 1, vNote({}, u"Room"_qs, u"again"_qs)), 0);
    const QString uid = uidOf(*read(kNotes).front());
    // Set only after the add and the read that supply the UID; the phone's own code must then come
    // back from write unchanged.
    device.failCall(u"PhoneNoteServer::store"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE, 1);
    EXPECT_EQ(write(kNotes, 2, vNote(uid, u"Changed"_qs, u"text"_qs)),
              phone::ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_GE(sink->logged(8), 2);
}

} // namespace
