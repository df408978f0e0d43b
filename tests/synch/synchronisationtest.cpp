#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/permissions.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/text/datewindow.h"

#include "platform/storage/compoundfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace platform;
using namespace support;
using namespace synchtest;
using syncmodel::CSynchSetup;

namespace {

/// A choice that the sink makes to a question, and a run that stopped at the user's word.
constexpr std::int32_t kAnswered = 1 << 16;
constexpr std::int32_t kCancelled = std::int32_t(0x80004004u);

void contactsOnly(CSynchSetup& setup)
{
    setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    setup.SetApplicationKey(0, syncmodel::kContacts, u"MEMA"_qs);
    setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
    setup.SetDeleteThreshold(1000);
}

/// Appointments between the two engines, in a window from `back` to `ahead` days, or units.
void appointmentsOnly(CSynchSetup& setup, int back, int ahead, std::int16_t unit = 1)
{
    setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
    setup.SetApplicationKey(0, syncmodel::kAppointments, u"MEMA"_qs);
    setup.SetApplicationKey(1, syncmodel::kAppointments, u"MEMB"_qs);
    setup.SetStartTime(syncmodel::kAppointments, std::int16_t(back), unit);
    setup.SetEndTime(syncmodel::kAppointments, std::int16_t(ahead), unit);
}

/// The cards of a store by name and number, sorted, without their UIDs.
QStringList cardsOf(const EngineScript& script)
{
    QStringList cards;
    for (const auto& [uid, lines] : script.store) {
        QStringList sorted = lines;
        sorted.sort();
        cards << sorted.join(u'|');
    }
    cards.sort();
    return cards;
}

} // namespace

class SynchronisationTest : public SynchTest
{
protected:
    std::int32_t run(std::deque<std::int32_t> choices = {}, std::deque<std::int16_t> answers = {})
    {
        auto synch = createSynch2();
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        sink->choices = std::move(choices);
        sink->answers = std::move(answers);
        EXPECT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        synch->Term2();
        m_lastSink = sink;
        return result;
    }

    int writes(const QString& key) { return engine(key).count(u"WriteSource"_qs); }

    /// Ten contacts on both sides, above a threshold of three deletions a run asks about.
    void syncTenContacts()
    {
        writeProfile([](CSynchSetup& setup) {
            contactsOnly(setup);
            setup.SetDeleteThreshold(3);
        });
        for (int n = 0; n < 10; ++n)
            engine(u"MEMA"_qs).store[u"a%1"_qs.arg(n)] = {u"N:Person%1;Given"_qs.arg(n)};
        ASSERT_EQ(run(), 0);
        ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 10u);
    }

    /// Eight of the ten deleted on side 0.
    void deleteEightOfMine()
    {
        auto& mine = engine(u"MEMA"_qs).store;
        mine.erase(mine.begin(), std::next(mine.begin(), 8));
    }

    /// Side 0 calls a card's title "X-JOB"; side 1's "X-SPOUSE" has no name on side 0.
    void writeContactMaps()
    {
        auto synch = createSynch();
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        syncmodel::CMapSetup maps;
        maps.ResetDataType(syncmodel::kContacts);
        const int both = syncmodel::CMapSetup::kMapIn | syncmodel::CMapSetup::kMapOut;
        maps.AddMapEntry(0, syncmodel::kContacts, u"X-JOB"_qs, {}, u"TITLE;"_qs, both);
        maps.AddMapEntry(1, syncmodel::kContacts, u"TITLE"_qs, {}, u"TITLE;"_qs, both);
        maps.AddMapEntry(1, syncmodel::kContacts, u"X-SPOUSE"_qs, {}, u"X-SPOUSE;"_qs, both);
        ASSERT_GE(maps.Save(synch->ReadSetup(-2)), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    ComponentPtr<RecordingSink> m_lastSink;
};

TEST_F(SynchronisationTest, AFirstRunPairsTheSameCardsAndCopiesTheOthersBothWays)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"a2"_qs, {u"N:Roe;Rick"_qs, u"TEL;CELL:222"_qs}},
                                {u"a3"_qs, {u"N:Poe;Edgar"_qs}}};
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"b2"_qs, {u"N:Loe;Lia"_qs, u"TEL;HOME:333"_qs}}};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_lastSink->logged(6), 1);
    EXPECT_EQ(writes(u"MEMA"_qs), 1);
    EXPECT_EQ(writes(u"MEMB"_qs), 2);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 4u);

    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMA"_qs), 1);
    EXPECT_EQ(writes(u"MEMB"_qs), 2);
}

TEST_F(SynchronisationTest, AFirstRunPairsNamesakesByTheirNumberWrittenInEitherForm)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"a2"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:222"_qs}}};
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs, u"TEL;TYPE=CELL:222"_qs}},
                                {u"b2"_qs, {u"N:Doe;Jane"_qs, u"TEL;TYPE=CELL:111"_qs}}};
    const QStringList mine = cardsOf(engine(u"MEMA"_qs));
    const QStringList theirs = cardsOf(engine(u"MEMB"_qs));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_lastSink->logged(kLogMat), 2);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), mine);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), theirs);
}

TEST_F(SynchronisationTest, ChangesAndDeletionsOfEitherSideReachTheOther)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"a2"_qs, {u"N:Roe;Rick"_qs, u"NOTE:keep"_qs}}};
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 2u);

    // Side 0 changes a number and removes a field; side 1 deletes the other card.
    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"N:Doe;Jane"_qs, u"TEL;CELL:999"_qs};
    auto& theirs = engine(u"MEMB"_qs).store;
    const auto rick = std::ranges::find_if(
        theirs, [](const auto& card) { return card.second.contains(u"N:Roe;Rick"_qs); });
    ASSERT_NE(rick, theirs.end());
    theirs.erase(rick);
    engine(u"MEMA"_qs).store[u"a1"_qs].removeAll(u"NOTE:keep"_qs);

    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), QStringList({u"N:Doe;Jane|TEL;CELL:999"_qs}));
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));

    // The removed field is not sent again.
    const int written[] = {writes(u"MEMA"_qs), writes(u"MEMB"_qs)};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMA"_qs), written[0]);
    EXPECT_EQ(writes(u"MEMB"_qs), written[1]);
}

TEST_F(SynchronisationTest, PropertyMapsNameWhatIsWrittenAndKeepWhatTheOtherSideCannotTake)
{
    writeProfile(contactsOnly);
    writeContactMaps();
    engine(u"MEMB"_qs).store = {
        {u"b1"_qs, {u"N:Doe;Jane"_qs, u"TITLE:Boss"_qs, u"X-SPOUSE:John"_qs}}};
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMA"_qs).store.size(), 1u);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), QStringList({u"N:Doe;Jane|X-JOB:Boss"_qs}));

    // Side 0 changes the title: side 1 gets it under its own name and keeps the spouse.
    engine(u"MEMA"_qs).store.begin()->second = {u"N:Doe;Jane"_qs, u"X-JOB:Chief"_qs};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)),
              QStringList({u"N:Doe;Jane|TITLE:Chief|X-SPOUSE:John"_qs}));

    const int toA = writes(u"MEMA"_qs);
    const int toB = writes(u"MEMB"_qs);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMA"_qs), toA);
    EXPECT_EQ(writes(u"MEMB"_qs), toB);
}

TEST_F(SynchronisationTest, TheStagesNameTheApplicationsReadAndWritten)
{
    writeProfile(contactsOnly);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    ASSERT_EQ(run(), 0);
    const QStringList& texts = m_lastSink->stageTexts;
    EXPECT_TRUE(texts.contains(u"Reading from MEMA"_qs)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Reading from MEMB"_qs)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Writing to MEMA"_qs)) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(u"Writing to MEMB"_qs));
}

TEST_F(SynchronisationTest, EachWriteNamesTheEntryBeingWritten)
{
    writeProfile(contactsOnly);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    ASSERT_EQ(run(), 0);
    const QStringList writing = m_lastSink->synchTexts.filter(u"Writing"_qs);
    ASSERT_EQ(writing.size(), 1) << m_lastSink->synchTexts.join(u'|').toStdString();
    EXPECT_TRUE(writing[0].contains(u"Jane"_qs)) << writing[0].toStdString();
    EXPECT_FALSE(writing[0].contains(u"%s"_qs)) << writing[0].toStdString();
}

TEST_F(SynchronisationTest, ANumberChangedOnBothSidesIsDecidedByTheConflictMode)
{
    // A side that wins is logged as the conflict's winner; with neither winning, each side keeps
    // its own number, and a warning names the card that stays different.
    struct Case
    {
        std::uint16_t mode;
        QString zero;
        QString one;
        std::int16_t logged;
    };
    constexpr std::uint16_t kEqual = 4096;
    for (const Case& test : {Case{0, u"TEL;CELL:100"_qs, u"TEL;CELL:100"_qs, kLogCon},
                             Case{1, u"TEL;CELL:200"_qs, u"TEL;CELL:200"_qs, kLogCon},
                             Case{2, u"TEL;CELL:100"_qs, u"TEL;CELL:200"_qs, kLogWrnUpd},
                             Case{kEqual, u"TEL;CELL:100"_qs, u"TEL;CELL:200"_qs, kLogWrnUpd}}) {
        SetUp();
        writeProfile([&](CSynchSetup& setup) {
            contactsOnly(setup);
            setup.SetDataConflictMode(syncmodel::kContacts, test.mode);
        });
        engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}}};
        ASSERT_EQ(run(), 0);
        engine(u"MEMA"_qs).store.begin()->second = {u"N:Doe;Jane"_qs, u"TEL;CELL:100"_qs};
        engine(u"MEMB"_qs).store.begin()->second = {u"N:Doe;Jane"_qs, u"TEL;CELL:200"_qs};
        ASSERT_EQ(run(), 0);
        EXPECT_TRUE(engine(u"MEMA"_qs).store.begin()->second.contains(test.zero)) << test.mode;
        EXPECT_TRUE(engine(u"MEMB"_qs).store.begin()->second.contains(test.one)) << test.mode;
        EXPECT_EQ(m_lastSink->logged(kLogCon), test.logged == kLogCon ? 1 : 0) << test.mode;
        EXPECT_EQ(m_lastSink->logged(kLogWrnUpd), test.logged == kLogWrnUpd ? 1 : 0) << test.mode;
        if (test.logged == kLogCon) {
            const auto conflict = std::ranges::find(m_lastSink->log, kLogCon, &LogRecord::type);
            EXPECT_EQ(conflict->numbers[2], test.mode) << "the winning side";
        } else {
            const auto warning = std::ranges::find(m_lastSink->log, kLogWrnUpd, &LogRecord::type);
            EXPECT_EQ(warning->text.toStdString(),
                      "\"Jane Doe 100\" holds TEL differently in MEMA and in MEMB. The "
                      "conflict setting lets neither side win, so each keeps its own.");
            EXPECT_EQ(warning->numbers[0], 0);
            EXPECT_EQ(warning->numbers[1], syncmodel::kContacts)
                << "the data type, by which it is filed";
        }
        // Neither side changes again, so the next run carries nothing.
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(m_lastSink->logged(kLogWrnUpd), 0) << test.mode;
    }
}

TEST_F(SynchronisationTest, ANumberChangedAlikeOnBothSidesInOtherFormsIsNoConflictAndStaysOnce)
{
    // Side 0 gives its numbers as TEL;TYPE=CELL, side 1 rewrote the number as TEL;CELL, and side 0
    // then reports the same new number, as a phone that took the change before a run was cut off
    // gives it back as its own.
    const auto cards = [&](const QString& key) {
        return cardsOf(engine(key)).join(u" / "_qs).toStdString();
    };
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;TYPE=CELL:111"_qs}}};
    ASSERT_EQ(run(), 0);
    engine(u"MEMB"_qs).store.begin()->second = {u"N:Doe;Jane"_qs, u"TEL;CELL:222"_qs};
    engine(u"MEMA"_qs).store.begin()->second = {u"N:Doe;Jane"_qs, u"TEL;TYPE=CELL:222"_qs};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cards(u"MEMA"_qs), "N:Doe;Jane|TEL;TYPE=CELL:222");
    EXPECT_EQ(cards(u"MEMB"_qs), "N:Doe;Jane|TEL;CELL:222");
    EXPECT_EQ(m_lastSink->logged(kLogCon), 0);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_lastSink->logged(kLogCon), 0);
    EXPECT_EQ(cards(u"MEMA"_qs), "N:Doe;Jane|TEL;TYPE=CELL:222");
}

TEST_F(SynchronisationTest,
       APropertyChangedOnBothSidesInItsTwoTypeFormsIsAConflictThatTheModeDecides)
{
    // One side writes a property's types as a "TYPE=" list, the other as bare tokens: the two are
    // one property, so the side that the mode names wins, and the other side's value is replaced
    // rather than kept beside it.
    struct Case
    {
        QString head0;
        QString head1;
        QString value;
    };
    const auto holding = [](const QStringList& lines, const QString& name) {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(name + u';') || line.startsWith(name + u':'))
                found << line.section(u':', 1);
        }
        return found.join(u',').toStdString();
    };
    for (const Case& test : {Case{u"TEL;TYPE=CELL"_qs, u"TEL;CELL"_qs, u"+358401"_qs},
                             Case{u"TEL;CELL"_qs, u"TEL;TYPE=CELL"_qs, u"+358401"_qs},
                             Case{u"TEL;TYPE=CELL,VOICE"_qs, u"TEL;voice;cell"_qs, u"+358401"_qs},
                             Case{u"EMAIL;TYPE=INTERNET"_qs, u"EMAIL;INTERNET"_qs, u"a@b.fi"_qs},
                             Case{u"EMAIL;INTERNET"_qs, u"EMAIL;TYPE=INTERNET"_qs, u"a@b.fi"_qs},
                             Case{u"ADR;TYPE=HOME"_qs, u"ADR;HOME"_qs, u";;Katu 1;Oulu"_qs},
                             Case{u"ADR;HOME"_qs, u"ADR;TYPE=HOME"_qs, u";;Katu 1;Oulu"_qs}}) {
        for (const std::uint16_t mode : {0, 1}) {
            SetUp();
            const std::string trace = (test.head0 + u" / "_qs + test.head1).toStdString() + " mode "
                                      + std::to_string(mode);
            SCOPED_TRACE(trace);
            const QString name = test.head0.section(u';', 0, 0);
            writeProfile([&](CSynchSetup& setup) {
                contactsOnly(setup);
                setup.SetDataConflictMode(syncmodel::kContacts, mode);
            });
            engine(u"MEMA"_qs).store = {
                {u"a1"_qs, {u"N:Doe;Jane"_qs, test.head0 + u':' + test.value + u'0'}}};
            ASSERT_EQ(run(), 0);
            engine(u"MEMA"_qs).store.begin()->second = {u"N:Doe;Jane"_qs,
                                                        test.head0 + u':' + test.value + u'1'};
            engine(u"MEMB"_qs).store.begin()->second = {u"N:Doe;Jane"_qs,
                                                        test.head1 + u':' + test.value + u'2'};
            ASSERT_EQ(run(), 0);
            const std::string winner = (test.value + QString::number(mode + 1)).toStdString();
            EXPECT_EQ(holding(engine(u"MEMA"_qs).store.begin()->second, name), winner);
            EXPECT_EQ(holding(engine(u"MEMB"_qs).store.begin()->second, name), winner);
            EXPECT_EQ(m_lastSink->logged(kLogCon), 1);
            ASSERT_EQ(run(), 0);
            EXPECT_EQ(m_lastSink->logged(kLogCon), 0);
            EXPECT_EQ(holding(engine(u"MEMA"_qs).store.begin()->second, name), winner);
        }
    }
}

TEST_F(SynchronisationTest, DeletingMostOfOneSideIsAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(syncTenContacts());

    // Choice 1 brings them back.
    deleteEightOfMine();
    ASSERT_EQ(run({kAnswered | 1}), 0);
    EXPECT_EQ(m_lastSink->count(u"Query"_qs), 1);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 10u);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 10u);

    // Choice 2, confirmed, deletes them on the other side too.
    deleteEightOfMine();
    ASSERT_EQ(run({kAnswered | 2}, {6}), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));
}

TEST_F(SynchronisationTest, ADeletionQuestionIsAskedAgainAfterANoAndCancelledByTheThirdChoice)
{
    ASSERT_NO_FATAL_FAILURE(syncTenContacts());
    deleteEightOfMine();

    // The third choice cancels before anything is written or saved.
    const int written = writes(u"MEMB"_qs);
    EXPECT_EQ(run({kAnswered | 3}), kCancelled);
    EXPECT_EQ(writes(u"MEMB"_qs), written);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 10u);
    // The log says where the run stopped, as information: no failure is named.
    const auto told = std::ranges::find_if(m_lastSink->log, [](const LogRecord& record) {
        return record.text.startsWith(u"The synchronisation was stopped at the question"_qs);
    });
    ASSERT_NE(told, m_lastSink->log.end());
    EXPECT_EQ(told->type, kLogInf);
    EXPECT_EQ(m_lastSink->logged(kLogWrn), 0);

    // A no to the confirmation asks the whole question again.
    ASSERT_EQ(run({kAnswered | 2, kAnswered | 2}, {7, 6}), 0);
    EXPECT_EQ(m_lastSink->count(u"Query"_qs), 2);
    EXPECT_EQ(m_lastSink->count(u"Report"_qs), 2);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
}

TEST_F(SynchronisationTest, ADeletionQuestionThatFailsOrGetsAnUnknownAnswerDeletesNothing)
{
    ASSERT_NO_FATAL_FAILURE(syncTenContacts());
    deleteEightOfMine();
    const int written = writes(u"MEMB"_qs);

    const struct
    {
        const char* name;
        bool throws;
        std::int32_t answer;
    } askings[] = {{"a question that throws", true, 0},
                   {"choice 4", false, kAnswered | 4},
                   {"choice 0", false, kAnswered | 0}};
    for (const auto& asking : askings) {
        SCOPED_TRACE(asking.name);
        auto synch = createSynch2();
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        sink->queryThrows = asking.throws;
        sink->choices = {asking.answer};
        ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), kCancelled);
        synch->Term2();
        EXPECT_EQ(sink->count(u"Query"_qs), 1);
        EXPECT_EQ(writes(u"MEMB"_qs), written);
        EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 10u);
        const auto why = std::ranges::find_if(sink->log, [](const LogRecord& record) {
            return record.type == kLogWrn && record.text.contains(u"nothing was deleted"_qs);
        });
        EXPECT_NE(why, sink->log.end());
    }

    // The deletions are still there to be decided by the next run.
    ASSERT_EQ(run({kAnswered | 1}), 0);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 10u);
}

TEST_F(SynchronisationTest, AnItemThatCannotBeReadIsKeptOnBothSidesAndNamedAsAWarning)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"a2"_qs, {u"N:Roe;Rick"_qs}}};
    ASSERT_EQ(run(), 0);
    const QStringList before = cardsOf(engine(u"MEMB"_qs));
    ASSERT_EQ(before.size(), 2);

    // The engine names the card it cannot convert, and one new card that it cannot either.
    const QString unreadable = u"X-VOSSA-UNREADABLE:"_qs;
    engine(u"MEMA"_qs).store[u"a1"_qs] = {unreadable + u"a1.contact"_qs};
    engine(u"MEMA"_qs).store[u"a3"_qs] = {unreadable + u"a3.contact"_qs};
    const int written = writes(u"MEMB"_qs);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMB"_qs), written);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), before);
    QStringList warnings;
    for (const LogRecord& record : m_lastSink->log) {
        if (record.type == kLogWrnUpd)
            warnings << record.text;
    }
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.filter(u"Doe"_qs).size() == 1 && warnings.filter(u"kept"_qs).size() == 1)
        << warnings.join(u'\n').toStdString();
    EXPECT_EQ(warnings.filter(u"a3.contact"_qs).size(), 1) << warnings.join(u'\n').toStdString();

    // Readable again, its change goes over as a change.
    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"N:Doe;Jane"_qs, u"TEL;CELL:999"_qs};
    engine(u"MEMA"_qs).store.erase(u"a3"_qs);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)),
              QStringList({u"N:Doe;Jane|TEL;CELL:999"_qs, u"N:Roe;Rick"_qs}));
}

TEST_F(SynchronisationTest, AnItemThatCannotBeReadStopsARunWithoutPairsAndComesBackOnce)
{
    // Before a first run, as after a reset, nothing pairs the other side's copy of the item that
    // cannot be read: taken for new, it would come to this side and be there twice once it reads.
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"X-VOSSA-UNREADABLE:a1.contact"_qs}},
                                {u"a2"_qs, {u"N:Roe;Rick"_qs}}};
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    EXPECT_LT(run(), 0);
    EXPECT_EQ(writes(u"MEMA"_qs), 0);
    EXPECT_EQ(writes(u"MEMB"_qs), 0);
    const auto named = std::ranges::count_if(m_lastSink->log, [](const LogRecord& record) {
        return record.type == kLogWrnUpd && record.text.contains(u"a1.contact"_qs)
               && record.text.contains(u"Repair it or remove it"_qs);
    });
    EXPECT_EQ(named, 1);

    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"N:Doe;Jane"_qs};
    ASSERT_EQ(run(), 0);
    const QStringList both = {u"N:Doe;Jane"_qs, u"N:Roe;Rick"_qs};
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), both);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), both);
}

TEST_F(SynchronisationTest, ADamagedRecordOfTheShadowStopsTheRunAndTheNextComparesAfresh)
{
    writeProfile(contactsOnly);
    for (int n = 0; n < 4; ++n)
        engine(u"MEMA"_qs).store[u"a%1"_qs.arg(n)] = {u"N:Person%1;Given"_qs.arg(n)};
    ASSERT_EQ(run(), 0);
    const QStringList cards = cardsOf(engine(u"MEMA"_qs));
    ASSERT_EQ(cardsOf(engine(u"MEMB"_qs)), cards);

    // Side 0 reports only its changes, of which it has none; the shadow's first stream, which
    // holds two of the pairs, loses the end of its second record.
    writeProfile([](CSynchSetup& setup) {
        setup.SetUseShadowTimes(0, std::uint16_t(1u << syncmodel::kContacts));
    });
    {
        const std::uint32_t mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
        auto root = CompoundFile::open(m_profile, mode);
        ASSERT_TRUE(root);
        auto contacts = (*root)->openStorage(u"Con"_qs, mode);
        ASSERT_TRUE(contacts);
        auto stream =
            (*contacts)->openStream(u"0400000000"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        ASSERT_TRUE(stream);
        std::uint64_t size = 0;
        ASSERT_EQ((*stream)->size(size), 0);
        ASSERT_EQ((*stream)->setSize(size - 5), 0);
        *stream = {};
        ASSERT_EQ((*contacts)->commit(), 0);
        ASSERT_EQ((*root)->commit(), 0);
    }
    engine(u"MEMA"_qs).answers[u"ReadSource"_qs] = 1;
    EXPECT_LT(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cards) << "a pair without its record came again";
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), cards);
    QStringList warnings;
    for (const LogRecord& record : m_lastSink->log) {
        if (record.type == kLogWrn)
            warnings << record.text;
    }
    EXPECT_EQ(warnings.filter(u"profile.qsf is damaged"_qs).size(), 1)
        << warnings.join(u'\n').toStdString();

    // The next run asks side 0 for everything and pairs the two sides by their contents.
    engine(u"MEMA"_qs).answers.erase(u"ReadSource"_qs);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cards);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), cards);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cards);
}

TEST_F(SynchronisationTest, AnAppointmentOutsideTheWindowStaysWhereItIs)
{
    writeProfile([](CSynchSetup& setup) { appointmentsOnly(setup, 30, 30); });
    const QString soon = QDateTime::currentDateTime().addDays(2).toString(u"yyyyMMdd'T'100000"_qs);
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs, {u"SUMMARY:Soon"_qs, u"DTSTART:"_qs + soon}},
        {u"a2"_qs, {u"SUMMARY:Long ago"_qs, u"DTSTART:20010310T100000"_qs}},
        {u"a3"_qs, {u"SUMMARY:Far ahead"_qs, u"DTSTART:20990310T100000"_qs}}};
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_TRUE(engine(u"MEMB"_qs).store.begin()->second.contains(u"SUMMARY:Soon"_qs));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 3u);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
}

/// A window reaching further than the dates that its texts can hold stops at them: its end at
/// the last second of the year 4500, its start at the calendar's first day, 1 January 1991.
TEST_F(SynchronisationTest, AWindowReachingPastTheYearsThatItsTextsHoldStopsAtThem)
{
    writeProfile(
        [](CSynchSetup& setup) { appointmentsOnly(setup, 3000, 3000, syncmodel::kWindowYears); });
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs, {u"SUMMARY:Before the calendar"_qs, u"DTSTART:19850310T100000"_qs}},
        {u"a2"_qs, {u"SUMMARY:Past"_qs, u"DTSTART:19950310T100000"_qs}},
        {u"a3"_qs, {u"SUMMARY:Far ahead"_qs, u"DTSTART:24990310T100000"_qs}}};
    ASSERT_EQ(run(), 0);
    QStringList copied;
    for (const auto& [uid, lines] : engine(u"MEMB"_qs).store)
        copied << lines.filter(u"SUMMARY:"_qs);
    copied.sort();
    EXPECT_EQ(copied, (QStringList{u"SUMMARY:Far ahead"_qs, u"SUMMARY:Past"_qs}));
    CSynchSetup setup;
    readProfile(setup);
    EXPECT_EQ(setup.GetStartTimeText(syncmodel::kAppointments), u"19910101T000000"_qs);
    EXPECT_EQ(setup.GetEndTimeText(syncmodel::kAppointments), u"45001231T235959"_qs);
}

TEST_F(SynchronisationTest, AnAppointmentThatLeftTheWindowOnBothSidesKeepsItsPair)
{
    const auto window = [](int daysAhead) {
        return [daysAhead](CSynchSetup& setup) { appointmentsOnly(setup, 30, daysAhead); };
    };
    writeProfile(window(60));
    const QString later =
        QDateTime::currentDateTime().addDays(40).toString(u"yyyyMMdd'T'100000"_qs);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"SUMMARY:Trip"_qs, u"DTSTART:"_qs + later}}};
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);

    // The window ends sooner now, and each side, as its engine reads only the window, no longer
    // gives the appointment.
    writeProfile(window(10));
    const auto mine = engine(u"MEMA"_qs).store;
    const auto theirs = engine(u"MEMB"_qs).store;
    engine(u"MEMA"_qs).store.clear();
    engine(u"MEMB"_qs).store.clear();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_lastSink->logged(kLogDel), 0) << "an appointment outside the window was deleted";

    // Back in the window, side 0's change of it reaches side 1's copy.
    writeProfile(window(60));
    engine(u"MEMA"_qs).store = mine;
    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"SUMMARY:Trip to Rome"_qs, u"DTSTART:"_qs + later};
    engine(u"MEMB"_qs).store = theirs;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
}

/// An entry that lies after the window when a side first gives it is left where it is, and
/// reaches the other side in the first run whose window reaches it, though it has not changed.
TEST_F(SynchronisationTest, AnAppointmentFirstGivenAfterTheWindowArrivesOnceTheWindowReachesIt)
{
    const auto window = [](int daysAhead) {
        return [daysAhead](CSynchSetup& setup) { appointmentsOnly(setup, 30, daysAhead); };
    };
    writeProfile(window(10));
    const QString later =
        QDateTime::currentDateTime().addDays(40).toString(u"yyyyMMdd'T'100000"_qs);
    engine(u"MEMA"_qs).store = {{u"a1"_qs,
                                 {u"SUMMARY:Fifth week"_qs, u"DTSTART:"_qs + later,
                                  u"RRULE:FREQ=MONTHLY;COUNT=4;BYDAY=5MO"_qs}}};
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(engine(u"MEMB"_qs).store.empty());

    writeProfile(window(60));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));
}

/// A series that the PC's side gives as its first occurrence alone, the phone having no such
/// repeat, is not carried where that occurrence lies before the window: each run names it while
/// its later days reach into the window, for the phone lacks the whole series. One whose first
/// occurrence lies in the window goes across; one that ended before the window is not named; nor
/// is one of the phone's side, which the PC lacks and its engine names.
TEST_F(SynchronisationTest, ASeriesGivenAsAFirstDayBeforeTheWindowIsNamedAsMissing)
{
    writeProfile([](CSynchSetup& setup) { appointmentsOnly(setup, 30, 60); });
    const auto day = [](int daysAhead) {
        return QDateTime::currentDateTime().addDays(daysAhead).toString(u"yyyyMMdd'T'100000"_qs);
    };
    const auto series = [&day](const QString& name, int daysAhead, int lastDaysAhead) {
        return QStringList{
            u"SUMMARY:"_qs + name, u"DTSTART:"_qs + day(daysAhead),
            u"X-VOSSA-NOT-REPEATED;X-LAST=%1:\"%2\" repeats on days that the phone cannot"_qs.arg(
                day(lastDaysAhead), name)};
    };
    // Two months back, a series whose later days lie in the window; one that ended before it;
    // and one that begins in it.
    engine(u"MEMB"_qs).store = {{u"b1"_qs, series(u"Fifth week"_qs, -61, 120)},
                                {u"b2"_qs, series(u"Long over"_qs, -400, -200)},
                                {u"b3"_qs, series(u"Month end"_qs, 5, 120)}};
    engine(u"MEMA"_qs).store = {{u"a1"_qs, series(u"Phone week"_qs, -61, 120)}};
    const auto warnings = [this] {
        QStringList texts;
        for (const LogRecord& record : m_lastSink->log) {
            if (record.type == kLogWrn)
                texts << record.text;
        }
        return texts;
    };

    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMA"_qs).store.size(), 2u);
    const QStringList first = warnings();
    EXPECT_EQ(first.filter(u"\"Fifth week\" is not on the phone"_qs).size(), 1)
        << first.join(u'\n').toStdString();
    EXPECT_EQ(first.filter(u"before the calendar window"_qs).size(), 1)
        << first.join(u'\n').toStdString();
    EXPECT_EQ(first.filter(u"\"Month end\" repeats on days that the phone cannot"_qs).size(), 1)
        << first.join(u'\n').toStdString();

    EXPECT_TRUE(first.filter(u"Long over"_qs).isEmpty()) << first.join(u'\n').toStdString();
    EXPECT_TRUE(first.filter(u"\"Phone week\" is not on the phone"_qs).isEmpty())
        << first.join(u'\n').toStdString();

    // Still left out, the series is named again, for the phone still lacks it.
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(warnings().filter(u"\"Fifth week\" is not on the phone"_qs).size(), 1);
}

/// A first run pairs a series that side 1 gives as its first occurrence alone with side 0's entry
/// of that day, and the pair goes on in side 0's item: the series is named with the write that
/// carries side 1's version across, as one that went across new is.
TEST_F(SynchronisationTest, ASeriesGivenAsAFirstDayIsNamedWithItsWriteAlsoWhereAFirstRunPairsIt)
{
    writeProfile([](CSynchSetup& setup) { appointmentsOnly(setup, 30, 60); });
    const QString start = QDateTime::currentDateTime().addDays(5).toString(u"yyyyMMdd'T'100000"_qs);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"SUMMARY:Month end"_qs, u"DTSTART:"_qs + start}}};
    engine(u"MEMB"_qs).store = {
        {u"b1"_qs,
         {u"SUMMARY:Month end"_qs, u"DTSTART:"_qs + start, u"LOCATION:Town hall"_qs,
          u"X-VOSSA-NOT-REPEATED:\"Month end\" repeats on days that the phone cannot"_qs}}};

    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMA"_qs).store.size(), 1u);
    EXPECT_TRUE(engine(u"MEMA"_qs).store.begin()->second.contains(u"LOCATION:Town hall"_qs))
        << engine(u"MEMA"_qs).store.begin()->second.join(u'|').toStdString();
    QStringList warnings;
    for (const LogRecord& record : m_lastSink->log) {
        if (record.type == kLogWrn)
            warnings << record.text;
    }
    EXPECT_EQ(warnings.filter(u"\"Month end\" repeats on days that the phone cannot"_qs).size(), 1)
        << warnings.join(u'\n').toStdString();
}

TEST_F(SynchronisationTest, ASideThatIgnoresItsChangesHoldsThemBackUntilItTakesThemAgain)
{
    constexpr int kInserts = 1, kAmends = 2, kDeletes = 3;
    const auto bit = std::uint16_t(1u << syncmodel::kContacts);
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}},
                                {u"a2"_qs, {u"N:Roe;Rick"_qs, u"TEL;CELL:222"_qs}}};
    ASSERT_EQ(run(), 0);
    writeProfile([&](CSynchSetup& setup) {
        for (int kind : {kInserts, kAmends, kDeletes})
            setup.SetIgnoreFlags(1, kind, bit);
    });

    // Side 1 adds, changes and deletes; side 0 learns none of it, while its own change goes over.
    auto& theirs = engine(u"MEMB"_qs).store;
    for (auto& [uid, lines] : theirs) {
        if (lines.contains(u"N:Doe;Jane"_qs))
            lines = {u"N:Doe;Jane"_qs, u"TEL;CELL:999"_qs};
    }
    std::erase_if(theirs, [](const auto& card) { return card.second.contains(u"N:Roe;Rick"_qs); });
    theirs[u"b9"_qs] = {u"N:New;Nina"_qs};
    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs, u"NOTE:pc"_qs};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)),
              QStringList({u"N:Doe;Jane|NOTE:pc|TEL;CELL:111"_qs, u"N:Roe;Rick|TEL;CELL:222"_qs}));
    EXPECT_TRUE(cardsOf(engine(u"MEMB"_qs)).contains(u"N:Doe;Jane|NOTE:pc|TEL;CELL:999"_qs));

    // Once deletions count again, the card that side 1 deleted goes back to it.
    writeProfile([&](CSynchSetup& setup) { setup.SetIgnoreFlags(1, kDeletes, 0); });
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(cardsOf(engine(u"MEMB"_qs)).contains(u"N:Roe;Rick|TEL;CELL:222"_qs));
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 2u);
}

TEST_F(SynchronisationTest, ATodoCompletedOnBothSidesLeavesTheFirstSideWhenCompletedOnesAreLeftOut)
{
    writeProfile([](CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kToDos, 1);
        setup.SetApplicationKey(0, syncmodel::kToDos, u"MEMA"_qs);
        setup.SetApplicationKey(1, syncmodel::kToDos, u"MEMB"_qs);
    });
    engine(u"MEMA"_qs).store = {{u"t1"_qs, {u"SUMMARY:Done"_qs, u"COMPLETED:20260101T100000"_qs}},
                                {u"t2"_qs, {u"SUMMARY:Open"_qs}}};
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 2u);

    writeProfile([](CSynchSetup& setup) { setup.ModifyFilterFlags(1, 0); });
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), QStringList({u"SUMMARY:Open"_qs}));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
}

TEST_F(SynchronisationTest, ACompanyCardWithAnEmptyNameIsPairedWithTheSameCompanyWithoutOne)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:;;;;"_qs, u"ORG:Acme;Sales"_qs}}};
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"ORG:Acme;Sales"_qs}}};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_lastSink->logged(6), 1);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 1u);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
}

TEST_F(SynchronisationTest,
       AChangeHeldBackOnASideThatReportsOnlyChangesStaysHeldWhenItIsNotReportedAgain)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}}};
    ASSERT_EQ(run(), 0);
    writeProfile([](CSynchSetup& setup) {
        setup.SetUseShadowTimes(1, std::uint16_t(1u << syncmodel::kContacts));
    });

    // Side 1 takes the card's name away: a contact without a name is held back.
    engine(u"MEMB"_qs).store.begin()->second = {u"TEL;CELL:111"_qs};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), QStringList({u"N:Doe;Jane|TEL;CELL:111"_qs}));

    // Side 1 reports nothing new: what it held back is not taken for a deletion.
    engine(u"MEMB"_qs).answers[u"ReadSource"_qs] = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), QStringList({u"N:Doe;Jane|TEL;CELL:111"_qs}));
}

TEST_F(SynchronisationTest,
       AfterARunWhoseWritesWereNotKeptASlowRunNamesOnlyWhatBothSidesHoldOtherwise)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {
        {u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs, u"NOTE:Gate code 4711"_qs}},
        {u"a2"_qs, {u"N:Roe;Rick"_qs, u"TEL;CELL:222"_qs, u"NOTE:Left-handed"_qs}}};
    // The profile may not be changed from the first write on: the run ends without keeping what
    // it wrote.
    std::unique_ptr<Immutable> held;
    engine(u"MEMB"_qs).onCall = [&](const EngineCall& call) {
        if (call.member == u"WriteSource" && !held)
            held = std::make_unique<Immutable>(m_profile);
    };
    EXPECT_LT(run(), 0);
    ASSERT_TRUE(held && held->made());
    held.reset();
    engine(u"MEMB"_qs).onCall = nullptr;
    // Side 1 keeps no note of Jane's, and a note of Rick's cut short.
    for (auto& [uid, lines] : engine(u"MEMB"_qs).store) {
        lines.removeAll(u"NOTE:Gate code 4711"_qs);
        lines.replaceInStrings(u"NOTE:Left-handed"_qs, u"NOTE:Left"_qs);
    }
    const QStringList mine = cardsOf(engine(u"MEMA"_qs));
    const QStringList theirs = cardsOf(engine(u"MEMB"_qs));
    ASSERT_EQ(theirs.size(), 2);

    // The next run starts slow, pairing the two sides' cards by their contents.
    engine(u"MEMA"_qs).answers[u"CheckSource"_qs] = -2;
    ASSERT_EQ(run(), 0);
    engine(u"MEMA"_qs).answers.erase(u"CheckSource"_qs);
    QStringList named;
    for (const LogRecord& record : m_lastSink->log) {
        if (record.title == u"Different on both sides") {
            named << record.text;
            EXPECT_EQ(record.numbers[1], syncmodel::kContacts)
                << "the data type, by which it is filed";
        }
    }
    ASSERT_EQ(named.size(), 1) << named.join(u'\n').toStdString();
    EXPECT_TRUE(named[0].contains(u"Roe"_qs) && named[0].contains(u"NOTE"_qs))
        << named[0].toStdString();
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), mine);
    EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), theirs);
}

TEST_F(SynchronisationTest, AnInsertionThatARunKilledAfterTheOtherSideStoredItPairsWithItsCopy)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Roe;Rick"_qs, u"TEL;CELL:222"_qs}}};
    ASSERT_EQ(run(), 0);
    engine(u"MEMA"_qs).store[u"a2"_qs] = {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs,
                                          u"NOTE:Left-handed"_qs};
    // Side 1 stores the new card, and the run ends before it keeps side 1's answer, as a kill
    // there leaves it: neither the profile nor the journal beside it may be written.
    std::unique_ptr<Immutable> held;
    engine(u"MEMB"_qs).onCall = [&](const EngineCall& call) {
        if (call.member == u"WriteSource" && !held)
            held = std::make_unique<Immutable>(QFileInfo(m_profile).path());
    };
    EXPECT_LT(run(), 0);
    ASSERT_TRUE(held && held->made());
    held.reset();
    engine(u"MEMB"_qs).onCall = nullptr;
    // Side 1 keeps the card in a form of its own: the note cut short.
    for (auto& [uid, lines] : engine(u"MEMB"_qs).store)
        lines.replaceInStrings(u"NOTE:Left-handed"_qs, u"NOTE:Left"_qs);
    const QStringList mine = cardsOf(engine(u"MEMA"_qs));
    const QStringList theirs = cardsOf(engine(u"MEMB"_qs));
    ASSERT_EQ(theirs.size(), 2);

    // The card that side 1 reports as new is the copy: neither side changes, nor takes the other
    // side's form, and no conflict is resolved.
    for (int later = 0; later < 2; ++later) {
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(m_lastSink->logged(kLogCon), 0);
        EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), mine);
        EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), theirs);
    }
}

/// A phone keeps a mail's text without the white space at its ends and gives it back so, or with
/// a line end that closes its last line: neither is a change of the mail, in a run that compares
/// with the last one nor in one that pairs afresh. A change of its words still goes.
TEST_F(SynchronisationTest, AMailBodyThatThePhoneGivesBackWithOtherWhiteSpaceAtItsEndsIsNoChange)
{
    const QString kept = u"BODY;QUOTED-PRINTABLE:  See you soon=0D=0A=0D=0A"_qs;
    struct Case
    {
        const char16_t* onThePhone;
        bool slow;
        bool changed;
    };
    int index = 0;
    for (const Case test :
         {Case{u"BODY:See you soon", false, false}, Case{u"BODY:See you soon", true, false},
          Case{u"BODY;QUOTED-PRINTABLE:See you soon=0D=0A", true, false},
          Case{u"BODY:See you later", false, true}, Case{u"BODY:See you later", true, true}}) {
        const std::string label =
            QString::fromUtf16(test.onThePhone).toStdString() + (test.slow ? " slow" : "");
        m_profile = support::scratchPath(u"mailbody%1.qsf"_qs.arg(++index));
        engine(u"MEMA"_qs) = {};
        engine(u"MEMB"_qs) = {};
        writeProfile([](CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
            setup.SetApplicationKey(0, syncmodel::kEmail, u"MEMA"_qs);
            setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
            setup.SetFolderMask(8);
        });
        const QStringList mail = {u"SUBJECT:Minutes"_qs, u"DATE:20270101T170900"_qs,
                                  u"FOLDER:<Inbox>"_qs, kept};
        engine(u"MEMB"_qs).store = {{u"m1"_qs, mail}};
        ASSERT_EQ(run(), 0) << label;
        ASSERT_EQ(engine(u"MEMA"_qs).store.size(), 1u) << label;

        for (auto& [uid, lines] : engine(u"MEMA"_qs).store)
            lines.replaceInStrings(QRegularExpression(u"^BODY.*"_qs),
                                   QString::fromUtf16(test.onThePhone));
        if (test.slow)
            engine(u"MEMA"_qs).answers[u"CheckSource"_qs] = -2;
        const int written = writes(u"MEMB"_qs);
        ASSERT_EQ(run(), 0) << label;
        EXPECT_EQ(writes(u"MEMB"_qs) > written, test.changed) << label;
        const QStringList onThePc = engine(u"MEMB"_qs).store.begin()->second;
        if (test.changed) {
            EXPECT_FALSE(onThePc.filter(u"See you later"_qs).isEmpty()) << label;
        } else {
            EXPECT_EQ(onThePc, mail) << label;
        }
    }
}

/// A read that answers that it gave nothing has not read the store: what the side held stays on
/// both sides, named where the side's silence would have deleted it, and its shadow time stays so
/// that the next run asks for the same changes. A read that gave an empty store deletes, and a
/// failed one fails the run.
TEST_F(SynchronisationTest, AReadThatGaveNothingDeletesNothingAndSaysSo)
{
    constexpr std::int32_t kFailed = std::int32_t(0x80004005u);
    constexpr std::uint16_t kContactsBit = 1u << syncmodel::kContacts;
    struct Case
    {
        std::int32_t answer;
        bool changesOnly;
        bool slow;
        bool deleted;
        bool named;
    };
    int index = 0;
    for (const Case test :
         {Case{0, false, false, true, false}, Case{0, true, false, false, false},
          Case{1, false, false, false, true}, Case{1, true, false, false, false},
          Case{1, true, true, false, true}, Case{2, false, false, false, true},
          Case{3, true, false, false, false}, Case{kFailed, false, false, false, false},
          Case{kFailed, true, false, false, false}}) {
        const std::string label = std::to_string(test.answer) + (test.changesOnly ? " changes" : "")
                                  + (test.slow ? " slow" : "");
        m_profile = support::scratchPath(u"unreported%1.qsf"_qs.arg(++index));
        engine(u"MEMA"_qs) = {};
        engine(u"MEMB"_qs) = {};
        writeProfile([&](CSynchSetup& setup) {
            contactsOnly(setup);
            if (test.changesOnly)
                setup.SetUseShadowTimes(0, kContactsBit);
        });
        engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs}}, {u"a2"_qs, {u"N:Roe;Rick"_qs}}};
        ASSERT_EQ(run(), 0) << label;
        ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 2u) << label;
        CSynchSetup before;
        readProfile(before);

        auto& mine = engine(u"MEMA"_qs);
        const auto held = mine.store;
        if (test.answer == 0)
            mine.store.clear();
        mine.answers[u"ReadSource"_qs] = test.answer;
        if (test.slow)
            mine.answers[u"CheckSource"_qs] = -2;
        EXPECT_EQ(run(), test.answer < 0 ? test.answer : 0) << label;
        EXPECT_EQ(engine(u"MEMB"_qs).store.size(), test.deleted ? 0u : 2u) << label;
        const int named = int(std::ranges::count_if(m_lastSink->log, [](const LogRecord& record) {
            return record.type == kLogWrn && record.text.contains(u"did not give"_qs);
        }));
        EXPECT_EQ(named, test.named ? 1 : 0) << label;
        // A slow run starts every shadow time afresh.
        if (test.answer > 0 && !test.slow) {
            CSynchSetup after;
            readProfile(after);
            EXPECT_EQ(after.GetShadowTime(0, syncmodel::kContacts),
                      before.GetShadowTime(0, syncmodel::kContacts))
                << label;
        }

        // Read again in full, the store finds both sides as they were.
        mine.answers.clear();
        mine.store = held;
        const int written[] = {writes(u"MEMA"_qs), writes(u"MEMB"_qs)};
        ASSERT_EQ(run(), 0) << label;
        if (!test.deleted) {
            EXPECT_EQ(writes(u"MEMA"_qs), written[0]) << label;
            EXPECT_EQ(writes(u"MEMB"_qs), written[1]) << label;
            EXPECT_EQ(cardsOf(engine(u"MEMB"_qs)), cardsOf(mine)) << label;
        }
    }
}

TEST_F(SynchronisationTest, AWrittenCardWhoseCommitFailsIsKnownToTheNextRun)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store[u"a0"_qs] = {u"N:Person0;Given"_qs};
    ASSERT_EQ(run(), 0);
    for (int n = 1; n <= 3; ++n)
        engine(u"MEMA"_qs).store[u"a%1"_qs.arg(n)] = {u"N:Person%1;Given"_qs.arg(n)};
    // The second card comes after the time for a commit, which the folder no longer takes; the
    // journal, open already, still takes records.
    const QString folder = QFileInfo(m_profile).absolutePath();
    int written = 0;
    engine(u"MEMB"_qs).onCall = [&](const EngineCall& call) {
        if (call.member != u"WriteSource"_qs || ++written != 2)
            return;
        QThread::msleep(1100);
        ASSERT_EQ(support::run(u"chattr"_qs, {u"+i"_qs, folder}).exitCode, 0);
    };
    EXPECT_LT(run(), 0);
    ASSERT_EQ(support::run(u"chattr"_qs, {u"-i"_qs, folder}).exitCode, 0);
    engine(u"MEMB"_qs).onCall = {};
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 3u);

    const int before[] = {writes(u"MEMA"_qs), writes(u"MEMB"_qs)};
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMA"_qs) - before[0], 0);
    EXPECT_EQ(writes(u"MEMB"_qs) - before[1], 1);
    EXPECT_EQ(m_lastSink->logged(6), 0);
    EXPECT_EQ(cardsOf(engine(u"MEMA"_qs)), cardsOf(engine(u"MEMB"_qs)));
}

/// A side that answered a write with other values than its next read gives them: the next run
/// takes the difference for a change of that side and writes it to the other, which held those
/// values already and gives them back as it held them. The write changed nothing there: the run
/// counts no change.
TEST_F(SynchronisationTest, AnAmendThatTheReceivingSideHeldAlreadyIsNoChangeOfTheRun)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store[u"a1"_qs] = {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs};
    ASSERT_EQ(run(), 0);
    auto& theirs = engine(u"MEMB"_qs).store;
    ASSERT_EQ(theirs.size(), 1u);
    // Before the number, where a write of the number leaves it.
    theirs.begin()->second.insert(1, u"NOTE:Met at the fair"_qs);

    // Side 0 answers the note's write with a number that its next read does not give.
    auto& mine = engine(u"MEMA"_qs);
    mine.onCall = [&mine](const EngineCall& call) {
        if (call.member == u"WriteSource"_qs)
            mine.store[u"a1"_qs].replaceInStrings(u"TEL;CELL:111"_qs, u"TEL;CELL:999"_qs);
    };
    ASSERT_EQ(run(), 0);
    mine.onCall = {};
    mine.store[u"a1"_qs].replaceInStrings(u"TEL;CELL:999"_qs, u"TEL;CELL:111"_qs);

    const int written = writes(u"MEMB"_qs);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(writes(u"MEMB"_qs), written + 1);
    EXPECT_EQ(m_lastSink->logged(kLogMod), 0);

    // Nothing is left to carry.
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(writes(u"MEMB"_qs), written + 1);
    EXPECT_EQ(m_lastSink->logged(kLogMod), 0);
}
