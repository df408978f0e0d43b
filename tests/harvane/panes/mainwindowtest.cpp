// The launcher's main window as the application builds it, offscreen: the grid's offer of the
// successor suite across a reset of the grid, the status text of unsupported phones, F5 over the
// calendar pane and a transfer's progress beside the panes.

#include "../phone/phonefixture.h"

#include "harvane/base/util.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/grid/applicationlistitem.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/grid/applicationlistview.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/statuspane/vscrolllabel.h"
#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace harvane;
using support::waitUntil;

namespace {

/// The web update's list, as the last check left it: it offers the successor suite.
void listTheSuccessorSuite()
{
    const QString serverKey = u"Software\\Kavrel\\ConfServer\\WU"_qs;
    const platform::Registry machine = platform::Registry::machine();
    machine.setString(serverKey, u"XMLWebDownload"_qs, u"https://127.0.0.1:9/lists/"_qs);
    machine.setString(serverKey, u"XMLFileName"_qs, u"components.xml"_qs);
    support::writeFile(platform::knownFolder(platform::Folder::Temporary) + u"/components.xml"_qs,
                       "<Components><Component ComponentName=\"Kavrel Brolla Suite 2\" "
                       "ComponentVersion=\"2.1.0\"/></Components>");
}

/// A main window made and published as the application makes it, whose grid lists one empty
/// program folder: it holds the built-in items and, while the web update offers the successor
/// suite, its offer.
class LauncherWindow : public test::PhoneFixture
{
protected:
    LauncherWindow()
    {
        listTheSuccessorSuite();
        nextSuiteOfferActive = true;
        platform::Registry::user().setString(u"Software\\Kavrel\\Harvane"_qs,
                                             u"ApplicationPath1"_qs, folder.path() + u'/');
        window = std::make_unique<QellMainWindow>(nullptr, Qt::Window | Qt::FramelessWindowHint
                                                               | Qt::CustomizeWindowHint);
        QellUtil::setApplicationParts({window.get(), settings.get(), nullptr, nullptr});
        EXPECT_TRUE(window->init());
    }

    ~LauncherWindow() override
    {
        // As the application ends it: the window's parts no longer find it while they go.
        QellUtil::setApplicationParts({});
        window.reset();
        nextSuiteOfferActive = false;
    }

    QellApplicationListModel* model() const { return window->applicationList()->model(); }

    /// The grid has handed its offer to the window; null when it did not come.
    QellApplicationListItem* waitForOffer() const
    {
        EXPECT_TRUE(waitUntil([&] { return window->brollaAppItem() != nullptr; }));
        return window->brollaAppItem();
    }

    std::unique_ptr<QellMainWindow> window;
};

} // namespace

TEST_F(LauncherWindow, AResetOfTheGridTakesItsOfferFromTheWindowUntilTheNewOneComes)
{
    QellApplicationListItem* offer = waitForOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(model()->applications().contains(offer));

    // The reset deletes every item at once; the new offer comes only once its thread has run.
    window->resetApplicationGrid();
    EXPECT_EQ(window->brollaAppItem(), nullptr) << "the window holds the deleted item";
    // The user clicks the status pane's download link meanwhile, with one unsupported phone.
    {
        const support::VirtualPhone unsupported({"--model", "XP-1"});
        ASSERT_TRUE(waitUntil([] { return QellUtil::unsupportedPhoneCount() == 1; }));
        window->downloadBrollaClicked(QString());
    }

    QellApplicationListItem* renewed = waitForOffer();
    ASSERT_NE(renewed, nullptr);
    EXPECT_TRUE(model()->applications().contains(renewed));
}

TEST_F(LauncherWindow, TheStatusTextTellsWhatTheLauncherMakesOfTheConnectedPhones)
{
    const QellStatusPane* status = window->statusPane();
    const auto says = [status](const QString& words) {
        return waitUntil([&] { return status->statusText->text().contains(words); });
    };
    const QString notSupported = u"Unfortunately Old phone is not supported"_qs;
    const QString partly = u"Unfortunately your device is not fully supported"_qs;
    {
        const support::VirtualPhone unsupported({"--model", "XP-1", "--name", "Old phone"});
        EXPECT_TRUE(says(notSupported));
        EXPECT_TRUE(status->statusText->text().contains(u"Click to download."_qs));
        // A supported phone selected beside it leaves the notice standing.
        const support::VirtualPhone supported;
        supported.select();
        ASSERT_TRUE(
            waitUntil([&] { return QellUtil::selectedPhoneSerial() == supported.serial(); }));
        support::processPendingEvents();
        EXPECT_TRUE(says(notSupported));
    }
    EXPECT_TRUE(waitUntil([] { return QellUtil::unsupportedPhoneCount() == 0; }));
    EXPECT_TRUE(says(u"Welcome to Harvane."_qs));
    EXPECT_FALSE(status->statusText->text().contains(notSupported));

    const support::VirtualPhone early({"--model", "TK-83"});
    EXPECT_TRUE(says(partly));
    early.unplug();
    EXPECT_TRUE(waitUntil([&] { return !status->statusText->text().contains(partly); }));
}

TEST_F(LauncherWindow, ATilesDescriptionLeavesTheStatusPaneWithThePointer)
{
    QellApplicationList* grid = window->applicationList();
    QellStatusPane* pane = window->statusPane();
    const QModelIndex programs = model()->index(0, 0);
    ASSERT_TRUE(waitUntil([&] { return model()->rowCount(programs) > 0; }));
    const QModelIndex tile = model()->index(0, 0, programs);
    const QString standing = pane->statusText->text();

    emit grid->appList()->entered(tile);
    const QString description = model()->itemFromIndex(tile)->description;
    ASSERT_FALSE(description.isEmpty());
    EXPECT_TRUE(pane->statusText->text().contains(description.section(u' ', 0, 0)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid, &leave);
    EXPECT_EQ(pane->statusText->text(), standing);
}

TEST_F(LauncherWindow, F5ReadsTheShownCalendarAgain)
{
    window->showWithPhonePanes();
    window->showPhonePanes(false, true);
    ASSERT_TRUE(window->genericPane()->isVisible());
    QSignalSpy readings(window->genericPane()->sizegrip, &QellGenericPaneSizeGrip::Sig_callRefresh);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(readings.size(), 1);
}

TEST_F(LauncherWindow, F5AsksForTheShownMessagesOnceUntilTheyHaveCome)
{
    window->showWithPhonePanes();
    window->messagePane()->show();
    QSignalSpy requests(window->phoneSelector(), &QellPhoneSelector::Sig_updateMessages);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::keyClick(window.get(), Qt::Key_F5);
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(requests.size(), 1);
    QVector<QellMessageData*> none;
    window->messagePane()->updateMessages(&none);
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(requests.size(), 2);
}

// The panes grow over the lower part of the phone selector, where a transfer shows its progress
// and its cancel button.
TEST_F(LauncherWindow, ATransferShowsItsProgressAboveThePaneThatGrowsOverIt)
{
    window->showWithPhonePanes();
    window->showPhonePanes(true, true);
    QellGenericPane* pane = window->genericPane();
    ASSERT_TRUE(waitUntil([&] { return pane->isVisible() && pane->height() > 100; }));
    QellPhoneSelector* selector = window->phoneSelector();
    QWidget* column = selector->parentWidget();
    const QPoint bar = selector->transferProgressBar->mapTo(
        column, selector->transferProgressBar->rect().center());
    const auto paneIsOnTop = [&] {
        QWidget* shown = column->childAt(bar);
        return shown == pane || pane->isAncestorOf(shown);
    };
    ASSERT_TRUE(paneIsOnTop()) << "the pane does not reach over the transfer area";

    QellProgressHandler& progress = selector->progressHandler();
    emit progress.Sig_show();
    EXPECT_EQ(column->childAt(bar), selector->transferProgressBar);
    emit progress.Sig_hide();
    EXPECT_TRUE(paneIsOnTop());
}
