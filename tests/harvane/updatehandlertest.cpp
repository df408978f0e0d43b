#include "harvane/webupdate/updatehandler.h"
#include "harvane/base/componentinfo.h"
#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/statistics/statisticspermissiondialog.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/dialogs/webupdate/webupdateitem.h"
#include "harvane/dialogs/webupdate/webupdatelist.h"
#include "harvane/grid/applicationlistitem.h"
#include "harvane/grid/applicationlistview.h"
#include "harvane/webupdate/downloadthread.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "support/files.h"
#include "support/httpsserver.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/wait.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

const QString kServerKey = u"Software\\Kavrel\\ConfServer\\WU"_qs;

QString temporary(const QString& name)
{
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + name;
}

class UpdateHandler : public testing::Test
{
protected:
    /// The configuration server's answers, which the handler reads when it is made.
    bool configure()
    {
        server.trust();
        const platform::Registry machine = platform::Registry::machine();
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, u"1"_qs);
        machine.setString(kServerKey, u"XMLWebDownload"_qs, server.url(u"lists/"_qs).toString());
        machine.setString(kServerKey, u"XMLFileName"_qs, u"applications.xml"_qs);
        machine.setString(kServerKey, u"XMLFileNameAddOns"_qs, u"addons.xml"_qs);
        return true;
    }

    /// Waits until every download the handler started has been handled.
    bool waitForDownloads()
    {
        return support::waitUntil([&] { return handler.runningDownloads == 0; });
    }

    support::HttpsServer server;
    bool configured = configure();
    QellUpdateHandler handler;
};

struct Outcome
{
    bool success = false;
    bool cancelled = false;
    int failedReports = 0;
};

/// Runs one download thread of `handler` to its end, and gives the token back that it took.
Outcome download(QellUpdateHandler& handler, QellComponentInfo& item)
{
    QellUpdateHandlerDownloadThread thread(&item, &handler);
    QSignalSpy failed(&thread, &QellUpdateHandlerDownloadThread::Sig_DownloadFailed);
    Outcome outcome;
    QObject::connect(
        &thread, &QellUpdateHandlerDownloadThread::downloadFinished, &thread,
        [&](auto*, auto*, bool success, bool cancelled) {
            outcome.success = success;
            outcome.cancelled = cancelled;
        },
        Qt::DirectConnection);
    thread.start();
    EXPECT_TRUE(thread.wait(20000));
    support::processPendingEvents();
    outcome.failedReports = int(failed.size());
    handler.letItGo();
    return outcome;
}

} // namespace

TEST_F(UpdateHandler, AnItemIsKeptOnlyWhenItCameWholeFromAnHttpsServer)
{
    const QByteArray list = "<Components/>";
    const QByteArray package = "#!/bin/sh\nexit 0\n";
    server.serve(u"lists/applications.xml"_qs, list);
    const QString packageSha = QString::fromLatin1(server.serve(u"setup.sh"_qs, package));
    const QString https = server.url(QString()).toString();
    const QString http = QString(https).replace(u"https:"_qs, u"http:"_qs);
    const struct
    {
        const char* name;
        int kind;
        QString address;
        QString sha256;
        bool kept;
    } cases[] = {
        {"whole list",
         QellComponentInfo::ApplicationList,
         https + u"lists/applications.xml"_qs,
         {},
         true},
        {"cut list",
         QellComponentInfo::AddOnList,
         https + u"short/lists/applications.xml"_qs,
         {},
         false},
        {"missing list",
         QellComponentInfo::ApplicationList,
         https + u"lists/none.xml"_qs,
         {},
         false},
        {"list over http",
         QellComponentInfo::ApplicationList,
         http + u"lists/applications.xml"_qs,
         {},
         false},
        {"package", QellComponentInfo::SuitePackage, https + u"setup.sh"_qs, packageSha, true},
        {"package without its SHA-256",
         QellComponentInfo::AddOnPackage,
         https + u"setup.sh"_qs,
         {},
         false},
        {"package of another SHA-256", QellComponentInfo::SystemPatch, https + u"setup.sh"_qs,
         QString(packageSha).replace(0, 1, packageSha.startsWith(u'0') ? u'1' : u'0'), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString localFile = temporary(u"fetched"_qs);
        support::writeFile(localFile, "left from before");
        QellComponentInfo item;
        item.kind = entry.kind;
        item.setThirdText(entry.address);
        item.setFifthText(localFile);
        item.setSha256(entry.sha256);
        const int waited = handler.waitCount;
        const Outcome outcome = download(handler, item);
        EXPECT_EQ(outcome.success, entry.kept);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.failedReports, entry.kept ? 0 : 1);
        EXPECT_EQ(handler.waitCount, waited + 1) << "the end is reported holding the token";
        EXPECT_EQ(QFile::exists(localFile), entry.kept);
        if (!entry.kept)
            continue;
        if (item.isPackage()) {
            EXPECT_TRUE(QFileInfo(localFile).isExecutable());
        } else {
            EXPECT_EQ(support::readFile(localFile), list);
        }
    }
}

TEST_F(UpdateHandler, AnAddOnWithoutIconIsDoneWithoutAsking)
{
    QellComponentInfo item;
    item.kind = QellComponentInfo::AddOnIcon;
    item.setThirdText(u" _NO_ICON_ "_qs);
    item.setFifthText(temporary(u"icon.png"_qs));
    const Outcome outcome = download(handler, item);
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(QFile::exists(temporary(u"icon.png"_qs)));
}

TEST_F(UpdateHandler, AListCheckFetchesTheServersListAndHandsTheTokenBack)
{
    server.serve(u"lists/applications.xml"_qs, "<Components/>");
    QFile::remove(temporary(u"applications.xml"_qs));
    handler.checkApplicationList();
    ASSERT_EQ(handler.items.size(), 1);
    EXPECT_EQ(handler.items.first()->thirdText(),
              server.url(u"lists/applications.xml"_qs).toString());
    ASSERT_TRUE(waitForDownloads());
    EXPECT_TRUE(handler.appListChecked);
    EXPECT_TRUE(handler.items.isEmpty());
    EXPECT_EQ(support::readFile(temporary(u"applications.xml"_qs)), "<Components/>");
    EXPECT_EQ(handler.installSemaphore.available(), 1);
    EXPECT_EQ(handler.waitCount, handler.releaseCount);
}

TEST_F(UpdateHandler, TheUninstalledUpdaterDragsAShortcutToThePageThatTheServedListGives)
{
    platform::Settings(QCoreApplication::organizationName(), QLatin1String(kApplicationName))
        .setValue(QLatin1String(kCurrentLanguage), u"eng"_qs);
    const struct
    {
        QByteArray page;
        QByteArray shortcutHolds;
    } cases[] = {
        {"https://www.kavrel.example/updater/eng", "URL=https://www.kavrel.example/updater/eng"},
        // Only a web page may be opened from a shortcut that a server's list names.
        {"file:///bin/sh", {}},
    };
    for (const auto& [page, shortcutHolds] : cases) {
        SCOPED_TRACE(page.constData());
        server.serve(u"lists/applications.xml"_qs,
                     "<Components><Component ComponentName=\"Kavrel Wexholt\" eng=\"" + page
                         + "\" others=\"https://www.kavrel.example/updater/others\"/>"
                           "</Components>");
        handler.checkApplicationList();
        ASSERT_TRUE(waitForDownloads());

        QellApplicationListItem updater;
        updater.title = u"Software update"_qs;
        updater.program = u"WXH"_qs;
        updater.isWebLink = true;
        const QString shortcut = QellApplicationListView::createShortcut(updater);
        if (shortcutHolds.isEmpty()) {
            EXPECT_TRUE(shortcut.isEmpty()) << qPrintable(shortcut);
        } else {
            EXPECT_TRUE(support::readFile(shortcut).contains(shortcutHolds))
                << support::readFile(shortcut).constData();
            const support::Finished validated =
                support::run(u"desktop-file-validate"_qs, {shortcut});
            EXPECT_EQ(validated.exitCode, 0) << validated.output.constData();
        }
    }
}

TEST_F(UpdateHandler, AnAutomaticCycleChecksWhenItsDaysHavePassedAndTicksEveryTwelveHours)
{
    const QString file = temporary(u"automatic/Settings.xml"_qs);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    QellSettings settings(file, false);
    QellUtil::setStandaloneSettings(&settings);
    const QString today = QString::number(QDate::currentDate().toJulianDay());
    // The statistics were sent today: the cycle asks nothing about them.
    settings.setValue(QLatin1String(kPormica), QLatin1String(kLastSend), today);
    const QString frequency =
        settings.values(QLatin1String(kWebUpdate), QLatin1String(kCheckFrequency));
    server.serve(u"lists/applications.xml"_qs, "<Components/>");
    server.serve(u"lists/addons.xml"_qs, "<Components/>");
    const QString copy = temporary(u"applications.xml"_qs);
    EXPECT_EQ(handler.checkTimer->interval(), 60000) << "the first tick comes a minute after start";

    struct Tick
    {
        const char* name;
        QString lastCheck;
        bool checks;
    };
    const Tick ticks[] = {
        {"never checked", u"0"_qs, true},
        {"checked today", today, false},
        {"checked as many days ago as the frequency says",
         QString::number(QDate::currentDate().toJulianDay() - frequency.toLongLong()), false},
        {"checked a day before that",
         QString::number(QDate::currentDate().toJulianDay() - frequency.toLongLong() - 1), true},
    };
    for (const Tick& tick : ticks) {
        QFile::remove(copy);
        settings.setValue(QLatin1String(kWebUpdate), QLatin1String(kLastCheck), tick.lastCheck);
        handler.timerTimeout();
        ASSERT_TRUE(waitForDownloads()) << tick.name;
        EXPECT_EQ(QFile::exists(copy), tick.checks) << tick.name;
        EXPECT_EQ(settings.values(QLatin1String(kWebUpdate), QLatin1String(kLastCheck)),
                  tick.checks ? today : tick.lastCheck)
            << tick.name;
        EXPECT_EQ(handler.checkTimer->interval(), QellUpdateHandler::kCheckInterval) << tick.name;
    }
    QellUtil::setStandaloneSettings(nullptr);
}

TEST_F(UpdateHandler, AFailedListCheckLeavesNothing)
{
    handler.checkAddOnList();
    ASSERT_TRUE(waitForDownloads());
    EXPECT_FALSE(handler.addOnListChecked);
    EXPECT_TRUE(handler.items.isEmpty());
    EXPECT_FALSE(QFile::exists(temporary(u"addons.xml"_qs)));
    EXPECT_EQ(handler.installSemaphore.available(), 1);
}

/// A check started by a click on a fake entry ends however it ends, so that the next click
/// checks again, and the next automatic check reads the applications list and offers no dialog.
TEST_F(UpdateHandler, AClickedCheckThatFindsNothingOrFailsEndsAndTheNextClickChecksAgain)
{
    const struct
    {
        const char* name;
        void (QellUpdateHandler::*click)();
        QByteArray applications; // empty: not served
        QByteArray addOns;
        bool serverOn;
        int messages; // the user's check tells what it found, or that a list failed
    } cases[] = {
        {"add-on list empty", &QellUpdateHandler::fakeAddOnClicked, {}, "<AddOns/>", true, 0},
        {"add-on list missing", &QellUpdateHandler::fakeAddOnClicked, {}, {}, true, 1},
        {"applications and add-on lists empty", &QellUpdateHandler::fakeAppClicked, "<Components/>",
         "<AddOns/>", true, 1},
        {"applications list missing", &QellUpdateHandler::fakeAppClicked, {}, {}, true, 1},
        {"update switched off, add-on", &QellUpdateHandler::fakeAddOnClicked, {}, {}, false, 0},
        {"update switched off, application", &QellUpdateHandler::fakeAppClicked, {}, {}, false, 0},
    };
    const platform::Registry machine = platform::Registry::machine();
    const auto serveOrNot = [&](const QString& list, const QByteArray& content) {
        QFile::remove(server.folder() + u"/lists/"_qs + list);
        QFile::remove(temporary(list));
        if (!content.isEmpty())
            server.serve(u"lists/"_qs + list, content);
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        serveOrNot(u"applications.xml"_qs, entry.applications);
        serveOrNot(u"addons.xml"_qs, entry.addOns);
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, entry.serverOn ? u"1"_qs : u"0"_qs);
        int messages = 0;
        for (int i = 0; i < 2; ++i) {
            support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
                ++messages;
                box.done(0);
            });
        }

        (handler.*entry.click)();
        ASSERT_TRUE(waitForDownloads());
        support::processPendingEvents();
        EXPECT_FALSE(handler.fakeClickActive);
        EXPECT_FALSE(handler.addOnMode);
        EXPECT_FALSE(handler.fakeAppClick);
        EXPECT_FALSE(handler.dialogPending);
        EXPECT_EQ(messages, entry.messages);
        support::dropWaitingAnswers();

        // The next click is taken: its check fetches the add-on list.
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, u"1"_qs);
        serveOrNot(u"addons.xml"_qs, "<AddOns/>");
        handler.fakeAddOnClicked();
        ASSERT_TRUE(waitForDownloads());
        EXPECT_TRUE(QFile::exists(temporary(u"addons.xml"_qs))) << "the next click was refused";
        EXPECT_FALSE(handler.fakeClickActive);
    }
}

TEST_F(UpdateHandler, AListNameOfTheServerNamesAFileOfTheTemporaryFolderOnly)
{
    platform::Registry::machine().setString(kServerKey, u"XMLFileName"_qs, u"../escape.xml"_qs);
    server.serve(u"escape.xml"_qs, "<Components/>");
    handler.checkApplicationList();
    ASSERT_EQ(handler.items.size(), 1);
    EXPECT_EQ(QFileInfo(handler.items.first()->fifthText()).absolutePath(),
              QFileInfo(temporary(u"x"_qs)).absolutePath());
    ASSERT_TRUE(waitForDownloads());
    EXPECT_FALSE(QFile::exists(temporary(u"../escape.xml"_qs)));
}

TEST_F(UpdateHandler, NoListIsFetchedUnlessTheServerSwitchesTheUpdateOn)
{
    const platform::Registry machine = platform::Registry::machine();
    for (const char* value : {"0", "", " 1"}) {
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, QString::fromUtf8(value));
        handler.checkApplicationList();
        EXPECT_TRUE(handler.items.isEmpty()) << value;
        EXPECT_EQ(handler.runningDownloads, 0) << value;
    }
}

TEST_F(UpdateHandler, ACancelledDownloadKeepsItsItemUntilTheNextCheck)
{
    server.serve(u"lists/applications.xml"_qs, QByteArray(4 << 20, 'x'));
    handler.checkApplicationList();
    handler.cancelDownload();
    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(handler.items.size(), 1);
    EXPECT_FALSE(handler.appListChecked);
    EXPECT_FALSE(QFile::exists(temporary(u"applications.xml"_qs)));
    EXPECT_EQ(handler.installSemaphore.available(), 1);
}

TEST_F(UpdateHandler, ARefusedStatisticsSelectionDiscardsWhatWasKept)
{
    const platform::Registry user = platform::Registry::user();
    const QString key = QLatin1String(kStatisticsKey);
    const QString events = temporary(u"events.json"_qs);
    support::writeFile(events, "{\"events\":[]}");
    user.setString(key, u"File"_qs, events);
    user.setNumber(key, u"ErrorCounter"_qs, 3);

    // Without an answer the user is asked, and a refusal is kept.
    user.setString(key, u"PermanentSelection"_qs, u"Maybe"_qs);
    support::whenModal<QellStatisticsPermissionDialog>(
        [](QellStatisticsPermissionDialog& question) {
            question.dontSendRadio->click();
            question.buttonSend->click();
        });
    handler.checkStatisticsPermission();
    EXPECT_FALSE(QFile::exists(events));
    EXPECT_EQ(user.string(key, u"PermanentSelection"_qs), std::optional<QString>(u"No"_qs));

    support::writeFile(events, "{\"events\":[]}");
    user.setNumber(key, u"ErrorCounter"_qs, 3);
    handler.checkStatisticsPermission();
    EXPECT_FALSE(QFile::exists(events));
    EXPECT_EQ(user.number(key, u"ErrorCounter"_qs), std::optional<std::uint32_t>(0));
    EXPECT_TRUE(handler.checkTimer->isActive());
}

TEST_F(UpdateHandler, TheUpdateDialogWaitsWhileTheStatisticsQuestionIsOpen)
{
    // A manual check asks the question and finds an update in the same cycle: the update is
    // offered once the question is answered, not beside it.
    handler.items = {new QellComponentInfo};
    handler.items.front()->kind = QellComponentInfo::SuitePackage;
    handler.dialogPending = true;
    bool questionOpen = false;
    bool offered = false;
    bool offeredBesideTheQuestion = false;
    support::whenModal<QellStatisticsPermissionDialog>(
        [&](QellStatisticsPermissionDialog& question) {
            questionOpen = true;
            handler.showDlgTimeout(); // the dialog timer's tick
            questionOpen = false;
            question.reject();
        });
    support::whenModal<QellWebUpdateDialog>([&](QellWebUpdateDialog& dialog) {
        offered = true;
        offeredBesideTheQuestion = questionOpen;
        dialog.reject();
    });
    handler.checkStatisticsPermission();
    EXPECT_FALSE(offeredBesideTheQuestion);
    handler.showDlgTimeout();
    EXPECT_TRUE(offered);
}

TEST_F(UpdateHandler, TheDialogOffersTheItemsThatAreNotIconsAndTakesThemByPosition)
{
    const auto item = [](int kind, const QString& name) {
        auto* made = new QellComponentInfo;
        made->kind = kind;
        made->setFirstText(name);
        made->setSecondText(u"2.0"_qs);
        made->size = 3;
        return made;
    };
    handler.items = {item(QellComponentInfo::AddOnIcon, u"Icon"_qs),
                     item(QellComponentInfo::AddOnPackage, u"Lyrrin"_qs),
                     item(QellComponentInfo::AddOnIcon, u"Icon"_qs),
                     item(QellComponentInfo::AddOnPackage, u"Wexholt"_qs)};
    QStringList offered;
    support::whenModal<QellWebUpdateDialog>([&](QellWebUpdateDialog& dialog) {
        for (const QellWebUpdateItem* entry : dialog.ui.itemsList->items)
            offered.append(entry->labelRadio->text() + u' ' + entry->sizeLabel->text());
        EXPECT_EQ(handler.updateDialog, &dialog);
        dialog.reject();
    });
    handler.showUpdateDialog(u"update"_qs);
    EXPECT_EQ(offered, QStringList({u"[%1 v. %2] 3 MB"_qs.arg(u"Lyrrin"_qs, u"2.0"_qs),
                                    u"[%1 v. %2] 3 MB"_qs.arg(u"Wexholt"_qs, u"2.0"_qs)}));
    EXPECT_FALSE(handler.dialogOpen);
    EXPECT_FALSE(handler.updateDialog);
}
