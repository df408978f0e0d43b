/*
 * Drives the whole main window through menu commands, clicks, drops and mouse events, and reads
 * the outcome from its widgets, the settings, the files and virtual phones. A test usually
 * prepares phones, clips and settings before it calls open(), so that the window finds them when
 * it starts. Scans, transfers and phone events finish later, so their results are awaited with
 * waitUntil(). answerMessage() has to be called before the step that raises a message, and the
 * texts shown are gathered in messages. One test starts the program itself as a second process.
 */
#include "windowfixture.h"

#include "flickwell/core/base/formats.h"
#include "flickwell/core/base/product.h"
#include "flickwell/core/phone/deviceinfo.h"
#include "flickwell/core/phone/phonedispatcher.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/views/storagebtns.h"
#include "flickwell/views/transferview.h"
#include "flickwell/views/videoplayerwidget.h"
#include "flickwell/widgets/comboboxmenu.h"
#include "flickwell/window/contextswitcher.h"
#include "platform/singleinstance.h"
#include "styleapi/fonts.h"
#include "support/files.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "platform/resolver.h"

using namespace flickwell;
using support::waitUntil;

TEST_F(Window, EachViewBringsItsOwnCommands)
{
    open();
    EXPECT_TRUE(window->myCollectionView()->isVisible());
    EXPECT_FALSE(ui().toolButton_StopScan->isVisible());
    // No phone is plugged in, so there is nothing to choose from.
    EXPECT_FALSE(ui().comboBox_Phones->isEnabled());

    trigger("actionScan_results");
    EXPECT_EQ(ui().labelViewType->textFormat(), Qt::PlainText);
    EXPECT_EQ(ui().ScanInfoLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(ui().toolButton_StopScan->isVisible());
    // The scan list has no videos of the collection to remove, so the command disappears from the
    // menu and is not merely greyed. It is back when My collection is shown again.
    EXPECT_FALSE(menuAction("actionRemove_from_PC")->isVisible());
    // The command to stop is there but off, because no scan is running.
    EXPECT_FALSE(menuAction("actionScanStop")->isEnabled());

    trigger("actionTransfers");
    EXPECT_TRUE(ui().toolButton_CancelAllTransfers->isVisible());
    // The button comes with the view, but without transfers there is nothing to cancel.
    EXPECT_FALSE(ui().toolButton_CancelAllTransfers->isEnabled());
    EXPECT_FALSE(ui().toolButton_StartScan->isVisible());

    trigger("actionMy_Collection_2");
    EXPECT_TRUE(menuAction("actionRemove_from_PC")->isVisible());
}

TEST_F(Window, TheArrangeByCommandsSortTheirOwnList)
{
    // Reads the sorted column from the header's indicator, so the lists can stay empty. Each
    // list's commands are triggered while that list is shown, hence the change of view halfway.
    const auto expectSortedBy = [this](const char* command, QTreeView* list, int column) {
        trigger(command);
        EXPECT_EQ(list->header()->sortIndicatorSection(), column) << command;
    };
    open(); // My collection is shown first.
    expectSortedBy("actionMyCollectionSortBySize", window->myCollectionView(), 2);
    expectSortedBy("actionMyCollectionSortByCreated", window->myCollectionView(), 4);
    trigger("actionScan_results");
    expectSortedBy("actionScanSortByType", window->scanView(), 3);
    expectSortedBy("actionScanSortByLenght", window->scanView(), 1);
}

TEST_F(Window, KeepsItsPlaceFromBeforeFullScreen)
{
    open();
    // A little larger than the minimum, so the size is not corrected and cannot be mistaken for
    // the smallest one.
    const QRect placed(20, 30, window->minimumWidth() + 5, window->minimumHeight() + 7);
    window->setGeometry(placed);
    EXPECT_TRUE(window->setPlayerFullScreen(true));
    // Closes while the player still fills the screen. What is stored must be the place from
    // before, not the size of the screen.
    window->close();

    open();
    EXPECT_EQ(window->geometry(), placed);
}

TEST_F(Window, TheMenuBarMovesAndMaximisesTheWindowButNotFromTheTitleButtons)
{
    open();
    window->move(40, 30);
    QWidget* bar = window->menuBar();
    // Sends the event straight to the menu bar. The global position is worked out anew each time,
    // from where the bar is at that moment.
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    const auto drag = [&](QPoint from, QPoint by) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::LeftButton);
        // By now the bar has moved along with the window, so the same point in the bar lies
        // further on the screen. The release must not move the window a second time.
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    };

    const QPoint start = window->pos();
    // 100 pixels from the right edge the bar is empty and can be dragged. 30 pixels from the edge
    // is the area of the title buttons, and the same drag leaves the window where it is.
    drag({bar->width() - 100, 10}, {25, 15});
    EXPECT_EQ(window->pos(), start + QPoint(25, 15));
    drag({bar->width() - 30, 10}, {25, 15});
    EXPECT_EQ(window->pos(), start + QPoint(25, 15));

    // The first double click maximises the window and the second one restores it.
    send(QEvent::MouseButtonDblClick, {bar->width() - 100, 10}, Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    send(QEvent::MouseButtonDblClick, {bar->width() - 100, 10}, Qt::LeftButton);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(Window, TheScanResultsOfferAConversionOnlyForASelection)
{
    addClip("clip.avi");
    open();
    scan(); // The scan shows its results.
    QTreeWidget* results = window->scanView();
    QAbstractButton* convert = ui().toolButton_Copy2MyCollectionFolder;

    results->setCurrentItem(results->topLevelItem(0));
    EXPECT_TRUE(convert->isEnabled());
    // This leaves the current row as it is, so the button has to follow the selection and not the
    // current row.
    results->clearSelection();
    EXPECT_FALSE(convert->isEnabled());
}

TEST_F(Window, StoppedScanRecoversThePreviousResults)
{
    addClip("old.avi");
    open();
    scan();
    ASSERT_EQ(scannedNames(), QStringList{"old.avi"});

    // Gives the second scan something that the first could not have found, so the two results can
    // be told apart.
    addClip("new.avi");
    window->on_toolButton_StartScan_clicked();
    // Stopping asks a question first, so the answer has to be ready before the click.
    answerMessage(true);
    window->on_toolButton_StopScan_clicked();
    // The scan runs in a thread that is a child of the window; once no such thread is left, the
    // scan has ended.
    ASSERT_TRUE(waitUntil([this] { return window->findChildren<QThread*>().isEmpty(); }));
    // The file new.avi exists by now, but the stopped scan must not leave a partial result in
    // place of the old one.
    EXPECT_EQ(scannedNames(), QStringList{"old.avi"});
    EXPECT_FALSE(ui().ScanBox->isVisible());
}

TEST_F(Window, FollowsThePhonesThatComeAndGo)
{
    const support::VirtualPhone first;
    const support::VirtualPhone second;
    // With two phones plugged in, this decides which one the window starts with.
    second.select();
    open();
    ASSERT_TRUE(window->currentDevice());
    EXPECT_EQ(window->currentDevice()->serial(), second.serial());
    EXPECT_FALSE(ui().phoneImage->isInactive());
    // The memory is read from the phone after the window has opened. Until then the optional is
    // empty, and an empty optional is never greater than 0.
    EXPECT_TRUE(waitUntil([this] { return window->phoneFreeMemory() > 0; }));

    answerMessage(true);
    second.unplug();
    ASSERT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
    EXPECT_TRUE(messages[0].contains("has been lost"));
    // With the phone in use gone, the window goes over to the one that is left.
    EXPECT_EQ(window->currentDevice()->serial(), first.serial());

    // The warning was dismissed for good.
    first.unplug();
    // No answer is armed for this loss, because the notice is not expected a second time.
    ASSERT_TRUE(waitUntil([this] { return !window->currentDevice(); }));
    waitForCollection();
    EXPECT_FALSE(ui().comboBox_Phones->isEnabled());
    EXPECT_TRUE(ui().label_MemoryAvail->text().isEmpty());

    // A phone that returns to an empty selector makes it usable again.
    first.plug();
    EXPECT_TRUE(waitUntil([this] { return ui().comboBox_Phones->isEnabled(); }));
}

TEST_F(Window, APhoneChosenInTheSelectorIsTheOneInUseAndOthersComeAndGoBesideIt)
{
    const support::VirtualPhone first;
    const support::VirtualPhone second;
    first.select();
    open();
    CComboBoxMenu* menu = ui().comboBox_Phones->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    ASSERT_EQ(window->currentDevice()->serial(), first.serial());

    // Choosing the phone in use again rebuilds nothing.
    window->on_comboBox_Phones_triggered();
    EXPECT_FALSE(window->isCollectionThreadRunning());

    // This only marks the entry in the menu; the change of phone happens in the slot called next.
    menu->selectByData(second.serial());
    window->on_comboBox_Phones_triggered();
    // Checked directly after the slot: the new phone is already the current one, but its
    // collection is still being built, so the selector is locked and the picture is dimmed until
    // that is done.
    EXPECT_TRUE(window->isCollectionThreadRunning());
    EXPECT_FALSE(ui().comboBox_Phones->isEnabled());
    EXPECT_TRUE(ui().phoneImage->isInactive());
    EXPECT_EQ(window->currentDevice()->serial(), second.serial());
    waitForCollection();
    EXPECT_TRUE(ui().comboBox_Phones->isEnabled());
    EXPECT_FALSE(ui().phoneImage->isInactive());

    // The phone that is not in use leaves only the selector.
    answerMessage(true);
    first.unplug();
    ASSERT_TRUE(waitUntil([&] { return menu->actions().size() == 1; }));
    EXPECT_EQ(window->currentDevice()->serial(), second.serial());
    // The collection belongs to the phone in use, so losing the other one does not rebuild it.
    EXPECT_FALSE(window->isCollectionThreadRunning());
}

TEST_F(Window, APhoneWhosePictureComesAfterItWasChosenShowsItWithItsNextMemoryReport)
{
    const support::VirtualPhone phone;
    open();
    // Its picture comes from the phone with the first reading of its memories, which the window
    // may not have heard of yet.
    ASSERT_TRUE(waitUntil([this] { return !ui().phoneImage->usesDefault(); }))
        << "the phone's picture never came";
    const QImage own = ui().phoneImage->pixmap().toImage();
    // As when the phone was chosen after its memories were read but before its picture was.
    ui().phoneImage->setUseDefault(true);
    // If both pictures were the same, the comparison at the end would prove nothing.
    ASSERT_NE(ui().phoneImage->pixmap().toImage(), own) << "the phone has no picture of its own";

    // Sends the memory report by hand with any amount of free memory. The picture is checked at
    // once, without a wait.
    emit window->contextSwitcher()->phoneDispatcher()->sig_MemoryUpdated(phone.serial(), 1000);
    EXPECT_EQ(ui().phoneImage->pixmap().toImage(), own);
}

TEST_F(Window, AFreeMemoryThatThePhoneHasYetToTellFitsAnySelection)
{
    const support::VirtualPhone phone;
    // The phone does not answer when asked for its memories, which keeps the free memory unknown
    // for the first half of the test.
    phone.fault({"hang", "--function", "SARVGetMemoryTypes"});
    // Lifts the fault even if an assertion ends the test early. It is declared after the phone and
    // so runs before the phone is destroyed.
    const auto release = qScopeGuard([&] { phone.clearFaults(); });
    // Creates the window here without open(), so that the checks run while the phone's answer is
    // still held back.
    window = std::make_unique<CTrevikWindow>();
    window->show();
    const QLabel* selectionSize = ui().label_MemorySelectionSize;
    const auto sizeColour = [&] { return selectionSize->palette().color(QPalette::WindowText); };
    // The colour before any comparison serves as the measure for a selection that fits.
    const QColor fits = sizeColour();
    // 2 to the power of 40 bytes, far more than the phone has. The 1 is widened first, since the
    // shift would overflow an int.
    constexpr qint64 kHuge = qint64(1) << 40;

    ASSERT_TRUE(window->currentDevice());
    EXPECT_EQ(window->phoneFreeMemory(), std::nullopt);
    EXPECT_TRUE(ui().label_MemoryAvail->text().isEmpty());
    window->showFreeMemory(kHuge, /*compare=*/true);
    EXPECT_EQ(sizeColour(), fits);
    EXPECT_EQ(selectionSize->text(), formatFileSize(kHuge));

    phone.clearFaults();
    ASSERT_TRUE(waitUntil([this] { return window->phoneFreeMemory().has_value(); }));
    waitForCollection();
    EXPECT_FALSE(ui().label_MemoryAvail->text().isEmpty());
    // The same call as before, but now there is an amount to compare with, so the size takes
    // another colour.
    window->showFreeMemory(kHuge, /*compare=*/true);
    EXPECT_NE(sizeColour(), fits);
}

TEST_F(Window, APhoneThatComesBackWithdrawsTheNoticeOfItsLoss)
{
    const support::VirtualPhone phone;
    const QByteArray video = support::readFile(addClip("filmed.mp4"));
    // Gathers the messages that are visible at this moment, to find out whether one was left
    // standing behind another.
    const auto shownMessages = [] {
        QList<CMessageDialog*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CMessageDialog*>(widget); dialog && dialog->isVisible())
                shown.append(dialog);
        }
        return shown;
    };
    const auto textsOf = [](const CMessageDialog& dialog) {
        QString texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts += label->text();
        return texts;
    };
    open();

    // The phone comes back with a new video while the notice of its loss is shown.
    support::whenModal<CMessageDialog>([&](const CMessageDialog& notice) {
        messages.append(textsOf(notice));
        phone.putFile(R"(E:\Videos\filmed.mp4)", video);
        // The handler returns without answering the notice. Plugging the phone in again has to be
        // enough to make the window withdraw it.
        phone.plug();
    });
    // Until it is withdrawn, the notice is offered again.
    qsizetype shownWithQuestion = 0;
    support::offerModalWidgets([&](QWidget& widget) {
        auto* question = qobject_cast<CMessageDialog*>(&widget);
        // Returning false leaves the dialog unanswered. That goes for the notice of the loss,
        // which the window has to close itself.
        if (!question || textsOf(*question).contains("has been lost"))
            return false;
        messages.append(textsOf(*question));
        // Counted before anything is closed: a 1 means that the notice had gone when the question
        // about new videos appeared.
        shownWithQuestion = shownMessages().size();
        for (CMessageDialog* dialog : shownMessages())
            dialog->reject();
        return true;
    });
    phone.unplug();
    ASSERT_TRUE(waitUntil([this] { return messages.size() == 2; }));

    EXPECT_TRUE(messages[0].contains("has been lost")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("found new videos")) << messages[1].toStdString();
    EXPECT_EQ(shownWithQuestion, 1);
    // Withdrawn, it was not answered.
    EXPECT_EQ(productSettings().value("Settings/RemoveDeviceDoNotAsk", 0).toInt(), 0);
}

TEST_F(Window, VideosDroppedOnThePhoneAreConvertedAndCopied)
{
    const support::VirtualPhone phone;
    const QStringList clips{addClip("one.avi"), addClip("two.avi")};
    open();
    QStringList steps;
    // The window is the context object, so the connection ends with it.
    QObject::connect(ui().progressBar, &CTaskProgressBar::taskChanged, window.get(),
                     [&] { steps.append(ui().TaskInfoLabel->text()); });

    // Emits the signal that a drop on the phone's picture would cause.
    emit ui().phoneImage->filesDropped(clips);
    // Before the first task starts, all tasks count as ended too. The recorded steps show that
    // work has really begun.
    ASSERT_TRUE(
        waitUntil([&] { return !steps.isEmpty() && window->taskManager()->AllTasksEnded(); }));
    // Each video is converted first and then copied, and the info line has to show both stages.
    EXPECT_EQ(steps.first(), "Converting... 0%");
    EXPECT_TRUE(steps.contains("Copying... 0%"));
    EXPECT_TRUE(waitUntil([this] { return ui().TaskInfoLabel->text() == "No ongoing transfers"; }));

    const QList<FileItem*> videos = window->myCollectionView()->allFileItems();
    ASSERT_EQ(videos.size(), 2);
    // Each video has to arrive on the phone byte for byte as it was converted on the PC.
    for (const FileItem* video : videos)
        EXPECT_EQ(phone.fileContents(video->phone.path), support::readFile(video->pc.path));

    trigger("actionTransfers");
    // Transfers that have ended stay in the list until they are removed by hand.
    window->transfersView()->selectAll();
    trigger("actionRemoveSelected");
    EXPECT_TRUE(window->transfersView()->allFileItems().isEmpty());
}

TEST_F(Window, VideosDroppedOnTheListGoIntoTheCollectionWithoutAPhone)
{
    const QStringList clips{addClip("one.avi"), addClip("two.avi")};
    open();
    // Acts out a drag from outside: the window gets the entering event, then the drop over the
    // middle of the lists. The result tells whether the drop was accepted.
    const auto drop = [this](const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData data;
        data.setUrls(urls);
        const QPoint list = ui().stackedWidget->geometry().center();
        QDragEnterEvent enter(list, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent release(list, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &release);
        return release.isAccepted();
    };

    // One file that does not exist is enough to refuse the whole drop, although the other one is
    // there.
    EXPECT_FALSE(drop({clips[0], scanFolder + "/gone.avi"}));
    EXPECT_TRUE(drop(clips));
    // The files are counted as well, because the task manager also reports that all is ended when
    // nothing has started yet.
    ASSERT_TRUE(waitUntil([this] {
        return window->taskManager()->AllTasksEnded()
               && QDir(collectionFolder).entryList(QDir::Files).size() == 2;
    }));
    EXPECT_EQ(QDir(collectionFolder).entryList(QDir::Files), (QStringList{"one.mp4", "two.mp4"}));
}

TEST_F(Window, ThePhonesOwnSettingFetchesNewVideosUnasked)
{
    const support::VirtualPhone phone;
    const QByteArray video = support::readFile(addClip("filmed.mp4"));
    phone.putFile(R"(E:\Videos\filmed.mp4)", video);
    // The same video lies in two folders of the phone under one name, so the fetch also has to
    // cope with a pair of equal names.
    phone.putFile(R"(C:\Data\Videos\filmed.mp4)", video);
    productSettings().setValue("Settings/NewToPCConfirm", 1);
    open();
    EXPECT_TRUE(QDir(collectionFolder).isEmpty());

    // The phone's own setting is stored under its serial number. With it set, a refresh copies
    // without a question; before, the folder stayed empty.
    productSettings().setValue("Settings/" + phone.serial() + "/NewToPC", 1);
    trigger("actionRefresh_F5");
    // Waits for the full contents and not just for the file, which might be seen half written.
    EXPECT_TRUE(
        waitUntil([&] { return support::readFile(collectionFolder + "/filmed.mp4") == video; }));
}

TEST_F(Window, ALengthReadOnThePcIsShownOnlyOnTheVideoItWasReadFrom)
{
    const support::VirtualPhone phone;
    // Another video of the same name on the phone, listed before the one on the PC.
    phone.putFile(R"(E:\Videos\clip.mp4)", "only on the phone");
    ASSERT_TRUE(QFile::rename(support::makeClip("clip.mp4", {.seconds = 3}),
                              collectionFolder + "/clip.mp4"));
    productSettings().setValue("Settings/NewToPCConfirm", 1);
    open();

    // Finds the row by location, since both videos are called clip.mp4.
    const auto durationOf = [this](Location location) {
        for (const FileItem* item : window->myCollectionView()->allFileItems()) {
            if (item->location() == location)
                return window->myCollectionView()->findTreeItem(item->uuid())->text(1);
        }
        // This text is not empty, so a missing row ends the wait below and shows up in the
        // comparison, where it can be read.
        return QString("no such row");
    };
    ASSERT_TRUE(waitUntil([&] { return !durationOf(Location::PcOnly).isEmpty(); }));
    EXPECT_EQ(durationOf(Location::PcOnly), "00:00:03");
    // Nothing reads the length of a video on the phone.
    EXPECT_EQ(durationOf(Location::PhoneOnly), "");
}

TEST_F(Window, AnOverwrittenFileStaysUntilItsReplacementIsComplete)
{
    const support::VirtualPhone phone;
    const QByteArray video = support::readFile(addClip("filmed.mp4"));
    phone.putFile(R"(E:\Videos\filmed.mp4)", video);
    // The contents differ from the phone's file, so it can be seen which of the two is on the PC.
    const QString onPc = support::writeFile(collectionFolder + "/filmed.mp4", "older");
    productSettings().setValue("Settings/NewToPCConfirm", 1);
    open();
    // Leaves only the videos that are on the phone alone, arms the answer to the question about
    // overwriting, and starts the copy.
    const auto fetch = [this] {
        QList<FileItem*> items = window->myCollectionView()->allFileItems();
        items.removeIf(
            [](const FileItem* item) { return item->location() != Location::PhoneOnly; });
        answerMessage(true);
        window->copyNewVideosToPC(items);
    };
    const auto allEnded = [this] { return window->taskManager()->AllTasksEnded(); };

    fetch();
    // Cancels directly after the start. The old file must still be whole, so it may not be cleared
    // before the new one has arrived.
    window->cancelTasks(window->myCollectionView()->allFileItems());
    ASSERT_TRUE(waitUntil(allEnded));
    EXPECT_EQ(support::readFile(onPc), "older");

    fetch();
    ASSERT_TRUE(waitUntil(allEnded));
    EXPECT_EQ(support::readFile(onPc), video);
    // Once the file is replaced, the PC's video and the phone's are one record instead of two.
    EXPECT_EQ(window->myCollectionView()->allFileItems().size(), 1);
}

TEST_F(Window, ThePlayersSelectionIsTheVideoThatItPlays)
{
    // The lengths differ so that the sizes do too; the size shown then tells which videos are
    // selected.
    const QString small = addClip("small.avi", 1);
    addClip("long.avi", 20);
    const QString elsewhere = support::makeClip("elsewhere.avi");
    open();
    scan();
    window->showView(Context::ScanResults);
    window->scanView()->selectAll();
    const QString selectedSize = ui().label_MemorySelectionSize->text();

    window->handOver(small);
    // The file that was handed over is among the results, so it alone stays selected out of the
    // two.
    EXPECT_EQ(window->scanView()->selectedFileItems().size(), 1);
    EXPECT_EQ(ui().label_MemorySelectionSize->text(), formatFileSize(QFileInfo(small).size()));
    EXPECT_NE(ui().label_MemorySelectionSize->text(), selectedSize);

    window->handOver(elsewhere);
    // This clip is not among the scan results. Nothing may stay selected, and no size is shown, or
    // the panel would describe a video that is not playing.
    EXPECT_TRUE(window->scanView()->selectedFileItems().isEmpty());
    EXPECT_TRUE(ui().label_MemorySelectionSize->text().isEmpty());
}

TEST_F(Window, PlayerPausesWhileAListIsShown)
{
    // The name contains characters that mean something in rich text. The title has to show them as
    // they are.
    const QString clip = addClip("<b>a&b.avi", 30);
    open();
    window->handOver(clip);
    EXPECT_TRUE(ui().widgetPlayerPanel->isVisible());
    EXPECT_TRUE(ui().labelViewType->text().endsWith("/<b>a&b.avi"));

    ui().toolButton_Back->click();
    EXPECT_TRUE(window->isPaused());
    EXPECT_TRUE(window->myCollectionView()->isVisible());

    // Opening the same clip again goes on playing after the pause.
    window->openFile(clip);
    EXPECT_FALSE(window->isPaused());
    // An address of this kind is not a file to play: the window changes to the transfers.
    window->handOver("ZVD://x");
    EXPECT_TRUE(window->transfersView()->isVisible());

    answerMessage(true);
    window->openFile(clip + ".gone");
    // value(0) gives an empty text when no message came, so the check fails without reading past
    // the end of the list.
    EXPECT_TRUE(messages.value(0).contains("failed"));
    // A file that cannot be opened must not leave the window in the player's view.
    EXPECT_FALSE(window->contextSwitcher()->isSingleView());
}

TEST_F(Window, AnotherViewChosenFromThePlayerIsShownAsAListAndTheVideoWaits)
{
    const QString clip = addClip("clip.avi", 30);
    open();
    window->openFile(clip);
    ASSERT_TRUE(window->isPlayerShown());

    // The view is changed while the player is in front: the list has to replace it, and the video
    // waits.
    ui().pushButtonScanResults->click();
    EXPECT_FALSE(window->isPlayerShown());
    EXPECT_TRUE(window->isPaused());
    EXPECT_TRUE(window->scanView()->isVisible());
    EXPECT_TRUE(ui().toolButton_ListView->isChecked());
    EXPECT_FALSE(ui().toolButton_SingleView->isChecked());
    EXPECT_FALSE(ui().widgetPlayerPanel->isVisible());
    // The command of the view that is already shown is switched off.
    EXPECT_FALSE(menuAction("actionScan_results")->isEnabled());

    // Back from a list changes nothing but the look of the list button.
    ui().toolButton_Back->click();
    EXPECT_TRUE(window->scanView()->isVisible());

    window->openFile(clip);
    EXPECT_FALSE(window->isPaused());
    // The player was opened from the scan results this time, so that is the list to return to.
    window->contextSwitcher()->returnToList();
    EXPECT_TRUE(window->scanView()->isVisible());
}

TEST_F(Window, AnErrorWhileAnotherIsShownIsOnlyLogged)
{
    open();
    QStringList shown;
    const auto textsOf = [](const CMessageDialog& dialog) {
        QString texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts += label->text();
        return texts;
    };
    support::whenModal<CMessageDialog>([&](CMessageDialog& dialog) {
        shown.append(textsOf(dialog));
        // Causes a second error while the first dialog is still open. It must not open another
        // dialog on top.
        window->openFile(scanFolder + "/second.avi");
        QMetaObject::invokeMethod(&dialog, "OkSlot");
    });
    // Answers a second dialog, if one were shown.
    support::whenModal<CMessageDialog>([&](CMessageDialog& dialog) {
        shown.append(textsOf(dialog));
        QMetaObject::invokeMethod(&dialog, "OkSlot");
    });

    window->openFile(scanFolder + "/first.avi");
    // Only the first handler ran, so the second error was not shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("first.avi")) << shown[0].toStdString();
}

TEST_F(Window, OpensMaximizedWhenItWasLeftSo)
{
    productSettings().setValue("MainWindow/Maximized", true);
    open();
    EXPECT_TRUE(window->isMaximized());
    // Closing writes the state again, and it has to be stored as maximised and not as the plain
    // size.
    window->close();
    EXPECT_TRUE(productSettings().value("MainWindow/Maximized").toBool());
}

TEST_F(Window, DoubleClickFillsTheScreenAgainAfterAHandOverLeftIt)
{
    const QString clip = addClip("clip.avi", 30);
    open();
    window->openFile(clip);
    QTest::mouseDClick(window->playerPage(), Qt::LeftButton);
    ASSERT_TRUE(window->isPlayerFullScreen());

    // Leads to the transfers, as in capitals above, and takes the window out of full screen
    // without a double click.
    window->handOver("zvd://x");
    EXPECT_FALSE(window->isPlayerFullScreen());
    EXPECT_TRUE(ui().leftPanel->isVisible());

    window->openFile(clip);
    // One double click has to be enough. If the window still believed that it filled the screen,
    // this click would only leave that state.
    QTest::mouseDClick(window->playerPage(), Qt::LeftButton);
    EXPECT_TRUE(window->isPlayerFullScreen());
    QTest::mouseDClick(window->playerPage(), Qt::LeftButton);
    EXPECT_FALSE(window->isPlayerFullScreen());
}

TEST_F(Window, PanelTypeFollowsTheSizeOfTheApplicationFont)
{
    const QFont before = QApplication::font();
    // The font applies to the whole application, so it has to be put back for the tests that
    // follow.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    // A script that the suite's own type lacks brings the system's font, with its own size.
    for (const auto& [applicationSize, panelSize] : {std::pair{10, 8}, std::pair{11, 10}}) {
        QApplication::setFont(QFont("DejaVu Sans", applicationSize));
        // Opens the window anew for each font: an application font of 10 points gives 8 in the
        // panel, and one of 11 gives 10.
        open();
        const QFont panel = ui().label_MemoryAvail->font();
        EXPECT_EQ(panel.family(), styleapi::kWorldScriptFamily) << applicationSize;
        EXPECT_EQ(panel.pointSize(), panelSize) << applicationSize;
    }
}

TEST(Program, SecondStartHandsOverAnAbsolutePath)
{
    // The name has a space and a letter outside ASCII, so quoting and encoding are tested on the
    // way as well.
    const QFileInfo clip(support::writeFile("my clip ä.avi", "x"));
    // Takes the place of the running program, so the one started below finds that it is the
    // second.
    platform::SingleInstance first("Zorv_AppKernelFlag");
    QString handedOver;
    first.serve([&](const QByteArray& request) {
        handedOver = QString::fromUtf8(request);
        return 0;
    });

    QProcess second;
    // The second program gets the bare file name and can find the file only from its own folder.
    // The first one has another folder, so the path has to be made absolute before it is handed
    // over.
    second.setWorkingDirectory(clip.path());
    second.start(platform::findProgram("Flickwell"), {"-platform", "offscreen", clip.fileName()});
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 255);
    EXPECT_EQ(handedOver, clip.canonicalFilePath());
}

TEST_F(Window, AFailedDeletionOnThePhoneStaysAmongTheTransfersUntilItIsRemoved)
{
    const support::VirtualPhone phone;
    phone.putFile(R"(E:\Videos\gone.mp4)", "gone");
    phone.putFile(R"(E:\Videos\kept.mp4)", "kept");
    const QString local = support::writeFile(collectionFolder + "/local.mp4", "local");
    productSettings().setValue("Settings/NewToPCConfirm", 1);
    open();
    MyCollectionView& collection = *window->myCollectionView();
    TransferView& transfers = *window->transfersView();
    // The question, and then what went wrong.
    const auto remove = [&](const QString& name, const char* action, int messageCount = 1) {
        for (const FileItem* item : collection.allFileItems()) {
            if (item->fileName() == name)
                collection.setCurrentItem(collection.findTreeItem(item->uuid()));
        }
        // Arms one answer for each message that is expected: the question alone, or the question
        // and then the error.
        for (int message = 0; message < messageCount; ++message)
            answerMessage(true);
        trigger(action);
        ASSERT_TRUE(waitUntil([this] { return window->taskManager()->AllTasksEnded(); }));
        support::processPendingEvents();
    };

    remove("local.mp4", "actionRemove_from_PC");
    remove("gone.mp4", "actionRemove_from_phone");
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_FALSE(QFile::exists(phone.pcPath(R"(E:\Videos\gone.mp4)")));
    // Deletions that succeed leave nothing among the transfers.
    EXPECT_EQ(transfers.topLevelItemCount(), 0);

    // Lets one deletion fail with a timeout.
    phone.failCall("SARVDeleteFile", phone::ESARV_FAILED_TIMEOUT, 1);
    remove("kept.mp4", "actionRemove_from_phone", 2);
    // One message for each of the first two deletions and two for the failed one make 4.
    ASSERT_TRUE(waitUntil([this] { return messages.size() == 4; }));
    EXPECT_TRUE(messages.last().contains("Operation failed because of timeout."))
        << qPrintable(messages.last());
    EXPECT_EQ(collection.allFileItems().size(), 1);

    trigger("actionTransfers");
    ASSERT_EQ(transfers.topLevelItemCount(), 1);
    QStringList columns;
    for (int column = 0; column < transfers.columnCount(); ++column)
        columns << transfers.topLevelItem(0)->text(column);
    // A deletion has no source and no target, so those two columns are empty.
    EXPECT_EQ(columns, QStringList({"kept", "4 B", "", "", "Failed"}));

    transfers.selectAll();
    // The failed deletion has ended, so there is nothing to cancel; it can only be removed from
    // the list.
    EXPECT_FALSE(menuAction("actionCancel")->isEnabled());
    EXPECT_FALSE(menuAction("actionCancelAll")->isEnabled());
    EXPECT_FALSE(ui().toolButton_CancelAllTransfers->isEnabled());
    trigger("actionRemoveSelected");
    EXPECT_EQ(transfers.topLevelItemCount(), 0);
    EXPECT_EQ(ui().TaskInfoLabel->text(), "No ongoing transfers");
}

TEST_F(Window, DeletionsUnderWayOfferNoCancelAndThoseThatAnUnpluggingStopsCanBeRemoved)
{
    const support::VirtualPhone phone;
    phone.putFile(R"(E:\Videos\one.mp4)", "one");
    phone.putFile(R"(E:\Videos\two.mp4)", "two");
    productSettings().setValue("Settings/NewToPCConfirm", 1);
    // Switches off the notice about the lost phone, so that the answers armed below go to the
    // errors of the deletions.
    productSettings().setValue("Settings/RemoveDeviceDoNotAsk", 1);
    open();
    MyCollectionView& collection = *window->myCollectionView();
    TransferView& transfers = *window->transfersView();
    const QList<FileItem*> records = collection.allFileItems();
    ASSERT_EQ(records.size(), 2);
    const auto cancelButton = [&](const FileItem* record) {
        return collection.storageButtons(collection.findTreeItem(record->uuid()))
            ->findChild<QToolButton*>("cancelButton");
    };

    // Holds the deletions on the phone, so that they can be looked at while they are under way.
    phone.fault({"hang", "--function", "SARVDeleteFile"});
    collection.selectAll();
    answerMessage(true);
    trigger("actionRemove_from_phone");
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(records, [](const FileItem* record) {
            return record->taskState() == TASK_DELETING_FROM_PHONE;
        });
    }));
    support::processPendingEvents();
    for (const FileItem* record : records) {
        // The button is shown but cannot be pressed, as a deletion that has begun is not to be
        // cancelled.
        EXPECT_TRUE(cancelButton(record)->isVisible());
        EXPECT_FALSE(cancelButton(record)->isEnabled());
    }
    trigger("actionTransfers");
    // A deletion is listed among the transfers only after it has failed, not while it runs.
    EXPECT_EQ(transfers.topLevelItemCount(), 0);
    EXPECT_FALSE(menuAction("actionCancelAll")->isEnabled());

    // Each deletion tells what went wrong.
    answerMessage(true);
    answerMessage(true);
    phone.unplug();
    // Unplugging ends the deletion that hangs and the one behind it, and both then turn up as
    // failed rows.
    ASSERT_TRUE(waitUntil([this] { return window->taskManager()->AllTasksEnded(); }));
    ASSERT_TRUE(waitUntil([&] { return transfers.topLevelItemCount() == 2; }));
    support::processPendingEvents();
    for (int row = 0; row < 2; ++row) {
        const QTreeWidgetItem* item = transfers.topLevelItem(row);
        EXPECT_EQ(QStringList({item->text(2), item->text(3), item->text(4)}),
                  QStringList({"", "", "Failed"}));
    }
    // The phone was gone before the file was deleted, so the file is still there.
    EXPECT_TRUE(QFile::exists(phone.pcPath(R"(E:\Videos\one.mp4)")));

    transfers.selectAll();
    EXPECT_FALSE(menuAction("actionCancel")->isEnabled());
    EXPECT_FALSE(menuAction("actionCancelAll")->isEnabled());
    trigger("actionRemoveSelected");
    EXPECT_EQ(transfers.topLevelItemCount(), 0);
    EXPECT_EQ(ui().TaskInfoLabel->text(), "No ongoing transfers");
}
