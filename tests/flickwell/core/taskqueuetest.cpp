/*
 * Drives the task queue against a simulated phone and checks the task states, files and errors
 * that result. A test typically sets a fault on the phone, such as a hang or a delay in one named
 * call, to hold a task at a known point, then acts on the queue, clears the fault and waits for
 * the queue to finish. The fault has to be set before the task that should meet it is added. The
 * second fixture holds back the phone's list of memories instead, so that copies are queued before
 * their target is known.
 */
#include "flickwell/core/base/product.h"
#include "flickwell/fixtures/corefixture.h"
#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/wait.h"

#include <QDir>

#include <thread>

using namespace flickwell;
using support::waitUntil;

namespace {

class TaskQueue : public CoreFixture
{
protected:
    TaskQueue()
    {
        connectPhone();
        // Counts the signals instead of setting a flag, so that a second one for the same
        // unplugging would show.
        QObject::connect(&queue, &CTaskManager::transfersInterrupted, [this] { ++interruptions; });
    }

    void hangCopies() { phone->fault({"hang", "--function", "SARVCopyFile"}); }

    /// Waits until `task`'s copy is under way on the phone, each piece of it taking 200 ms.
    void waitForSlowCopy(const CTaskItem* task)
    {
        // Needs slowCopies() beforehand. Once progress is above zero the copy has begun, so
        // whatever the test does next meets it in the middle of the file.
        ASSERT_TRUE(waitUntil([&] { return task->progress() > 0; }));
    }
    void slowCopies() { phone->fault({"slow", "200", "--function", "SARVCopyFile"}); }
    // Large enough for a slowed copy to be still under way when a test cancels or removes it.
    static QByteArray largeVideo() { return QByteArray(20'000'000, 'v'); }

    void waitForState(const CTaskItem* task, TaskState state)
    {
        ASSERT_TRUE(waitUntil([&] { return task->state() == state; }));
    }

    int interruptions = 0;
};

} // namespace

TEST_F(TaskQueue, RunsOneConversionAndOneCopyInTheGivenOrder)
{
    QStringList started;
    int converting = 0;
    int copying = 0;
    // The count goes up inside the check and down again when a conversion ends. A second
    // conversion that started before the first had ended would make it 2 and fail the test. Copies
    // are counted in the same way.
    QObject::connect(&queue, &CTaskManager::conversionStarted, [&] { EXPECT_EQ(++converting, 1); });
    QObject::connect(&queue, &CTaskManager::conversionEnded, [&] { --converting; });
    QObject::connect(&queue, &CTaskManager::copyStarted, [&](const QString& name) {
        EXPECT_EQ(++copying, 1);
        started << name;
    });
    QObject::connect(&queue, &CTaskManager::copyEnded, [&] { --copying; });

    const QString clip = support::makeClip("clip.avi");
    // Three records of one clip ask for the same target name, which the check of the numbered name
    // below relies on.
    std::array converted{recordOf(clip), recordOf(clip), recordOf(clip)};
    FileItem first = recordOf(collectionFile("first.mp4", "1"));
    FileItem second = recordOf(collectionFile("second.mp4", "2"));
    FileItem third = recordOf(collectionFile("third.mp4", "3"));
    FileItem doomed = recordOf(collectionFile("doomed.mp4", "4"));

    // Holds the first copy inside its call, so that the tasks behind it can be cancelled and
    // reordered while they still wait.
    hangCopies();
    for (FileItem& record : converted)
        addTask(record, TaskKind::ConvertToCollection);
    for (FileItem* record : {&first, &second, &third})
        addTask(*record, TaskKind::CopyToPhone);
    // Three conversions and three copies make 6.
    EXPECT_EQ(queue.GetOngoingTransfersCount(), 6);
    // Adds a record that already has a task. The list of started copies, which has first.mp4 just
    // once, shows that no second copy comes of it.
    EXPECT_EQ(queue.AddTasks({&first}, {&first}, TaskKind::CopyToPhone, device()), 1);
    queue.CancelTasks({converted[1].task()});
    waitForState(first.task(), TASK_COPYING_TO_PHONE);

    addTask(doomed, TaskKind::DeleteFromPC); // It has no row, so no order names it.
    // Puts third before second. The copy of first is already running, so its place at the end
    // changes nothing, and the copies start as first, third, second. The cancelled converted[1] is
    // left out.
    queue.UpdateTaskOrder({&converted[0], &converted[2], &third, &second, &first});
    // The deletion ends while the copy still hangs, as the fault is cleared only afterwards. So a
    // deletion does not wait its turn behind the copies.
    ASSERT_TRUE(waitUntil([&] { return !doomed.exists(); }));
    phone->clearFaults();
    waitForQueue();

    EXPECT_EQ(started, QStringList({"first.mp4", "third.mp4", "second.mp4"}));
    for (const FileItem* copied : {&first, &second, &third})
        EXPECT_EQ(copied->taskState(), TASK_COPIED_TO_PHONE);
    EXPECT_EQ(converted[0].taskState(), TASK_CONVERTED);
    // A cancelled task ends in the same state as a failed one.
    EXPECT_EQ(converted[1].taskState(), TASK_FAILED);
    // The first conversion takes clip.mp4 and the second was cancelled, so the third gets the
    // first free number, 1.
    EXPECT_TRUE(converted[2].task()->pcPath().endsWith("clip (1).mp4"));
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\second.mp4)"), "2");
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(TaskQueue, CancellingBetweenConversionAndCopySparesTheNextConversion)
{
    hangCopies();
    FileItem blocker = recordOf(collectionFile("blocker.mp4", "1"));
    FileItem waiting = recordOf(support::makeClip("waiting.avi"));
    // A longer clip, to keep its conversion going while the other task is cancelled.
    FileItem next = recordOf(support::makeClip("next.avi", {.seconds = 4}));
    addTask(waiting, TaskKind::ConvertToPhone);
    addTask(next, TaskKind::ConvertToCollection);
    // Added last but copied first, because the task for waiting has to be converted before it can
    // be copied. It then occupies the phone, and waiting is held between its two steps.
    addTask(blocker, TaskKind::CopyToPhone);
    waitForState(waiting.task(), TASK_PENDING_COPY_TO_PHONE);
    // The copy that runs later in the list holds it back.
    ASSERT_TRUE(waitUntil([&] { return next.taskState() != TASK_PENDING_CONVERT; }));
    EXPECT_EQ(waiting.taskState(), TASK_PENDING_COPY_TO_PHONE);

    // At this point waiting has no conversion running, but next may have one. A cancellation that
    // simply stopped the current conversion would hit the wrong task, and next would not reach
    // TASK_CONVERTED.
    queue.CancelTasks({waiting.task()});
    phone->clearFaults();
    waitForQueue();
    EXPECT_EQ(waiting.taskState(), TASK_FAILED);
    EXPECT_EQ(next.taskState(), TASK_CONVERTED);
    EXPECT_TRUE(waiting.exists());
    // There is no waiting.mp4 here: the converted video of a cancelled task does not stay in the
    // collection, while its source does.
    EXPECT_EQ(QDir(FileManager::myCollectionFolder()).entryList(QDir::Files),
              QStringList({"blocker.mp4", "next.mp4"}));
}

TEST_F(TaskQueue, RemovingBetweenConversionAndCopyKeepsTheConvertedVideo)
{
    hangCopies();
    FileItem blocker = recordOf(collectionFile("blocker.mp4", "1"));
    FileItem waiting = recordOf(support::makeClip("waiting.avi"));
    addTask(waiting, TaskKind::ConvertToPhone);
    addTask(blocker, TaskKind::CopyToPhone);
    waitForState(waiting.task(), TASK_PENDING_COPY_TO_PHONE);

    queue.RemoveTasks({waiting.task()});
    phone->clearFaults();
    waitForQueue();
    // Here waiting.mp4 is present, in contrast to the cancelled task of the test before.
    EXPECT_EQ(QDir(FileManager::myCollectionFolder()).entryList(QDir::Files),
              QStringList({"blocker.mp4", "waiting.mp4"}));
}

TEST_F(TaskQueue, UnpluggingInterruptsOnceAndKeepsTheOlderFile)
{
    // An older file under the name that the running copy is going to write, to show that a broken
    // copy leaves it alone.
    phone->putFile(R"(E:\Videos\a.mp4)", "old");
    FileItem running = recordOf(collectionFile("a.mp4", QByteArray(20'000'000, 'n')));
    FileItem pending = recordOf(collectionFile("b.mp4", "b"));
    phone->fault({"slow", "200", "--function", "SARVCopyFile"});
    addTask(running, TaskKind::CopyToPhone);
    addTask(pending, TaskKind::CopyToPhone);
    ASSERT_TRUE(waitUntil([&] { return running.task()->progress() > 0; }));

    phone->unplug();
    waitForQueue();
    // The queue can finish before the loss of the phone has been noticed, so this is waited for
    // separately. The pending events are then handled so that a late second interruption would be
    // counted before the check.
    ASSERT_TRUE(waitUntil([&] { return !device(); }));
    support::processPendingEvents();
    EXPECT_EQ(interruptions, 1);
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(running.statusText(), "Failed");
    // The task that was still waiting fails along with the running one, but there is one
    // interruption for both.
    EXPECT_EQ(pending.statusText(), "Failed");
    EXPECT_TRUE(running.exists());
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\a.mp4)"), "old");
    // Hidden files are listed too, so that a partial copy left under another name would be found.
    EXPECT_EQ(QDir(phone->pcPath(R"(E:\Videos)")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"a.mp4"});
}

TEST_F(TaskQueue, AFullMemoryIsReported)
{
    phone->fault({"full"});
    FileItem record = recordOf(collectionFile("a.mp4", "a"));
    addTask(record, TaskKind::CopyToPhone);
    waitForQueue();
    EXPECT_EQ(record.taskState(), TASK_FAILED);
    // Has to be an ASSERT, since first() must not be called on an empty list.
    ASSERT_EQ(shownErrors().size(), 1);
    EXPECT_TRUE(shownErrors().first().startsWith("Phone memory is full."));
}

TEST_F(TaskQueue, AConversionAsksThePhoneForItsTypeOffTheGuiThread)
{
    // Should the GUI thread ask after all, the phone is let go so that the test ends.
    phone->fault({"hang", "--function", "SARVGetDeviceInfo"});
    // Both flags are shared by two threads, hence atomic. They are declared before the thread so
    // that they outlive it: locals are destroyed in reverse order, and the destructor of
    // std::jthread requests a stop and joins. A test that returns early therefore ends the watcher
    // as well.
    std::atomic<bool> converting = false;
    std::atomic<bool> letGo = false;
    const std::jthread safety([&](std::stop_token stop) {
        // False means that the wait timed out with neither a conversion nor a stop request. The
        // watcher then clears the fault to free a GUI thread stuck in the call, and records that
        // it had to.
        if (!waitUntil([&] { return converting || stop.stop_requested(); })) {
            letGo = true;
            phone->clearFaults();
        }
    });
    FileItem record = recordOf(support::makeClip("clip.avi"));
    addTask(record, TaskKind::ConvertToCollection);
    ASSERT_TRUE(waitUntil([&] { return record.taskState() == TASK_CONVERTING; }));
    converting = true;
    // The state alone would not settle the question, as a blocked GUI thread would also get to
    // TASK_CONVERTING once the watcher had freed it. This flag tells the two cases apart.
    EXPECT_FALSE(letGo);

    phone->clearFaults();
    waitForQueue();
    EXPECT_EQ(record.taskState(), TASK_CONVERTED);
}

TEST_F(TaskQueue, ACopyToThePcIsRetriedUnlessCancelled)
{
    phone->putFile(R"(E:\Videos\a.mp4)", largeVideo());
    refreshCollection();
    FileItem& record = *collectionItem("a.mp4");

    slowCopies();
    waitForSlowCopy(addTask(record, TaskKind::CopyToPC));
    queue.CancelTasks({record.task()});
    waitForQueue();
    EXPECT_EQ(record.taskState(), TASK_FAILED);
    // A cancelled copy leaves nothing behind, not even part of the file.
    EXPECT_TRUE(QDir(FileManager::myCollectionFolder()).isEmpty());

    // Lifts the delay of the first half before the new fault is set, or the second copy would be
    // slow too.
    phone->clearFaults();
    // One call fails with a time-out. As the whole video arrives all the same and no error is
    // shown, the copy must have been tried again.
    phone->failCall("SARVCopyFile", phone::ESARV_FAILED_TIMEOUT, 1);
    addTask(record, TaskKind::CopyToPC);
    waitForQueue();
    EXPECT_EQ(support::readFile(record.task()->pcPath()), largeVideo());
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(TaskQueue, RemovingStopsAndDeletesTasks)
{
    phone->putFile(R"(E:\Videos\a.mp4)", "old");
    slowCopies();
    FileItem running = recordOf(collectionFile("a.mp4", largeVideo()));
    FileItem pending = recordOf(collectionFile("b.mp4", "b"));
    addTask(running, TaskKind::CopyToPhone);
    addTask(pending, TaskKind::CopyToPhone);
    waitForSlowCopy(running.task());

    queue.RemoveTasks({running.task(), pending.task()});
    // Checked without waiting: the queue has to count removed tasks as ended as soon as
    // RemoveTasks() returns. The tasks themselves may go a little later, which is why the next
    // check waits for the records to lose them.
    EXPECT_TRUE(queue.AllTasksEnded());
    EXPECT_TRUE(waitUntil([&] { return !running.task() && !pending.task(); }));
    EXPECT_TRUE(running.exists() && pending.exists());
    // The stopped copy has to close what it opened on the phone.
    EXPECT_EQ(phone->openHandleCount(), 0);
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\a.mp4)"), "old");
    EXPECT_EQ(QDir(phone->pcPath(R"(E:\Videos)")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"a.mp4"});
}

TEST_F(TaskQueue, ADeletionTouchesOnlyItsOwnFile)
{
    FileItem vanished = recordOf(collectionFile("clip.3gp", "a"));
    // Differs from the deleted file in its extension alone, so a deletion that went by the base
    // name would take it along.
    const QString neighbour = collectionFile("clip.mp4", "b");
    // The file is gone before its deletion runs, so the task finds nothing under its own path.
    QFile::remove(vanished.path());
    addTask(vanished, TaskKind::DeleteFromPC);
    waitForQueue();
    EXPECT_TRUE(QFile::exists(neighbour));
}

TEST_F(TaskQueue, FetchingTwoVideosOfOneNameKeepsBoth)
{
    const QString older = collectionFile("a.mp4", "older");
    phone->putFile(R"(C:\Videos\a.mp4)", "from the phone memory");
    phone->putFile(R"(E:\Videos\a.mp4)", "from the card");
    const QStringList phonePaths{R"(C:\Videos\a.mp4)", R"(E:\Videos\a.mp4)"};
    // Filled in by hand instead of read from the collection, so that two records with the same
    // file name can both ask to replace the file on the PC.
    std::array<FileItem, 2> fetched;
    for (int index = 0; index < 2; ++index) {
        fetched[index].phone.path = phonePaths[index];
        fetched[index].phone.exists = true;
        fetched[index].replacesPcFile = true; // The user agreed to replace the older file.
        addTask(fetched[index], TaskKind::CopyToPC);
    }
    waitForQueue();

    EXPECT_EQ(fetched[0].taskState(), TASK_COPIED_TO_PC);
    EXPECT_EQ(fetched[1].taskState(), TASK_COPIED_TO_PC);
    const QString folder = FileManager::myCollectionFolder();
    // Folders and hidden files are included, so that a leftover temporary entry would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a (1).mp4", "a.mp4"}));
    // The permission to replace covers the older file, not the video fetched a moment before. The
    // first copy overwrites a.mp4, and the second finds that name taken by its sibling and becomes
    // "a (1).mp4".
    EXPECT_EQ(support::readFile(older), "from the phone memory");
    EXPECT_EQ(support::readFile(folder + "/a (1).mp4"), "from the card");
    EXPECT_EQ(fetched[1].task()->pcPath(), folder + "/a (1).mp4");
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(TaskQueue, AFailedDeletionOnThePhoneKeepsTheFileAndTellsWhy)
{
    phone->putFile(R"(E:\Videos\kept.mp4)", "kept");
    phone->putFile(R"(E:\Videos\gone.mp4)", "gone");
    refreshCollection();
    FileItem& kept = *collectionItem("kept.mp4");
    FileItem& gone = *collectionItem("gone.mp4");

    // Meant for the first deletion alone; the second one, of gone.mp4, has to succeed.
    phone->failCall("SARVDeleteFile", phone::ESARV_FAILED_TIMEOUT, 1);
    waitForState(addTask(kept, TaskKind::DeleteFromPhone), TASK_DELETE_FAILED);
    // A failed deletion keeps its task but no longer counts as ongoing.
    EXPECT_EQ(queue.GetOngoingTransfersCount(), 0);
    addTask(gone, TaskKind::DeleteFromPhone);
    waitForQueue();

    EXPECT_TRUE(QFile::exists(phone->pcPath(R"(E:\Videos\kept.mp4)")));
    EXPECT_FALSE(QFile::exists(phone->pcPath(R"(E:\Videos\gone.mp4)")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().title, "Deleting file 'kept.mp4' from phone failed.");
    EXPECT_EQ(shownErrors(), QStringList{"Operation failed because of timeout."});
}

TEST_F(TaskQueue, OfTheDeletionsOnlyOneThatFailsOnThePhoneReportsToTheTransfers)
{
    QStringList reports;
    // Connects to a task at the moment it is created, before it can have anything to report. The
    // lambdas refer to locals of this test, and receiver is the context object of the connections.
    QObject::connect(&queue, &CTaskManager::taskCreated, &receiver, [&](CTaskItem* task) {
        QObject::connect(task, &CTaskItem::transferViewUpdatedSlot, &receiver,
                         [&](FileItem* record, bool ended) {
                             reports << QString("%1 %2 %3")
                                            .arg(record->fileName(), record->statusText(),
                                                 ended ? "ended" : "");
                         });
    });
    int failures = 0;
    QObject::connect(&queue, &CTaskManager::SetStatusFailedSignal, &receiver, [&] { ++failures; });

    phone->putFile(R"(E:\Videos\gone.mp4)", "gone");
    phone->putFile(R"(E:\Videos\kept.mp4)", "kept");
    refreshCollection();
    FileItem local = recordOf(collectionFile("local.mp4", "local"));
    // A folder in place of the file cannot be removed, not even by root.
    const QString folder = collectionFile("stuck.mp4/inside", "x").section('/', 0, -2);
    FileItem stuck = recordOf(folder);

    addTask(local, TaskKind::DeleteFromPC);
    addTask(*collectionItem("gone.mp4"), TaskKind::DeleteFromPhone);
    addTask(stuck, TaskKind::DeleteFromPC);
    waitForQueue();
    // Set only after the first three deletions have ended, otherwise gone.mp4 could use up the
    // failure meant for kept.mp4.
    phone->failCall("SARVDeleteFile", phone::ESARV_FAILED_TIMEOUT, 1);
    FileItem& kept = *collectionItem("kept.mp4");
    addTask(kept, TaskKind::DeleteFromPhone);
    waitForQueue();

    EXPECT_FALSE(QFile::exists(local.pc.path));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The text ends in a space because the third part is empty: ended was false for this report.
    EXPECT_EQ(reports, QStringList{"kept.mp4 Failed "});
    // Two deletions failed, stuck on the PC and kept on the phone, but only the one on the phone
    // raises the signal.
    EXPECT_EQ(failures, 1);
    // The failed one stays for its row; those that no row shows are gone.
    EXPECT_EQ(kept.taskState(), TASK_DELETE_FAILED);
    EXPECT_FALSE(stuck.task());
    EXPECT_FALSE(local.task());
    EXPECT_TRUE(queue.AllTasksEnded());
    EXPECT_EQ(queue.GetOngoingTransfersCount(), 0);
}

TEST_F(TaskQueue, ACopyToAMemoryWithoutFolderCountsAsNoPhone)
{
    int noPhone = 0;
    QObject::connect(&queue, &CTaskManager::Copy2PhoneDisconnectedSignal, &receiver,
                     [&] { ++noPhone; });
    setProfileValue("Memory", 5); // The phone has two memories.
    FileItem record = recordOf(collectionFile("a.mp4", "a"));
    addTask(record, TaskKind::CopyToPhone);
    waitForQueue();

    EXPECT_EQ(record.statusText(), "Failed");
    // This signal takes the place of an error message, so none is expected below.
    EXPECT_EQ(noPhone, 1);
    EXPECT_EQ(shownErrors(), QStringList());
}

namespace {

/// A phone that has just been plugged in, whose memories take until release() to be told.
class FirstMemoryReading : public CoreFixture
{
protected:
    // Creates the phone without connecting it. The setting and the hang must both be in place
    // before a test calls dispatcher.init(), which is where the phone is found.
    FirstMemoryReading()
    {
        phone.emplace();
        // With this value the tests expect the copies on drive E:, which cannot be settled while
        // the phone has not told its memories.
        productSettings().setValue("Settings/" + phone->serial() + "/Memory", 1);
        phone->fault({"hang", "--function", "SARVGetMemoryTypes"});
    }
    // Runs before the destructor of the base class, so that a test that stopped at a failed
    // assertion does not leave the phone hanging during the clean-up.
    ~FirstMemoryReading() override { release(); }

    void release() const { phone->clearFaults(); }
};

} // namespace

TEST_F(FirstMemoryReading, CopiesQueuedMeanwhileGoWhereThatReadingSays)
{
    ASSERT_TRUE(dispatcher.init());
    files.setPhoneFromDevice(dispatcher.deviceInfo(phone->serial()));
    // Makes sure that the tasks really are queued before the memories are known.
    ASSERT_FALSE(device()->knowsMemories());

    FileItem copied = recordOf(collectionFile("copied.mp4", "c"));
    FileItem converted = recordOf(support::makeClip("converted.avi"));
    addTask(converted, TaskKind::ConvertToPhone);
    addTask(copied, TaskKind::CopyToPhone);
    ASSERT_TRUE(waitUntil([&] { return converted.taskState() == TASK_PENDING_COPY_TO_PHONE; }));
    // The copy counts as running although it has no target yet: it waits for the reading inside
    // its own step.
    EXPECT_EQ(copied.taskState(), TASK_COPYING_TO_PHONE);
    release();
    waitForQueue();

    EXPECT_EQ(copied.taskState(), TASK_COPIED_TO_PHONE);
    EXPECT_EQ(converted.taskState(), TASK_COPIED_TO_PHONE);
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\copied.mp4)"), "c");
    EXPECT_TRUE(phone->fileContents(R"(E:\Videos\converted.mp4)").size() > 0);
    EXPECT_EQ(shownErrors(), QStringList());
}

TEST_F(FirstMemoryReading, ACopyWaitingForThatReadingCanBeCancelled)
{
    ASSERT_TRUE(dispatcher.init());
    files.setPhoneFromDevice(dispatcher.deviceInfo(phone->serial()));
    FileItem record = recordOf(collectionFile("copied.mp4", "c"));
    addTask(record, TaskKind::CopyToPhone);
    ASSERT_TRUE(waitUntil([&] { return record.taskState() == TASK_COPYING_TO_PHONE; }));

    queue.CancelTasks({record.task()});
    // The queue finishes while the reading still hangs, as release() comes later. So the
    // cancellation itself ends the wait.
    waitForQueue();
    EXPECT_EQ(record.taskState(), TASK_FAILED);
    release();
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\copied.mp4)"), QByteArray());
}
