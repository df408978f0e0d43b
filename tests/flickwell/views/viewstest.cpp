/*
 * Tests the collection, scan and transfer lists and the player panel without a window. Most tests
 * put files on the PC or a virtual phone, fill the lists, act through row buttons, menu slots or
 * mouse events, and then wait for the queue before they compare texts and file contents. Answers
 * to messages are armed before the click that raises them. The panel tests read the positions and
 * the volume that the fixture has recorded.
 */
#include "flickwell/core/base/formats.h"
#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/views/playerpanel.h"
#include "flickwell/views/storagebtns.h"
#include "flickwell/views/viewsfixture.h"
#include "support/files.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace flickwell;
using support::waitUntil;

namespace {

// Goes through the view's records and not its rows, so group headings do not appear in the result.
QStringList columnOf(const FLZorvTreeView& view, int column)
{
    QStringList texts;
    for (const FileItem* record : view.allFileItems())
        texts << view.findTreeItem(record->uuid())->text(column);
    return texts;
}

/// Presses Ok in the next message, after checking that it shows `text`.
void confirm(const QString& text)
{
    // This only arms the answer, so call it before the step that opens the message. The text is
    // captured by value because the handler runs after this function has returned.
    support::whenModal<CMessageDialog>([text](CMessageDialog& dialog) {
        QString shown;
        // The texts of all labels are joined, so it does not matter which of them holds the
        // expected words.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            shown += label->text();
        EXPECT_TRUE(shown.contains(text)) << qPrintable(shown);
        QMetaObject::invokeMethod(&dialog, "OkSlot");
    });
}

class Views : public ViewsFixture
{
protected:
    TreeItem* rowOf(const QString& name) const
    {
        return collection->findTreeItem(collectionItem(name)->uuid());
    }

    QString whereIs(const QString& name) const
    {
        return collection->storageButtons(rowOf(name))->findChild<QLabel*>()->text();
    }

    void click(const QString& name, const char* buttonName) const
    {
        auto* button = collection->storageButtons(rowOf(name))->findChild<QToolButton*>(buttonName);
        // A row hides the buttons that it does not offer. The assertion leaves only this method,
        // and the test goes on with its next line.
        ASSERT_FALSE(button->isHidden());
        button->click();
        support::processPendingEvents();
    }
};

} // namespace

TEST_F(Views, RowButtonsCopyAndRemove)
{
    connectPhone();
    // A real clip is needed here because its length is checked further down; for the other two
    // files a few bytes will do.
    const QByteArray clip = support::readFile(support::makeClip("clip.mp4", {.seconds = 2.5}));
    const QString path = collectionFile("clip.mp4", clip);
    collectionFile("Holiday.mp4", "1234");
    phone->putFile(R"(E:\Videos\Birthday.3gp)", "12345");
    showCollection();
    EXPECT_EQ(whereIs("clip.mp4"), "on PC only");

    click("clip.mp4", "phoneButton");
    waitForQueue();
    EXPECT_EQ(whereIs("clip.mp4"), "on PC and phone");
    EXPECT_TRUE(phone->fileContents(R"(E:\Videos\clip.mp4)") == clip);
    // Skips the first two columns and compares source, target and state.
    EXPECT_EQ(transfers->allFileItems().first()->text(ViewKind::Transfers).mid(2),
              QStringList({"PC", "Phone", "Completed"}));
    collection->setCurrentItem(rowOf("clip.mp4"));
    // A video on both sides can be removed from the phone, but there is nothing left to fetch.
    EXPECT_TRUE(isEnabled("actionRemove_from_phone") && !isEnabled("actionTransfer_to_PC"));
    support::screenshot(*collection, "flickwell-collection");

    confirm("clip.mp4");
    // The same button does two things: while the PC has the video it removes it there, after a
    // question, and otherwise it fetches it from the phone, as the next click shows.
    click("clip.mp4", "pcButton");
    waitForQueue();
    EXPECT_EQ(whereIs("clip.mp4"), "on phone only");
    EXPECT_FALSE(QFile::exists(path));

    click("clip.mp4", "pcButton");
    waitForQueue();
    EXPECT_EQ(whereIs("clip.mp4"), "on PC and phone");
    EXPECT_TRUE(support::readFile(path) == clip);
    // There is one row and it comes from the phone, so neither the first copy nor the removal has
    // kept a row of its own.
    EXPECT_EQ(columnOf(*transfers, 2), QStringList{"Phone"});
    // The length turns up some time after the file, hence the wait. Fractions are cut: 2.5 seconds
    // show as 00:00:02.
    EXPECT_TRUE(waitUntil([&] { return rowOf("clip.mp4")->text(1) == "00:00:02"; }));

    confirm("Birthday.3gp");
    click("Birthday.3gp", "phoneButton");
    waitForQueue();
    // The video was on the phone only, so removing it there ends its record; two of the three
    // remain.
    EXPECT_FALSE(collectionItem("Birthday.3gp"));
    EXPECT_EQ(collection->allFileItems().size(), 2);
}

TEST_F(Views, ACopyToThePhoneReplacesTheVideoOfItsName)
{
    connectPhone();
    // The two names differ only in case. They start as two records, and the copy has to replace
    // the phone's file, leaving one record that is on both sides.
    collectionFile("Holiday.mp4", "1234");
    phone->putFile(R"(E:\Videos\holiday.mp4)", "older");
    showCollection();
    const QList<FileItem*> records = collection->allFileItems();
    ASSERT_EQ(records.size(), 2);
    // Picks the record by its location, so the test does not depend on the order of the list.
    const auto onPc = std::ranges::find(records, Location::PcOnly, &FileItem::location);
    ASSERT_NE(onPc, records.end());

    TreeItem* row = collection->findTreeItem((*onPc)->uuid());
    collection->storageButtons(row)->findChild<QToolButton*>("phoneButton")->click();
    support::processPendingEvents();
    EXPECT_EQ(queue.taskCount(), 1) << qPrintable(shownErrors().join('\n'));
    waitForQueue();
    // The new contents are found under the spelling that the phone already had.
    EXPECT_EQ(phone->fileContents(R"(E:\Videos\holiday.mp4)"), "1234");
    ASSERT_EQ(collection->allFileItems().size(), 1);
    EXPECT_EQ(collection->allFileItems().first()->location(), Location::Both);
    EXPECT_EQ(files.myCollectionItems().size(), 1);
}

TEST_F(Views, AHugeVideoShowsItsSizeAndDoesNotFit)
{
    connectPhone();
    phone->set({"capacity", "E", QString::number(2048 * kMegabyte)});
    // Only the size counts, so one byte is stretched to 5120 MB. That is more than 32 bits can
    // hold and more than the 2048 MB of the phone.
    ASSERT_TRUE(QFile::resize(collectionFile("huge.mp4", "x"), 5120 * kMegabyte));
    showCollection();
    EXPECT_EQ(rowOf("huge.mp4")->text(2), "5120.00 MB");

    confirm("Phone memory is full.");
    click("huge.mp4", "phoneButton");
    // The video is turned down before a task is made, so there is no queue to wait for.
    EXPECT_EQ(queue.taskCount(), 0);
}

TEST_F(Views, ADoubleClickFetchesAndPlays)
{
    connectPhone();
    phone->putFile(R"(E:\Videos\remote.mp4)", "1234");
    collectionFile("local.mp4", "x");
    showCollection();

    // The end of another task selects its video while the question is open.
    support::whenModal<CMessageDialog>([this](CMessageDialog& dialog) {
        collection->setCurrentItem(rowOf("local.mp4"));
        QMetaObject::invokeMethod(&dialog, "OkSlot");
    });
    // The offset leads from the corner of the row to a point inside it.
    const QPoint position =
        collection->visualItemRect(rowOf("remote.mp4")).topLeft() + QPoint(60, 10);
    // A real double click begins with a single one, so that is sent first.
    QTest::mouseClick(collection->viewport(), Qt::LeftButton, {}, position);
    QTest::mouseDClick(collection->viewport(), Qt::LeftButton, {}, position);
    waitForQueue();
    // The fetched video is played from its new place on the PC, although the selection had moved
    // to local.mp4 in the meantime.
    EXPECT_EQ(played, QStringList{FileManager::myCollectionFolder() + "/remote.mp4"});
    // Answering the question with Ok is remembered, so that it need not be asked again.
    EXPECT_EQ(productSettings().value("Settings/CopyPlayDoNotAsk").toInt(), 1);
}

TEST_F(Views, CollectionGroupsByTheSortedColumn)
{
    for (const char* name : {"b2.mp4", "a.3gp", "B1.mp4"})
        collectionFile(name, "x");
    showCollection();
    // Each of the three rows gets its buttons, but not at once.
    EXPECT_TRUE(waitUntil([&] { return collection->findChildren<StorageBtns*>().size() == 3; }));

    collection->menu_sortbyName();
    // Case is ignored: by character codes B1 would come before a.
    EXPECT_EQ(columnOf(*collection, 0), QStringList({"a", "B1", "b2"}));
    // Sorting by the same column again turns the order round.
    collection->menu_sortbyName();
    EXPECT_EQ(columnOf(*collection, 0), QStringList({"b2", "B1", "a"}));
    // The names fall under two first letters, so there are two groups, A and B.
    EXPECT_EQ(collection->topLevelItemCount(), 2);
    collection->menu_sortbyStorageByPhone();
    EXPECT_EQ(collection->topLevelItem(0)->text(0), "PC only");

    // The point lies on the group heading in the first row; a click there folds the group.
    QTest::mouseClick(collection->viewport(), Qt::LeftButton, {}, {40, 10});
    EXPECT_FALSE(collection->topLevelItem(0)->isExpanded());
}

TEST_F(Views, AVideoThatJoinsTheCollectionTakesItsPlaceInTheSortedList)
{
    for (const char* name : {"apple.mp4", "zoo.mp4"})
        collectionFile(name, "x");
    showCollection();
    collection->menu_sortbyName();

    // One new name needs a group between A and Z, and the other has to go into the existing group
    // A, after apple. The queue gets pointers to these local records, so they must live until it
    // is done.
    FileItem middle = recordOf(support::makeClip("middle.avi"));
    FileItem anotherA = recordOf(support::makeClip("avocado.avi"));
    transferFiles(TaskKind::ConvertToCollection, {&middle, &anotherA});
    waitForQueue();
    ASSERT_TRUE(waitUntil([this] { return rowOf("middle.mp4") && rowOf("avocado.mp4"); }));
    EXPECT_EQ(columnOf(*collection, 0), QStringList({"apple", "avocado", "middle", "zoo"}));
    QStringList groups;
    for (int index = 0; index < collection->topLevelItemCount(); ++index)
        groups << collection->topLevelItem(index)->text(0);
    EXPECT_EQ(groups, QStringList({"A", "M", "Z"}));
}

TEST_F(Views, DraggedTransfersRunInTheirNewOrder)
{
    connectPhone();
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4"})
        collectionFile(name, "x");
    showCollection();
    collection->menu_sortbyName();
    QStringList started;
    QObject::connect(&queue, &CTaskManager::copyStarted,
                     [&](const QString& name) { started << name; });

    // Holds the first copy at 0 percent, so the other tasks are still waiting when they are
    // cancelled and moved.
    phone->fault({"hang", "--function", "SARVCopyFile"});
    transferFiles(TaskKind::CopyToPhone, collection->allFileItems());
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    EXPECT_EQ(whereIs("a.mp4"), "copying... 0%");
    click("c.mp4", "cancelButton");

    // Row 3 is d and row 1 is b. Dropping d above b turns a, b, c, d into a, d, b, c, and c shows
    // as failed because it was cancelled.
    transfers->setCurrentItem(transfers->topLevelItem(3));
    transfers->moveSelectedRows(transfers->topLevelItem(1), /*below=*/false);
    support::processPendingEvents();
    EXPECT_EQ(columnOf(*transfers, 4),
              QStringList({"Copying... 0 %", "Pending...", "Pending...", "Failed"}));
    support::screenshot(*transfers, "flickwell-transfers");

    phone->clearFaults();
    waitForQueue();
    // The cancelled c.mp4 was never started, and d.mp4 runs before b.mp4 as dragged.
    EXPECT_EQ(started, QStringList({"a.mp4", "d.mp4", "b.mp4"}));
    EXPECT_EQ(whereIs("c.mp4"), "on PC only");
    EXPECT_TRUE(waitUntil([&] { return !isEnabled("actionCancelAll"); }));
}

TEST_F(Views, AConvertedScanResultJoinsTheCollection)
{
    connectPhone();
    context = Context::ScanResults;
    FileItem* found = files.addScanResult(recordOf(support::makeClip("a|b.avi")));
    files.addScanResult(recordOf(support::makeClip("film.avi", {.seconds = 2.5})));
    scan->fill(files.scanResults());
    scan->menu_sortbyName();
    scan->setCurrentItem(scan->findTreeItem(found->uuid()));
    support::screenshot(*scan, "flickwell-scan");

    scan->menu_remove();
    // Reads the results back from the settings, which shows that the removal was stored and not
    // just taken off the list.
    files.loadAppSettings(/*reloadScanResults=*/true);
    scan->fill(files.scanResults());
    ASSERT_EQ(columnOf(*scan, 0), QStringList{"film"});

    scan->setCurrentItem(scan->topLevelItem(0));
    transferFiles(TaskKind::ConvertToPhone, scan->selectedFileItems());
    // While the selected video is being converted it cannot be copied to the collection as well;
    // the command returns once the task has ended.
    scan->processChanged();
    EXPECT_FALSE(canCopyToCollection);
    waitForQueue();
    EXPECT_TRUE(waitUntil([&] { return canCopyToCollection; }));
    // Converting for the phone leaves a copy on the PC too.
    EXPECT_EQ(whereIs("film.mp4"), "on PC and phone");
    EXPECT_EQ(collectionItem("film.mp4")->phone.path, R"(\\E:\Videos\film.mp4)");
    EXPECT_TRUE(waitUntil([&] { return rowOf("film.mp4")->text(1) == "00:00:02"; }));
}

TEST_F(Views, AVideoConvertedWhileThePlayerIsShownLeavesItTheSelection)
{
    collectionFile("watched.mp4", "x");
    showCollection();
    collection->setCurrentItem(rowOf("watched.mp4"));
    FileItem film = recordOf(support::makeClip("film.avi"));

    playerShown = true;
    transferFiles(TaskKind::ConvertToCollection, {&film});
    waitForQueue();
    // The record is tested first because rowOf() asks it for its uuid.
    ASSERT_TRUE(waitUntil([this] { return collectionItem("film.mp4") && rowOf("film.mp4"); }));
    // With the player shown, the new video must not take the selection away from the one being
    // watched.
    EXPECT_EQ(collection->selectedFileItems(), QList{collectionItem("watched.mp4")});

    // Beside the lists, the new video is selected.
    playerShown = false;
    FileItem another = recordOf(support::makeClip("another.avi"));
    transferFiles(TaskKind::ConvertToCollection, {&another});
    waitForQueue();
    ASSERT_TRUE(waitUntil([this] { return collectionItem("another.mp4"); }));
    EXPECT_EQ(collection->selectedFileItems(), QList{collectionItem("another.mp4")});
}

TEST_F(Views, PanelJumpsToAClickOnItsBarAndShowsTheEndAtTheEnd)
{
    CPlayerPanel panel;
    panel.setHost(this);
    panel.show();
    // The bar has its real width only once the panel is on the screen, and the click position is
    // worked out from that width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* progress = panel.findChild<QAbstractSlider*>("progressSlider");
    auto* time = panel.findChild<QLabel*>("Timelabel");

    panel.playbackStarted(/*seekable=*/true);
    panel.setProgress(10, 200, 2'000);
    const QPoint threeQuarters(progress->width() * 3 / 4, progress->height() / 2);
    QTest::mouseClick(progress, Qt::LeftButton, {}, threeQuarters);
    ASSERT_FALSE(seeks.isEmpty());
    EXPECT_NEAR(seeks.last(), 75, 5) << "a click seeks to where it was made, not a page on";
    EXPECT_NEAR(progress->value(), 75, 5);
    EXPECT_FALSE(progress->isSliderDown());

    // The engine's last report comes a little before the end.
    panel.setProgress(95, 1'900, 2'000);
    // 1,900 ms are cut to one whole second. The end of playback then puts the total in place of
    // the last report.
    EXPECT_EQ(time->text(), "0:00:01 / 0:00:02");
    panel.setEndOfPlayback();
    EXPECT_EQ(time->text(), "0:00:02 / 0:00:02");
    EXPECT_EQ(progress->value(), 99);
}

TEST_F(Views, PanelSeeksAndKeepsItsVolume)
{
    // Has to be stored before the panel is built, since the panel starts from this volume.
    productSettings().setValue("Settings/Volume", 95);
    CPlayerPanel panel;
    panel.setHost(this);
    auto* progress = panel.findChild<QAbstractSlider*>("progressSlider");
    auto* mute = panel.findChild<QToolButton*>("SoundButton");

    panel.playbackStarted(/*seekable=*/true);
    // 3,725,000 ms are 3,725 seconds: 1 hour, 2 minutes and 5 seconds.
    panel.setProgress(40, 3'725'000, 9'000'000);
    EXPECT_EQ(panel.findChild<QLabel*>("Timelabel")->text(), "1:02:05 / 2:30:00");
    support::screenshot(panel, "flickwell-panel");

    progress->setSliderDown(true);
    // While dragging, 10 seeks, 14 is too close to it and is passed over, and 16 seeks again. 17
    // is close to 16 and is sought only on release.
    for (const int position : {10, 14, 16, 17})
        progress->setSliderPosition(position);
    // A report that arrives during the drag must not move the handle, or the release would seek to
    // 41 instead of 17.
    panel.setProgress(41, 0, 9'000'000);
    progress->setSliderDown(false);
    EXPECT_EQ(seeks, QList<int>({10, 16, 17}));
    panel.setEndOfPlayback();
    EXPECT_EQ(progress->value(), 99);

    // From 95 one step up stops at 99, the top, so the command to go louder is switched off.
    panel.volume_up();
    EXPECT_FALSE(isEnabled("actionVolume_up"));
    mute->click();
    EXPECT_EQ(volume, 0);
    // Muting sends 0 to the host, but the panel keeps its own level and sends that when the sound
    // returns.
    EXPECT_EQ(panel.volume(), 99);
    EXPECT_TRUE(isEnabled("actionVolume_up") && !isEnabled("actionVolume_down"));
    mute->click();
    EXPECT_EQ(volume, 99);
}
