#include "corbane/async/asyncmanager.h"
#include "corbane/async/asyncoperation.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <ctime>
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
        connect(this, &CAsyncOperation::operationFinished, [&log, name] { log << name + " gone"; });
    }

    void run() override
    {
        const auto note = [&log = m_log, name = m_name] { log << name + " ran"; };
        QMetaObject::invokeMethod(this, note, Qt::BlockingQueuedConnection);
        work();
    }

    void onCancelled() override { m_log << m_name + " cancelled"; }
    QString getResourceName() override { return resource; }

    QString resource = "Default";
    std::function<void()> work = [] {};

private:
    QStringList& m_log;
    QString m_name;
};

class AsyncManager : public testing::Test
{
protected:
    Operation* create(const QString& name, int dependency = 0)
    {
        return new Operation(*manager, dependency, log, name);
    }

    int add(const QString& name, int dependency = 0)
    {
        return manager->addOperation(create(name, dependency));
    }

    /// Starts an operation that goes on, cancelled or not, until `gate` is released.
    QPointer<Operation> startBlocked(const QString& name, const QString& resource = "Default")
    {
        Operation* operation = create(name);
        operation->resource = resource;
        operation->work = [this] { gate.acquire(); };
        manager->addOperation(operation);
        manager->scheduleThreads();
        EXPECT_TRUE(waitUntil([&] { return log.contains(name + " ran"); }));
        return operation;
    }

    QStringList log;
    QSemaphore gate;
    std::unique_ptr<CAsyncManager> manager = std::make_unique<CAsyncManager>();
};

TEST_F(AsyncManager, RunsOperationsOfOneResourceInTurn)
{
    EXPECT_EQ(manager->addOperation(nullptr), 0);
    EXPECT_EQ(add("a"), 1);
    EXPECT_EQ(add("b", 999), 2);
    manager->waitForOperations();

    EXPECT_EQ(log, QStringList({"a ran", "a gone", "b ran", "b gone"}));
    EXPECT_EQ(manager->getOperation(1), nullptr);
}

TEST_F(AsyncManager, AnOperationThatWaitsForAnotherIsOvertaken)
{
    const int slow = startBlocked("slow", "Other")->getOperationID();
    add("dependent", slow);
    add("free");
    ASSERT_TRUE(waitUntil([&] { return log.contains("free gone"); }));
    EXPECT_FALSE(log.contains("dependent ran"));

    gate.release();
    manager->waitForOperations();
    EXPECT_EQ(log.mid(3), QStringList({"slow gone", "dependent ran", "dependent gone"}));
}

TEST_F(AsyncManager, CancellingTakesTheDependencyAndTheFirstDependentAlong)
{
    const int first = add("first");
    const int middle = add("middle", first);
    add("last", middle);
    add("spared", middle);
    manager->cancel(middle);
    manager->waitForOperations();

    EXPECT_EQ(log, QStringList({"first cancelled", "first gone", "middle cancelled", "middle gone",
                                "last cancelled", "last gone", "spared ran", "spared gone"}));
}

TEST_F(AsyncManager, AbandonsAThreadThatHangsAndDeletesItWhenItEnds)
{
    const QPointer<Operation> hanging = startBlocked("hanging");
    add("next");
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    const std::clock_t processorTime = std::clock();
    manager->cancel(hanging->getOperationID());
    manager->waitForOperations();

    EXPECT_GT(sinceCancel.elapsed(), CAsyncManager::kCancelGraceMs);
    EXPECT_LT(std::clock() - processorTime, CLOCKS_PER_SEC / 2) << "waiting must not spin";
    const QStringList expected = {"hanging ran", "hanging cancelled", "hanging gone", "next ran",
                                  "next gone"};
    EXPECT_EQ(log, expected);

    manager.reset();
    ASSERT_TRUE(hanging);
    gate.release();
    EXPECT_TRUE(waitUntil([&] { return !hanging; }));
    EXPECT_EQ(log, expected);
}

TEST_F(AsyncManager, WhatAThreadReportedArrivesBeforeItsOperationIsDeleted)
{
    Operation* reporting = create("reporting");
    reporting->work = [reporting] { emit reporting->progress(reporting->getOperationID(), 50); };
    QObject::connect(reporting, &CAsyncOperation::progress, manager.get(),
                     [this](int, int percent) { log << "reported " + QString::number(percent); });
    manager->addOperation(reporting);
    manager->scheduleThreads();
    ASSERT_TRUE(waitUntil([&] { return log.contains("reporting ran"); }));

    // A scheduling tick between the thread's end and the delivery of what it queued.
    reporting->wait();
    manager->scheduleThreads();
    manager->waitForOperations();

    EXPECT_EQ(log, QStringList({"reporting ran", "reported 50", "reporting gone"}));
}

TEST_F(AsyncManager, ReceiversMayAddWaitAndEvenDeleteTheManager)
{
    QObject::connect(manager->getOperation(add("a")), &CAsyncOperation::operationFinished, [&] {
        add("c");
        manager->waitForOperations();
        add("d");
        manager.reset();
    });
    add("b");

    ASSERT_TRUE(waitUntil([&] { return !manager; }));
    EXPECT_EQ(log, QStringList({"a ran", "a gone", "b ran", "b gone", "c ran", "c gone",
                                "d cancelled", "d gone"}));
}

} // namespace
