/*
 * Drives a CAsyncManager through small operations and judges it by the order of the lines they
 * leave in one shared log. A test adds operations, calls scheduleThreads() and then serves events
 * until a condition holds. Serving events matters because each worker's "ran" line is written in
 * the test's thread, and the worker blocks until that has happened. Operations that must outlast a
 * cancel wait on the fixture's semaphore, and QPointers show when an object has really been
 * deleted.
 */
#include "corbane/async/asyncmanager.h"
#include "corbane/async/asyncoperation.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using support::waitUntil;

/// Runs a function, and writes what becomes of it into a log.
class Operation : public CAsyncOperation
{
public:
    Operation(CAsyncManager& manager, int dependency, QStringList& log, const QString& name)
        : CAsyncOperation(&manager, dependency)
        , m_log(log)
        , m_name(name)
    {
        // There is no context object, so the lambda runs directly in whichever thread emits the
        // signal. It refers to the log, which must therefore outlive the operation.
        connect(this, &CAsyncOperation::operationFinished, [&log, name] { log << name + " gone"; });
    }

    void run() override
    {
        // Executed by the worker, while this object lives in the thread that created it. The
        // blocking queued call thus writes the line there, so the log needs no lock, and work()
        // starts only once the line is in. If that thread serves no events, the worker stays stuck
        // here.
        const auto note = [&log = m_log, name = m_name] { log << name + " ran"; };
        QMetaObject::invokeMethod(this, note, Qt::BlockingQueuedConnection);
        work();
    }

    // Writes to the log directly, unlike run(), and so relies on being called in the test's
    // thread.
    void onCancelled() override { m_log << m_name + " cancelled"; }
    QString getResourceName() override { return resource; }

    QString resource = "Default";
    std::function<void()> work = [] {};

private:
    QStringList& m_log;
    QString m_name;
};

/// Owns a manager whose workers call it through blocking queued calls, as a message manager is.
class Owner : public QObject
{
public:
    void answer() { ++answers; }

    // As a member it is destroyed before the QObject base of its owner. Calls queued for the owner
    // are thus still pending while the manager shuts down, and are dropped only afterwards.
    CAsyncManager manager;
    int answers = 0;
};

class AsyncManager : public testing::Test
{
protected:
    Operation* create(const QString& name, int dependency = 0)
    {
        return new Operation(*manager, dependency, log, name);
    }

    // Returns the ID the manager assigned, which later operations can name as their dependency.
    // IDs start at 1, so the default of 0 names no operation.
    int add(const QString& name, int dependency = 0)
    {
        return manager->addOperation(create(name, dependency));
    }

    /// Serves events until the manager holds no operation.
    [[nodiscard]] bool idle() const
    {
        return waitUntil([this] { return manager->getOperationCount() == 0; });
    }

    /// Starts an operation that goes on, cancelled or not, until `gate` is released.
    QPointer<Operation> startBlocked(const QString& name, const QString& resource = "Default")
    {
        Operation* operation = create(name);
        operation->resource = resource;
        // Ignores isCancelled() on purpose: only a release of the gate ends this thread.
        operation->work = [this] { gate.acquire(); };
        manager->addOperation(operation);
        manager->scheduleThreads();
        EXPECT_TRUE(waitUntil([&] { return log.contains(name + " ran"); }));
        return operation;
    }

    QStringList log;
    QSemaphore gate;
    // Declared last so that it is destroyed first: operations cancelled by its destructor still
    // write to the log.
    std::unique_ptr<CAsyncManager> manager = std::make_unique<CAsyncManager>();
};

TEST_F(AsyncManager, RunsOperationsOfOneResourceInTurn)
{
    // A null operation is refused with 0 and uses up no ID, as "a" still gets 1.
    EXPECT_EQ(manager->addOperation(nullptr), 0);
    EXPECT_EQ(add("a"), 1);
    // No operation has the ID 999, and a dependency that does not exist holds nothing back.
    EXPECT_EQ(add("b", 999), 2);
    manager->scheduleThreads();
    ASSERT_TRUE(idle());

    EXPECT_EQ(log, QStringList({"a ran", "a gone", "b ran", "b gone"}));
    EXPECT_EQ(manager->getOperation(1), nullptr);
}

TEST_F(AsyncManager, AnOperationThatWaitsForAnotherIsOvertaken)
{
    const int slow = startBlocked("slow", "Other")->getOperationID();
    // Shares the resource "Default" with "free" and is queued ahead of it, so only the dependency
    // can explain why "free" goes first.
    add("dependent", slow);
    add("free");
    ASSERT_TRUE(waitUntil([&] { return log.contains("free gone"); }));
    EXPECT_FALSE(log.contains("dependent ran"));

    gate.release();
    ASSERT_TRUE(idle());
    // Skips the three lines already there: "slow ran", "free ran" and "free gone".
    EXPECT_EQ(log.mid(3), QStringList({"slow gone", "dependent ran", "dependent gone"}));
}

TEST_F(AsyncManager, CancellingTakesTheDependencyAndTheFirstDependentAlong)
{
    const int first = add("first");
    const int middle = add("middle", first);
    add("last", middle);
    add("spared", middle);
    // The IDs are 1 to 4 and this cancels 2: its dependency 1 goes first, then 2 itself, then 3,
    // the first to depend on it. Operation 4 also names 2 but stays, and runs once 2 is gone.
    // Nothing has been scheduled yet, so no cancelled operation logs "ran".
    manager->cancel(middle);
    manager->scheduleThreads();
    ASSERT_TRUE(idle());

    EXPECT_EQ(log, QStringList({"first cancelled", "first gone", "middle cancelled", "middle gone",
                                "last cancelled", "last gone", "spared ran", "spared gone"}));
}

TEST_F(AsyncManager, AbandonsAThreadThatHangsAndDeletesItWhenItEnds)
{
    const QPointer<Operation> hanging = startBlocked("hanging");
    add("next");
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    manager->cancel(hanging->getOperationID());
    ASSERT_TRUE(idle());

    // "next" needs the same resource, so it can start only after the hanging operation has been
    // given up, which takes the whole grace period.
    EXPECT_GT(sinceCancel.elapsed(), CAsyncManager::kCancelGraceMs);
    const QStringList expected = {"hanging ran", "hanging cancelled", "hanging gone", "next ran",
                                  "next gone"};
    EXPECT_EQ(log, expected);

    manager.reset();
    // The abandoned operation outlives even its manager, since its thread is still running. The
    // wait below also keeps the gate alive until that thread has left it.
    ASSERT_TRUE(hanging);
    gate.release();
    EXPECT_TRUE(waitUntil([&] { return !hanging; }));
    EXPECT_EQ(log, expected);
}

TEST_F(AsyncManager, WhatAThreadReportedArrivesBeforeItsOperationIsDeleted)
{
    Operation* reporting = create("reporting");
    reporting->work = [reporting] { emit reporting->progress(reporting->getOperationID(), 50); };
    // With the manager as context the signal, emitted in the worker, is queued to the test's
    // thread. Without it the lambda would write to the log from the worker.
    QObject::connect(reporting, &CAsyncOperation::progress, manager.get(),
                     [this](int, int percent) { log << "reported " + QString::number(percent); });
    manager->addOperation(reporting);
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return log.contains("reporting ran"); }));

    // A scheduling tick between the thread's end and the delivery of what it queued.
    reporting->wait();
    // wait() serves no events, so the report can still be queued here. Deleting the finished
    // operation at once would log "gone" ahead of "reported 50".
    manager->scheduleThreads();
    ASSERT_TRUE(idle());

    EXPECT_EQ(log, QStringList({"reporting ran", "reported 50", "reporting gone"}));
}

TEST_F(AsyncManager, ReceiversMayAddOperationsAndEvenDeleteTheManager)
{
    QObject::connect(manager->getOperation(add("a")), &CAsyncOperation::operationFinished, [&] {
        add("c");
        manager.reset();
    });
    add("b");
    // reset() clears the unique_ptr before it runs the destructor, so during the deletion
    // `manager` is already null and create() would dereference it. The handler for "d" therefore
    // needs this raw pointer.
    CAsyncManager* dying = manager.get();
    QObject::connect(manager->getOperation(add("d")), &CAsyncOperation::operationFinished,
                     [&, dying] { dying->addOperation(new Operation(*dying, 0, log, "late")); });
    manager->scheduleThreads();

    ASSERT_TRUE(waitUntil([&] { return !manager; }));
    // "c" is added while "a" is being reported and "late" while the manager is being destroyed;
    // both are still cancelled and reported, in the order they were added.
    EXPECT_EQ(log, QStringList({"a ran", "a gone", "b cancelled", "b gone", "d cancelled", "d gone",
                                "c cancelled", "c gone", "late cancelled", "late gone"}));
}

// The deletion serves no events: a thread that ends once cancelled is waited for, one that waits
// for this thread is abandoned at the deadline and ends once the events it waits on are dropped.
TEST_F(AsyncManager, DeletionWaitsForTheThreadsAgainstOneDeadlineWithoutServingEvents)
{
    Operation* stopping = create("stopping");
    stopping->resource = "Other";
    stopping->work = [stopping] {
        while (!stopping->isCancelled())
            QThread::msleep(1);
    };
    manager->addOperation(stopping);
    const QPointer<Operation> queued = create("queued", stopping->getOperationID());
    manager->addOperation(queued);
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return log.contains("stopping ran"); }));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A zero interval fires on every pass of the event loop, so a single tick would betray that
    // the deletion served events.
    ticker.start(0);

    manager.reset();
    EXPECT_EQ(ticks, 0);
    // Checked before any further events are served, so the operation must have been deleted
    // outright and not by deleteLater().
    EXPECT_FALSE(queued);
    EXPECT_EQ(log, QStringList({"stopping ran", "stopping cancelled", "stopping gone",
                                "queued cancelled", "queued gone"}));
}

TEST_F(AsyncManager, DeletionAbandonsAWorkerThatWaitsForThisThread)
{
    auto* owner = new Owner;
    auto* asking = new Operation(owner->manager, 0, log, "asking");
    const QPointer<Operation> alive(asking);
    QSemaphore asks;
    // Asks once, cancelled or not: the question is queued before or during the deletion.
    asking->work = [owner, &asks] {
        asks.release();
        QMetaObject::invokeMethod(owner, &Owner::answer, Qt::BlockingQueuedConnection);
    };
    owner->manager.addOperation(asking);
    owner->manager.scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return log.contains("asking ran"); }));
    asks.acquire();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);

    QElapsedTimer deletion;
    deletion.start();
    delete owner;
    EXPECT_GE(deletion.elapsed(), CAsyncManager::kDeletionWaitMs);
    // The deadline for a deletion is shorter than the grace period of a cancel, and the elapsed
    // time must fall between the two.
    EXPECT_LT(deletion.elapsed(), CAsyncManager::kCancelGraceMs);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log, QStringList({"asking ran", "asking cancelled", "asking gone"}));
    EXPECT_TRUE(waitUntil([&] { return !alive; })) << "the abandoned thread ends";
}

TEST_F(AsyncManager, AnEndServesWorkersThatCallThisThreadAndIsReportedOnceTheLastHasGone)
{
    auto* owner = new Owner;
    const QPointer<Owner> alive(owner);
    auto* asking = new Operation(owner->manager, 0, log, "asking");
    asking->work = [asking, owner] {
        // Each round needs an answer from the test's thread, so the worker can notice the cancel
        // only if events are served after endOperations().
        while (!asking->isCancelled())
            QMetaObject::invokeMethod(owner, &Owner::answer, Qt::BlockingQueuedConnection);
    };
    owner->manager.addOperation(asking);
    owner->manager.scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return owner->answers > 0; }));

    QObject::connect(&owner->manager, &CAsyncManager::operationsEnded, owner, [&log = log, owner] {
        log << "ended";
        // Deferred, because the owner holds the manager that is emitting this signal.
        owner->deleteLater();
    });
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    owner->manager.endOperations();
    // Added after the end has begun, it is cancelled without running, and the end is reported only
    // after it has gone.
    owner->manager.addOperation(new Operation(owner->manager, 0, log, "late"));
    owner->manager.scheduleThreads();
    EXPECT_FALSE(log.contains("ended")) << "the end is reported from the event loop";

    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    EXPECT_LT(sinceEnd.elapsed(), CAsyncManager::kCancelGraceMs) << "no worker may be left waiting";
    EXPECT_EQ(log, QStringList({"asking ran", "asking cancelled", "asking gone", "late cancelled",
                                "late gone", "ended"}));
}

TEST_F(AsyncManager, AnEndWithNothingToEndIsStillReportedFromTheEventLoop)
{
    QObject::connect(manager.get(), &CAsyncManager::operationsEnded, [&] { log << "ended"; });
    manager->endOperations();
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return log.contains("ended"); }));

    // The manager takes and runs operations again after an end, and running empty a second time
    // reports nothing.
    add("after");
    manager->scheduleThreads();
    ASSERT_TRUE(idle());
    EXPECT_EQ(log, QStringList({"ended", "after ran", "after gone"})) << "an end is reported once";
}

TEST_F(AsyncManager, AnEndAbandonsAThreadThatHangsWhileThisThreadGoesOn)
{
    const QPointer<Operation> hanging = startBlocked("hanging");
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QObject::connect(manager.get(), &CAsyncManager::operationsEnded, [&] { log << "ended"; });
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    manager->endOperations();

    ASSERT_TRUE(waitUntil([&] { return log.contains("ended"); }));
    EXPECT_GT(sinceEnd.elapsed(), CAsyncManager::kCancelGraceMs);
    // Asks for half the ticks the grace period has room for, to allow for late timers: 1000 ms
    // would hold 20, and more than 10 would have to arrive.
    EXPECT_GT(ticks, CAsyncManager::kCancelGraceMs / 50 / 2) << "the end must not hold this thread";
    EXPECT_EQ(log, QStringList({"hanging ran", "hanging cancelled", "hanging gone", "ended"}));

    manager.reset();
    ASSERT_TRUE(hanging);
    gate.release();
    EXPECT_TRUE(waitUntil([&] { return !hanging; }));
}

} // namespace
