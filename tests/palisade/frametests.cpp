/*
 * Runs the frame in a full workspace and checks it from outside: by its windows, menus and stored
 * settings, and by the journal in which the sample views note what the frame asks of them.
 * clearJournal() drops what the start-up wrote, so that the next noted() shows the effect of the
 * step under test. Shutting down goes on in the event loop, so tests that look past the end wait
 * until workspace.window() is null. The operation number given to start() also tells the Notes
 * view how to behave when it is asked to close or end.
 */
#include "palisade/frame/launcherpopup.h"
#include "palisade/frame/viewmenuaction.h"
#include "palisade/plugins/pluginending.h"
#include "palisade/process/commandlineprocessor.h"
#include "palisade/process/processmanager.h"
#include "palisade/samplefixture.h"
#include "platform/settings.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "viewapi/constants.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

using namespace samples;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Frame = SampleFixture;

// Turns a menu or menu bar into one list that can be compared whole: separators become "-", the
// '&' of a shortcut is dropped, and hidden actions are skipped, so the list holds what a user
// would see.
QStringList textsOf(const QWidget& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible())
            texts.append(action->isSeparator() ? "-" : action->text().remove('&'));
    }
    return texts;
}

} // namespace

TEST_F(Frame, TakesAViewThroughItsLifeInOrder)
{
    // Plugged in before the start, so that the phone's step has a fixed place in the journal,
    // after "complete" and before the activation.
    const support::VirtualPhone phone;
    workspace.start({kNotesId.toString(), "5", "message", "serial"});
    ASSERT_TRUE(workspace.close());

    // ElementsAre allows no additional step and no other order. "pane deleted" is expected twice,
    // once before "complete" and once after the end has begun.
    QStringList steps = samples::journal().filter(QRegularExpression("^Notes"));
    steps.replaceInStrings(QRegularExpression("^Notes "), "");
    EXPECT_THAT(steps, ElementsAre("initialize", "language eng", "help", "uses Add to Tasks",
                                   "borrows from Tasks", "pane deleted", "complete",
                                   "phone " + phone.serial() + "<", "activate 1 5 message,serial",
                                   "end begun", "pane deleted", "uninitialize", "deleted"));
    // The start names Notes, so Tasks must not be activated first and then replaced.
    EXPECT_THAT(noted("Tasks activate"), IsEmpty());
}

// File > Exit hides the window at once; the views are shut down and unloaded, and the process
// told to end, only once the view that ends later has ended.
TEST_F(Frame, EndsOnlyOnceEveryViewHasEndedItsWork)
{
    workspace.start({kNotesId.toString(), QString::number(kEndLater)});
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    clearJournal();
    workspace.menuAction({"File", "Exit"})->trigger();
    // One pass over the pending events is enough to hide the window but leaves Notes still at
    // work, which is the state checked next.
    support::processPendingEvents();

    ASSERT_TRUE(workspace.window());
    EXPECT_FALSE(workspace.window()->isVisible());
    EXPECT_THAT(samples::journal(), ElementsAre("Tasks end begun", "Notes end begun"));
    EXPECT_TRUE(ending.isEmpty());

    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    // The pattern leaves out "end begun". Tasks has no work to finish, yet it too is uninitialized
    // only after "Notes ended".
    EXPECT_THAT(samples::journal().filter(QRegularExpression("ended|uninitialize")),
                ElementsAre("Notes ended", "Tasks uninitialize", "Notes uninitialize"));
    EXPECT_EQ(ending.size(), 1);
}

// A view may tell its end from within the request, and is then not waited for.
TEST_F(Frame, EndsAtOnceWhenAViewTellsItsEndWithinTheRequest)
{
    workspace.start({kNotesId.toString(), QString::number(kEndWithinRequest)});
    clearJournal();
    workspace.menuAction({"File", "Exit"})->trigger();

    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    // "Notes ended" follows the request directly, and the unloading steps come after it as in an
    // ordinary end.
    EXPECT_THAT(noted("Notes"), ElementsAre("Notes end begun", "Notes ended", "Notes pane deleted",
                                            "Notes uninitialize", "Notes deleted"));
}

// A view that asks for time and never tells its end keeps the process only for the grace.
TEST_F(Frame, EndsAfterTheGraceWhenAViewNeverTellsItsEnd)
{
    workspace.start({kNotesId.toString(), QString::number(kNeverEnd)});
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    QElapsedTimer clock;
    // Started before the exit is triggered, so that the time measured covers the whole grace and
    // can be compared with kGrace as a lower bound.
    clock.start();
    workspace.menuAction({"File", "Exit"})->trigger();
    support::processPendingEvents();
    // The window object must outlive the first pass of events, or the view would have been given
    // no time at all.
    EXPECT_TRUE(workspace.window());

    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    EXPECT_GE(clock.elapsed(), CPluginEnding::kGrace.count());
    EXPECT_EQ(ending.size(), 1);
    EXPECT_THAT(noted("Notes uninitialize"), ElementsAre("Notes uninitialize"));
}

// Closing again, from the window or the tray, while the views end changes nothing: each view is
// asked once and the process is told to end once.
TEST_F(Frame, ASecondCloseDuringTheEndIsIgnored)
{
    workspace.start({kNotesId.toString(), QString::number(kEndLater)});
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    clearJournal();
    workspace.menuAction({"File", "Exit"})->trigger();
    support::processPendingEvents();

    // A new event counts as accepted until a handler ignores it, so isAccepted() being false shows
    // that the window turned the close down. sendEvent() delivers it at once, and the result can
    // be read on the next line.
    QCloseEvent again;
    QCoreApplication::sendEvent(workspace.window(), &again);
    EXPECT_FALSE(again.isAccepted());
    workspace.frame()->closeAll();
    EXPECT_EQ(workspace.frame()->runState(), viewapi::MainWindowClosed);

    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    EXPECT_THAT(noted("end begun"), ElementsAre("Tasks end begun", "Notes end begun"));
    EXPECT_THAT(noted("uninitialize"), ElementsAre("Tasks uninitialize", "Notes uninitialize"));
    EXPECT_EQ(ending.size(), 1);
}

// A start of the program, or the tray's Open, that comes while the window ends is served once the
// end is done: a new window opens, after the old one's views have ended, and the process goes on.
TEST_F(Frame, AStartDuringTheEndOpensANewWindowOnceTheEndIsDone)
{
    // The name goes into SCOPED_TRACE, so that a failure inside the loop tells which of the two
    // requests it belongs to.
    const QList<std::pair<const char*, std::function<void()>>> requests{
        {"second start", [&] { EXPECT_EQ(workspace.command({}), 0); }},
        {"tray's open", [&] { workspace.manager().onShowMainWindow(); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        workspace.start({kNotesId.toString(), QString::number(kEndLater)});
        QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
        workspace.menuAction({"File", "Exit"})->trigger();
        support::processPendingEvents();
        // The QPointer turns null when the old frame is deleted. It tells the old frame from the
        // new one, which workspace.frame() returns later on.
        const QPointer<CMainFrame> ended = workspace.frame();
        ASSERT_TRUE(ended);
        ASSERT_EQ(ended->runState(), viewapi::MainWindowClosed);
        // Cleared only after the end has begun, so the journal then holds the rest of the old
        // views' end followed by the start of the new ones.
        clearJournal();

        request();
        EXPECT_TRUE(ended) << "the end goes on";
        // Between the two windows there may be no frame at all, so frame() is tested before its
        // run state is read. The test on the old frame comes first, as its successor counts only
        // once it is gone.
        ASSERT_TRUE(support::waitUntil([&] {
            return !ended && workspace.frame()
                   && workspace.frame()->runState() == viewapi::MainWindowRunning;
        }));
        EXPECT_TRUE(workspace.window()->isVisible());
        // No processEnding may be sent here, because the new window keeps the process going.
        EXPECT_TRUE(ending.isEmpty());
        const QStringList steps = noted("Notes");
        const auto ends = steps.indexOf("Notes uninitialize");
        const auto starts = steps.indexOf("Notes initialize");
        // indexOf() gives -1 for a step that is absent. This check rules that out for the end; a
        // missing "Notes initialize" would be -1 as well and fail the comparison below.
        EXPECT_GE(ends, 0);
        EXPECT_GT(starts, ends);
        // Each round ends its own window completely, so the second request starts from the same
        // state as the first.
        ASSERT_TRUE(workspace.close());
        ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    }
}

// The tray's exit may come while a view asks the user whether the window may close, and it ends
// the window there when the question does not go away. The window ends once and is deleted only
// once the view has answered; the view's refusal does not bring it back.
TEST_F(Frame, TheTraysExitWhileAViewAsksEndsTheWindowOnce)
{
    workspace.start({kNotesId.toString(), QString::number(kAskThenRefuseExit)});
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    clearJournal();
    // Has to be set up before Exit is triggered, since the question comes up during the trigger.
    // The handler then runs while the view is still waiting for its answer, and reject() gives the
    // refusal.
    support::whenModal([&](QDialog& question) {
        workspace.frame()->closeAll();
        support::processPendingEvents();
        // Events have just been processed, so a deletion that did not wait for the view's answer
        // would show here.
        EXPECT_TRUE(workspace.window());
        question.reject();
    });
    workspace.menuAction({"File", "Exit"})->trigger();
    ASSERT_TRUE(workspace.window());
    // The view has refused by now, but the tray's exit had already closed the frame, and that
    // state has to stand.
    EXPECT_EQ(workspace.frame()->runState(), viewapi::MainWindowClosed);

    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
    EXPECT_THAT(noted("end begun"), ElementsAre("Tasks end begun", "Notes end begun"));
    EXPECT_THAT(noted("refuses"), ElementsAre("Notes refuses"));
    EXPECT_EQ(ending.size(), 1);
}

TEST_F(Frame, SkipsJunkAndMisfitsAndSurvivesAMalformedViewId)
{
    const QString plugins = workspace.folder() + "/plugins/";
    // Begins as an ELF library does and then breaks off, so the name fits a plug-in but the file
    // cannot be loaded.
    support::writeFile(plugins + "junk.so", "\177ELF and no more");
    QFile::link(library("Misfit"), plugins + "misfit.so");
    // The same library under a second name: the view must be initialized once, not once for each
    // file.
    QFile::link(library("Notes"), plugins + "twice.so");
    QFile::link(library("Tray"), plugins + "foreign.so");

    // The id has an opening brace only and the operation is no number. The start then falls back
    // to Tasks with operation 256, as the journal shows below.
    workspace.start({"{no id", "zz"});

    // "deleted" as the only entry means that the misfit was created, found unsuitable and dropped
    // without being initialized.
    EXPECT_THAT(noted("Misfit"), ElementsAre("Misfit deleted"));
    EXPECT_EQ(noted("Notes initialize").size(), 1);
    EXPECT_THAT(noted("activate"), ElementsAre("Tasks activate 1 256"));
    EXPECT_EQ(workspace.window()->geometry(), QRect(0, 0, 800, 600));
}

TEST_F(Frame, MergesTheMenusOfTheActiveViewOnly)
{
    workspace.start();
    clearJournal();
    workspace.menuAction({"View", "Go to", "Notes"})->trigger();
    workspace.selectView(kNotesId);

    // The menu entry deactivates Tasks (0) and activates Notes (1). Selecting Notes again,
    // although it is already active, activates it once more without a deactivation, which makes
    // three entries.
    EXPECT_THAT(noted("activate"), ElementsAre("Tasks activate 0 256", "Notes activate 1 256",
                                               "Notes activate 1 256"));
    const QMenuBar& bar = *child<QMenuBar>();
    EXPECT_THAT(textsOf(bar), ElementsAre("File", "Edit", "View", "Notes", "Help"));
    const QMenu& file = *workspace.menuAction({"File"})->menu();
    EXPECT_THAT(textsOf(file), ElementsAre("New", "Notes entry", "-", "Exit"));
    // New lists both views while only Notes is active: this menu does not follow the activation.
    EXPECT_THAT(textsOf(*workspace.menuAction({"File", "New"})->menu()),
                ElementsAre("Tasks", "Notes"));

    // The 0 reports a deactivation. The view's own menus and its entry under File go, and what the
    // frame itself owns stays.
    workspace.frame()->onViewActivated(kNotesId, 0);
    EXPECT_THAT(textsOf(bar), ElementsAre("File", "View", "Help"));
    EXPECT_THAT(textsOf(file), ElementsAre("New", "-", "Exit"));
}

TEST_F(Frame, ViewMenuEntrySlotsSelectTheirViewWhateverTheCheckState)
{
    workspace.start();
    clearJournal();
    QAction* entry = workspace.menuAction({"View", "Go to", "Notes"});
    // Called by name, as a connection by name would do it. invokeMethod() returns false if no such
    // slot exists, so both the form with the check state and the one without must be there.
    ASSERT_TRUE(QMetaObject::invokeMethod(entry, "wasTriggered", Q_ARG(bool, true)));
    ASSERT_TRUE(QMetaObject::invokeMethod(entry, "wasTriggered"));

    EXPECT_THAT(noted("activate"), ElementsAre("Tasks activate 0 256", "Notes activate 1 256",
                                               "Notes activate 1 256"));
}

TEST(ViewMenuAction, EveryConstructorMakesAnEntryThatSelectsItsView)
{
    const QUuid view = QUuid::createUuid();
    QObject owner;
    // Declared after owner, so the entries are destroyed before it. In the other order a parent
    // would delete its children, and the unique_ptrs would then delete them a second time.
    const std::unique_ptr<CViewMenuAction> entries[] = {
        std::make_unique<CViewMenuAction>(&owner, view),
        std::make_unique<CViewMenuAction>("Notes", &owner, view),
        std::make_unique<CViewMenuAction>(QIcon(), "Notes", &owner, view),
    };
    for (const auto& entry : entries) {
        QSignalSpy selected(entry.get(), &CViewMenuAction::viewSelected);
        entry->trigger();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0], QVariantList({view, QStringList(), viewapi::kFrameOperation}));
    }
}

TEST_F(Frame, StyleMenuSwitchesTheStyle)
{
    platform::Settings().setValue("MainFrame/StyleMenu", true);
    workspace.start();
    workspace.menuAction({"Tools", "Style", "Fusion"})->trigger();
    // Read through a new Settings object, so the check is on what was stored and not on the style
    // in use.
    EXPECT_EQ(platform::Settings().value("MainFrame/currentStyle").toString(), "Fusion");
}

TEST_F(Frame, KeepsGeometryViewAndOrderAcrossARestart)
{
    workspace.start();
    workspace.window()->setGeometry(40, 30, 700, 520);
    viewButtons().first()->click();
    // The first button is Notes, clicked just before. Moving it down makes it the last one, so
    // that the order after the restart differs from the usual one.
    moveFirstViewDown();
    QSignalSpy ending(&workspace.manager(), &CProcessManager::processEnding);
    ASSERT_TRUE(workspace.close());
    ASSERT_EQ(ending.size(), 1);

    // No view is named here, because an argument would take precedence over the stored view that
    // this test is about.
    workspace.start();
    EXPECT_EQ(workspace.window()->geometry(), QRect(40, 30, 700, 520));
    EXPECT_EQ(workspace.frame()->currentViewId(), kNotesId);
    EXPECT_EQ(viewButtons().last()->text(), "Notes");
    EXPECT_TRUE(viewButtons().last()->isChecked());
    EXPECT_TRUE(child("Notes pane")->isVisible());
    EXPECT_FALSE(child("Tasks pane")->isVisible());
}

TEST_F(Frame, CopesWithStaleSettings)
{
    platform::Settings settings;
    // A y of 90000 lies off the screen, and the window is expected at (100, 100) instead.
    settings.setValue("MainFrame/position", QPoint(-5, 90000));
    settings.setValue("MainFrame/currentView", QUuid::createUuid().toString());
    const QString tasks = kTasksId.toString();
    // Of the four entries only Tasks names a view, and it does so twice. It must get one button,
    // in first place, and Notes, which the list leaves out, still gets its own: two buttons in
    // all.
    settings.setValue("MainFrame/ViewOrder",
                      QStringList{"junk", viewapi::kMainFrameId.toString(), tasks, tasks});
    workspace.start();

    EXPECT_EQ(workspace.window()->pos(), QPoint(100, 100));
    EXPECT_EQ(workspace.frame()->currentViewId(), kTasksId);
    ASSERT_EQ(viewButtons().size(), 2);
    EXPECT_EQ(viewButtons().first()->text(), "Tasks");
}

TEST_F(Frame, CompactWindowStandsInAndAsksTheViewsBeforeClosing)
{
    const support::VirtualPhone phone;
    workspace.start({kNotesId.toString(), QString::number(kRefuseExit)});
    // The left widget moves between windows. In compact mode its window() is the launcher popup,
    // which is how the test gets hold of it.
    QWidget* left = workspace.frame()->pluginManager().leftWidget();
    child<QToolButton>("compact")->click();
    QWidget* compact = left->window();
    ASSERT_TRUE(qobject_cast<CLauncherPopup*>(compact));
    EXPECT_FALSE(workspace.window()->isVisible());
    support::processPendingEvents();
    support::screenshot(*compact, "palisade-compact");

    // Notes refuses the first close and lets the second one through, so the same call gives false
    // and then true.
    EXPECT_FALSE(compact->close());
    EXPECT_TRUE(compact->isVisible());
    EXPECT_TRUE(compact->close());
    ASSERT_TRUE(support::waitUntil([&] { return !workspace.window(); }));

    workspace.start();
    // Fetched again, since the earlier widget went with the window that was closed. The compact
    // mode is remembered: the main window stays hidden while the left widget shows.
    left = workspace.frame()->pluginManager().leftWidget();
    EXPECT_FALSE(workspace.window()->isVisible());
    EXPECT_TRUE(left->isVisible());
    // Even an id that no view has brings the main window back, with the left widget inside it
    // again.
    workspace.selectView(QUuid::createUuid());
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->window(), workspace.window());
}

TEST_F(Frame, ViewsUseEachOthersServices)
{
    workspace.start();
    emitFrom(kTasksId, "requestService", Q_ARG(qint32, kNotesService), Q_ARG(QStringList, {"112"}));
    emitFrom(kNotesId, "serviceEnabled", Q_ARG(qint32, kNotesService), Q_ARG(bool, false));
    // The service number is 1101, and filtering by it catches both directions: the request from
    // Tasks is carried out by Notes, and the change reported by Notes reaches Tasks.
    EXPECT_THAT(noted("1101"), ElementsAre("Notes execute 1101 112", "Tasks enabled 1101"));
}

TEST_F(Frame, AsksBeforeClosingForTheTrayOption)
{
    workspace.start();
    // No has to come first: it returns -1 and leaves the window open for the second question,
    // whereas Yes returns 0 and closes it.
    for (const auto& [button, result] : {std::pair(QMessageBox::No, -1), {QMessageBox::Yes, 0}}) {
        support::whenModal<QMessageBox>(
            [button](QMessageBox& box) { box.button(button)->click(); });
        EXPECT_EQ(workspace.command({"-t", "Close now?"}), result);
    }
    EXPECT_TRUE(support::waitUntil([&] { return !workspace.window(); }));
}

TEST_F(Frame, CollectsViewCommandsByViewAndOperation)
{
    CCommandLineProcessor processor;
    processor.setProcessManager(&workspace.manager());
    workspace.start();
    clearJournal();

    const QString notes = kNotesId.toString();
    // "ff" is read as hexadecimal 255 and "0x10" as 16, while "zz" and a missing operation give 0.
    // The two commands for 255 are joined into one with the arguments a,b,c.
    for (const QStringList& arguments : QList<QStringList>{{notes, "ff", "a"},
                                                           {notes, "0x10"},
                                                           {notes, "255", "b", "c"},
                                                           {notes, "zz"},
                                                           {notes},
                                                           {"-k", "no seconds"}}) {
        // The program's name leads the list, as it does on a command line. Malformed arguments are
        // no error either: the result is 0 for each of them.
        EXPECT_EQ(processor.processCommandLine(QStringList{"Palisade"} + arguments), 0);
    }
    // The first flush sends what was collected and reports it; the second finds nothing left and
    // returns false. The activations come ordered by operation, 0, 16, 255, although 255 was given
    // first.
    EXPECT_TRUE(processor.flushAll());
    EXPECT_FALSE(processor.flushAll());
    EXPECT_THAT(noted("Notes activate"), ElementsAre("Notes activate 1 0", "Notes activate 1 16",
                                                     "Notes activate 1 255 a,b,c"));
}

TEST_F(Frame, KeepsACommandThatFallsDueWhileTheViewsLoad)
{
    // A timer of 0 falls due as soon as events are processed, which here happens within start().
    // The command must be held back and then take the place of the usual first activation, so
    // Tasks is not activated at all.
    QTimer::singleShot(0, [&] { workspace.command({kNotesId.toString(), "1", "early"}); });
    workspace.start();
    EXPECT_THAT(noted("activate"), ElementsAre("Notes activate 1 1 early"));
}

TEST_F(Frame, LaysOutRightToLeftForArabic)
{
    platform::Settings machine(R"(HKLM\Software\Kavrel\Harvane)");
    // The layout direction belongs to the whole application. English comes second, so it also
    // shows the way back from Arabic and leaves later tests with left to right.
    for (const auto& [code, direction] :
         {std::pair("ara", Qt::RightToLeft), {"eng", Qt::LeftToRight}}) {
        machine.setValue("Current Language", QString(code));
        QString language;
        EXPECT_EQ(workspace.manager().loadTranslations(language), 0);
        EXPECT_EQ(language, code);
        EXPECT_EQ(QApplication::layoutDirection(), direction);
    }
}
