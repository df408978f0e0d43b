/*
 * Drives whole synchronisation runs against scripted engines and checks the calls, results, log
 * entries and saved settings that come out. A test writes a profile, sets the answers of the
 * engines MEMA and MEMB or of a recording phone, then takes a synchronizer through Init2,
 * Synchronise2 and Term2. The recording sink gathers what the run reports and logs, while the
 * engines' scripts count the objects made and the calls received. A phone handed to Init2 stands
 * in for MEMA, and MEMB remains the PC's side. The profile on disk carries knowledge from one run
 * to the next, so a test may run twice or read the file back after Term2.
 */
#include "recordingphone.h"
#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/filesizelimit.h"
#include "support/surroundings.h"

#include "syncapi/logtypes.h"

#include "platform/automation/automationcodes.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

using namespace platform;
using namespace support;
using namespace synchtest;
using syncmodel::CSynchSetup;

namespace {

// The high bit is set, so the cast gives a negative number, -2147467259, which the result codes of
// the run use for failure.
constexpr std::int32_t kFailure = std::int32_t(0x80004005u);

// The test keeps the returned pointer until its end, so a sink or phone can still be asked for its
// records once Term2 has let the run go.
template<typename Object>
ComponentPtr<Object> make()
{
    return ComponentPtr<Object>(new Object);
}

} // namespace

// The older interface is used here because its Synchronise takes no sink. The run still answers 0,
// so the missing sink is not an error.
TEST_F(SynchTest, WithoutAProgressSinkTheRunCreatesNoEngine)
{
    writeProfile(enableTwoTypes);
    auto synch = createSynch();
    ASSERT_EQ(synch->Init(m_profile, 0), 0);
    EXPECT_EQ(synch->Synchronise(0), 0);
    EXPECT_EQ(synch->Term(), 0);
    // Counts cannot be negative, so a sum of 0 proves that neither engine was made.
    EXPECT_EQ(engine(u"MEMA"_qs).objects + engine(u"MEMB"_qs).objects, 0);
}

TEST_F(SynchTest, WithNothingEnabledTheRunIsRefusedBeforeAnyEngine)
{
    // The later calls win over enableTwoTypes: the engine keys stay in the profile, but both of
    // its types are switched off again.
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
        setup.SetDataTypeEnabled(syncmodel::kContacts, 0);
    });
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    // The refusal comes from Synchronise2 and not from Init2, which accepts such a profile. The
    // user is told once, and Term2 still has something to end and answers 1.
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), kFailure);
    EXPECT_EQ(sink->count(u"Report"_qs), 1);
    EXPECT_EQ(synch->Term2(), 1);
    EXPECT_EQ(engine(u"MEMA"_qs).objects + engine(u"MEMB"_qs).objects, 0);
}

TEST_F(SynchTest, OneEngineServesEveryTypeThatNamesItsKeyAndIsCalledOnce)
{
    writeProfile(enableTwoTypes);
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    synch->Synchronise2(0, sink.get());
    EXPECT_EQ(synch->Term2(), 1);
    // The first Term2 ended the session, so a second one finds nothing to end and answers 0
    // instead of 1.
    EXPECT_EQ(synch->Term2(), 0);

    for (const QString& key : {u"MEMA"_qs, u"MEMB"_qs}) {
        const EngineScript& script = engine(key);
        EXPECT_EQ(script.objects, 1) << key.toStdString();
        // Two types share each engine, so a call made per type instead of per engine would be
        // counted twice here.
        for (const QString& once : {u"Init"_qs, u"Open"_qs, u"CheckSource"_qs, u"Term"_qs})
            EXPECT_EQ(script.count(once), 1) << key.toStdString() << " " << once.toStdString();
        // Close is expected twice for the single Open, so an engine must bear being closed again.
        // The phone's Close2 is pinned to the same count further down.
        EXPECT_EQ(script.count(u"Close"_qs), 2) << key.toStdString();
    }
}

TEST_F(SynchTest, ATypeThatNamesNoEngineIsServedByTheSidesEngineNotByASecondObjectOfIt)
{
    // Bookmarks that the phone offers and that the PC's application does not name, as a
    // partnership with an organiser leaves them.
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        // Only the type is enabled, with no application key set for it. If the run took the
        // missing key for another engine, the counts of objects and of Open below would rise above
        // 1.
        setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
    });
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    synch->Synchronise2(0, sink.get());
    synch->Term2();

    for (const QString& key : {u"MEMA"_qs, u"MEMB"_qs}) {
        const EngineScript& script = engine(key);
        EXPECT_EQ(script.objects, 1) << key.toStdString();
        EXPECT_EQ(script.count(u"Open"_qs), 1) << key.toStdString();
    }
}

TEST_F(SynchTest, AnEngineThatIsNotRegisteredStopsTheRunWithTheCreationsCode)
{
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        // Only the contacts of side 1 name the unknown engine. Its appointments still name MEMB,
        // so the run makes one engine on that side before it fails on the other.
        setup.SetApplicationKey(1, syncmodel::kContacts, u"NOPE"_qs);
    });
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(sink->count(u"Abort"_qs), 1);
    ASSERT_EQ(sink->reports.size(), 1);
    // The key is the middle part of the component's name: NOPE gives
    // Kavrel.Quenlo.NOPE.ISynchAppU, and the report must show that whole name.
    EXPECT_TRUE(sink->reports[0].contains(u"Kavrel.Quenlo.NOPE.ISynchAppU"_qs));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"Open"_qs), 0);
    synch->Term2();
    // MEMB was made before the failure but not opened. It must still get its Term, or an engine
    // would be left initialised by a run that stopped halfway.
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"Term"_qs), 1);
}

TEST_F(SynchTest, AFailedInitialisationIsNotHiddenByALaterEngine)
{
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        // Both sides now name MEMA for appointments, while MEMB still serves the contacts of side
        // 1. An engine that initialises well can thus follow the one that fails.
        setup.SetApplicationKey(1, syncmodel::kAppointments, u"MEMA"_qs);
    });
    engine(u"MEMA"_qs).answers[u"Init"_qs] = -7;
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    // The code -7 must survive later successes. If each Init simply overwrote the result, MEMB's
    // answer would replace it and the run would go on to open the engines.
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), -7);
    EXPECT_EQ(engine(u"MEMA"_qs).count(u"Open"_qs) + engine(u"MEMB"_qs).count(u"Open"_qs), 0);
    synch->Term2();
}

TEST_F(SynchTest, ACheckFailureIsTheResultWhateverTheOtherSideAskedFor)
{
    writeProfile(enableTwoTypes);
    // Both sides answer with a negative number, and the two differ, so the result shows whose
    // answer was kept: -9 of MEMB and not -2 of MEMA.
    engine(u"MEMA"_qs).answers[u"CheckSource"_qs] = -2;
    engine(u"MEMB"_qs).answers[u"CheckSource"_qs] = -9;
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), -9);
    EXPECT_EQ(sink->count(u"Report"_qs), 1);
    // The check stands before the reading, so after a failed check no entry is read from MEMB.
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"ReadSource"_qs), 0);
    synch->Term2();
}

TEST_F(SynchTest, ThePhoneSideIsOneObjectForEveryType)
{
    writeProfile(enableTwoTypes);
    auto phone = make<RecordingPhone>();
    // Two failures are planted. The one of Open2 comes first in a run, so the result is -5, and
    // the -4 of the contacts' check is not reached.
    phone->checkAnswers[syncmodel::kContacts] = -4;
    phone->script.answers[u"Open2"_qs] = -5;
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), -5);
    synch->Term2();

    QStringList members;
    for (const EngineCall& call : phone->script.calls)
        members << call.member;
    // The whole list is compared, so a second Init2 or Open2 for the second type would show.
    // Close2 and Term2 come even though Open2 failed.
    EXPECT_EQ(members,
              QStringList({u"Init2"_qs, u"Open2"_qs, u"Close2"_qs, u"Close2"_qs, u"Term2"_qs}));
    // The phone takes the place of MEMA, which therefore is not made at all. MEMB is not opened
    // either once the phone has refused.
    EXPECT_EQ(engine(u"MEMA"_qs).objects, 0);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"Open"_qs), 0);
}

TEST_F(SynchTest, FailedCallsAndTimingsAreLoggedOnlyWhenTheLevelAsks)
{
    writeProfile(enableTwoTypes);
    engine(u"MEMA"_qs).answers[u"Open"_qs] = -6;
    struct Case
    {
        std::uint32_t level;
        int traces;
        int timings;
    };
    // The same failing run is made at two levels. 0x0003 logs neither entry, while 0x3000 logs one
    // trace (type 11) and one timing report (type 14). The result is -6 both times, so logging
    // must not alter it.
    for (const Case& test : {Case{0x0003, 0, 0}, Case{0x3000, 1, 1}}) {
        // The level is stored before the synchronizer is created, so it holds for the run whether
        // it is read at creation or later.
        Registry::user().setValue(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs, u"LoggingLevel"_qs,
                                  test.level);
        auto synch = createSynch2();
        auto sink = make<RecordingSink>();
        ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), -6);
        EXPECT_EQ(synch->Term2(), 1);
        EXPECT_EQ(sink->logged(11), test.traces) << test.level;
        EXPECT_EQ(sink->logged(14), test.timings) << test.level;
        if (test.traces == 1) {
            const auto trace = std::ranges::find(sink->log, 11, &LogRecord::type);
            EXPECT_EQ(trace->title, u"MEMA->Open(Appointment, SRC)"_qs);
            // The code is printed as 32 unsigned bits: -6 is 2^32 - 6, which is 0xFFFFFFFA.
            EXPECT_EQ(trace->text, u"Failed with code : 0xFFFFFFFA"_qs);
        }
    }
}

/// The timing report as text, a tab for each of its tags.
QString plainTimings(QString report)
{
    // Each tag becomes one tab, so neighbouring tags leave several in a row:
    // "<td>A::Open</td><td>1</td>" turns into a tab, A::Open, two tabs, 1 and a tab.
    return report.replace(QRegularExpression(u"<[^>]*>"_qs), u"\t"_qs);
}

/// The calls of the step that a timing report names, or -1 where it names none.
int callsOf(const QString& report, const QString& step)
{
    // The tabs on both sides make the name match a whole cell, so CSynch::Init does not match
    // within CSynch::Init2. The name is escaped so that none of its characters acts as a pattern.
    const QRegularExpression row(u"\t"_qs + QRegularExpression::escape(step) + u"\t+(\\d+)\t"_qs);
    const QRegularExpressionMatch found = row.match(plainTimings(report));
    // -1 keeps a step that is missing from the report apart from one listed with 0 calls.
    return found.hasMatch() ? found.captured(1).toInt() : -1;
}

/// The timing report of a run of `synch`, before whose end `meanwhile` is done.
QString timingsOfARun(ISynch2& synch, const QString& profile,
                      const std::function<void()>& meanwhile)
{
    auto sink = make<RecordingSink>();
    EXPECT_EQ(synch.Init2(profile, 0, nullptr), 0);
    EXPECT_EQ(synch.Synchronise2(0, sink.get()), 0);
    // This runs between Synchronise2 and Term2, while the session is still open. What it does is
    // counted in the report only because the report is written after it.
    meanwhile();
    EXPECT_EQ(synch.Term2(), 1);
    const auto report = std::ranges::find(sink->log, 14, &LogRecord::type);
    // Without a report the text is empty. callsOf then answers -1 for each step, and the caller's
    // comparison fails instead of reading past the log.
    return report == sink->log.end() ? QString() : report->text;
}

TEST_F(SynchTest, ALookAtTheSettingsDuringARunIsTimedAmongTheRunsStepsAndTheNextRunBeginsAfresh)
{
    writeProfile(enableTwoTypes);
    // 0x2000 alone is enough for the timing report, without the other bit of the 0x3000 used
    // above.
    Registry::user().setValue(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs, u"LoggingLevel"_qs, 0x2000);
    // The temporary pointer lives until the full expression ends, so the synchronizer that it
    // holds outlasts the call.
    const QString run = timingsOfARun(*createSynch2().get(), m_profile, [this] {
        // The run holds the file: the look finds it held, as the server's looks during a run
        // may, and ends.
        auto look = createSynch();
        look->Init(m_profile, 0);
        look->Term();
    });
    EXPECT_EQ(callsOf(run, u"CSynch::Synchronise"_qs), 1) << plainTimings(run).toStdString();
    EXPECT_EQ(callsOf(run, u"MEMA::Open"_qs), 1) << plainTimings(run).toStdString();
    EXPECT_EQ(callsOf(run, u"CSynch::Init"_qs), 2) << "the run's and the look's";

    const QString next = timingsOfARun(*createSynch2().get(), m_profile, [] {});
    EXPECT_EQ(callsOf(next, u"CSynch::Synchronise"_qs), 1) << plainTimings(next).toStdString();
    // The timings are shared by the synchronizers of the process, as the look showed. Were they
    // not cleared, this would be 3: two from the first run and one from this.
    EXPECT_EQ(callsOf(next, u"CSynch::Init"_qs), 1) << plainTimings(next).toStdString();
}

TEST_F(SynchTest, ThePhoneSideIsCalledInTheOrderOfARun)
{
    writeProfile(enableTwoTypes);
    auto phone = make<RecordingPhone>();
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
    EXPECT_EQ(synch->Term2(), 1);

    QStringList calls;
    for (const EngineCall& call : phone->script.calls) {
        // Calls that concern no type are recorded with a negative type and are listed by name
        // alone. The others carry type and state, as in ReadSource2(4,1).
        calls << (call.dataType < 0
                      ? call.member
                      : u"%1(%2,%3)"_qs.arg(call.member).arg(call.dataType).arg(call.entryState));
    }
    // Types 0 and 4 are the two enabled ones, each read in states 0 to 3. Type 16 is neither: its
    // calls frame the reading, and its WriteSource2 comes after the writes. UpdateSource2 of mode
    // 0 comes twice for each type, before the reading and after the writes.
    const QStringList expected = {u"Init2"_qs,
                                  u"Open2"_qs,
                                  u"CheckSource2(0,-1)"_qs,
                                  u"CheckSource2(4,-1)"_qs,
                                  u"UpdateSource2(0,0)"_qs,
                                  u"UpdateSource2(4,0)"_qs,
                                  u"ReadSource2(16,4)"_qs,
                                  u"ReadSource2(0,0)"_qs,
                                  u"ReadSource2(0,1)"_qs,
                                  u"ReadSource2(0,2)"_qs,
                                  u"ReadSource2(0,3)"_qs,
                                  u"ReadSource2(4,0)"_qs,
                                  u"ReadSource2(4,1)"_qs,
                                  u"ReadSource2(4,2)"_qs,
                                  u"ReadSource2(4,3)"_qs,
                                  u"ReadSource2(16,0)"_qs,
                                  u"WriteSource2(16,0)"_qs,
                                  u"UpdateSource2(0,0)"_qs,
                                  u"UpdateSource2(4,0)"_qs,
                                  u"Close2"_qs,
                                  u"Close2"_qs,
                                  u"Term2"_qs};
    EXPECT_EQ(calls, expected);
    // The PC side is read before the phone side.
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"ReadSource"_qs), 8);
}

TEST_F(SynchTest, AFailedWriteToThePhoneIsTheResultThoughTheEndOfTheWritesWorked)
{
    constexpr std::int32_t kPhoneFull = -7;
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
    });
    // The phone does not have this contact, so the run has exactly one entry to write to it, and
    // that write is the one that fails.
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    auto phone = make<RecordingPhone>();
    phone->writeAnswers[syncmodel::kContacts] = kPhoneFull;
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
    // The closing WriteSource2 of type 16 succeeds after the failed write. Its success must not
    // replace -7, or a full phone would pass for a good run.
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), kPhoneFull);
    synch->Term2();

    QStringList writes;
    for (const EngineCall& call : phone->script.calls) {
        if (call.member == u"WriteSource2")
            writes << u"%1,%2"_qs.arg(call.dataType).arg(call.entryState);
    }
    // The phone still hears that the writes to it have ended.
    EXPECT_EQ(writes, QStringList({u"4,1"_qs, u"16,0"_qs}));
}

TEST_F(SynchTest, ThePhonesChangesReachThePcBeforeThePcsGoToThePhoneWhichHearsTheEndLast)
{
    // The phone keeps its anchor once it has taken the PC's changes: by then the PC holds the
    // phone's.
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
    });
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    auto phone = make<RecordingPhone>();
    phone->storedContact = "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                           "UID:p1\r\nN:Roe;Rita\r\nEND:VCARD\r\nEND:VCARD\r\n";
    // Both sides now have news for each other: Rita on the phone and Jane on the PC. Each
    // direction therefore gets a write whose place can be compared.
    phone->reportsStoredContact = true;
    QStringList writes;
    // Both recorders append to the same list, which gives the order across the two sides. Their
    // separate call records could not show it.
    engine(u"MEMB"_qs).onCall = [&writes](const EngineCall& call) {
        if (call.member == u"WriteSource"_qs)
            writes << u"PC"_qs;
    };
    phone->script.onCall = [&writes](const EngineCall& call) {
        if (call.member == u"WriteSource2"_qs)
            writes << (call.dataType == syncmodel::kContacts ? u"phone"_qs : u"end"_qs);
    };
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
    EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
    synch->Term2();
    // The recorder refers to the local list, and the engine's script is reached through the
    // fixture, so it is taken off before the list goes out of scope.
    engine(u"MEMB"_qs).onCall = {};
    EXPECT_EQ(writes, QStringList({u"PC"_qs, u"phone"_qs, u"end"_qs}));
}

TEST_F(SynchTest, AContactThePhoneWritesLaterIsAskedAboutAfterTheWritesAndTakenAsItKeepsIt)
{
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
    });
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    auto phone = make<RecordingPhone>();
    // This is the PC's Jane as the phone keeps her, under its own identifier p1. The run gets her
    // from the phone after the writes.
    phone->storedContact = "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                           "UID:p1\r\nN:Doe;Jane\r\nEND:VCARD\r\nEND:VCARD\r\n";
    const auto contactCalls = [&] {
        QStringList calls;
        for (const EngineCall& call : phone->script.calls) {
            if (call.dataType == syncmodel::kContacts
                && (call.member == u"WriteSource2" || call.member == u"UpdateSource2"))
                calls << u"%1(%2)"_qs.arg(call.member).arg(call.entryState);
        }
        // The record is emptied after each look, so the next list holds the calls of one run only.
        phone->script.calls.clear();
        return calls;
    };
    // Each run has a new synchronizer but the same profile, phone and engine store. What the
    // second run knows of the first must come from these.
    const auto runOnce = [&] {
        auto synch = createSynch2();
        auto sink = make<RecordingSink>();
        EXPECT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
        synch->Term2();
    };
    runOnce();
    // The insert answered 3 is asked about after the writes, before the phone's news.
    EXPECT_EQ(contactCalls(), QStringList({u"UpdateSource2(0)"_qs, u"WriteSource2(1)"_qs,
                                           u"UpdateSource2(1)"_qs, u"UpdateSource2(0)"_qs}));

    // The phone's answer is what the shadow keeps: its contact, read next time, is known.
    phone->reportsStoredContact = true;
    // MEMB's record spans both runs, so the count is taken before the second one and compared
    // afterwards.
    const int written = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    runOnce();
    // Had the shadow kept the PC's version without the phone's identity, p1 would look new now and
    // cause a write. Neither WriteSource2 nor an UpdateSource2 of mode 1 may appear.
    EXPECT_EQ(contactCalls(), QStringList({u"UpdateSource2(0)"_qs, u"UpdateSource2(0)"_qs}));
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), written);
}

TEST_F(SynchTest,
       TheLogLiesBesideTheSettingsUnlessItsPathNamesAUsableFolderANameAndTheLogsExtension)
{
    const QString folder = support::scratchPath(u"logs"_qs);
    const QString locked = support::scratchPath(u"locked"_qs);
    QDir().mkpath(folder);
    QDir().mkpath(locked);
    // The folder can be read and entered but not written, so it exists and still is no usable
    // place.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString beside = QFileInfo(m_profile).absolutePath();
    const QString profileName = QFileInfo(m_profile).completeBaseName();
    struct Case
    {
        QString configured;
        QString expected;
    };
    // One usable path stays as it is. The others lose their folder but keep the file's base name:
    // Run.LML and Run both become Run.lml beside the profile. An empty path has no name to keep
    // and takes the profile's.
    for (const Case& test : {Case{folder + u"/Run.lml"_qs, folder + u"/Run.lml"_qs},
                             Case{folder + u"/Run.LML"_qs, beside + u"/Run.lml"_qs},
                             Case{folder + u"/Run"_qs, beside + u"/Run.lml"_qs},
                             Case{{}, beside + u"/"_qs + profileName + u".lml"_qs},
                             Case{u"Run.lml"_qs, beside + u"/Run.lml"_qs},
                             Case{folder + u"/missing/Run.lml"_qs, beside + u"/Run.lml"_qs}}) {
        writeProfile([&](CSynchSetup& setup) {
            enableTwoTypes(setup);
            setup.SetPcLogFile(test.configured);
        });
        auto synch = createSynch2();
        auto sink = make<RecordingSink>();
        ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0);
        synch->Term2();
        CSynchSetup after;
        // The path is read back from the profile, so the run must have saved its choice there.
        // This comes after Term2 because the run holds the file until then.
        readProfile(after);
        EXPECT_EQ(after.GetPCLogfile(), test.expected) << test.configured.toStdString();
    }
    // A folder that cannot be written is no place for the log, unless the tests run as root.
    if (QFileInfo(locked).isWritable())
        return;
    // The name and the extension are good here, so the folder alone decides: the log moves beside
    // the profile and is still called Run.lml.
    writeProfile([&](CSynchSetup& setup) { setup.SetPcLogFile(locked + u"/Run.lml"_qs); });
    auto synch = createSynch2();
    auto sink = make<RecordingSink>();
    ASSERT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
    synch->Synchronise2(0, sink.get());
    synch->Term2();
    CSynchSetup after;
    readProfile(after);
    EXPECT_EQ(after.GetPCLogfile(), beside + u"/Run.lml"_qs);
}

TEST_F(SynchTest, ASettingsFileThatCannotBeSavedAtAnyStepIsTheRunsResultAndNamedInTheLog)
{
    writeProfile([](CSynchSetup& setup) {
        enableTwoTypes(setup);
        setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
    });
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    // The disk refuses every write from the call named on: the saves after verifying and after
    // the phone's last report. Engines that close without a change leave nothing more to save:
    // the file holds it all, and is not written again.
    const struct
    {
        const char* name;
        QString member;
        int dataType;
        int state;
        // Tells whose calls are watched: the phone's if true, else those of MEMB.
        bool phone;
        // Tells whether a save still follows the step. Where none does, the refusing disk must go
        // unnoticed and the result stays 0.
        bool fails;
    } steps[] = {
        {"after reading", u"ReadSource2"_qs, 16, 0, true, true},
        {"after the phone's last report", u"UpdateSource2"_qs, syncmodel::kContacts, 0, true, true},
        {"after closing", u"Close"_qs, -1, -1, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto phone = make<RecordingPhone>();
        std::optional<support::FileSizeLimit> full;
        int seen = 0;
        // UpdateSource2 of mode 0 comes once while reading and once at the end.
        const int wanted = step.member == u"UpdateSource2" ? 2 : 1;
        // The limit is set from within the recorded call, so what was saved before it stands and
        // the next save is the first to be refused.
        auto plant = [&](const EngineCall& call) {
            // The conditions are tried in order, so only a call that matches member, type and
            // state raises the count. It goes on counting past the wanted call, which is why the
            // check below asks for at least that many.
            if (call.member == step.member && call.dataType == step.dataType
                && call.entryState == step.state && ++seen == wanted && !full)
                full.emplace(1);
        };
        (step.phone ? phone->script.onCall : engine(u"MEMB"_qs).onCall) = plant;
        auto synch = createSynch2();
        auto sink = make<RecordingSink>();
        ASSERT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        // Term2 still runs under the limit, so a save that it tried would be refused too.
        synch->Term2();
        // The limit is lifted before any result is judged, so it weighs on neither the checks nor
        // the next round.
        full.reset();
        // The planted function refers to locals of this round. It is removed before the ASSERT
        // below, which could leave the test at once.
        engine(u"MEMB"_qs).onCall = {};

        ASSERT_TRUE(seen >= wanted) << "the step was never reached";
        const auto named = std::ranges::count_if(sink->log, [this](const LogRecord& record) {
            return record.type == kLogWrn && record.text2 == m_profile;
        });
        if (!step.fails) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(named, 0);
            continue;
        }
        EXPECT_LT(result, 0);
        // The disk stays full to the end of the run, yet the profile is named in a single warning:
        // the run does not repeat it for later steps.
        EXPECT_EQ(named, 1);
        // The window shows the first failure: the file and what happened in words, what to do,
        // and no code, which the entry keeps.
        const auto first = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
        // The entry is used through the iterator from here on, so a log without a warning must end
        // the test first.
        ASSERT_NE(first, sink->log.end());
        EXPECT_EQ(first->text.toStdString(),
                  u"The synchronisation data could not be saved in %1: the disk could not be "
                  u"read or written. The run stopped there; the next one starts from what was "
                  u"saved last. Check the disk, then synchronise again."_qs
                      .arg(QFileInfo(m_profile).fileName())
                      .toStdString());
        EXPECT_EQ(first->numbers[2], STG_E_WRITEFAULT);
    }
}
