// The progress sink as the engines drive it, with a main window that records what it was told.

#include "quenlo2/dialogs/simpledlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/progresswindow.h"
#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "logml/logtypes.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "platform/event.h"
#include "platform/help.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

// Plays the main window for the sink. The setters store what they are told and the getters hand it
// back, and a test may also write the public fields to play the user, as with stopChosen.
class RecordingWindow : public IProgressWindow
{
public:
    void SetOverallRange(int low, int high) override { overallRange = {low, high}; }
    // Accepts a 0 or a rise and ignores a step back: after 2700, a 1000 leaves 2700 and a 0 starts
    // again. A check that the position is unchanged therefore does not prove that the sink sent
    // nothing.
    void SetProgressPosition(int value) override
    {
        if (value == 0 || value > position)
            position = value;
    }
    void HideOverallBar() override { barHidden = true; }
    std::pair<int, int> ProgressRange() const override { return itemRange; }
    void SetProgressRange(int low, int high) override { itemRange = {low, high}; }
    void SetProgressValue(int value) override { itemValue = value; }
    QString StatusText() const override { return status; }
    // Keeps the whole sequence besides the last text, so that a test can tell a text that was
    // replaced before it showed from one that showed briefly.
    void SetStatusText(const QString& text) override
    {
        status = text;
        statusShown.append(text);
    }
    void SetDetailText(const QString& text) override { detail = text; }
    void SetCountText(const QString& text) override { count = text; }
    void ResetProgress() override { progressShown = true; }
    int GetDisplayMode() const override { return mode; }
    void SetDisplayMode(int value) override { mode = value; }
    bool IsAbortRequested() const override { return abortRequested; }
    void SetAbortRequested(bool requested) override { abortRequested = requested; }
    bool IsStopChosen() const override { return stopChosen; }
    void SetFirstFailure(const QString& text) override { firstFailure = text; }
    QWidget* Widget() override { return widget; }
    void BringToForeground() override {}

    // Not owned. A test that points it at a local widget has to clear it before that widget goes,
    // since the window lives as long as the fixture.
    QWidget* widget = nullptr;

    // The -1 values here and below mean "never told", which a 0 from the sink could not be told
    // apart from.
    std::pair<int, int> overallRange{-1, -1};
    int position = -1;
    bool barHidden = false;
    std::pair<int, int> itemRange{0, 0};
    int itemValue = 0;
    QString status, detail, count, firstFailure;
    QStringList statusShown;
    bool progressShown = false;
    int mode = -1;
    bool abortRequested = false;
    bool stopChosen = false;
};

// gtest builds a new fixture for each test, so the window and the recorded boxes start empty,
// while the environment control and the registry are shared and need putting back.
class SinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
        const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
        ASSERT_TRUE(language);
        environment.SetResourceLibraries(language, nullptr);
        syncdialogs::SetEnvironmentControl(&environment);
        // Takes the place of the real message box, which would block the test, and answers 1, the
        // number of OK. The three lists grow together, so one index describes one box.
        environment.SetMessageBoxHook(
            [this](QWidget* owner, const QString& text, const QString& caption, int type) {
                boxes.append(caption + u": "_qs + text);
                boxTypes.push_back(type);
                boxOwners.append(owner);
                return 1;
            });
        SetApplicationMainWindow(&window);
        sink.reset(new CQuenlo2DlgAutoProxy2);
    }
    // The sink goes first, while the window it reports to is still registered. Then the shared
    // places drop their references to this fixture: the registered window is a member of it and
    // the hook has captured `this`.
    void TearDown() override
    {
        sink.reset();
        SetApplicationMainWindow(nullptr);
        GetEnvironmentControl().SetMessageBoxHook({});
    }
    // The level is written to the user's registry, which outlasts the fixture, so a test that
    // changes it sets 3 again at its end.
    void setLoggingLevel(int level)
    {
        platform::Registry::user().setValue(GetEnvironmentControl().GetSettingsKey(),
                                            u"LoggingLevel"_qs, level);
        GetEnvironmentControl().GetLoggingLevel(true);
    }
    int entriesOf(std::int16_t type) const
    {
        int found = 0;
        // Each comparison adds 0 or 1.
        for (int i = 0; i < sink->m_log.GetSize(); ++i)
            found += sink->m_log.GetAt(i)->m_nType == type;
        return found;
    }

    RecordingWindow window;
    std::unique_ptr<CQuenlo2DlgAutoProxy2> sink;
    QStringList boxes;
    std::vector<int> boxTypes;
    QList<QWidget*> boxOwners;
};

} // namespace

// The flags of Init choose the display mode, and the overall bar is set to 0 to 10000, so that a
// position is a percentage with two decimals. The old status must go, or the last run's text would
// stand over the new run.
TEST_F(SinkTest, InitPreparesTheMainWindowByTheRunsFlags)
{
    window.status = u"old"_qs;
    EXPECT_EQ(sink->Init(0x0800, {}, 0, u"Run"_qs), 0);
    EXPECT_EQ(window.mode, 4);
    EXPECT_EQ(window.overallRange, std::make_pair(0, 10000));
    EXPECT_EQ(window.status, QString());
    EXPECT_TRUE(window.progressShown);

    struct Case
    {
        std::uint16_t flags;
        int mode;
    };
    // The bits act together and not one by one: 0x0800 alone gave mode 4 above, and with 0x0080
    // added it gives 2, while 0x0080 with 0x0040 gives 1. A change to the order in which
    // DisplayModeOf tests them shows up here.
    for (const Case c : {Case{0x0240, 3}, Case{0x00C0, 1}, Case{0x0880, 2}, Case{0x0002, 0}})
        EXPECT_EQ(CSynchProgressImpl::DisplayModeOf(c.flags), c.mode) << c.flags;

    // The item bar gets the engine's own range and value unscaled, unlike the overall bar.
    sink->SetRange(0, 50);
    sink->SetValue(7);
    EXPECT_EQ(window.itemRange, std::make_pair(0, 50));
    EXPECT_EQ(window.itemValue, 7);
    EXPECT_EQ(sink->GetParentWnd(), 0); // this window has no widget
}

TEST_F(SinkTest, StagesFillTheOverallBarByTheirWeights)
{
    sink->Init(0, {}, 0, {});
    sink->SetStageComplete(0);
    sink->SetStageComplete(1);
    sink->SetStageRange(2, 0, 10);
    sink->SetStageValue(2, 5);
    // Stages 0 and 1 count in full and stage 2 by half, 5 of 10, which comes to 27 % of the bar,
    // or 2700 of 10000.
    EXPECT_EQ(window.position, 2700);
    sink->SetStageValue(2, 11); // above the maximum: ignored
    EXPECT_EQ(window.position, 2700);

    // Completing a later stage skips the ones before it and leaves the bar.
    sink->SetStageComplete(7);
    // Completing stage n makes n + 1 the current one, here 7 + 1 = 8, whatever stage was current
    // before.
    EXPECT_EQ(sink->m_nCurrentStage, 8);
    EXPECT_EQ(window.position, 2700);
    // All eight weighted stages make 100 %, which wraps; stage 8 fills the bar again.
    sink->SetStageRange(8, 0, 4);
    sink->SetStageValue(8, 2);
    // After the wrap the finished stages add nothing, so 2 of 4 steps of stage 8 are 50 %, or
    // 5000. The computed value is asked for directly, because the window drops a position that is
    // lower than its last.
    EXPECT_EQ(sink->ComputeOverallPosition(), 5000);
    sink->SetStageValue(99, 1); // no such stage
    // A stage whose name was never set answers an empty text.
    EXPECT_EQ(sink->GetFriendlyName(4, 0), QString());
}

TEST_F(SinkTest, UnattendedReportsAnswerByDefaultAndLogTheAnswer)
{
    sink->Init(0x12, {}, 0, {});
    // 0x124 is made of 0x4 for Yes and No, 0x20 for the question icon and 0x100 for the second
    // button as default. Nobody is there to answer, so the default is taken: No, which is 7.
    EXPECT_EQ(sink->Report(u"Delete 20 contacts?"_qs, u"Deleting"_qs, 0x124, true), 7);
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(entriesOf(kLogSum), 1);
    // The answer is logged as the last entry, with the caption in front of the question and the
    // chosen answer at the end.
    const logml::CLogObject* sum = sink->m_log.GetAt(sink->m_log.GetSize() - 1);
    EXPECT_TRUE(sum->m_strText1.startsWith(u"Deleting\n\nDelete 20 contacts?"_qs));
    EXPECT_TRUE(sum->m_strText1.endsWith(u"Answered automatically: No"_qs))
        << sum->m_strText1.toStdString();

    struct Case
    {
        std::int16_t style;
        std::int16_t answer;
    };
    // The low digit picks the button set and 0x100 or 0x200 the second or third button as default.
    // 0x202 is Abort, Retry, Ignore with the third: Ignore, 5. 0x203 is Yes, No, Cancel with the
    // third: Cancel, 2. 0x105 is Retry, Cancel with the second: Cancel, 2. The set 6 is not known
    // here and falls back to 1.
    for (const Case c : {Case{0x001, 1}, Case{0x101, 2}, Case{0x202, 5}, Case{0x203, 2},
                         Case{0x005, 4}, Case{0x105, 2}, Case{0x000, 1}, Case{0x006, 1}})
        EXPECT_EQ(CSynchProgressImpl::DefaultAnswer(c.style), c.answer) << c.style;

    // Without flag 0x10 only an answer outside the known button sets is logged.
    sink->Init(0x02, {}, 0, {});
    sink->Report(u"x"_qs, {}, 0x004, false);
    // Also shows that Init empties the log, which held a kLogSum entry from the run above.
    EXPECT_EQ(entriesOf(kLogSum), 0);
    sink->Report(u"x"_qs, {}, 0x000, false);
    // A plain OK box, style 0x000, counts as outside the known sets, so its answer is logged even
    // without the flag.
    EXPECT_EQ(entriesOf(kLogSum), 1);
}

TEST_F(SinkTest, AttendedWarningsAreLoggedAndShown)
{
    QWidget mainWindow;
    window.widget = &mainWindow;
    sink->Init(0, {}, 0, {});
    // The warning icon, 0x30, makes the report a kLogWrn entry as well as a box. The information
    // icon, 0x40, used further down, shows a box but adds no warning.
    EXPECT_EQ(sink->Report(u"Phone full"_qs, {}, 0x30, false), 1);
    EXPECT_EQ(entriesOf(kLogWrn), 1);
    ASSERT_EQ(boxes.size(), 1);
    // An empty caption is replaced by the application's own title.
    EXPECT_EQ(boxes[0], u"Quenlo2 Synchronisation: Phone full"_qs);
    // The mask leaves out buttons, icon and default, so that only the flags which the sink adds
    // for the way the box is shown are compared. With an owner that is 0x10000; without one 0x2000
    // joins it.
    EXPECT_EQ(boxTypes[0] & 0x1F000, 0x10000);

    window.abortRequested = true; // a cancelled run asks without an owner
    sink->Report(u"Again"_qs, {}, 0x40, false);
    EXPECT_EQ(entriesOf(kLogWrn), 1);
    EXPECT_EQ(boxTypes[1] & 0x1F000, 0x12000);
    EXPECT_EQ(boxOwners, (QList<QWidget*>{&mainWindow, nullptr}));
    // mainWindow ends with this test, before TearDown destroys the sink.
    window.widget = nullptr;
}

// An engine may log a failure and then tell the user of it in other words, and the user should
// read of one warning and not two. The rows fix when a box belongs to the failure before it: a
// debug entry between them does not part them, a logged change does, and one failure absorbs one
// box only, so that a second box counts again.
TEST_F(SinkTest, AFailureThatAnEngineLogsAndShowsInABoxIsOneWarning)
{
    const QString failed = u"\"Family.ics\" could not be saved: the disk is full."_qs;
    // Shares no sentence with `failed`, so the two can be joined only by their place in the log
    // and not by comparing texts.
    const QString shown = u"The calendar could not be saved.\n\nMake room on the disk."_qs;
    const auto logged = [&] { sink->LogEx(kLogWrn, 0, 0, 0, u"Calendar"_qs, failed, {}); };
    const auto changed = [&] { sink->LogEx(kLogAdd, 0, 0, 0, u"Ann"_qs, u"x"_qs, {}); };
    const auto traced = [&] { sink->LogEx(kLogDbg, 0, 0, 0, u"Trace"_qs, u"x"_qs, {}); };
    const auto boxed = [&] { sink->Report(shown, u"Calendar"_qs, 0x30, false); };
    const struct
    {
        const char* name;
        std::vector<std::function<void()>> run;
        int warnings;
    } cases[] = {
        {"logged, then shown", {changed, logged, traced, boxed}, 1},
        {"shown alone", {changed, boxed}, 1},
        {"shown after a change that followed another failure", {logged, changed, boxed}, 2},
        {"logged, shown, shown again", {logged, boxed, boxed}, 2},
    };
    // Level 3 drops debug entries, as the test of the logging options shows, and then `traced`
    // would put nothing between the failure and its box.
    setLoggingLevel(0x1003);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sink->Init(0, {}, 0, {});
        // Init starts a new log but knows nothing of the fixture's list, which would otherwise
        // still hold the box of the row before.
        boxes.clear();
        for (const auto& step : row.run)
            step();
        EXPECT_EQ(sink->m_log.GetWarningCount(), row.warnings);
        const QString counted = row.warnings == 1 ? u"1 warning"_qs : u"2 warnings"_qs;
        EXPECT_TRUE(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log)
                        .second.startsWith(u"The synchronisation ended with "_qs + counted))
            << CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second.toStdString();
        EXPECT_FALSE(boxes.isEmpty());
        // What the box showed stays in the log.
        bool kept = false;
        // Looks through all entries, since the box's text may have joined the earlier warning or
        // have an entry of its own. Only the end is compared, because other text may stand before
        // it.
        for (int index = 0; index < sink->m_log.GetSize(); ++index)
            kept = kept || sink->m_log.GetAt(index)->m_strText1.endsWith(shown);
        EXPECT_TRUE(kept);
    }
    setLoggingLevel(3);
}

TEST_F(SinkTest, LoggingOptionsFilterDebugAndTimingEntries)
{
    setLoggingLevel(3);
    sink->Init(0, {}, 0, {});
    sink->LogEx(kLogTmg, 0, 0, 0, u"t"_qs, {}, {});
    sink->LogEx(kLogDbg, 0, 0, 0, u"t"_qs, {}, {});
    sink->LogEx(kLogAdd, 0, 0, 0, u"t"_qs, {}, {});
    // Of the three entries only the change is kept; timing and debug entries are dropped at level
    // 3.
    EXPECT_EQ(sink->m_log.GetSize(), 1);
    setLoggingLevel(0x2003);
    // The new level is set before Init, so the run starts with it. 0x2003 adds 0x2000 to the level
    // before, and the timing entry now passes.
    sink->Init(0, {}, 0, {});
    sink->LogEx(kLogTmg, 0, 0, 0, u"t"_qs, {}, {});
    EXPECT_EQ(entriesOf(kLogTmg), 1);
    setLoggingLevel(3);
}

TEST_F(SinkTest, StageTextsReachTheWindowAtMostTwiceASecond)
{
    sink->Init(0, {}, 0, {});
    sink->SetStageText(0, u"Reading the phone"_qs);
    // The first text has nothing to wait for and shows at once. It opens the interval during which
    // later texts are held back.
    EXPECT_EQ(window.status, u"Reading the phone"_qs);
    QElapsedTimer clock;
    clock.start();
    // Both texts fall within the interval. Only the newest is held, so the second replaces the
    // first, which the window never gets to see.
    sink->SetStageText(0, u"Reading contacts"_qs);
    sink->SetStageText(0, u"Reading calendar"_qs);
    EXPECT_EQ(window.status, u"Reading the phone"_qs);
    ASSERT_TRUE(support::waitUntil([&] { return window.status == u"Reading calendar"_qs; }));
    // Twice a second means 500 ms, but the clock starts a little after the first text was shown,
    // so a limit of 500 could fail on a correct run. 400 leaves room for that and still rules out
    // an immediate change.
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_FALSE(window.statusShown.contains(u"Reading contacts"_qs)); // replaced while waiting

    // At the last stage every text shows at once.
    sink->SetMaxStages(1);
    // With one stage in all, stage 0 is the last, and the text does not wait although another was
    // shown just before. The final text must not be held back by the interval.
    sink->SetStageText(0, u"Done"_qs);
    EXPECT_EQ(window.status, u"Done"_qs);
}

TEST_F(SinkTest, TermWritesTheLogAndShowCompleteCountsTheChanges)
{
    QTemporaryDir folder;
    const QString logFile = folder.filePath(u"Quenlo2.SML.lml"_qs);
    sink->Init(0, logFile, 0, u"Phone and organiser"_qs);
    sink->SetFriendlyName(0, 0xFF, u"KV-500"_qs);
    // The mask 0xFF names types 0 to 7 at once, so type 7 finds the name.
    EXPECT_EQ(sink->GetFriendlyName(0, 7), u"KV-500"_qs);
    sink->LogEx(kLogAdd, 0, 0, 0, u"Ann"_qs, u"x"_qs, {});
    sink->LogEx(kLogMod, 0, 0, 0, u"Bob"_qs, u"y"_qs, {});
    EXPECT_EQ(sink->ShowComplete(), 0);
    // ShowComplete has written the file by itself; no Term was called before it. That is why a
    // Term after it has to add nothing, or the log would hold its closing entries twice.
    EXPECT_TRUE(QFileInfo::exists(logFile));
    EXPECT_EQ(entriesOf(kLogFName), 1);
    EXPECT_EQ(window.status, u"Synchronisation complete"_qs);
    // The two changes are one added and one modified entry: 1 + 1 = 2.
    EXPECT_EQ(window.detail, u"2 entries were changed."_qs);
    EXPECT_TRUE(window.barHidden);
    // The second Term of the run finds nothing more to write.
    EXPECT_EQ(sink->Term2(), 0);
    EXPECT_EQ(entriesOf(kLogFName), 1);

    sink->Init(0, {}, 0, {});
    sink->LogEx(kLogInf, 0, 0, 0, u"Run"_qs, u"started"_qs, {});
    // An information entry is no change, so a run with nothing else in its log counts as up to
    // date.
    EXPECT_EQ(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second,
              u"Everything was already up to date."_qs);
    sink->Init(0, {}, 0, {});
    sink->LogEx(kLogWrn, 0, 0, 0, u"Ann"_qs, u"too long"_qs, {});
    sink->LogEx(kLogWrn, 0, 0, 0, u"Ann"_qs, u"too long"_qs, {});
    // The two warnings are equal in title and text and are counted as one. The first line gives
    // the count, and the text of the warning follows after the line break.
    EXPECT_EQ(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second,
              u"The synchronisation ended with 1 warning. The log tells more.\ntoo long"_qs);
}

TEST_F(SinkTest, ARunThatKeptAnItemItCouldNotCarryEndsWithWarningsNamingIt)
{
    struct Case
    {
        std::int16_t type;
        // What the engine logs as text may be a sentence or the raw record. A sentence is shown as
        // it is, while for a vCard the title is shown instead, since the user could make nothing
        // of "BEGIN:VCARD".
        QString text;
        QString shown;
    };
    const QList<Case> cases = {
        {kLogWrnUpd, u"Ann could not be read, so it was kept as it was on both sides."_qs,
         u"Ann could not be read, so it was kept as it was on both sides."_qs},
        {kLogWrnUpd, u"BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD"_qs, u"Contacts refused"_qs},
        {kLogWrnDev, u"The phone kept its copy."_qs, u"The phone kept its copy."_qs},
    };
    for (const Case& item : cases) {
        sink->Init(0, {}, 0, {});
        sink->LogEx(kLogAdd, 0, 0, 0, u"Bob"_qs, u"x"_qs, {});
        sink->LogEx(item.type, 0, 0, 0, u"Contacts refused"_qs, item.text, {});
        // Changes stand before and after the warning, so neither the first nor the last entry of
        // the log can simply be taken for it, and the run may not report the changes alone.
        sink->LogEx(kLogMod, 0, 0, 0, u"Cy"_qs, u"y"_qs, {});
        EXPECT_EQ(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second,
                  u"The synchronisation ended with 1 warning. The log tells more.\n"_qs
                      + item.shown)
            << item.text.toStdString();
    }
    // A failure is named before a record warning, and each counts.
    sink->LogEx(kLogWrn, 0, 0, 0, u"Save"_qs, u"The calendar could not be saved."_qs, {});
    // No Init came in between, so the log still holds the last row's record warning: 1 + 1 = 2.
    // The failure is named although it was logged later.
    EXPECT_EQ(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second,
              u"The synchronisation ended with 2 warnings. The log tells more.\n"
              u"The calendar could not be saved."_qs);
}

TEST_F(SinkTest, AWarningThatAnEngineLogsForAnItemNamesTheItemInTheWindow)
{
    const QString endMoved = u"The end time was moved to fit the phone."_qs;
    const QString alarmMoved = u"The alarm was moved to fit the phone."_qs;
    const struct
    {
        const char* name;
        // The first line of a title tells the kind of entry and the second names the item. "Phone
        // Appointment\nBoard meeting" puts "Board meeting" in quotes before the text. No second
        // line, or an empty one, leaves the text alone, and so does a text that already names the
        // item, which would otherwise be named twice.
        QString title;
        QString text;
        QString shown;
    } cases[] = {
        {"an item's loss", u"Phone Appointment\nBoard meeting"_qs, endMoved,
         u"\"Board meeting\": "_qs + endMoved},
        {"two losses of one item", u"Phone Appointment\nBoard meeting"_qs,
         alarmMoved + u'\n' + endMoved, u"\"Board meeting\": "_qs + alarmMoved + u'\n' + endMoved},
        {"a text that names the item itself", u"Phone Appointment\nFifth week"_qs,
         u"\"Fifth week\" repeats on days that the phone cannot repeat on."_qs,
         u"\"Fifth week\" repeats on days that the phone cannot repeat on."_qs},
        {"a failure of no item", u"Calendar"_qs, u"The calendar could not be saved."_qs,
         u"The calendar could not be saved."_qs},
        {"an item without a name", u"Phone Appointment\n"_qs, endMoved, endMoved},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sink->Init(0, {}, 0, {});
        sink->LogEx(kLogAdd, 0, 0, 0, u"Bob"_qs, u"x"_qs, {});
        sink->LogEx(kLogWrn, 0, 0, 0, row.title, row.text, {});
        EXPECT_EQ(CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second,
                  u"The synchronisation ended with 1 warning. The log tells more.\n"_qs
                      + row.shown);
        // A failed run's window names the item the same way.
        EXPECT_EQ(sink->ShowComplete(), 0);
        // The window's failure text has to follow the same naming as the completion text, but
        // without the line that counts the warnings.
        EXPECT_EQ(window.firstFailure, row.shown);
    }
}

// Here the warning carries the record itself, and the item's name is read from it: given name
// before family name, so "N:Newcome;Nora;;;" becomes "Nora Newcome"; without a name the first part
// of ORG; SUMMARY for appointments and to-dos; TITLE for bookmarks. A container around the record
// must not hide the name inside it. When no name is found, the title stands alone.
TEST_F(SinkTest, ARecordThatASideCouldNotTakeIsNamedByItsItemInTheWindow)
{
    const QString added =
        u"A contact could not be added to Windows Vista Contacts and Calendar."_qs;
    const QString refused = u"The entry could not be written."_qs;
    const struct
    {
        const char* name;
        std::int32_t dataType;
        QString record;
        QString title;
        QString shown;
    } cases[] = {
        {"a contact by its name", 4,
         u"BEGIN:VCARD\r\nN:Newcome;Nora;;;\r\nTEL:+4930\r\nEND:VCARD"_qs, added,
         u"\"Nora Newcome\": "_qs + added},
        {"a contact by its company", 4, u"BEGIN:VCARD\r\nORG:Acme Ltd;Sales\r\nEND:VCARD"_qs, added,
         u"\"Acme Ltd\": "_qs + added},
        {"a contact in its container", 4,
         u"BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Roe;Al\r\nEND:VCARD\r\nEND:VCARD"_qs,
         added, u"\"Al Roe\": "_qs + added},
        {"an appointment", 0,
         u"BEGIN:VEVENT\r\nDTSTART:20270105T100000\r\nSUMMARY:Board meeting\r\nEND:VEVENT"_qs,
         refused, u"\"Board meeting\": "_qs + refused},
        {"a to-do in its container", 3,
         u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Pay rent\r\nEND:VTODO\r\nEND:VCALENDAR"_qs,
         refused, u"\"Pay rent\": "_qs + refused},
        {"a bookmark", 5, u"BEGIN:VBKM\r\nTITLE:News\r\nURL:http://example.org/\r\nEND:VBKM"_qs,
         refused, u"\"News\": "_qs + refused},
        {"a record without a name", 4, u"BEGIN:VCARD\r\nTEL:+4930\r\nEND:VCARD"_qs, added, added},
        {"a title that names the item itself", 4, u"BEGIN:VCARD\r\nN:Doe;Jo\r\nEND:VCARD"_qs,
         u"\"Jo Doe\" could not be added."_qs, u"\"Jo Doe\" could not be added."_qs},
        {"no record at all", 4, {}, added, added},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sink->Init(0, {}, 0, {});
        sink->LogEx(kLogAdd, 0, 0, 0, u"Bob"_qs, u"x"_qs, {});
        // The record goes where other warnings have their text, so the title serves as the
        // sentence to show. The third text, "Why", must not appear in the window.
        sink->LogEx(kLogWrnUpd, 0, row.dataType, 0, row.title, row.record, u"Why"_qs);
        // Compared as std::string, which gtest prints as readable text when a row fails.
        EXPECT_EQ(
            CQuenlo2DlgAutoProxy2::CompletionTexts(sink->m_log).second.toStdString(),
            (u"The synchronisation ended with 1 warning. The log tells more.\n"_qs + row.shown)
                .toStdString());
    }
}

TEST_F(SinkTest, AFailedRunsWindowShowsWhatFailedWithWhatToDoAndLeavesTheFilesPlaceToTheLog)
{
    const QString file = u"/home/anna/Documents/Organizer/Diary.or6"_qs;
    const QString failed = u"\"Diary.or6\" cannot be opened: the Organizer file is in use."_qs;
    const QString remedy = u"Close the other programs that use it, then synchronise again."_qs;
    const struct
    {
        const char* name;
        // The third text of a warning may hold a remedy, a file's path, or both on separate lines.
        // A line that is a path is left out of the window and the remedy is kept, so "where only"
        // shows just the failure.
        QString detail;
        QString shown;
    } cases[] = {
        {"what to do and where", remedy + u'\n' + file, failed + u'\n' + remedy},
        {"where only", file, failed},
        {"what to do only", remedy, failed + u'\n' + remedy},
        {"nothing more", {}, failed},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sink->Init(0, {}, 0, {});
        sink->LogEx(kLogWrn, 0, 0, 0, u"Lotus Organizer"_qs, failed, row.detail);
        // A general warning closes the failed run. The window has to name the first one, which
        // tells the cause, and not this last one.
        sink->LogEx(kLogWrn, 0, 0, 0, u"Synchronisation error"_qs, u"It did not finish."_qs, {});
        sink->ShowComplete();
        EXPECT_EQ(window.firstFailure, row.shown);
    }
}

TEST_F(SinkTest, AbortSetsTheRequestAndTheTerminateEventWhenAsked)
{
    const QString name = u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs;
    // The test holds the event under the name that the sink uses, so it can see whether Abort set
    // it.
    std::unique_ptr<platform::NamedEvent> event = GetEnvironmentControl().CreateNamedEvent(name);
    ASSERT_TRUE(event);
    sink->Init(0, {}, 0, {});
    sink->Abort();
    EXPECT_TRUE(sink->Aborted());
    // Without flag 0x400 an abort sets only the window's request, and other programs that wait for
    // the event are not told.
    EXPECT_FALSE(event->isSet());

    // The first run was never ended by ShowComplete, which clears the request, so the test clears
    // it by hand.
    window.abortRequested = false;
    sink->Init(0x400, {}, 0, {});
    EXPECT_FALSE(sink->Aborted());
    // Set here as the window would when the user chooses to stop. The closing text depends on this
    // and not on the abort request, which a store that cannot be read raises as well.
    window.stopChosen = true;
    sink->Abort();
    EXPECT_TRUE(event->isSet());
    // The end of the run clears the request and tells that the run was stopped, though its
    // log holds only the warning of the call that the stop broke off.
    sink->LogEx(kLogWrn, 0, 0, 0, u"Phone"_qs, u"SARVSAGetPackage(*** ABORTED ***)"_qs, {});
    // The user's stop outweighs the warning in the log: the window speaks of a stopped run and not
    // of one that ended with a warning.
    sink->ShowComplete();
    EXPECT_FALSE(sink->Aborted());
    EXPECT_EQ(window.status, u"Synchronisation stopped"_qs);
    EXPECT_EQ(window.detail, u"The synchronisation was stopped before it was complete."_qs);

    // A store that cannot be read aborts the run through the sink too; the user stopped
    // nothing, so the run ends with its warnings.
    window.stopChosen = false;
    sink->Init(0, {}, 0, {});
    sink->Abort();
    sink->LogEx(kLogWrn, 0, 0, 0, u"Bookmarks"_qs, u"cannot be found"_qs, {});
    sink->ShowComplete();
    EXPECT_EQ(window.status, u"Synchronisation complete"_qs);
    EXPECT_EQ(window.detail,
              u"The synchronisation ended with 1 warning. The log tells more.\ncannot be found"_qs);

    sink->Init(0, {}, 0, {});
    // The words of a broken-off call in the log are not enough either. Without stopChosen the run
    // counts as complete, with its warning.
    sink->LogEx(kLogWrn, 0, 0, 0, u"Phone"_qs, u"SARVSAGetPackage(*** ABORTED ***)"_qs, {});
    sink->ShowComplete();
    EXPECT_EQ(window.status, u"Synchronisation complete"_qs) << "a run that nobody stopped";
}

namespace {

// A copy of what the dialog showed, taken while it was open, because the dialog has closed by the
// time Query returns and the test checks it.
struct SeenQuery
{
    int height = 0;
    QString title;
    QStringList visibleOptions;
    QStringList buttons;
    QString defaultButton;
    bool secondChecked = false;
    /// The top of the first text line shown.
    int firstLineTop = -1;
    /// Shown lines and options that leave the dialog or overlap another of them.
    QStringList misplaced;
    /// Shown options whose text is wider than their place.
    QStringList clipped;
    /// Shown answer buttons that leave the dialog.
    QStringList buttonsOutside;
};

/// The text lines and options that the dialog shows, and where it shows them.
void noteLayout(const QDialog& dialog, SeenQuery& seen)
{
    std::vector<QWidget*> shown;
    // Covers the two text lines, 2536 and 2537, and the five options, 2538 to 2542. Hidden ones
    // are left out, since they may lie under a shown control without harm.
    for (std::uint32_t id = 2536; id <= 2542; ++id) {
        QWidget* control = ostrel::dialogItem(&dialog, id);
        if (control && control->isVisibleTo(&dialog))
            shown.push_back(control);
    }
    // geometry() is relative to the parent, so the comparison holds as long as the controls are
    // direct children of the dialog.
    const auto overlapsAnother = [&shown](const QWidget* control) {
        return std::any_of(shown.begin(), shown.end(), [control](const QWidget* other) {
            return other != control && other->geometry().intersects(control->geometry());
        });
    };
    for (QWidget* control : shown) {
        // The first shown control that is no button is the first text line, whichever of the two
        // ids it has. The -1 marks that none was found yet.
        if (seen.firstLineTop < 0 && !qobject_cast<QAbstractButton*>(control))
            seen.firstLineTop = control->y();
        if (!dialog.rect().contains(control->geometry()) || overlapsAnother(control))
            seen.misplaced.append(QString::number(ostrel::controlId(control)));
    }
}

/// Answers the next question dialog by clicking the button of that id, after noting what it showed.
void answerQuery(std::uint32_t buttonId, SeenQuery& seen, const QString& screenshot = {})
{
    // Has to be called before Query, which does not return until the dialog is answered. The id
    // and the file name are copied, as the handler runs after this function has returned; `seen`
    // is kept by reference and must live until then.
    support::whenModal([buttonId, &seen, screenshot](QDialog& dialog) {
        seen.height = dialog.height();
        seen.title = dialog.windowTitle();
        for (std::uint32_t id = 2538; id <= 2542; ++id) {
            auto* radio = static_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, id));
            // Asks whether the option itself is hidden within the dialog, apart from whether the
            // dialog is on the screen.
            if (!radio->isVisibleTo(&dialog))
                continue;
            seen.visibleOptions.append(radio->text());
            // sizeHint is the room that the radio button with its text would like to have; a
            // narrower button cuts the text off.
            if (radio->sizeHint().width() > radio->width())
                seen.clipped.append(radio->text());
        }
        seen.secondChecked =
            static_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, 2539))->isChecked();
        noteLayout(dialog, seen);
        for (std::uint32_t id = 2543; id <= 2545; ++id) {
            auto* button = static_cast<QPushButton*>(ostrel::dialogItem(&dialog, id));
            if (button->isVisibleTo(&dialog))
                seen.buttons.append(button->text());
            if (button->isVisibleTo(&dialog) && !dialog.rect().contains(button->geometry()))
                seen.buttonsOutside.append(button->text());
            if (button->isDefault())
                seen.defaultButton = button->text();
        }
        if (!screenshot.isEmpty())
            support::screenshot(dialog, screenshot);
        // Comes last, because the click ends the dialog and with it all that was to be noted.
        static_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, buttonId))->click();
    });
}

} // namespace

TEST_F(SinkTest, QueryAnswersTheButtonAndTheChosenOption)
{
    SeenQuery seen;
    answerQuery(2544, seen, u"quenlo2-query"_qs);
    const std::int32_t answer =
        sink->Query(u"More than 20 entries are to be deleted."_qs, u"What shall happen?"_qs, {},
                    u"Delete them"_qs, u"Keep them"_qs, {}, {}, {}, 1, false);
    // The upper half of the answer is the button and the lower half the number of the option,
    // counted from 1: (1 << 16) | 2 = 65538.
    EXPECT_EQ(answer, (1 << 16) | 2); // OK with the second option, preselected
    EXPECT_EQ(seen.title, u"Quenlo2 Synchronisation"_qs);
    EXPECT_EQ(seen.visibleOptions, QStringList({u"Delete them"_qs, u"Keep them"_qs}));
    // Nobody clicked an option, so the second was chosen when the dialog opened, the one that
    // deletes nothing.
    EXPECT_TRUE(seen.secondChecked);
    EXPECT_EQ(seen.buttons, QStringList({u"OK"_qs, u"Cancel"_qs}));
    EXPECT_EQ(seen.defaultButton, u"OK"_qs);
    const int withBothLines = seen.height;

    // Only the third option: it moves to the second place; Yes/No with No as default.
    SeenQuery third;
    answerQuery(2544, third, u"quenlo2-query-one-line"_qs);
    // 0x104 makes No the default, but answerQuery clicks 2544, here Yes, so the answer carries 6.
    // The lower half is 0: no option was chosen.
    EXPECT_EQ(sink->Query(u"Line"_qs, {}, u"Caption"_qs, {}, {}, u"Only"_qs, {}, {}, 0x104, false),
              6 << 16);
    EXPECT_EQ(third.title, u"Caption"_qs);
    // The first option keeps its place with an empty text, and the third one's text stands in the
    // second place.
    EXPECT_EQ(third.visibleOptions, QStringList({QString(), u"Only"_qs}));
    EXPECT_EQ(third.buttons, QStringList({u"Yes"_qs, u"No"_qs}));
    EXPECT_EQ(third.defaultButton, u"No"_qs);
    EXPECT_LT(third.height, withBothLines); // the empty second line and options 3-5 collapse

    // An empty first line: the second takes its place.
    SeenQuery ok;
    answerQuery(2545, ok, u"quenlo2-query-second-line"_qs);
    // The option is shown in the second place but answers with its own number, 3, so a caller need
    // not know where it was shown. A single OK sits on the last button, 2545, and not on 2544.
    EXPECT_EQ(sink->Query({}, u"Line"_qs, {}, {}, {}, u"Only"_qs, {}, {}, 0, false), (1 << 16) | 3);
    EXPECT_EQ(ok.buttons, QStringList({u"OK"_qs}));
    // One line and the same options need the same height, whichever of the two lines was given.
    EXPECT_EQ(ok.height, third.height);
    // An option longer than its place widens the dialog, whose buttons stay inside it.
    SeenQuery wide;
    answerQuery(2545, wide, u"quenlo2-query-long-option"_qs);
    const QString longOption =
        u"Bring them back to Outlook Express / Windows Mail / Internet Explorer favorites"_qs;
    EXPECT_EQ(sink->Query(u"150 entries were deleted."_qs, {}, {}, longOption, u"Delete"_qs, {}, {},
                          {}, 0, false),
              (1 << 16) | 2);
    EXPECT_TRUE(wide.clipped.isEmpty()) << wide.clipped.join(u", "_qs).toStdString();
    // The pointers lead to the records filled above, so one loop checks the layout of all four
    // dialogs.
    for (const SeenQuery* query : {&seen, &third, &ok, &wide}) {
        EXPECT_GE(query->firstLineTop, seen.firstLineTop) << "no line moves above the first";
        EXPECT_TRUE(query->misplaced.isEmpty()) << query->misplaced.join(u", "_qs).toStdString();
        EXPECT_TRUE(query->buttonsOutside.isEmpty());
    }

    support::whenModal([](QDialog& dialog) { dialog.reject(); });
    // Closing the dialog without a button counts as Cancel, 2, and reports no option even though
    // two were offered.
    EXPECT_EQ(sink->Query(u"Line"_qs, {}, {}, u"a"_qs, u"b"_qs, {}, {}, {}, 3, false), 2 << 16);
}

TEST_F(SinkTest, RunWithoutTheMainWindowShowsTheSmallWindowWhoseCancelAborts)
{
    sink->Init(0x200, {}, 0, {});
    EXPECT_EQ(window.mode, 3);
    // The main window learns its mode but its progress display is not opened, as the small window
    // takes over.
    EXPECT_FALSE(window.progressShown);
    CSimpleDlg* simple = sink->simpleDialog();
    ASSERT_TRUE(simple);
    QDialog* shown = simple->window();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), u"Quenlo2 Synchronisation"_qs);
    EXPECT_EQ(static_cast<QLabel*>(simple->GetDlgItem(2546))->text(),
              u"The phone is being synchronised. This can take a few minutes."_qs);
    EXPECT_FALSE(shown->parentWidget()); // a window of its own, with its own taskbar button
    support::screenshot(*shown, u"quenlo2-simple"_qs);
    const QDir book(platform::findHelpBook(u"Harvane_eng"_qs));
    EXPECT_TRUE(book.exists(QString::number(simple->helpTopic()) + u".html"_qs))
        << "F1 opens a page of the help book";

    sink->SetRange(0, 10);
    // Still the recorder's starting value, not the 0 to 10 just sent.
    EXPECT_EQ(window.itemRange, std::make_pair(0, 0)); // the main window is left alone
    EXPECT_EQ(sink->GetParentWnd(), 0);
    EXPECT_FALSE(sink->Aborted());
    auto* cancel = static_cast<QAbstractButton*>(simple->GetDlgItem(2504));
    cancel->click();
    // The click reaches the sink through the small window, so the test waits for the request and
    // does not expect it at once.
    ASSERT_TRUE(support::waitUntil([&] { return sink->Aborted(); }));
    // A disabled button keeps the user from asking twice. The window itself stays, since the run
    // still has to come to its end.
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(shown->isVisible());

    sink->Term();
    // Term takes the small window away, after which `simple`, `shown` and `cancel` must not be
    // used any more.
    EXPECT_FALSE(sink->simpleDialog());
}
