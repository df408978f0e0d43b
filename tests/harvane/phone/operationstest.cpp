#include "harvane/operations/asyncmanager.h"
#include "harvane/operations/asyncoperation.h"
#include "harvane/operations/asyncoperationresults.h"
#include "harvane/operations/progresshandler.h"

#include "support/threadspy.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace harvane;
using support::waitUntil;

namespace {

/// What the test sees of an operation, which outlives it.
struct Trace
{
    std::atomic_bool started = false;
    std::atomic_bool released = false;
    std::atomic_int cancelledReports = 0;
};

/// Runs until the test releases it, or until cancelled unless it is stubborn.
class Step : public QellAsyncOperation
{
public:
    Step(QellAsyncManager* manager, const QString& resource, std::shared_ptr<Trace> trace,
         int dependency = -1, int kind = Summary, bool stubborn = false)
        : QellAsyncOperation(manager, dependency)
        , m_trace(std::move(trace))
        , m_stubborn(stubborn)
    {
        m_resourceName = resource;
        m_kind = kind;
    }

    void onCancelled() override { ++m_trace->cancelledReports; }

protected:
    void run() override
    {
        m_trace->started = true;
        while (!m_trace->released && !(isCancelled() && !m_stubborn))
            QThread::msleep(2);
        emit Sig_operationFinished(operationId());
    }

private:
    std::shared_ptr<Trace> m_trace;
    bool m_stubborn;
};

/// A copy that ends with success once released, whether it was cancelled meanwhile or not, and
/// reports its cancel as the launcher's copies do.
class Transfer : public QellAsyncOperation
{
public:
    Transfer(QellAsyncManager* manager, std::shared_ptr<Trace> trace)
        : QellAsyncOperation(manager, -1)
        , m_trace(std::move(trace))
    {
        m_resourceName = "PhoneOperation";
        m_kind = CopyToPhone;
    }

    void onCancelled() override { emit Sig_operationCancelled(operationId()); }

protected:
    void run() override
    {
        m_trace->started = true;
        while (!m_trace->released)
            QThread::msleep(2);
        emit Sig_operationSuccess(operationId());
        emit Sig_operationFinished(operationId());
    }

private:
    std::shared_ptr<Trace> m_trace;
};

class Operations : public testing::Test
{
protected:
    std::shared_ptr<Trace> add(const QString& resource, int dependency = -1, int kind = 0,
                               bool stubborn = false)
    {
        auto trace = std::make_shared<Trace>();
        auto* step = new Step(manager.get(), resource, trace, dependency, kind, stubborn);
        ids.append(manager->addOperation(step));
        return trace;
    }

    std::unique_ptr<QellAsyncManager> manager = std::make_unique<QellAsyncManager>();
    QList<int> ids;
};

TEST_F(Operations, EachResourceRunsOneAtATimeAndADependantWaitsForItsOperation)
{
    const auto convert = add("Convert");
    const auto copyAfterConvert = add("PhoneOperation", 1);
    const auto otherCopy = add("PhoneOperation");
    const auto secondConvert = add("Convert");
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 4}));
    manager->scheduleThreads();

    ASSERT_TRUE(waitUntil([&] { return convert->started && otherCopy->started; }));
    EXPECT_FALSE(copyAfterConvert->started);
    EXPECT_FALSE(secondConvert->started);

    convert->released = true;
    ASSERT_TRUE(waitUntil([&] { return secondConvert->started.load(); }));
    EXPECT_FALSE(copyAfterConvert->started);
    otherCopy->released = true;
    ASSERT_TRUE(waitUntil([&] { return copyAfterConvert->started.load(); }));
    copyAfterConvert->released = secondConvert->released = true;
    ASSERT_TRUE(waitUntil([&] { return manager->operationCount() == 0; }));
}

TEST_F(Operations, ACancelFollowsTheChainBothWaysAndAQueuedOneNeverRuns)
{
    const auto convert = add("Convert");
    const auto copy = add("PhoneOperation", 1);
    const auto unrelated = add("PhoneOperation");
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return convert->started.load(); }));

    manager->cancel(2);
    EXPECT_TRUE(manager->getOperation(1)->isCancelled());
    EXPECT_FALSE(manager->getOperation(3)->isCancelled());
    // The queue is looked at when its resource is free.
    unrelated->released = true;
    ASSERT_TRUE(waitUntil([&] { return !manager->getOperation(1) && !manager->getOperation(2); }));
    EXPECT_FALSE(copy->started);
    EXPECT_EQ(copy->cancelledReports, 1);
    EXPECT_EQ(convert->cancelledReports, 1);
    EXPECT_EQ(manager->getOperation(77), nullptr);
    manager->cancel(77);
}

/// A cancelled operation that keeps running is let go: the manager's end does not wait for it.
TEST_F(Operations, TheEndOfTheManagerLeavesAStubbornOperationToEndByItself)
{
    const auto stubborn = add("PhoneOperation", -1, 1, true);
    add("PhoneOperation");
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return stubborn->started.load(); }));

    QElapsedTimer ending;
    ending.start();
    manager.reset();
    EXPECT_LT(ending.elapsed(), 2000);
    EXPECT_EQ(stubborn->cancelledReports, 1);
    stubborn->released = true;
}

TEST(ProgressHandler, JoinsTheOperationsAndCountsEachEndOnce)
{
    QellAsyncManager manager;
    QellProgressHandler handler;
    QSignalSpy percents(&handler, &QellProgressHandler::Sig_progress);
    QSignalSpy hidden(&handler, &QellProgressHandler::Sig_hide);
    QSignalSpy labels(&handler, &QellProgressHandler::Sig_Operation_Label);
    std::vector<std::unique_ptr<Step>> steps;
    for (int kind : {QellAsyncOperation::CopyToPhone, QellAsyncOperation::Convert,
                     QellAsyncOperation::CopyToPhone}) {
        steps.push_back(std::make_unique<Step>(&manager, "x", std::make_shared<Trace>(), -1, kind));
        handler.addOperation(steps.back().get());
    }
    EXPECT_EQ(labels.last().at(0).toString(), "Transfer in progress");

    handler.progress(1, 100);
    EXPECT_EQ(percents.last().at(0).toInt(), 33);
    handler.progress(2, 50);
    EXPECT_EQ(percents.last().at(0).toInt(), 50);
    handler.sendProgressLabel();
    EXPECT_EQ(labels.last().at(0).toString(), "Conversion in progress");

    // A failed operation reports its cancel and its end; the bar stays for the others.
    handler.operationFinished(2);
    handler.operationFinished(2);
    EXPECT_TRUE(hidden.isEmpty());
    EXPECT_EQ(percents.last().at(0).toInt(), 50);
    handler.operationFinished(1);
    EXPECT_TRUE(hidden.isEmpty());
    handler.operationFinished(3);
    EXPECT_EQ(hidden.size(), 1);
    EXPECT_EQ(percents.last().at(0).toInt(), 0);

    handler.operationFinished(3);
    EXPECT_EQ(hidden.size(), 1);
    handler.progress(9, 40);
    EXPECT_EQ(percents.last().at(0).toInt(), 0);
}

/// Answers every question of an operation with OK, and keeps the texts.
struct Answerer
{
    explicit Answerer(QellAsyncOperation* operation)
    {
        QObject::connect(
            operation, &QellAsyncOperation::Sig_message, operation,
            [this](const QString& text, int, int* answer, QellAsyncOperation* asking) {
                texts.append(text);
                asking->answer(answer, 1);
            },
            Qt::QueuedConnection);
    }
    QStringList texts;
};

TEST_F(Operations, TheSummaryCountsEachOperationOnceAndListsEachFolderOnce)
{
    const auto success = add("PhoneOperation", -1, QellAsyncOperation::CopyToPhone);
    const auto failure = add("PhoneOperation", -1, QellAsyncOperation::CopyToPhone);
    const auto install = add("PhoneOperation", -1, QellAsyncOperation::InstallApplication);
    auto* results = new QellAsyncOperationResults(manager.get());
    Answerer answerer(results);
    support::ThreadSpy memory(results, &QellAsyncOperationResults::Sig_doMemoryUpdate);
    manager->addOperation(results);
    for (int id : ids)
        results->addToTarget(id);

    results->addToSuccess(ids[0]);
    results->addFile("\\\\E:\\Music\\");
    results->addFile("\\\\e:\\music\\");
    results->addToFailed(ids[1]);
    results->addToSuccess(ids[1]);
    results->addToFailed(ids[2]);
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return !answerer.texts.isEmpty(); }));
    EXPECT_EQ(answerer.texts.first(), "Location of files:\nE:\\Music\\\n"
                                      "1/2 files transferred \n0/1 application installed ");
    EXPECT_TRUE(waitUntil([&] { return memory.size() == 1; }));
    for (const auto& trace : {success, failure, install})
        trace->released = true;
}

/// A copy cancelled as it succeeds, whose thread has ended when another step of the manager
/// comes before its signals do: they reach the summary before its cancel, so it counts as sent.
TEST_F(Operations, AnOperationIsReapedOnlyBehindTheSignalsOfItsThread)
{
    const auto trace = std::make_shared<Trace>();
    auto* copy = new Transfer(manager.get(), trace);
    const int id = manager->addOperation(copy);
    auto* results = new QellAsyncOperationResults(manager.get());
    Answerer answerer(results);
    QObject::connect(copy, &QellAsyncOperation::Sig_operationSuccess, results,
                     &QellAsyncOperationResults::addToSuccess);
    QObject::connect(copy, &QellAsyncOperation::Sig_operationCancelled, results,
                     &QellAsyncOperationResults::addToFailed);
    manager->addOperation(results);
    results->addToTarget(id);
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return trace->started.load(); }));

    manager->cancel(id);
    trace->released = true;
    ASSERT_TRUE(copy->wait(30000));
    manager->scheduleThreads();
    EXPECT_EQ(manager->getOperation(id), copy) << "its signals are still on their way";

    ASSERT_TRUE(waitUntil([&] { return !answerer.texts.isEmpty(); }));
    EXPECT_EQ(answerer.texts.first(), "1/1 file transferred ");
    EXPECT_TRUE(waitUntil([&] { return manager->operationCount() == 0; }));
}

} // namespace
