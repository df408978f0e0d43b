// The shell's frame through an engine that links it, with the logging level that asks for every
// optional entry, and the shell's own steps on their own.

#include "engineshell/enginedescriptor.h"
#include "engineshell/entrynames.h"
#include "engineshell/fieldsnotkept.h"
#include "engineshell/occurrencewarnings.h"
#include "engineshell/reply.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/printers.h"

#include "syncapi/synchappu.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"
#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace platform;
using namespace support;
using namespace syncmodel;

// The shell linked into this test stands for an engine without objects of its own.
namespace engineshell {
// This definition gives the shell code linked into the test its descriptor. Its key differs from
// the VISTAPIM key of the engine that createEngine is asked for, so the two cannot be confused in
// a log or in the settings.
const EngineDescriptor& engineDescriptor()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid for each caller.
    static const EngineDescriptor descriptor{.engineKey = u"SHELLTEST"_qs,
                                             .traceName = u"ShellTest"_qs};
    return descriptor;
}
} // namespace engineshell

namespace {

// The 3 alone gives neither a timings entry nor a settings snapshot, as the runs at level 3 below
// show. The two flags are added to it by bitwise or, so turning them off again means setting plain
// 3.
constexpr std::uint16_t kEveryOptionalEntry = 3 | kLogFunctionTimings | kLogSettingsSnapshots;

// Both createEngine and mainSettingsStream are given this description, so a test that changes one
// field for its engine has to pass the same changed copy to both.
EngineUnderTest vistaPim()
{
    EngineUnderTest engine;
    engine.library = u"Vossa_VistaPIM"_qs;
    engine.engineKey = u"VISTAPIM"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU"_qs;
    engine.dataType = kNotes;
    return engine;
}

// The settings are written by the setup class's own Save, so the engine reads them in the format
// that class defines. The calendar path is also the text that the snapshot test looks for in the
// log; change both together.
ComponentPtr<IStream> engineSettings()
{
    CVistaPIMSetup setup;
    setup.SetCalendarName(u"/nowhere/calendar.ics"_qs);
    setup.SetModified();
    auto stream = createMemoryStream();
    setup.Save(stream.get());
    // Writing leaves the position behind the last byte. Without going back to the start, Init
    // would begin reading at the end and find no settings.
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

// The level lives in the user's registry and outlasts a test, so SetUp writes it anew before each
// one. A test that ends at level 3 therefore does not take the optional entries away from the
// next.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override { setLoggingLevel(kEveryOptionalEntry); }

    static void setLoggingLevel(std::uint16_t level)
    {
        // The engine is not told of the new level directly. It has to pick it up from the
        // registry, which is why a test sets the level before it starts a run.
        Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs, u"LoggingLevel"_qs,
                                   level);
    }

    /// The entries of one run of the engine: Init, Open, Close and Term.
    static ComponentPtr<RecordingSink> runOnce()
    {
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        auto engine = createEngine(vistaPim());
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns the
        // sink. The failure is recorded here instead, and the caller gets a sink without entries,
        // on which logged() can still be called.
        EXPECT_TRUE(engine);
        if (!engine)
            return sink;
        const auto main = mainSettingsStream(vistaPim(), u"VISTAPIM"_qs);
        // The pointer from engineSettings() belongs to a temporary that lives until the end of
        // this statement, long enough for Init to read it. The main settings are held in a
        // variable of their own.
        engine->Init(sink.get(), main.get(), engineSettings().get());
        engine->Open(nullptr);
        engine->Close(nullptr);
        // The sink is handed back only after Term, so the callers count the entries of a complete
        // run.
        engine->Term(nullptr);
        return sink;
    }
};

} // namespace

TEST_F(ShellTest, TheSideIsNodeZerosOnlyForTheEngineKeyExactly)
{
    const struct
    {
        // The key that the main settings hold for node zero before Init. Only the exact spelling
        // puts the engine on side 0: "vistapim" differs in case alone and still gives side 1, as
        // do an empty key and another engine's key.
        const char16_t* nodeZeroKey;
        int side;
    } cases[] = {{u"VISTAPIM", 0}, {u"vistapim", 1}, {u"", 1}, {u"OUTLOOK2", 1}};
    for (const auto& test : cases) {
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        auto engine = createEngine(vistaPim());
        ASSERT_TRUE(engine);
        const auto main = mainSettingsStream(vistaPim(), QString::fromUtf16(test.nodeZeroKey));
        engine->Init(sink.get(), main.get(), engineSettings().get());
        CSynchSetup claimed;
        // The settings are loaded from the very stream that Init was given, so the checks see what
        // the engine wrote back. Nothing seeks in between, so this also relies on Init leaving the
        // stream where it can be read.
        claimed.Load(main.get());
        // The loop counts through the type constants, so it relies on the claimed types being
        // consecutive from kAppointments to kContacts, with kNotes outside that range.
        for (int type = kAppointments; type <= kContacts; ++type) {
            EXPECT_EQ(claimed.GetApplicationKey(test.side, type), u"VISTAPIM"_qs);
            EXPECT_EQ(claimed.GetPrefChar(test.side, type), 65001);
        }
        // Types the engine does not claim keep their keys.
        EXPECT_EQ(claimed.GetApplicationKey(0, kNotes), QString::fromUtf16(test.nodeZeroKey));
        engine->Term(nullptr);
    }
}

TEST_F(ShellTest, SnapshotAndTimingsAreLoggedWhenTheLevelAsks)
{
    auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
    auto engine = createEngine(vistaPim());
    ASSERT_TRUE(engine);
    const auto main = mainSettingsStream(vistaPim(), u"VISTAPIM"_qs);
    engine->Init(sink.get(), main.get(), engineSettings().get());
    // This has to be an ASSERT: the iterator found next is dereferenced without being compared
    // with end(), and the count of one is what guarantees a match.
    ASSERT_EQ(sink->logged(kLogCfg), 1);
    const auto snapshot = std::ranges::find(sink->log, kLogCfg, &LogRecord::type);
    EXPECT_EQ(snapshot->title, u"VistaPIM Setup (ISynchApp::Init)"_qs);
    EXPECT_TRUE(snapshot->text.contains(u"/nowhere/calendar.ics"_qs));
    const auto identity = std::ranges::find(sink->log, kLogCompVer, &LogRecord::type);
    // No count was asserted for this type, so the iterator itself is checked before its title is
    // read.
    ASSERT_NE(identity, sink->log.end());
    EXPECT_TRUE(identity->title.startsWith(u"Vossa_VistaPIM"_qs));

    engine->Open(nullptr);
    engine->Close(nullptr);
    EXPECT_EQ(engine->Term(nullptr), 0);
    // A second Term must succeed as well and do nothing more. The timings are counted after both
    // calls, so a repeated entry would make the count two.
    EXPECT_EQ(engine->Term(nullptr), 0);
    ASSERT_EQ(sink->logged(kLogTmg), 1);
    const auto timings = std::ranges::find(sink->log, kLogTmg, &LogRecord::type);
    EXPECT_EQ(timings->title, u"VistaPIM Timings"_qs);
    for (const char* member : {"VistaPIM::Init()", "VistaPIM::Open()", "VistaPIM::Close()"})
        EXPECT_TRUE(timings->text.contains(QString::fromLatin1(member))) << member;
}

TEST_F(ShellTest, EachRunTakesTheLevelThatIsSetWhenItStarts)
{
    // The library stays loaded between the runs, as it does in a program that keeps running.
    setLoggingLevel(3);
    const auto plain = runOnce();
    EXPECT_EQ(plain->logged(kLogTmg), 0);
    EXPECT_EQ(plain->logged(kLogCfg), 0);

    // If the level were read once when the library is loaded, this run would still follow the 3 of
    // the first run and log neither entry.
    setLoggingLevel(kEveryOptionalEntry);
    const auto asked = runOnce();
    EXPECT_EQ(asked->logged(kLogTmg), 1);
    EXPECT_EQ(asked->logged(kLogCfg), 1);

    // Going down again catches an engine that only ever adds to its level: 3, then every entry,
    // then 3 must give 0, 1 and 0 timings entries.
    setLoggingLevel(3);
    EXPECT_EQ(runOnce()->logged(kLogTmg), 0) << "a level turned down again is followed too";
}

TEST(ShellSteps, TheReplyIsTheContainerTheVersionAndWhatFollows)
{
    // The outer VCARD with its VERSION line is the container, and the inner one with UID and N is
    // the entry to be taken out.
    auto stream =
        createMemoryStream("BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:1\r\nN:Doe\r\n"
                           "END:VCARD\r\nEND:VCARD\r\n");
    CvStream records(stream.get());
    std::unique_ptr<CEntry> entry;
    ASSERT_EQ(engineshell::TakeRequestEntry(records, kSynchAppReplace, entry), 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetAction(), kSynchAppReplace);
    // Taking the entry also empties the stream. The reply is written to the same stream, so
    // anything left of the request would end up in it.
    EXPECT_TRUE(bytesOf(stream.get()).isEmpty());
    engineshell::BeginReply(records, kContacts, engineshell::DefaultVersionLine(kContacts));
    records.WriteEntry(*entry, false);
    engineshell::EndReply(records, kContacts);
    // The expected reply ends without a line break after the last END:VCARD, although the request
    // had one. The comparison is byte for byte, so a trailing CRLF would fail it.
    EXPECT_EQ(
        bytesOf(stream.get()),
        "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nUID:1\r\nN:Doe\r\nEND:VCARD\r\nEND:VCARD");
    EXPECT_EQ(engineshell::DefaultVersionLine(kToDos), u"VERSION:1.0"_qs);

    // A stream without an entry is left as it was.
    auto empty = createMemoryStream("BEGIN:VCARD\r\nEND:VCARD\r\n");
    CvStream nothing(empty.get());
    // The variable still owns the card taken above. A failed call must clear it too, so that a
    // caller cannot mistake the previous entry for a new one.
    EXPECT_NE(engineshell::TakeRequestEntry(nothing, kSynchAppAdd, entry), 0);
    EXPECT_FALSE(entry);
    EXPECT_EQ(bytesOf(empty.get()), "BEGIN:VCARD\r\nEND:VCARD\r\n");
}

TEST(ShellSteps, OccurrenceWarningsAreLoggedWithTheirTexts)
{
    const ResourceModule* strings =
        CEnvironmentControl().LoadLanguageResources(u"Vossa_VistaPIM"_qs);
    ASSERT_TRUE(strings);
    AbortQueryClock clock;
    ISynchProgress3 progress(clock);
    auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
    progress.AttachDispatch(sink.get(), false);
    CEntry entry(0, kVEvent);
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"SUMMARY"_qs, QString(), u"x"_qs));

    EXPECT_EQ(engineshell::LogOccurrenceWarnings(nullptr, 1, entry, 0, strings), E_INVALIDARG);
    EXPECT_EQ(engineshell::LogOccurrenceWarnings(&progress, 0, entry, 0, strings), S_FALSE);
    // The value 3 asks for two warnings, which share one record: the texts 1074 and 1075 are
    // joined by a line break in text2. The calls before it return E_INVALIDARG for a missing
    // progress and S_FALSE for no warnings, and the single record in the log shows that they added
    // nothing.
    EXPECT_EQ(engineshell::LogOccurrenceWarnings(&progress, 3, entry, 1, strings), S_OK);
    ASSERT_EQ(sink->log.size(), 1u);
    const LogRecord& record = sink->log.front();
    EXPECT_EQ(record.type, kLogWrnUpd);
    // The second number is the data type given to the call, here 1.
    EXPECT_EQ(record.numbers[1], 1);
    EXPECT_EQ(record.title, strings->string(1073).value_or(QString()));
    EXPECT_TRUE(record.text.contains(u"SUMMARY:x"_qs));
    EXPECT_EQ(record.text2, strings->string(1074).value_or(QString()) + u'\n'
                                + strings->string(1075).value_or(QString()));
    // The sink is declared after the progress object and is therefore released before it.
    // Detaching first ends the connection while both still exist.
    progress.DetachDispatch();
}

/// A card of the lines "NAME;PARAMETERS:VALUE".
std::unique_ptr<CEntry> cardOf(const QStringList& lines)
{
    auto card = std::make_unique<CEntry>(0, kVCard);
    for (const QString& line : lines) {
        // Only the first colon divides a line, so values may hold more of them: "IMPP:xmpp:a"
        // gives the value "xmpp:a". From "TEL;TYPE=WORK,MODEM:2" come the name TEL, the parameters
        // "TYPE=WORK,MODEM" and the value 2. A colon within the parameters would be taken for the
        // divider.
        const QString head = line.section(u':', 0, 0);
        card->GetData()->AddProperty(std::make_unique<CvProperty>(
            head.section(u';', 0, 0), head.section(u';', 1), line.section(u':', 1)));
    }
    return card;
}

TEST(ShellSteps, EachValueThatAStoreGivesNoPlaceIsNamedOnce)
{
    const struct
    {
        const char* what;
        // What was handed to the store. An empty value counts as nothing given: "TEL;ISDN:" is not
        // named although no ISDN number is kept.
        QStringList given;
        // What the store holds afterwards, perhaps respelled. "+44 1" kept as "+441" is the same
        // number, and an address that merely lost its postal code still counts as kept.
        QStringList kept;
        // The expected names, compared with their order and repeats. Of three HOME numbers one is
        // kept, so "TEL;HOME" stands here twice, without the 2 and 3 that only numbered them. Of
        // four EMAIL values three are kept, so EMAIL stands here once.
        QStringList named;
    } cases[] = {
        {"a number of a kind without a place, of no value or of one",
         {u"TEL;MODEM:1"_qs, u"TEL;TYPE=WORK,MODEM:2"_qs, u"TEL;ISDN:"_qs, u"TEL;CELL:3"_qs},
         {u"TEL;CELL:3"_qs},
         {u"TEL;MODEM"_qs, u"TEL;WORK;MODEM"_qs}},
        {"the values beyond a store's count, by the value that went",
         {u"EMAIL:a@x"_qs, u"EMAIL:b@x"_qs, u"EMAIL:c@x"_qs, u"EMAIL:d@x"_qs, u"IMPP:xmpp:a"_qs,
          u"IMPP:xmpp:b"_qs},
         {u"EMAIL:b@x"_qs, u"EMAIL:a@x"_qs, u"EMAIL:d@x"_qs, u"IMPP:xmpp:a"_qs},
         {u"EMAIL"_qs, u"IMPP"_qs}},
        {"numbers by their kinds, not by their place or the spelling the store gives them",
         {u"TEL;HOME;VOICE:+44 1"_qs, u"TEL;HOME;2:+44 2"_qs, u"TEL;HOME;3:+44 3"_qs,
          u"TEL;PREF;CELL:+44 4"_qs},
         {u"TEL;TYPE=HOME:+441"_qs, u"TEL;CELL:(+44) 4"_qs},
         {u"TEL;HOME"_qs, u"TEL;HOME"_qs}},
        {"a value kept changed, or as another of its property, is kept",
         {u"URL:http://a"_qs, u"URL;WORK:http://b"_qs, u"ADR;HOME:;;1 St;T;;1;UK"_qs},
         {u"URL;WORK:http://a/"_qs, u"URL;HOME:http://b"_qs, u"ADR;WORK:;;1 St;T;;;UK"_qs},
         {}},
        {"where more values changed than went, the last ones went",
         {u"URL:http://a"_qs, u"URL:http://b"_qs, u"URL:http://c"_qs, u"TEL;HOME:1"_qs,
          u"TEL;WORK:2"_qs},
         {u"URL:http://A/"_qs, u"TEL:1-"_qs},
         {u"URL"_qs, u"URL"_qs, u"TEL;WORK"_qs}},
        {"a property without a place, and a formatted name that a store makes again",
         {u"N:Doe;John"_qs, u"FN:John Doe"_qs, u"X-SIP:sip:j@x"_qs},
         {u"N:Doe;John"_qs},
         {u"X-SIP"_qs}},
        {"the record's own id and revision and the synchronizer's marks, but a position's office",
         {u"N:Doe;John"_qs, u"UID:phone-7"_qs, u"REV:20270102T101500Z"_qs,
          u"X-VOSSA-ORIGUID:pc-3"_qs, u"X-VOSSA-LOCATION:Room 4"_qs},
         {u"N:Doe;John"_qs, u"UID:00AB"_qs},
         {u"X-VOSSA-LOCATION"_qs}},
    };
    for (const auto& each : cases) {
        const std::unique_ptr<CEntry> given = cardOf(each.given);
        const std::unique_ptr<CEntry> kept = cardOf(each.kept);
        EXPECT_EQ(engineshell::ValuesNotKept(engineshell::ValuesGiven(*given), *kept), each.named)
            << each.what;
    }
}

TEST(ShellSteps, TheFieldsNotKeptAreLoggedEachOnceWithTheirCount)
{
    const ResourceModule* strings =
        CEnvironmentControl().LoadLanguageResources(u"Vossa_Outlook2"_qs);
    ASSERT_TRUE(strings);
    AbortQueryClock clock;
    ISynchProgress3 progress(clock);
    auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
    progress.AttachDispatch(sink.get(), false);
    const std::unique_ptr<CEntry> entry = cardOf({u"TEL;CELL:3"_qs});
    // The repeated field is not adjacent to its twin, so the expected "TEL;HOME (2), IMPP." shows
    // that repeats are counted across the whole list and that names keep the order of their first
    // appearance. A field that occurs once gets no number.
    const QStringList fields = {u"TEL;HOME"_qs, u"IMPP"_qs, u"TEL;HOME"_qs};

    EXPECT_EQ(engineshell::LogFieldsNotKept(nullptr, fields, *entry, kContacts, strings),
              E_INVALIDARG);
    // An empty list is no error, but it is told apart from a logged one by S_FALSE and leaves the
    // log empty.
    EXPECT_EQ(engineshell::LogFieldsNotKept(&progress, {}, *entry, kContacts, strings), S_FALSE);
    EXPECT_EQ(engineshell::LogFieldsNotKept(&progress, fields, *entry, kContacts, strings), S_OK);
    ASSERT_EQ(sink->log.size(), 1u);
    const LogRecord& record = sink->log.front();
    EXPECT_EQ(record.type, kLogWrnUpd);
    EXPECT_EQ(record.numbers[1], kContacts);
    EXPECT_EQ(record.title, strings->string(1098).value_or(QString()));
    EXPECT_TRUE(record.text.contains(u"TEL;CELL:3"_qs)) << record.text.toStdString();
    EXPECT_TRUE(record.text2.endsWith(u"keeps: TEL;HOME (2), IMPP."_qs))
        << record.text2.toStdString();
    progress.DetachDispatch();
}

TEST(ShellSteps, AToDosStartAtATimeOfDayIsNamedOnceByTheStoresThatKeepOnlyItsDay)
{
    // A phone gives a to-do that is only due a start at its due time, which says nothing.
    const struct
    {
        // A null pointer means that the to-do gets no DTSTART at all, while "" adds one with an
        // empty value. Neither may be named.
        const char* start;
        bool named;
        // It comes last and has a default, so that rows without a due time can leave it out. The
        // structured binding below takes the members in this order.
        const char* due = nullptr;
    } starts[] = {
        {"20300107T153000", true},
        {"20300107T153000Z", true},
        {"20300107T153000", true, "20300108T153000"},
        {"20300107T153000", false, "20300107T153000"},
        {"20300107T000000", false},
        {"20300107", false},
        {"", false},
        {nullptr, false},
    };
    for (const char16_t* module : {u"Vossa_Outlook2", u"Vossa_Notes50"}) {
        const ResourceModule* strings =
            CEnvironmentControl().LoadLanguageResources(QString::fromUtf16(module));
        ASSERT_TRUE(strings);
        for (const auto& [start, named, due] : starts) {
            SCOPED_TRACE(start ? start : "no start");
            CEntry entry(0, kToDos);
            entry.GetData()->AddProperty(
                std::make_unique<CvProperty>(u"SUMMARY"_qs, QString(), u"Report"_qs));
            if (start)
                entry.GetData()->AddProperty(std::make_unique<CvProperty>(
                    u"DTSTART"_qs, QString(), QString::fromLatin1(start)));
            if (due)
                entry.GetData()->AddProperty(
                    std::make_unique<CvProperty>(u"DUE"_qs, QString(), QString::fromLatin1(due)));
            const QStringList fields = engineshell::StartTimeNotKept(entry);
            EXPECT_EQ(fields, named ? QStringList{u"DTSTART"_qs} : QStringList());

            // Each row gets its own progress and sink, so the size of the log tells of this row
            // alone.
            AbortQueryClock clock;
            ISynchProgress3 progress(clock);
            auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
            progress.AttachDispatch(sink.get(), false);
            // The call is made for an empty list as well, and the log's size then shows that a
            // start without a loss causes no entry.
            engineshell::LogFieldsNotKept(&progress, fields, entry, kToDos, strings);
            ASSERT_EQ(sink->log.size(), named ? 1u : 0u);
            if (named) {
                const LogRecord& record = sink->log.front();
                EXPECT_EQ(record.type, kLogWrnUpd);
                EXPECT_EQ(record.numbers[1], kToDos);
                EXPECT_EQ(record.title, u"A to-do was written without some of its fields"_qs);
                EXPECT_TRUE(record.text.contains(u"SUMMARY:Report"_qs));
                EXPECT_TRUE(record.text2.contains(u"only the day of a to-do's start"_qs));
                EXPECT_TRUE(record.text2.endsWith(u"keeps: DTSTART."_qs))
                    << record.text2.toStdString();
            }
            progress.DetachDispatch();
        }
    }
}

TEST(ShellSteps, AStartIsThePhonesOwnOnlyAtTheDueTimeOfAToDoThatDoesNotRepeat)
{
    const struct
    {
        const char* what;
        // The properties of the incoming to-do. A DUE with an empty value is a line that clears
        // the due time, which is different from having no DUE line.
        std::vector<std::pair<const char16_t*, const char16_t*>> lines;
        // The due time already stored, which counts only when the to-do brings no DUE line. With a
        // start of 20300107T000000 and the same stored due, the answer is true without a DUE line
        // but false with an empty one.
        const char16_t* storedDue;
        bool phones;
    } cases[] = {
        {"at the due time",
         {{u"DTSTART", u"20300107T170000"}, {u"DUE", u"20300107T170000"}},
         u"",
         true},
        {"before the due time",
         {{u"DTSTART", u"20300107T090000"}, {u"DUE", u"20300107T170000"}},
         u"",
         false},
        {"at the stored due time", {{u"DTSTART", u"20300107T000000"}}, u"20300107T000000", true},
        {"on another day than the stored due",
         {{u"DTSTART", u"20300106T000000"}},
         u"20300107T000000",
         false},
        {"with the due cleared",
         {{u"DTSTART", u"20300107T000000"}, {u"DUE", u""}},
         u"20300107T000000",
         false},
        {"cleared", {{u"DTSTART", u""}, {u"DUE", u"20300107T170000"}}, u"", false},
        {"of a series",
         {{u"DTSTART", u"20300107T170000"}, {u"DUE", u"20300107T170000"}, {u"RRULE", u"D1 #3"}},
         u"",
         false},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.what);
        CEntry entry(0, kToDos);
        for (const auto& [name, value] : given.lines)
            entry.GetData()->AddProperty(std::make_unique<CvProperty>(
                QString::fromUtf16(name), QString(), QString::fromUtf16(value)));
        EXPECT_EQ(engineshell::IsStartAtItsDue(entry, QString::fromUtf16(given.storedDue)),
                  given.phones);
    }
}

TEST(ShellSteps, EntriesAreNamedByTheirTypeAndSummedUpOnOneLine)
{
    const ResourceModule* strings =
        CEnvironmentControl().LoadLanguageResources(u"Vossa_Notes50"_qs);
    ASSERT_TRUE(strings);
    const std::pair<std::int16_t, QString> names[] = {
        {kEmail, u"E-mail"_qs}, {kContacts, u"Contact"_qs}, {kFiles, u"File"_qs},
        {8, u"Entry"_qs},       {-1, u"Entry"_qs},
    };
    // The values 8 and -1 have no name of their own and fall back to "Entry", so an unknown type
    // still gets a usable word. Without resources the name is empty.
    for (const auto& [dataType, name] : names)
        EXPECT_EQ(engineshell::GetEntryTypeName(dataType, strings), name) << dataType;
    EXPECT_EQ(engineshell::GetEntryTypeName(kEmail, nullptr), QString());

    const auto entryWith = [](std::int32_t kind, const QString& name, const QString& value) {
        auto entry = std::make_unique<CEntry>(0, kind);
        entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
        return entry;
    };
    // The line break and the blanks after it become a single blank and the blank at the end goes,
    // which keeps the summary on one line.
    const auto event = entryWith(kVEvent, u"SUMMARY"_qs, u"Review\r\n  of the plan "_qs);
    EXPECT_EQ(engineshell::GetEntrySummary(*event, kAppointments), u"Review of the plan"_qs);
    // N holds the family name before the given name, and the summary turns them round; the empty
    // parts leave no extra blanks.
    const auto card = entryWith(kVCard, u"N"_qs, u"Lovelace;Ada;;;"_qs);
    EXPECT_EQ(engineshell::GetEntrySummary(*card, kContacts), u"Ada Lovelace"_qs);
    // The data type passed in decides how the summary is made, not the kind of the entry: the same
    // card gives a name as a contact and nothing as an e-mail or a file.
    EXPECT_EQ(engineshell::GetEntrySummary(*card, kEmail), QString());
    EXPECT_EQ(engineshell::GetEntrySummary(*card, kFiles), QString());
}
