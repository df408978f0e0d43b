/*
 * Runs the program as a separate process and judges it from outside: by exit codes, by the journal
 * file that the sample views write, by stored settings and by its window. The fixture launches it
 * with the Notes and Tasks samples. Since the program works in its own time, the tests poll the
 * journal for a line before they go on to a step that depends on it. A second run with arguments
 * reaches the running program, and the effect shows in that program's journal lines.
 */
#include "palisade/palisadeprogram.h"
#include "palisade/samples/journal.h"
#include "palisade/streams/stringlist.h"
#include "platform/fileassociations.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "support/keys.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/wait.h"

#include <QPoint>

#include <gmock/gmock.h>

#include <csignal>

using namespace samples;
using testing::ElementsAre;

namespace {

class Program : public testing::Test
{
protected:
    // The line must match as a whole, not in part. Polling is needed because another process
    // writes the journal.
    static bool sees(const QString& line)
    {
        return support::waitUntil([&] { return journal().contains(line); });
    }

    [[nodiscard]] static bool pressClose(const QString& window)
    {
        return support::pressKeysIn(window, "alt+F4");
    }

    // The returned text identifies the window for `pressClose` and xdotool.
    QString open(const QStringList& arguments = {})
    {
        palisade.launch(arguments);
        return PalisadeProgram::waitForWindow();
    }

    const QString notes = kNotesId.toString();
    PalisadeProgram palisade{{library("Notes"), library("Tasks")}};
};

} // namespace

TEST_F(Program, StoresEverythingBeforeItEndsUnlessAViewRefuses)
{
    const support::VirtualPhone phone;
    const QString window = open({notes, QString::number(kRefuseExit)});
    // Nothing follows the "<" because the view writes the earlier phone there, and at the start
    // there is none.
    EXPECT_TRUE(sees("Tasks phone " + phone.serial() + "<"));
    support::run("xdotool", {"windowmove", "--sync", window, "120", "80"});

    // The start passed `kRefuseExit`, so this close is refused. The view drops its refusal once it
    // has been asked, which is why the same keys succeed the second time.
    ASSERT_TRUE(pressClose(window));
    ASSERT_TRUE(sees("Notes refuses"));
    EXPECT_EQ(palisade.run({"-i"}), 255);
    ASSERT_TRUE(pressClose(window));
    ASSERT_EQ(palisade.waitForExit(), 1);

    const platform::Settings settings;
    EXPECT_EQ(settings.value("MainFrame/position").toPoint(), QPoint(120, 80));
    EXPECT_EQ(settings.value("MainFrame/currentView").toString(), notes);
    EXPECT_EQ(settings.value("MainFrame/ViewOrder").toStringList().size(), 2);
    // 1101 is the value of `kNotesService`; the two must change together.
    EXPECT_TRUE(settings.contains("FeatureCache/" + notes + "/1101/desc"));
    EXPECT_EQ(phone.openHandleCount(), 0);
}

TEST_F(Program, JoinsABurstOfStartsIntoOneRequest)
{
    open();
    // The name must be the one the running program holds. The assertion proves that, for otherwise
    // the hand-overs below would reach nobody.
    platform::SingleInstance later("HarvanemsgWnd");
    ASSERT_FALSE(later.isFirst());
    const auto forward = [&](const QString& file) {
        return later.handOver(palisade::encodeStrings({"Palisade", notes, "1", file}));
    };
    EXPECT_EQ(forward("a"), 0);
    EXPECT_EQ(forward("b"), 0);
    // Two hand-overs give one activation: state 1, operation 1 and both files joined as "a,b".
    EXPECT_TRUE(sees("Notes activate 1 1 a,b"));

    const QByteArray whole = palisade::encodeStrings({"Palisade", notes, "2", "c", "cut off"});
    // An empty payload, one of 64 equal bytes and one cut short. The cut damages the last string,
    // "cut off", and the strings before it still count, hence operation 2 with "c" alone.
    for (const QByteArray& payload : {QByteArray(), QByteArray(64, '\xff'), whole.chopped(3)})
        EXPECT_EQ(later.handOver(payload), 0);
    EXPECT_TRUE(sees("Notes activate 1 2 c"));
}

TEST_F(Program, OneOfTwoSimultaneousStartsRunsAfterACrash)
{
    open();
    ::kill(pid_t(palisade.processId()), SIGKILL);
    // SIGKILL leaves the program no chance to tidy up. The wait makes sure that it has gone before
    // the next two start, and the cleared journal keeps its "Notes initialize" out of the count
    // below.
    palisade.waitForExit();
    clearJournal();

    QProcess other;
    other.start(palisade.path(), {notes, "1", "a"});
    palisade.launch({notes, "2", "b"});
    EXPECT_TRUE(sees("Notes activate 1 1 a"));
    EXPECT_TRUE(sees("Notes activate 1 2 b"));
    // One line means that one of the two processes loaded the views and the other passed its
    // request on.
    EXPECT_THAT(journal().filter("Notes initialize"), ElementsAre("Notes initialize"));
    other.kill();
    other.waitForFinished();
}

TEST_F(Program, InstallsOpensAndUninstallsFileTypes)
{
    platform::Settings classes(R"(HKLM\Software\Classes)");
    // A value that exists before the installation, so that the end of the test can check that
    // uninstalling brings it back.
    classes.setValue(".notes/.", "Earlier");
    ASSERT_EQ(palisade.run({"-i"}), 0);
    ASSERT_EQ(palisade.run({"-is"}), 0);
    EXPECT_TRUE(journal().filter("initialize").isEmpty());

    // The space in the path shows that the file reaches the view as one argument.
    QStringList command = platform::openCommandFor(".notes").replaceInStrings("%1", "/my file");
    // Taking the program's path off leaves just the arguments, which `open` passes on.
    ASSERT_EQ(command.takeFirst(), palisade.path());
    ASSERT_TRUE(pressClose(open(command)));
    ASSERT_EQ(palisade.waitForExit(), 1);
    EXPECT_TRUE(journal().contains("Notes activate 1 1 /my file"));

    EXPECT_EQ(palisade.run({"-up", library("Tasks")}), 0);
    EXPECT_TRUE(platform::openCommandFor(".tasks").isEmpty());
    EXPECT_EQ(palisade.run({"-ip", library("Tasks")}), 0);
    EXPECT_FALSE(platform::openCommandFor(".tasks").isEmpty());

    ASSERT_EQ(palisade.run({"-u"}), 0);
    EXPECT_EQ(classes.value(".notes/.").toString(), "Earlier");
    EXPECT_TRUE(platform::Settings(R"(HKCU\Software\Kavrel\Harvane)").allKeys().isEmpty());
}

TEST_F(Program, CloseAlertEndsItEvenWhileAViewWaitsInADialog)
{
    open();
    EXPECT_EQ(palisade.run({notes, QString::number(kOpenDialog)}), 0);
    // The view writes this line before it enters the dialog, so seeing it means that
    // `activateView` is about to block or already does.
    ASSERT_TRUE(sees("Notes activate 1 70"));
    clearJournal();

    EXPECT_EQ(palisade.run({"-k", "An update is waiting.", "2"}), 0);
    EXPECT_EQ(palisade.waitForExit(), 1);
    // The dialog must end first, because the view is still inside `activateView` until then. The
    // pane goes before the view is uninitialized and deleted.
    EXPECT_THAT(journal().filter("Notes"),
                ElementsAre("Notes dialog ended", "Notes end begun", "Notes pane deleted",
                            "Notes uninitialize", "Notes deleted"));
    EXPECT_EQ(platform::Settings().value("MainFrame/currentView").toString(), notes);
}
