/*
 * Checks the small services around the application: graphics, help, mail, file names, date
 * formats, the edit menu, profiling and the registry listener. Actions that would leave the
 * program go to a mock, and settings are read from the registry that the tests fill. Several
 * services keep process-wide state, so tests that change the organisation's name or the date
 * formats undo that or drop the cached objects before they end.
 */
#include "corbane/services/commonemail.h"
#include "corbane/services/corbane.h"
#include "corbane/services/editmenu.h"
#include "corbane/services/profiling.h"
#include "corbane/services/registrylistener.h"
#include "corbane/services/systemdatetime.h"
#include "platform/outwardactions.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

#include <gmock/gmock.h>

namespace {

using platform::Registry;

// Stands in for the desktop while it lives: it registers itself when built and clears the
// registration when destroyed. It must be a local object of the test, so that the expectations are
// checked at its end.
class Desktop : public platform::IOutwardActions
{
public:
    Desktop() { platform::setOutwardActions(this); }
    ~Desktop() override { platform::setOutwardActions(nullptr); }

    MOCK_METHOD(bool, open, (const QUrl&), (override));
    MOCK_METHOD(bool, sendMail, (const platform::Mail&), (override));
    MOCK_METHOD(bool, moveToTrash, (const QString&), (override));
    MOCK_METHOD(void, fileTypesChanged, (), (override));
    MOCK_METHOD(bool, restartComputer, (), (override));
};

TEST(Services, TheGraphicsPlugInBringsTheImages)
{
    EXPECT_EQ(CCorbane::loadResources(), 0);
    // A second load must report success too.
    EXPECT_EQ(CCorbane::loadResources(), 0);
    EXPECT_TRUE(QFile::exists(":/Resources/BusyBar-Frame1.png"));
}

TEST(Services, AMissingGraphicsPlugInIsReportedAndCanBeTriedAgain)
{
    // The plug-in is named after the organisation, and the suite has none for this one.
    const QString organisation = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName("Nobody");
    EXPECT_EQ(CCorbane::loadResources(), -1);

    // The name is global and has to be restored before the second attempt, which also shows that
    // the failure was not remembered.
    QCoreApplication::setOrganizationName(organisation);
    EXPECT_EQ(CCorbane::loadResources(), 0);
}

TEST(Services, HelpOpensTheTopicInTheUsersLanguageOrElseTheStartPage)
{
    Desktop desktop;
    QStringList opened;
    EXPECT_CALL(desktop, open).WillRepeatedly([&](const QUrl& url) {
        // Keeps the last two parts of the path, such as "Harvane_eng/6005.html", so the folder in
        // front does not matter.
        opened.append(url.path().section('/', -2));
        return true;
    });
    CCorbane::showHelp(nullptr, 6005);
    // There is no page for topic 7, so the start page opens.
    CCorbane::showHelp(nullptr, 7);

    support::writeFile("books/Harvane_fin/index.html", {});
    // The new help folder holds just the Finnish start page, so the last call must follow both the
    // path and the language set here.
    Registry::machine().setString("Software\\Kavrel", "CommonHelpPath",
                                  support::scratchPath("books") + '/');
    Registry::machine().setString("Software\\Kavrel\\Harvane", "Current Language", "fin");
    CCorbane::showHelp(nullptr, 7);
    EXPECT_EQ(opened, QStringList({"Harvane_eng/6005.html", "Harvane_eng/index.html",
                                   "Harvane_fin/index.html"}));
}

TEST(Services, MailPassesLongPathsWholeAndReportsARefusal)
{
    Desktop desktop;
    // The path has 7 * 60 = 420 characters, and the expectation matches only if it arrives uncut.
    const QStringList attachments = {QString("/folder").repeated(60)};
    EXPECT_CALL(desktop, sendMail(testing::Field(&platform::Mail::attachments, attachments)))
        .WillOnce(testing::Return(false));
    EXPECT_FALSE(CCommonEmail().openEmailClient(nullptr, attachments, "Subject", "Text"));
}

TEST(Services, FileNamesMayHoldAllButNineCharacters)
{
    EXPECT_TRUE(corbane::fileNamePattern().match("report 1.txt").hasMatch());
    // Each forbidden character stands between two letters, so the pattern must look beyond the
    // ends of the name.
    for (const QChar forbidden : QString("<>|\"\\/:*?"))
        EXPECT_FALSE(corbane::fileNamePattern().match(QString("a") + forbidden + 'b').hasMatch());
}

TEST(Services, DateAndTimeFormatsCanLoseTheirYearAndSeconds)
{
    const QString key = "Control Panel\\International";
    // The formats are read when the instance is created, so the old one is dropped after the
    // registry has been written. Pointers from an earlier call must not be used after that.
    const auto useFormats = [&](const char* date, const char* separator) {
        Registry::user().setString(key, "sShortDate", date);
        Registry::user().setString(key, "sDate", separator);
        CCorbane::unregisterGlobals();
        return CSystemDateTime::Instance();
    };
    Registry::user().setString(key, "sTimeFormat", "h:mm:ss");
    EXPECT_EQ(useFormats("dd.MM.yyyy", ".")->getShortDateFormat(false), "dd.MM");
    EXPECT_EQ(useFormats("d/M/yy", "/")->getShortDateFormat(false), "d/M");
    // A year at the end goes together with its separator, but a format that starts with the year
    // stays as it is.
    EXPECT_EQ(useFormats("yyyy-MM-dd", "-")->getShortDateFormat(false), "yyyy-MM-dd");
    EXPECT_EQ(CSystemDateTime::Instance()->getTimeFormat(false), "h:mm");
    // The next user of the instance must not get the formats set here.
    CCorbane::unregisterGlobals();
}

TEST(Services, OnlyTheControlCharacterEntryIsHidden)
{
    for (const QString lastEntry : {"Insert Unicode control character", "Select All"}) {
        QMenu menu;
        menu.addAction("Copy");
        const QAction* separator = menu.addSeparator();
        const QAction* last = menu.addAction(lastEntry);
        corbane::hideControlCharacterEntry(menu);
        EXPECT_EQ(last->isVisible(), lastEntry == "Select All");
        // The separator in front shares the entry's fate: hidden with the control character entry,
        // visible before "Select All".
        EXPECT_EQ(separator->isVisible(), last->isVisible());
    }
}

TEST(Services, ProfilingWritesALineForEachReadingOfARunningStopwatch)
{
    const QString path = support::scratchPath("profile.txt");
    Profile_Init(path);
    // Popping the empty stack must do no harm, and the output after it has no stopwatch to belong
    // to and writes nothing.
    Profile_Pop();
    Profile_Output("no name on the stack", eTimeNone);
    Profile_Start("load");
    Profile_Push("load");
    // "%2" looks like a placeholder of QString::arg, so the text must come out unchanged.
    Profile_Output("100%2 without a mark", eTimeSinceMark);
    Profile_Pop();
    Profile_End("load");
    Profile_Output("load", "too late", eTimeNone);

    // A line starts with the name, a zero right-aligned in ten places and a ten-place number,
    // divided by tabs. The expression is anchored at both ends, so exactly three lines may exist:
    // start, one reading and stop.
    const QString columns = "load\t {9}0\t[ 0-9]{10}\t";
    const QRegularExpression expected("\\A" + columns + "Profiling started at .+\n" + columns
                                      + "100%2 without a mark\n" + columns
                                      + "Profiling stopped\n\\z");
    EXPECT_TRUE(expected.match(QString(support::readFile(path))).hasMatch());
}

TEST(Services, TheRegistryListenerReportsChangesUntilItIsStopped)
{
    const QString key = "Software\\Kavrel\\Watched";
    std::atomic<int> changes = 0;
    CRegistryListener listener(key);
    // Without a receiver object the function runs in the thread that emits the signal, hence the
    // atomic counter.
    QObject::connect(&listener, &CRegistryListener::Sig_ValueChanged, [&] { ++changes; });
    listener.start();
    // The key appears once the listener runs. A value written before that could go unnoticed.
    ASSERT_TRUE(support::waitUntil([&] { return Registry::user().hasKey(key); }));

    Registry::user().setNumber(key, "Value", 1);
    ASSERT_TRUE(support::waitUntil([&] { return changes == 1; }));
    listener.StopListening();
    Registry::user().setNumber(key, "Value", 2);
    // The thread has to finish before `listener` and `changes` leave scope.
    EXPECT_TRUE(support::waitUntil([&] { return listener.isFinished(); }));
}

} // namespace
