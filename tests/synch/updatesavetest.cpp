// The save that ends the phone's last report: a failure of any of its calls ends the run failed
// and named, and what was saved before it is what the next run starts from.

#include "failingstorage.h"
#include "recordingphone.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "synchfixture.h"

#include "sync/synch/synch.h"

#include "syncapi/logtypes.h"

#include <QFile>

#include <algorithm>

using namespace platform;
using namespace support;
using namespace synchtest;
using syncmodel::CSynchSetup;

namespace {

/// The synchronizer over its settings file as `plan` lets it be saved.
class SynchOverFailingStorage final : public synch::CSynch
{
public:
    explicit SynchOverFailingStorage(std::shared_ptr<FaultPlan> plan)
        : m_plan(std::move(plan))
    {}

protected:
    IStorage::Opened<IStorage> openFile() override
    {
        auto opened = CControl::openFile();
        if (!opened)
            return opened;
        return failingStorage(*opened, m_plan);
    }

private:
    std::shared_ptr<FaultPlan> m_plan;
};

/// The synchronizer whose main settings record goes into a twin in memory that fails as `plan`
/// asks; its file is sound.
class SynchOverFailingSettingsTwin final : public synch::CSynch
{
public:
    explicit SynchOverFailingSettingsTwin(std::shared_ptr<FaultPlan> plan)
        : m_plan(std::move(plan))
    {}

protected:
    synch::StreamPtr createTwin(const QString& plainName) override
    {
        synch::StreamPtr twin = CControl::createTwin(plainName);
        return plainName == u"Setup" ? failingStream(twin, m_plan) : twin;
    }

private:
    std::shared_ptr<FaultPlan> m_plan;
};

struct RunResult
{
    std::int32_t result = 0;
    std::vector<LogRecord> log;
};

RunResult runWith(const ComponentPtr<synch::CSynch>& synch, const QString& profile,
                  RecordingPhone* phone)
{
    ComponentPtr<RecordingSink> sink(new RecordingSink);
    RunResult run;
    EXPECT_EQ(synch->Init2(profile, 0, phone), 0);
    run.result = synch->Synchronise2(0, sink.get());
    synch->Term();
    run.log = sink->log;
    return run;
}

class UpdateSaveTest : public SynchTest
{
protected:
    void startAfresh()
    {
        QFile::remove(m_profile);
        writeProfile([](CSynchSetup& setup) {
            enableTwoTypes(setup);
            setup.SetDataTypeEnabled(syncmodel::kAppointments, 0);
        });
        engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Doe;Jane"_qs}}};
    }

    /// A first run, which carries the PC's contact to the phone, with a plan armed at the
    /// phone's last report so that the call `offset` from there fails; -1 arms nothing. Answers
    /// the run, and in `saveCalls` the calls that the save after the last report made.
    RunResult firstRun(int offset, int* saveCalls = nullptr)
    {
        auto plan = std::make_shared<FaultPlan>();
        ComponentPtr<RecordingPhone> phone(new RecordingPhone);
        int reports = 0;
        int atLastReport = -1;
        int atClose = -1;
        phone->script.onCall = [&](const EngineCall& call) {
            // The phone's report of mode 0 comes once while reading and once at the end.
            if (call.member == u"UpdateSource2" && call.entryState == 0 && ++reports == 2) {
                atLastReport = plan->made;
                if (offset >= 0)
                    plan->failAt = plan->made + offset;
            }
            if (call.member == u"Close2" && atClose < 0)
                atClose = plan->made;
        };
        ComponentPtr<synch::CSynch> synch(new SynchOverFailingStorage(plan));
        RunResult run = runWith(synch, m_profile, phone.get());
        EXPECT_EQ(reports, 2) << "the phone's last report never came";
        if (saveCalls)
            *saveCalls = atClose - atLastReport;
        return run;
    }

    /// The next run, over the file as it was left, with nothing changed on either side: the PC
    /// is not written and nothing is deleted. The phone is given what the saved shadow does not
    /// know it took: `phoneGetsAgain` contacts, each as an insertion.
    void expectNoFalseChangesNextRun(int phoneGetsAgain)
    {
        ComponentPtr<RecordingPhone> phone(new RecordingPhone);
        const int pcWrites = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        auto synch = ComponentPtr<synch::CSynch>(new synch::CSynch);
        const RunResult run = runWith(synch, m_profile, phone.get());
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), pcWrites) << "the PC was written to";
        EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
        std::vector<int> phoneWrites;
        for (const EngineCall& call : phone->script.calls) {
            if (call.member == u"WriteSource2" && call.dataType == syncmodel::kContacts)
                phoneWrites.push_back(call.entryState);
        }
        EXPECT_EQ(phoneWrites, std::vector<int>(phoneGetsAgain, kInsert)) << "what the phone got";
    }

    static constexpr int kInsert = 1;
};

} // namespace

TEST_F(UpdateSaveTest, AFailureOfAnyCallOfTheSaveAfterThePhonesLastReportFailsTheRunNamedInTheLog)
{
    startAfresh();
    int saveCalls = 0;
    ASSERT_EQ(firstRun(-1, &saveCalls).result, 0);
    ASSERT_GT(saveCalls, 0) << "the save after the phone's last report made no call";
    expectNoFalseChangesNextRun(0);

    for (int offset = 0; offset < saveCalls; ++offset) {
        SCOPED_TRACE(offset);
        startAfresh();
        const RunResult run = firstRun(offset);
        EXPECT_LT(run.result, 0);
        const auto named = std::ranges::count_if(run.log, [&](const LogRecord& record) {
            return record.type == kLogWrn && record.text2 == m_profile
                   && record.numbers[2] == run.result;
        });
        EXPECT_EQ(named, 1);
        // The phone's answer to the contact it took was not saved: it goes again, as after a
        // run cut short there.
        expectNoFalseChangesNextRun(1);
    }
}

TEST_F(UpdateSaveTest, ASettingsRecordThatCannotBeSavedFailsTheRunNamedOnceAndCommitsNothingAfter)
{
    // A save of the record is a write to its twin in memory, which runs out of room; the file is
    // committed only from the twins, so what it held when the save failed is what it keeps.
    const auto runFailingAt = [&](int failAt, QByteArray* fileAtFailure) {
        startAfresh();
        auto plan = std::make_shared<FaultPlan>();
        plan->code = STG_E_INSUFFICIENTMEMORY;
        plan->onFailure = [&] { *fileAtFailure = support::readFile(m_profile); };
        ComponentPtr<synch::CSynch> synch(new SynchOverFailingSettingsTwin(plan));
        ComponentPtr<RecordingPhone> phone(new RecordingPhone);
        ComponentPtr<RecordingSink> sink(new RecordingSink);
        EXPECT_EQ(synch->Init2(m_profile, 0, phone.get()), 0);
        plan->made = 0;
        plan->failAt = failAt;
        RunResult run;
        run.result = synch->Synchronise2(0, sink.get());
        synch->Term();
        run.log = sink->log;
        return std::pair{run, plan->made};
    };
    QByteArray unused;
    const auto [sound, saves] = runFailingAt(-1, &unused);
    ASSERT_EQ(sound.result, 0);
    ASSERT_GT(saves, 0) << "the run never saved its settings record";

    // A run saves the record once more when the clock passes into a new second between two of
    // its time stamps, so the runs need not save alike: each save is failed in turn until a run
    // ends before the save it was to fail.
    int failAt = 0;
    for (;; ++failAt) {
        SCOPED_TRACE(failAt);
        QByteArray fileAtFailure;
        const auto [run, made] = runFailingAt(failAt, &fileAtFailure);
        if (made <= failAt)
            break;
        EXPECT_EQ(run.result, STG_E_INSUFFICIENTMEMORY);
        const auto named = std::ranges::count_if(run.log, [&](const LogRecord& record) {
            return record.type == kLogWrn && record.text2 == m_profile
                   && record.numbers[2] == run.result;
        });
        EXPECT_EQ(named, 1);
        ASSERT_FALSE(fileAtFailure.isEmpty());
        EXPECT_EQ(support::readFile(m_profile), fileAtFailure);
    }
    EXPECT_GE(failAt + 1, saves) << "a run ended before a save that the sound run made";
}
