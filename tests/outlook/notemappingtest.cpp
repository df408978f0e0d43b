// Outlook notes as vNotes, written into the stand-in and read back.

#include "mapifixture.h"

#include "sync/engines/outlook/notes/notemapping.h"

#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"

#include <QMap>

namespace outlooktest {
namespace {

using namespace mapi;
using namespace outlook;

using Properties = QMap<QString, QString>;

// Turns vNote properties into sticky notes of the fixture's Notes folder and compares what comes
// back, both through the mapping and straight from the MAPI properties. write() answers the entry
// id by which read(), storedLong(), storedLayout() and storedBody() open the note anew, so a check
// sees what was stored and not a message object still in hand. m_notes is shared by these helpers
// within a test: write(), read() and storeLayout() first let it learn the property names from the
// opened message, while storedLong() uses the tags as an earlier call left them.
class NoteMappingTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it is called here by hand, before openFolder()
        // makes use of the fixture.
        MapiFixture::SetUp();
        openFolder(FolderKind::Notes);
        // Both directions of the mapping are handed m_zones, so the zones are loaded before a test
        // can call either.
        m_zones.Load();
    }

    static std::unique_ptr<syncmodel::CEntry> vnote(const Properties& properties)
    {
        return entryWith(syncmodel::kVNote, properties);
    }

    /// Writes the vNote into a new note, or into the note of `id`, and answers the note's id.
    syncmodel::CByteStream write(const Properties& properties,
                                 const syncmodel::CByteStream& id = {})
    {
        platform::ComponentPtr<IMessage> message;
        // An empty id stands for a new note. The same question is put again in the call below, so
        // the mapping is told true for a created message and false for an opened one; it gives the
        // default layout to the former alone.
        if (id.IsEmpty())
            EXPECT_EQ(m_helper->CreateMessage(message, u"IPM.StickyNote"_qs), S_OK);
        else
            EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        // MAPI hands out the tags of named properties per store, so m_notes asks for them through
        // this message before it maps anything.
        EXPECT_GE(m_notes.UpdateNotePropertyNames(message.get(), m_helper.get()), 0);
        EXPECT_GE(m_notes.VersitToLocalNote(message.get(), vnote(properties).get(), id.IsEmpty(),
                                            m_helper.get(), m_zones, 5),
                  0);
        // A new MAPI message may have no entry id until it is saved, so the id is asked for after
        // the mapping has stored the note.
        return entryIdOf(message.get());
    }

    /// The vNote properties of a stored note, and its UID.
    Properties read(const syncmodel::CByteStream& id, std::uint32_t colourMask = 0x1F)
    {
        platform::ComponentPtr<IMessage> message;
        EXPECT_EQ(m_helper->OpenEntry(id, message), S_OK);
        EXPECT_GE(m_notes.UpdateNotePropertyNames(message.get(), m_helper.get()), 0);
        auto entry = std::make_unique<syncmodel::CEntry>(0, syncmodel::kVNote);
        // Bit n of the mask lets colour n out as STATUS: 0x1F has bits 0 to 4 set, so colour 3 is
        // given and colour 6 is left out, while 0x40 is bit 6.
        EXPECT_GE(m_notes.LocalToVersitNote(message.get(), entry.get(), m_helper.get(), m_zones,
                                            colourMask),
                  0);
        Properties read;
        // The map keeps one value for a name: of a property that came twice, the last would
        // remain.
        for (int index = 0; index < entry->GetData()->GetCount(); ++index)
            read.insert(entry->GetData()->GetAt(index)->GetName(),
                        entry->GetData()->GetAt(index)->GetValue());
        // The entry holds its UID apart from the list walked above. Without one an empty text is
        // put in, so contains("UID") is true either way and tests compare the value.
        read.insert(u"UID"_qs, entry->GetUid() ? entry->GetUid()->GetValue() : QString());
        return read;
    }

    /// The number that the note holds, or -1 when it holds none.
    std::int32_t storedLong(const syncmodel::CByteStream& id, NoteProperty property)
    {
        platform::ComponentPtr<IMessage> message;
        m_helper->OpenEntry(id, message);
        // An SPropTagArray is a count followed by that many tags, so two ULONGs laid side by side
        // pass for an array of one tag.
        ULONG tags[] = {1, m_notes.Tag(property, true)};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper->GetEntryProperties(message.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                     values);
        std::int32_t number = 0;
        // The number is copied out before FreeBuffer releases the values it is taken from.
        const bool held = m_helper->GetLongValue(values, number) == S_OK;
        m_helper->FreeBuffer(values);
        // Zero is a colour of its own, so absence needs another sign: -1, which none of the
        // layouts in these tests uses as a value.
        return held ? number : -1;
    }

    /// Colour, width, height, left and top of the note; -1 for one it does not hold.
    std::vector<std::int32_t> storedLayout(const syncmodel::CByteStream& id)
    {
        std::vector<std::int32_t> layout;
        for (NoteProperty property : kLayout)
            layout.push_back(storedLong(id, property));
        return layout;
    }

    // `layout` needs a value for each property of kLayout, in that order, as the loop indexes it
    // by kLayout's size. A failed ASSERT leaves this helper alone and not the test, which is why
    // the caller wraps the call in ASSERT_NO_FATAL_FAILURE.
    void storeLayout(const syncmodel::CByteStream& id, const std::vector<std::int32_t>& layout)
    {
        platform::ComponentPtr<IMessage> message;
        ASSERT_EQ(m_helper->OpenEntry(id, message), S_OK);
        ASSERT_GE(m_notes.UpdateNotePropertyNames(message.get(), m_helper.get()), 0);
        std::vector<SPropValue> values(std::size(kLayout));
        for (std::size_t index = 0; index < values.size(); ++index)
            m_helper->SetLongValue(&values[index], m_notes.Tag(kLayout[index], true),
                                   layout[index]);
        ASSERT_GE(m_helper->SetEntryProperties(message.get(), values.data(), ULONG(values.size()),
                                               nullptr),
                  0);
        // MAPI keeps property changes in the open message until it is saved; without this step a
        // note opened later by its id would not show them.
        ASSERT_EQ(m_helper->SaveChanges(message.get(), false), S_OK);
    }

    // The order is shared by storeLayout() and storedLayout() and by the literals of the tests:
    // {3, 200, 166, 80, 80} is colour 3, width 200, height 166, left 80 and top 80.
    static constexpr NoteProperty kLayout[] = {kNoteColor, kNoteWidth, kNoteHeight, kNoteX, kNoteY};

    // Takes the text from PR_BODY without the mapping, so a mistake made alike in writing and in
    // reading still shows.
    QString storedBody(const syncmodel::CByteStream& id)
    {
        platform::ComponentPtr<IMessage> message;
        m_helper->OpenEntry(id, message);
        QString body;
        m_helper->ReadStreamString(message.get(), PR_BODY, body);
        return body;
    }

    CNoteMapping m_notes;
    syncmodel::CTimeZoneInfoHelper m_zones;
};

// A note has one text, whose first line serves as the title. A body without a title is therefore
// stored behind an empty line, or its own first line would come back as SUBJECT.
TEST_F(NoteMappingTest, TitleAndBodyBecomeTheNotesTextAndComeBack)
{
    struct Case
    {
        Properties written;
        QString stored;
        QString subject;
        // Empty where BODY must be absent from the entry. QMap::value() gives an empty text for a
        // missing name too, so presence is compared separately.
        std::optional<QString> body;
    };
    const Case cases[] = {
        {{{u"SUBJECT"_qs, u"Shopping"_qs}, {u"BODY"_qs, u"Milk\r\nBread"_qs}},
         u"Shopping\r\nMilk\r\nBread"_qs,
         u"Shopping"_qs,
         u"Milk\r\nBread"_qs},
        {{{u"SUBJECT"_qs, u"Only a title"_qs}}, u"Only a title"_qs, u"Only a title"_qs, {}},
        {{{u"BODY"_qs, u"Only a body"_qs}}, u"\r\nOnly a body"_qs, u""_qs, u"Only a body"_qs},
    };
    for (const Case& test : cases) {
        const syncmodel::CByteStream id = write(test.written);
        EXPECT_EQ(storedBody(id), test.stored);
        const Properties back = read(id);
        EXPECT_EQ(back.value(u"SUBJECT"_qs), test.subject);
        EXPECT_EQ(back.contains(u"BODY"_qs), test.body.has_value());
        if (test.body) {
            EXPECT_EQ(back.value(u"BODY"_qs), *test.body);
        }
        EXPECT_EQ(back.value(u"UID"_qs), id.GetHexString());
        // No case writes a STATUS, so this is the colour that a new note gets by default.
        EXPECT_EQ(back.value(u"STATUS"_qs), u"3"_qs);
    }
}

TEST_F(NoteMappingTest, ANoteWithADamagedValueIsUnreadableRatherThanWithoutIt)
{
    const syncmodel::CByteStream id =
        write({{u"SUBJECT"_qs, u"Title"_qs}, {u"BODY"_qs, u"text"_qs}, {u"STATUS"_qs, u"1"_qs}});
    // The value is named by its tag in hexadecimal: 1000 is PR_BODY and 001F its type, Unicode
    // text.
    ASSERT_NO_FATAL_FAILURE(damageValue(u"Notes"_qs, id, u"1000001F"_qs));
    platform::ComponentPtr<IMessage> message;
    ASSERT_EQ(m_helper->OpenEntry(id, message), S_OK);
    ASSERT_GE(m_notes.UpdateNotePropertyNames(message.get(), m_helper.get()), 0);
    syncmodel::CEntry entry(0, syncmodel::kVNote);
    // The read fails as a whole. An entry given without its body would look like a note whose text
    // had been cleared.
    EXPECT_EQ(m_notes.LocalToVersitNote(message.get(), &entry, m_helper.get(), m_zones, 0x1F),
              MAPI_E_CORRUPT_DATA);
}

TEST_F(NoteMappingTest, AnExistingNoteKeepsWhatTheVNoteDoesNotCarry)
{
    const syncmodel::CByteStream id = write({{u"SUBJECT"_qs, u"Kept title"_qs},
                                             {u"BODY"_qs, u"old"_qs},
                                             {u"STATUS"_qs, u"1"_qs},
                                             {u"CATEGORIES"_qs, u"Home, Work ,"_qs}});
    EXPECT_EQ(storedLong(id, kNoteWidth), 200);
    EXPECT_EQ(storedLong(id, kNoteHeight), 166);
    EXPECT_EQ(storedLong(id, kNoteX), 80);
    // This write carries BODY alone: the first line of the stored text has to survive as the
    // title, and colour and categories stay as they were.
    write({{u"BODY"_qs, u"new text"_qs}}, id);
    EXPECT_EQ(storedBody(id), u"Kept title\r\nnew text"_qs);
    const Properties back = read(id);
    EXPECT_EQ(back.value(u"STATUS"_qs), u"1"_qs);
    // "Home, Work ," comes back with the space before the comma gone, no empty third category, and
    // ", " after each name.
    EXPECT_EQ(back.value(u"CATEGORIES"_qs), u"Home, Work, "_qs);

    // A property that is present but empty clears the stored value, where an absent one leaves it.
    write({{u"CATEGORIES"_qs, QString()}, {u"STATUS"_qs, u"6"_qs}}, id);
    const Properties cleared = read(id);
    EXPECT_FALSE(cleared.contains(u"CATEGORIES"_qs));
    // Colour 6 is not among the colours of the mask 0x1F.
    EXPECT_FALSE(cleared.contains(u"STATUS"_qs));
    EXPECT_EQ(read(id, 0x40).value(u"STATUS"_qs), u"6"_qs);
    EXPECT_EQ(read(id).value(u"SUBJECT"_qs), u"Kept title"_qs);
}

TEST_F(NoteMappingTest, OnlyANewNoteGetsTheDefaultLayoutAndAnUpdateLeavesTheStoredOne)
{
    using Layout = std::vector<std::int32_t>;
    const Layout absent{-1, -1, -1, -1, -1};
    const syncmodel::CByteStream fresh = write({{u"SUBJECT"_qs, u"New"_qs}});
    EXPECT_EQ(storedLayout(fresh), (Layout{3, 200, 166, 80, 80}));
    const syncmodel::CByteStream given =
        write({{u"SUBJECT"_qs, u"New"_qs}, {u"STATUS"_qs, u"1"_qs}});
    EXPECT_EQ(storedLayout(given), (Layout{1, 200, 166, 80, 80}));

    // Added without the mapping, so the note starts with no layout at all and shows whether an
    // update fills in defaults.
    const syncmodel::CByteStream bare = addMessage(u"IPM.StickyNote"_qs, u"Bare"_qs);
    ASSERT_EQ(storedLayout(bare), absent);
    write({{u"BODY"_qs, u"changed on the phone"_qs}}, bare);
    EXPECT_EQ(storedLayout(bare), absent);
    // STATUS sets the colour and must not bring the default size and place along.
    write({{u"STATUS"_qs, u"2"_qs}}, bare);
    EXPECT_EQ(storedLayout(bare), (Layout{2, -1, -1, -1, -1}));

    const syncmodel::CByteStream placed = addMessage(u"IPM.StickyNote"_qs, u"Placed"_qs);
    ASSERT_NO_FATAL_FAILURE(storeLayout(placed, {4, 320, 240, 15, 25}));
    write({{u"SUBJECT"_qs, u"Placed"_qs}, {u"BODY"_qs, u"changed"_qs}}, placed);
    EXPECT_EQ(storedLayout(placed), (Layout{4, 320, 240, 15, 25}));
    // Colour 0 must be stored as a value and not be taken for a missing one.
    write({{u"STATUS"_qs, u"0"_qs}}, placed);
    EXPECT_EQ(storedLayout(placed), (Layout{0, 320, 240, 15, 25}));
}

TEST_F(NoteMappingTest, DateIsTheModificationTimeInLocalTime)
{
    // DATE has whole seconds: a note saved at 12:00:00.9 is dated 12:00:00, before a start taken
    // at 12:00:00.5. Two seconds on either side make room for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const syncmodel::CByteStream id = write({{u"SUBJECT"_qs, u"Dated"_qs}});
    const QString date = read(id).value(u"DATE"_qs);
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    // A text without a zone is parsed as local time, so a DATE given in UTC would fall outside the
    // window wherever the PC's zone differs from UTC.
    const QDateTime stated = QDateTime::fromString(date, u"yyyyMMdd'T'HHmmss"_qs);
    EXPECT_TRUE(stated >= before && stated <= after) << date.toStdString();
}

TEST_F(NoteMappingTest, RefusesWhatIsMissing)
{
    auto entry = vnote({});
    // Entry, helper and zones are given in full, so the null message is the reason for the
    // refusal.
    EXPECT_EQ(m_notes.VersitToLocalNote(nullptr, entry.get(), true, m_helper.get(), m_zones, 5),
              syncmodel::E_FAIL);
    EXPECT_EQ(m_notes.LocalToVersitNote(nullptr, entry.get(), m_helper.get(), m_zones, 0x1F),
              syncmodel::E_FAIL);
    EXPECT_EQ(m_notes.UpdateNotePropertyNames(nullptr, m_helper.get()), syncmodel::E_FAIL);
}

TEST_F(NoteMappingTest, ARefusedReadIsLoggedWithWhatTheStoreAnswered)
{
    QStringList logged;
    const DiagnosticLog log = [&logged](const QString& title, const QString& text) {
        logged << title << text;
    };
    const platform::ComponentPtr<IMessage> deleted(new DeletedMessage);
    syncmodel::CEntry entry(0, syncmodel::kVNote);
    EXPECT_EQ(m_notes.LocalToVersitNote(deleted.get(), &entry, m_helper.get(), m_zones, 0x1F, log),
              MAPI_E_OBJECT_DELETED);
    // The callback gets the step that failed as title and the store's answer as text; 0x8004010A
    // is MAPI_E_OBJECT_DELETED, the same code that the call returns.
    EXPECT_EQ(logged, (QStringList{u"Outlook2::ReadSource() - LocalToVersitNote - "
                                   "CMapiHelper::GetEntryProperties()"_qs,
                                   u"IMAPIProp::GetProps answered 0x8004010A"_qs}));

    // A note that reads logs nothing, though the last error is still known.
    logged.clear();
    const syncmodel::CByteStream id = write({{u"SUBJECT"_qs, u"Fine"_qs}});
    platform::ComponentPtr<IMessage> stored;
    ASSERT_EQ(m_helper->OpenEntry(id, stored), S_OK);
    EXPECT_GE(m_notes.LocalToVersitNote(stored.get(), &entry, m_helper.get(), m_zones, 0x1F, log),
              0);
    EXPECT_TRUE(logged.isEmpty());
}

// Both ends belong to the range: the first moment of 4501 is valid and one second later is not. An
// invalid date is refused as well.
TEST(NoteDatesTest, OutlookKeepsDatesFrom1601To4501)
{
    EXPECT_TRUE(IsValidOutlookDate(syncmodel::CDateTime(1601, 1, 1)));
    EXPECT_TRUE(IsValidOutlookDate(syncmodel::CDateTime(4501, 1, 1)));
    EXPECT_FALSE(IsValidOutlookDate(syncmodel::CDateTime(4501, 1, 1, 0, 0, 1)));
    EXPECT_FALSE(IsValidOutlookDate(syncmodel::CDateTime(1600, 12, 31)));
    EXPECT_FALSE(IsValidOutlookDate(syncmodel::CDateTime::Invalid()));
}

} // namespace
} // namespace outlooktest
