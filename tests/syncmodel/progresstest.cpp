// The progress client against a sink that records its calls.

#include "syncmodel/progress/progressonthread.h"
#include "syncmodel/progress/synchprogress.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace syncmodel;

namespace {

// What the sink keeps of a LogEx call: the type and the three texts, without the three numbers.
struct LogCall
{
    std::int16_t type;
    QString text1, text2, text3;
};

// A sink that records queries and log entries. Several methods return values of their own, such as
// 7 from Abort and 42 from GetParentWnd, so a test can tell an answer passed on from the 0 that
// the client gives by itself.
class RecordingSink : public platform::Component<IProgress3>
{
public:
    bool answer = false;
    int abortedQueries = 0;
    std::vector<LogCall> logs;
    bool failStageText = false;

    std::int32_t Init(std::int16_t, const QString&, std::int16_t, const QString&) override
    {
        return 0;
    }
    std::int32_t Term() override { return 1; }
    void Clear(const QString&) override {}
    void SetSynchText(const QString&) override {}
    void SetAppText(const QString&) override {}
    void SetRange(std::int16_t, std::int16_t) override {}
    void SetValue(std::int16_t) override {}
    bool Aborted() override
    {
        ++abortedQueries;
        return answer;
    }
    std::int16_t Report(const QString&, const QString&, std::int16_t, bool) override { return 1; }
    std::int32_t Log(const QString&, const QString&, std::int16_t) override { return 0; }
    std::int32_t GetParentWnd() override { return 42; }
    std::int32_t SetMaxStages(std::int16_t) override { return 0; }
    std::int32_t SetStage(std::int16_t) override { return 0; }
    std::int32_t LogEx(std::int16_t type, std::int32_t, std::int32_t, std::int32_t,
                       const QString& text1, const QString& text2, const QString& text3) override
    {
        logs.push_back({type, text1, text2, text3});
        return std::int32_t(logs.size());
    }
    std::int32_t Abort() override { return 7; }
    std::int32_t ShowComplete() override { return 0; }
    std::int32_t Term2() override { return 0; }
    std::int32_t SetStageState(std::int16_t, std::int16_t) override { return 0; }
    std::int32_t Query(const QString&, const QString&, const QString&, const QString&,
                       const QString&, const QString&, const QString&, const QString&, std::int16_t,
                       bool) override
    {
        return 0;
    }
    std::int32_t SetStageText(std::int16_t, const QString&) override
    {
        // Switched on by a test to act as a sink that fails in the middle of its work. The client
        // and the posted proxy treat this exception differently.
        if (failStageText)
            throw std::runtime_error("the sink has gone");
        return 5;
    }
    std::int32_t SetStageRange(std::int16_t, std::int16_t, std::int16_t) override { return 0; }
    std::int32_t SetStageValue(std::int16_t, std::int16_t) override { return 0; }
    std::int32_t SetStageComplete(std::int16_t) override { return 0; }
    std::int32_t SetFriendlyName(std::int16_t, std::int16_t, const QString&) override { return 9; }
    QString GetFriendlyName(std::int16_t, std::int16_t) override { return u"Outlook"_qs; }
};

/// A clock that the test moves by hand.
struct ManualClock
{
    std::uint32_t now = 100000;
    // The function captures this, so a copied or moved ManualClock would go on reading the time of
    // the original object.
    AbortQueryClock clock{[this] { return now; }};
};

// Gives the length of text2 in every recorded call when which is 2, and of text3 for any other
// value. The tests compare how a long text was split without comparing its content.
std::vector<qsizetype> lengths(const std::vector<LogCall>& logs, int which)
{
    std::vector<qsizetype> result;
    for (const LogCall& call : logs)
        result.push_back((which == 2 ? call.text2 : call.text3).size());
    return result;
}

} // namespace

TEST(ProgressClient, AsksTheSinkAtMostOnceASecondAcrossDrivers)
{
    ManualClock time;
    platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    // Both clients get the same clock, and with it the time of the last query, so a question asked
    // through one also holds back the other.
    ISynchProgress3 first(time.clock), second(time.clock);
    first.AttachDispatch(sink.get(), false);
    second.AttachDispatch(sink.get(), false);

    EXPECT_FALSE(first.Aborted(false));
    sink->answer = true;
    time.now += 500;
    // Only 500 ms have passed since the first client asked, so the second answers false without
    // asking, although the sink would now say true.
    EXPECT_FALSE(second.Aborted(false));
    EXPECT_EQ(sink->abortedQueries, 1);
    time.now += 1;
    // One millisecond later, with true as the argument, the sink is asked again and the count goes
    // to 2.
    EXPECT_TRUE(second.Aborted(true));
    EXPECT_EQ(sink->abortedQueries, 2);
    sink->answer = false;
    time.now += 5000;
    // An abort is remembered. Five seconds later, with a sink that now says false, the client
    // still answers true and asks nothing.
    EXPECT_TRUE(second.Aborted(false));
    EXPECT_EQ(sink->abortedQueries, 2);
    // Init starts a new run and forgets the abort, so the same client can be used again.
    second.Init(0, {}, 0, {});
    EXPECT_FALSE(second.Aborted(true));
    first.DetachDispatch();
    second.DetachDispatch();
}

TEST(ProgressClient, SplitsTheLongTextsOfTheDocumentLogTypes)
{
    ManualClock time;
    platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    ISynchProgress3 progress(time.clock);
    progress.AttachDispatch(sink.get(), true);

    progress.LogEx(12, 0, 0, 0, QString(10, u't'), QString(600000, u'a'), QString(100, u'b'));
    ASSERT_EQ(sink->logs.size(), 2u);
    // One entry takes 510000 characters including the title. With a title of 10 there is room for
    // 509990, and 600000 - 509990 = 90010 go into the second call.
    EXPECT_EQ(lengths(sink->logs, 2), (std::vector<qsizetype>{509990, 90010}));
    // The third text starts only when the second has been sent in full, so the first call carries
    // none of it and the second all 100 characters.
    EXPECT_EQ(lengths(sink->logs, 3), (std::vector<qsizetype>{0, 100}));
    EXPECT_TRUE(sink->logs[0].text3.isNull());

    sink->logs.clear();
    progress.LogEx(14, 0, 0, 0, QString(10, u't'), QString(300000, u'a'), QString(400000, u'b'));
    EXPECT_EQ(lengths(sink->logs, 2), (std::vector<qsizetype>{300000, 0}));
    // The second text leaves 509990 - 300000 = 209990 characters free in the first call. The third
    // text fills them, and its other 190010 follow.
    EXPECT_EQ(lengths(sink->logs, 3), (std::vector<qsizetype>{209990, 190010}));

    sink->logs.clear();
    progress.LogEx(12, 0, 0, 0, QString(20, u't'), QString(1200000, u'a'), QString(3, u'b'));
    // The title of 20 is counted in every piece: two of 509980 leave 1200000 - 1019960 = 180040.
    EXPECT_EQ(lengths(sink->logs, 2), (std::vector<qsizetype>{509980, 509980, 180040}));

    // These types are passed on in one call, however long the text is.
    for (std::int16_t type : {8, 10, 15}) {
        sink->logs.clear();
        progress.LogEx(type, 0, 0, 0, {}, QString(600000, u'a'), {});
        EXPECT_EQ(sink->logs.size(), 1u) << type;
    }
    sink->logs.clear();
    // Title and text together are exactly 510000, which still fits. The split begins one character
    // later.
    progress.LogEx(14, 0, 0, 0, QString(10, u't'), QString(509990, u'a'), {});
    EXPECT_EQ(sink->logs.size(), 1u);
    sink->logs.clear();
    // The title alone is over the limit and leaves no room for pieces, so the entry is sent whole
    // instead of being split without end.
    progress.LogEx(13, 0, 0, 0, QString(600000, u't'), QString(5, u'a'), QString(5, u'b'));
    ASSERT_EQ(sink->logs.size(), 1u);
    EXPECT_EQ(sink->logs[0].text2.size(), 5);
}

TEST(ProgressClient, GuardsCallsWithoutASinkAndDropsStageTextFailures)
{
    ManualClock time;
    // A client without a sink answers every call with 0, false or an empty string, so callers need
    // not check whether progress is attached.
    ISynchProgress3 empty(time.clock);
    EXPECT_EQ(empty.LogEx(12, 0, 0, 0, u"a"_qs, u"b"_qs, {}), 0);
    EXPECT_EQ(empty.Abort(), 0);
    EXPECT_EQ(empty.SetFriendlyName(0, -1, u"x"_qs), 0);
    EXPECT_EQ(empty.GetFriendlyName(0, 4), QString());
    EXPECT_FALSE(empty.Aborted(true));

    platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    ISynchProgress3 progress(time.clock);
    progress.AttachDispatch(sink.get(), true);
    EXPECT_EQ(progress.SetStageText(1, u"Reading"_qs), 5);
    sink->failStageText = true;
    // The exception from the sink is swallowed and becomes 0, because a lost stage text must not
    // stop the work. The calls after it show that the client still works.
    EXPECT_EQ(progress.SetStageText(1, u"Reading"_qs), 0);
    EXPECT_EQ(progress.Abort(), 7);
    EXPECT_EQ(progress.GetParentWnd(), 42);

    sink->logs.clear();
    // The path is split for the log: the file name becomes the first text and its folder the
    // second.
    LogModuleVersion(u"/opt/suite/libSyncModel.so"_qs, &progress);
    ASSERT_EQ(sink->logs.size(), 1u);
    EXPECT_EQ(sink->logs[0].type, kLogCompVer);
    EXPECT_EQ(sink->logs[0].text1, u"libSyncModel.so"_qs);
    EXPECT_EQ(sink->logs[0].text2, u"/opt/suite"_qs);
}

TEST(ProgressClient, KeepsItsSinkWhenNoClassHasTheProgId)
{
    ManualClock time;
    platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    ISynchProgress3 progress(time.clock);
    progress.AttachDispatch(sink.get(), true);
    // The new object must be found before the old sink is let go. With an unknown ProgID the call
    // fails and the client keeps reporting to the sink it had.
    EXPECT_FALSE(progress.CreateDispatch(u"Kavrel.NoSuch.Progress"_qs));
    EXPECT_EQ(progress.IsAttached(), sink.get());
}

TEST(ProgressOnThread, PostedReportsRunInTurnBeforeACallThatAnswersAndPassOnTheirFailure)
{
    const platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    sink->answer = true;
    const auto posted = CProgressOnThread::Marshal(sink.get(), CProgressOnThread::Delivery::Posted);
    constexpr int kReports = 200;
    // Only this flag is read while the worker runs, so it alone is atomic. The plain variables are
    // read after the join, which makes the worker's writes visible.
    std::atomic<bool> done = false;
    bool aborted = false;
    std::size_t loggedWhenAnswered = 0;
    bool failurePassedOn = false;
    std::thread worker([&] {
        for (int report = 0; report < kReports; ++report)
            posted->LogEx(1, 0, 0, 0, QString::number(report), {}, {});
        // This call needs an answer, so it returns only after the reports posted before it have
        // run. The log can therefore be counted right away and must hold all 200.
        aborted = posted->Aborted();
        loggedWhenAnswered = sink->logs.size();
        sink->failStageText = true;
        // The posted call returns before the sink has thrown, so the failure cannot appear here.
        // It is kept and thrown from the next call that waits, the Aborted below.
        posted->SetStageText(0, u"stage"_qs);
        try {
            posted->Aborted();
        } catch (const std::runtime_error&) {
            failurePassedOn = true;
        }
        done = true;
    });
    // Waits for the flag before joining. Joining at once would block this thread while the worker
    // is still waiting for answers from the sink.
    EXPECT_TRUE(support::waitUntil([&] { return done.load(); }));
    worker.join();

    EXPECT_TRUE(aborted);
    EXPECT_EQ(loggedWhenAnswered, std::size_t(kReports));
    ASSERT_EQ(sink->logs.size(), std::size_t(kReports));
    for (int report = 0; report < kReports; ++report)
        EXPECT_EQ(sink->logs[std::size_t(report)].text1, QString::number(report));
    EXPECT_TRUE(failurePassedOn);
}

// A worker's last reports, which no later call follows, have reached the sink when it is told
// they have, and the failure of the last one is not lost.
TEST(ProgressOnThread, WaitingForPostedReportsDeliversTheLastAndPassesOnItsFailure)
{
    const platform::ComponentPtr<RecordingSink> sink(new RecordingSink);
    const auto posted = CProgressOnThread::Marshal(sink.get(), CProgressOnThread::Delivery::Posted);
    constexpr int kReports = 50;
    std::atomic<bool> done = false;
    std::size_t loggedWhenWaited = 0;
    bool failurePassedOn = false;
    bool failureTakenOnce = true;
    std::thread worker([&] {
        for (int report = 0; report < kReports; ++report)
            posted->LogEx(1, 0, 0, 0, QString::number(report), {}, {});
        // Unlike the test before, no answering call follows the reports. This wait alone has to
        // guarantee that all 50 have reached the sink.
        CProgressOnThread::WaitForPosted(posted.get());
        loggedWhenWaited = sink->logs.size();
        sink->failStageText = true;
        posted->SetStageText(0, u"stage"_qs);
        try {
            CProgressOnThread::WaitForPosted(posted.get());
        } catch (const std::runtime_error&) {
            failurePassedOn = true;
        }
        try {
            // The wait before has already thrown the failure and so used it up. A second wait must
            // return normally, or one failure would be reported twice.
            CProgressOnThread::WaitForPosted(posted.get());
        } catch (...) {
            failureTakenOnce = false;
        }
        done = true;
    });
    EXPECT_TRUE(support::waitUntil([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(loggedWhenWaited, std::size_t(kReports));
    EXPECT_TRUE(failurePassedOn);
    EXPECT_TRUE(failureTakenOnce);
}
