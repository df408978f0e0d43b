// The main window with a virtual phone: what it offers with and without a phone, its tray
// icon's clicks and menu, the closing notice, the progress it shows, and Stop, which ends even a
// run whose phone has stopped answering.

#include "mainwindowfixture.h"

#include "quenlo2/app/commandline.h"
#include "quenlo2/app/registeredmessages.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/dialogs/minimizedlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/run/synchhelper.h"
#include "quenlo2/transport/sarvelconnectionhandler.h"

#include "logml/mrslist.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resources/resourcemodule.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"
#include "synch/synchfixture.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <functional>
#include <optional>

using namespace quenlo2;
using namespace mainwindowtest;

namespace {

/// The tip that Qt shows, once it has appeared; none when it shows none.
QWidget* shownTip()
{
    // The polling lambda writes this through its reference, and the result of the wait is dropped
    // on purpose. If no tip turns up before the wait gives up, the pointer is still null, so
    // callers have to check it before use.
    QWidget* found = nullptr;
    (void)support::waitUntil([&] {
        // Qt's tip widget is a private class that can't be named in a cast, so it is recognised by
        // its class name among the top-level widgets. A tip that exists but is hidden does not
        // count.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                found = top;
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

TEST_F(MainWindowEnvironment, WithoutAPhoneOnlyShowLogSelectPhoneAndAboutAreOffered)
{
    Dlg dialog(0);
    open(dialog);
    EXPECT_EQ(dialog.window()->windowTitle(), u"Quenlo2 - No phone connected"_qs);
    EXPECT_EQ(dialog.TrayIcon().toolTip(), u"No phone connected"_qs);
    // The command state is masked with the bits of the commands that need a phone. A result of 0
    // means that not one of those bits is set, which checks them all at once.
    EXPECT_EQ(dialog.GetCommands() & Dlg::kOfferPhoneCommands, 0);
    EXPECT_EQ(greyed(dialog, Dlg::kCommandSynchronise), true);
    EXPECT_EQ(greyed(dialog, Dlg::kCommandConfigure), true);
    EXPECT_EQ(greyed(dialog, Dlg::kCommandShowLog), true) << "no synchronisation yet";
    EXPECT_EQ(greyed(dialog, Dlg::kCommandAbout), false);
    EXPECT_FALSE(enabled(dialog, Dlg::kSynchroniseButton));
    EXPECT_FALSE(dialog.GetDlgItem(Dlg::kStopButton)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(Dlg::kProgressBar)->isVisible()) << "no run goes on";
    support::screenshot(*dialog.window(), u"quenlo2-main-nophone"_qs);

    // A tray double click starts nothing.
    postTray(dialog, Dlg::WM_LBUTTONDOWN);
    postTray(dialog, Dlg::WM_LBUTTONDBLCLK);
    // There is no condition to wait for when nothing should happen, so the events get a fixed 50
    // ms to be handled. A state of 0 afterwards shows that the double click started no run.
    QTest::qWait(50);
    EXPECT_EQ(dialog.m_nState, 0);
}

TEST_F(MainWindowEnvironment, ShowLogIsOfferedOnceTheRecentListHasASession)
{
    const QString log = support::scratchPath(u"Quenlo2.SML.lml"_qs);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("log");
    file.close();
    logml::CMRSList list(
        GetEnvironmentControl().ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs),
        Dlg::kRecentSessions);
    list.Load();
    list.Add(log, u"Contacts"_qs, false);
    list.Save();
    // The dialog is made only after the list has been saved, so the session is already there when
    // the window first decides which commands to offer. Made earlier, it would have to notice a
    // later change to the list, which is not what is tested here.
    Dlg dialog(0);
    open(dialog);
    EXPECT_EQ(greyed(dialog, Dlg::kCommandShowLog), false);
    EXPECT_TRUE(enabled(dialog, Dlg::kShowLogButton));
}

TEST_F(MainWindowEnvironment, TestMenuComesBeforeHelpOnlyFromTestingLevel4096)
{
    // The level is kept once read, so 4095 is not tried in the same process.
    for (const std::uint32_t level : {0u, 4096u}) {
        setTestingLevel(level);
        Dlg dialog(0);
        ASSERT_TRUE(dialog.Create());
        QStringList texts;
        for (const platform::MenuItem& item : dialog.TrayMenu()->items.front().items)
            texts.append(item.isSeparator() ? u"-"_qs : item.text);
        const qsizetype help = texts.indexOf(u"&Help"_qs);
        // indexOf gives -1 when there is no Help entry, and this check stops the test before that
        // value is used as a position. With Help at index 7, mid(4, 3) below reads entries 4, 5
        // and 6, which have to be a separator, Testing and a separator.
        ASSERT_GE(help, 2);
        if (level == 4096) {
            EXPECT_EQ(texts.mid(help - 3, 3), QStringList({u"-"_qs, u"&Testing"_qs, u"-"_qs}));
        } else {
            EXPECT_FALSE(texts.contains(u"&Testing"_qs));
        }
    }
    // The level is not part of the dialog and stays set after it is gone, so it goes back to 0
    // here for the tests that follow in the same process.
    setTestingLevel(0);
}

TEST_F(MainWindowEnvironment, ProgressCountsTheStageAndModeFourSharesThePlaceOfTheDetailLine)
{
    Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    dialog.SetDisplayMode(IProgressWindow::kMode4);
    dialog.ResetProgress();
    dialog.SetProgressRange(0, 10);
    dialog.SetProgressValue(0); // the first value starts the stage's clock
    // Whether a count appears depends on how long the stage takes. Here 300 ms pass between the
    // first value and the third step, and "3 of 10" is shown; the short stage further down sets
    // its two values straight after each other and shows none.
    QTest::qWait(300);
    dialog.SetProgressValue(3);
    EXPECT_EQ(textOf(dialog, Dlg::kCountText), u"3 of 10"_qs);
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::kCountText)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(Dlg::kDetailText)->isVisible());
    // Both labels cover the same rectangle in this mode, so just one of them may be visible at a
    // time. Progress brings up the count, and setting a detail text below swaps them back.
    EXPECT_EQ(dialog.GetDlgItem(Dlg::kCountText)->geometry(),
              dialog.GetDlgItem(Dlg::kDetailText)->geometry());
    dialog.SetDetailText(u"Anna Pcside"_qs);
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::kDetailText)->isVisible());
    EXPECT_FALSE(dialog.GetDlgItem(Dlg::kCountText)->isVisible());

    dialog.SetProgressValue(11); // outside the range: not taken
    EXPECT_EQ(textOf(dialog, Dlg::kCountText), u"3 of 10"_qs);
    dialog.SetProgressRange(5, 2); // an empty range is refused
    EXPECT_EQ(dialog.ProgressRange(), std::make_pair(0, 10));

    dialog.SetProgressRange(0, -1); // open-ended: the position alone
    // 70000 % 65536 is 4464, and 5 more makes 4469. With the range 0 to -1 there is no total to
    // name, so the label holds the bare number without an "of".
    dialog.SetProgressValue(70000 % 65536 + 5);
    EXPECT_EQ(textOf(dialog, Dlg::kCountText), QString::number(4469));

    // A short stage that goes quickly shows no count.
    dialog.SetCountText({});
    dialog.SetProgressRange(0, 3);
    dialog.SetProgressValue(0);
    dialog.SetProgressValue(1);
    EXPECT_EQ(textOf(dialog, Dlg::kCountText), QString());

    // The simple mode takes no status text. The label has been empty since the dialog was made, so
    // it has to be empty still after the call.
    dialog.SetDisplayMode(IProgressWindow::kModeSimple);
    dialog.SetStatusText(u"Not shown"_qs);
    EXPECT_EQ(textOf(dialog, Dlg::kStatusText), QString());

    dialog.SetDisplayMode(IProgressWindow::kMode4);
    dialog.SetOverallRange(0, 100);
    dialog.SetProgressPosition(40);
    dialog.SetProgressPosition(20); // the bar never goes back, except to 0
    // Pending events are run before the bar is read, so that a position which reaches it through
    // the event loop has arrived. After 40 and then 20 the bar has to stand at 40.
    QCoreApplication::processEvents();
    auto* bar = qobject_cast<QProgressBar*>(dialog.GetDlgItem(Dlg::kProgressBar));
    EXPECT_EQ(bar->value(), 40);
    // Zero is the one lower position that is taken, as a new run has to be able to start from an
    // empty bar.
    dialog.SetProgressPosition(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowEnvironment, ADetailTextLongerThanItsLineIsShownWholeAboveTheButtons)
{
    Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    dialog.SetDisplayMode(IProgressWindow::kMode4);
    auto* detail = qobject_cast<QLabel*>(dialog.GetDlgItem(Dlg::kDetailText));
    ASSERT_NE(detail, nullptr);
    // The label's place before any long text is kept, because the short text at the end of the
    // test has to bring back exactly this rectangle.
    const QRect line = detail->geometry();

    // As a run with warnings ends: the bar is gone, the text is longer than its line.
    dialog.HideOverallBar();
    dialog.SetDetailText(u"The synchronisation ended with 3 warnings. The log tells more."_qs);
    // This is a precondition of the test: in the font in use the text has to be wider than the
    // line, or the checks of wrapping below would pass without showing anything.
    ASSERT_GT(detail->fontMetrics().horizontalAdvance(detail->text()), line.width());
    // heightForWidth is the height that the wrapped text needs at the label's present width. A
    // label at least that high shows each line of it in full.
    EXPECT_TRUE(detail->wordWrap() && detail->height() >= detail->heightForWidth(detail->width()))
        << "cut off";
    // bottom() is the last row inside a QRect, so strictly less than the button's y means no
    // overlap. A label at y 100 with height 40 has its bottom at 139 and may stand above a button
    // at 140.
    EXPECT_LT(detail->geometry().bottom(), dialog.GetDlgItem(Dlg::kSynchroniseButton)->y());

    dialog.SetDetailText(u"3 entries were changed."_qs);
    EXPECT_EQ(detail->geometry(), line);
}

TEST_F(MainWindowEnvironment,
       ADetailTextLongerThanTheRoomAboveTheButtonsEndsInAnEllipsisAndIsWholeInItsTip)
{
    Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    dialog.SetDisplayMode(IProgressWindow::kMode4);
    auto* detail = qobject_cast<QLabel*>(dialog.GetDlgItem(Dlg::kDetailText));
    ASSERT_NE(detail, nullptr);
    const QWidget* buttons = dialog.GetDlgItem(Dlg::kSynchroniseButton);

    dialog.HideOverallBar();
    // The name in angle brackets is there for the tip: put into rich text without escaping, it
    // would be taken for a tag and vanish, and the comparison with the plain text below would
    // fail. The sentence repeated twelve times makes the text too long for the room above the
    // buttons, even when wrapped.
    const QString failure =
        u"The settings file <Anna's phone>.ksy is damaged and cannot be read. "_qs
        + u"Make the partnership again with Configure. "_qs.repeated(12);
    dialog.SetDetailText(failure);
    QCoreApplication::processEvents();
    support::screenshot(*dialog.window(), u"quenlo2-main-longdetail"_qs);

    EXPECT_LT(detail->geometry().bottom(), buttons->y());
    // The shortened text has to fit the label's height when wrapped, so the cut is made in the
    // text itself, where the ellipsis then stands, and not by the label's lower edge halfway
    // through a row.
    EXPECT_LE(detail->heightForWidth(detail->width()), detail->height()) << "cut off mid-line";
    EXPECT_TRUE(detail->text().endsWith(u'\u2026')) << detail->text().toStdString();
    // The tip shows the text whole and as it is, in lines no wider than the screen.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(detail->toolTip()).toPlainText(), failure);
    // No mouse rests on the label here, so the tip is shown directly, at the label's top left
    // corner, with the text that hovering would use.
    QToolTip::showText(detail->mapToGlobal(QPoint()), detail->toolTip(), detail);
    // Qt deletes its tip once it hides, which any event may ask for.
    const QPointer<QWidget> tip = shownTip();
    // A null pointer means either that no tip appeared in time or that it has already been
    // deleted. The test ends here in both cases, as the lines below use the widget.
    ASSERT_FALSE(tip.isNull());
    EXPECT_LT(tip->width(), detail->screen()->availableGeometry().width() / 2);
    // The picture is taken without running pending events first, since one of them could hide the
    // tip and so delete it while it is being used.
    support::screenshotAsItStands(*tip, u"quenlo2-main-longdetail-tip"_qs);
    QToolTip::hideText();

    // As a failed run ends, Stop still stands where Synchronise comes back.
    QWidget* stop = dialog.GetDlgItem(Dlg::kStopButton);
    ASSERT_NE(stop, nullptr);
    dialog.GetDlgItem(Dlg::kSynchroniseButton)->hide();
    stop->show();
    // The short text in between makes the long one a change again, so it is laid out anew while
    // Stop is the visible button and not Synchronise.
    dialog.SetDetailText(u"3 entries were changed."_qs);
    dialog.SetDetailText(failure);
    EXPECT_LT(detail->geometry().bottom(), stop->y());
    EXPECT_TRUE(detail->text().endsWith(u'\u2026')) << detail->text().toStdString();
    stop->hide();
    dialog.GetDlgItem(Dlg::kSynchroniseButton)->show();

    // A text that fits has to clear the tip as well as the ellipsis. Other tests rely on this:
    // they take an empty tip as the sign that the text was not shortened.
    dialog.SetDetailText(u"3 entries were changed."_qs);
    EXPECT_EQ(detail->text(), u"3 entries were changed."_qs);
    EXPECT_EQ(detail->toolTip(), QString());
}

// Each failure of the connection to the phone, as the control server logs it and the window
// shows it after the run: what failed over what to do, whole above the buttons.
TEST_F(MainWindowEnvironment, EveryFailureOfTheConnectionToThePhoneIsShownWholeWithWhatToDo)
{
    // The texts are read from the language resources and not repeated here, so a text that is
    // reworded or grows longer is measured as the user will see it.
    const platform::ResourceModule* server =
        GetEnvironmentControl().LoadLanguageResources(u"Vossa_DuzezUdaruzi"_qs);
    ASSERT_NE(server, nullptr);
    // The failure's text and its advice, by their numbers in the control server's texts.
    constexpr std::pair<std::uint32_t, std::uint32_t> kFailures[] = {
        {4000, 4001}, {4002, 4003}, {4015, 4010}, {4027, 4003}, {4026, 4020},
        {4006, 4007}, {4008, 4007}, {4000, 4011}, {4012, 4013}, {4012, 4019},
        {4018, 4019}, {4028, 4029}, {4017, 4007},
    };
    Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    dialog.window()->show();
    dialog.SetDisplayMode(IProgressWindow::kMode4);
    dialog.HideOverallBar();
    auto* detail = qobject_cast<QLabel*>(dialog.GetDlgItem(Dlg::kDetailText));
    ASSERT_NE(detail, nullptr);
    for (const auto& [failure, advice] : kFailures) {
        // A number without a text gives an empty string here, and the check below then stops the
        // test and names the pair, so a missing text can't pass as one that fits easily.
        const QString told = server->string(failure).value_or(QString());
        const QString remedy = server->string(advice).value_or(QString());
        ASSERT_FALSE(told.isEmpty() || remedy.isEmpty()) << failure << " " << advice;
        dialog.SetDetailText(told + u'\n' + remedy);
        // Both numbers go into the picture's name because a failure can occur with more than one
        // advice: 4000 comes with 4001 and with 4011, and 4012 with 4013 and with 4019. Named by
        // the failure alone, the later picture would have the same name as the earlier one.
        support::screenshot(*dialog.window(),
                            u"quenlo2-main-connection-%1-%2"_qs.arg(failure).arg(advice));
        EXPECT_TRUE(detail->toolTip().isEmpty()) << failure << ": " << detail->text().toStdString();
        EXPECT_LE(detail->heightForWidth(detail->width()), detail->height()) << failure;
        EXPECT_LT(detail->geometry().bottom(), dialog.GetDlgItem(Dlg::kSynchroniseButton)->y());
    }
}

TEST_F(MainWindow, TheConnectedPhoneIsNamedInTitleAndTipAndEveryCommandIsOffered)
{
    const QString tip = m_dialog.TrayIcon().toolTip();
    // "No phone connected" ends with the same word, so this check alone would also pass without a
    // phone. The next one rules that out.
    EXPECT_TRUE(tip.endsWith(u" connected"_qs)) << tip.toStdString();
    EXPECT_NE(tip, u"No phone connected"_qs);
    EXPECT_EQ(m_dialog.window()->windowTitle(), u"Quenlo2 - "_qs + tip);
    EXPECT_EQ(greyed(m_dialog, Dlg::kCommandSynchronise), false);
    EXPECT_EQ(greyed(m_dialog, Dlg::kCommandConfigure), false);
    EXPECT_TRUE(enabled(m_dialog, Dlg::kConfigureButton));
    // A partnership that was never synchronised says so, and how to begin.
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Not synchronised yet"_qs);
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText),
              u"Click Synchronise to set up and start the first synchronisation."_qs);
    support::screenshot(*m_dialog.window(), u"quenlo2-main-phone"_qs);

    m_phone.unplug();
    // The phone's going reaches the window through the event loop, so it has to be waited for. The
    // button serves as the signal, and the tip and the menu are expected to have changed by the
    // time it is disabled.
    ASSERT_TRUE(support::waitUntil([&] { return !enabled(m_dialog, Dlg::kSynchroniseButton); }));
    EXPECT_EQ(m_dialog.TrayIcon().toolTip(), u"No phone connected"_qs);
    EXPECT_EQ(greyed(m_dialog, Dlg::kCommandSynchronise), true);
    m_phone.plug();
    ASSERT_TRUE(support::waitUntil([&] { return enabled(m_dialog, Dlg::kSynchroniseButton); }));
}

TEST_F(MainWindow, ClosingShowsTheNoticeUntilItsBoxIsTicked)
{
    int notices = 0;
    const auto closeWith = [&](bool tick) {
        // The answer has to be registered before the key is pressed, because the notice is modal
        // and the key press does not return until it has closed. `tick` is captured by value, as
        // the rest is shared with the test.
        support::whenModal([&, tick](QDialog& notice) {
            ++notices;
            support::screenshot(notice, u"quenlo2-minimize"_qs);
            if (tick)
                qobject_cast<QAbstractButton*>(
                    ostrel::dialogItem(&notice, CMinimizeDlg::kDoNotShowAgain))
                    ->setChecked(true);
            ostrel::postSkinMessage(&notice, ostrel::WM_COMMAND, ostrel::commandParameter(1));
        });
        QTest::keyClick(m_dialog.window(), Qt::Key_Escape);
        EXPECT_FALSE(m_dialog.window()->isVisible()) << "closing hides the window";
        // The window is shown again so that each closing starts from a visible window and the
        // check that it gets hidden means something.
        m_dialog.window()->show();
    };
    const QString key = GetEnvironmentControl().GetSettingsKey();
    closeWith(false);
    EXPECT_EQ(notices, 1);
    // The value is optional, so this checks that nothing is stored at all, not that a zero is.
    // Closing the notice without the tick has to leave the registry untouched.
    EXPECT_FALSE(platform::Registry::user().number(key, u"WarnMinimize"_qs));
    closeWith(true);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(platform::Registry::user().number(key, u"WarnMinimize"_qs), 1u);
    support::dropWaitingAnswers();
    QTest::keyClick(m_dialog.window(), Qt::Key_Escape);
    EXPECT_EQ(notices, 2) << "not shown again";
    EXPECT_FALSE(m_dialog.window()->isVisible());
    EXPECT_FALSE(m_dialog.IsClosing()) << "the program goes on in the tray";
}

TEST_F(MainWindow, AskedToEndWhileTheNoticeIsOpenTheProgramEndsWithoutAnAnswer)
{
    bool noticeEnded = false;
    support::whenModal([&](QDialog& notice) {
        // The box is ticked on purpose. Only then does the check at the end show that a tick
        // counts when the notice is answered, and not when the program's end closes it.
        qobject_cast<QAbstractButton*>(ostrel::dialogItem(&notice, CMinimizeDlg::kDoNotShowAgain))
            ->setChecked(true);
        // What a second start with /CloseOther sends to this one.
        ostrel::postSkinMessage(m_dialog.window(), CloseDownMessage());
        // The posted message is handled while this wait runs events, with the notice still open.
        // This function gives the notice no answer, so it can disappear only through what the main
        // window does with the message.
        noticeEnded = support::waitUntil([&] { return !notice.isVisible(); });
        EXPECT_TRUE(noticeEnded) << "the notice waits for an answer";
    });
    QTest::keyClick(m_dialog.window(), Qt::Key_Escape);
    EXPECT_TRUE(noticeEnded);
    EXPECT_TRUE(m_dialog.IsClosing());
    EXPECT_FALSE(platform::Registry::user().number(GetEnvironmentControl().GetSettingsKey(),
                                                   u"WarnMinimize"_qs))
        << "an unanswered notice keeps its box unstored";
}

TEST_F(HiddenMainWindow, TrayDoubleClickSynchronisesHiddenAndASingleClickShowsTheWindowLater)
{
    makePartnership();
    m_phone.seed(2);
    EXPECT_FALSE(m_dialog.window()->isVisible());
    bool turned = false;
    QTimer watch;
    // The icon turns only while the run goes on, so it is sampled every 5 ms and the result is
    // kept: once `turned` is true, it stays true after the icon has come to rest.
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { turned = turned || m_dialog.IconHandler().isAnimating(); });
    watch.start(5);
    postTray(m_dialog, Dlg::WM_LBUTTONDOWN);
    postTray(m_dialog, Dlg::WM_LBUTTONDBLCLK);
    // Two items in the engine's store prove that the double click has started a run and that both
    // contacts came through. Only then is the end of that run waited for.
    ASSERT_TRUE(support::waitUntil([&] { return engine(u"MEMB"_qs).store.size() == 2u; }));
    ASSERT_TRUE(waitForRunEnd());
    watch.stop();
    EXPECT_TRUE(turned) << "the icon turns during the run";
    // A single click shows the window once the double-click time has passed. Waiting for that time
    // and 100 ms more, 500 ms with an interval of 400, would let a click wrongly left over from
    // the double click show itself.
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_FALSE(m_dialog.window()->isVisible()) << "a double click does not show the window";

    postTray(m_dialog, Dlg::WM_LBUTTONDOWN);
    // Half of the interval is still within the time in which a second click could follow, so the
    // window has to be hidden here. The wait below then sees it appear.
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() / 2);
    EXPECT_FALSE(m_dialog.window()->isVisible()) << "not before the double-click time";
    ASSERT_TRUE(support::waitUntil([&] { return m_dialog.window()->isVisible(); }));
}

TEST_F(MainWindow, StopEndsARunWhosePhoneHasStoppedAnswering)
{
    makePartnership();
    m_phone.seed(2);
    m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});

    QWidget* synchronise = m_dialog.GetDlgItem(Dlg::kSynchroniseButton);
    QWidget* stopButton = m_dialog.GetDlgItem(Dlg::kStopButton);
    const QWidget* help = m_dialog.GetDlgItem(Dlg::kHelpButton);
    const auto closeText = [&] {
        return qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kCloseButton))->text();
    };
    // Each way of stopping is used once, as a user can: Stop is greyed once pressed. The click
    // on Synchronise returns only when its run has ended, so the stop comes from a timer that
    // fires while the run waits. The focus is where the keyboard leaves it: on Synchronise,
    // which hands it to Stop for the run.
    const auto stopTheRunWith = [&](const std::function<void()>& stop) {
        bool stopped = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The timer goes on firing every 50 ms, so this lets it act once, and not before Stop
            // is visible, which is the sign that the run is under way.
            if (stopped || !stopButton->isVisible())
                return;
            // The flag is set before the stop is given, since a stop that runs events would let
            // the timer fire again and give it a second time.
            stopped = true;
            EXPECT_EQ(m_dialog.window()->focusWidget(), stopButton);
            // Running pending events here could enter the run's own wait for the stalled phone,
            // which only the stop below ends.
            support::screenshotAsItStands(*m_dialog.window(), u"quenlo2-main-running"_qs);
            stop();
        });
        watch.start(50);
        QElapsedTimer clock;
        clock.start();
        synchronise->setFocus();
        qobject_cast<QAbstractButton*>(synchronise)->click();
        // The click has already returned by now. This fails when the run ended by itself without
        // Stop having been seen, in which case the checks below would not be about a stopped run.
        ASSERT_TRUE(support::waitUntil([&] { return stopped; }));
        ASSERT_TRUE(waitForRunEnd());
        watch.stop();
        EXPECT_LT(clock.elapsed(), 60'000);
        EXPECT_TRUE(synchronise->isVisible());
        EXPECT_EQ(m_dialog.window()->focusWidget(), synchronise)
            << "on Help: " << (m_dialog.window()->focusWidget() == help);
        // The request to stop has to be gone once the run has ended. This matters for the next run
        // of the same dialog, which would otherwise find itself stopped from the start.
        EXPECT_FALSE(m_dialog.IsAbortRequested());
        EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation stopped"_qs);
        EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText),
                  u"The synchronisation was stopped before it was complete."_qs);
        EXPECT_EQ(closeText(), u"Close"_qs) << "a stopped run did not synchronise";
    };
    const auto lastSynchronised = [&] {
        return m_dialog.GetSynchHelper()->GetConfiguration()->GetLastSynchronisedDate();
    };

    stopTheRunWith([&] { qobject_cast<QAbstractButton*>(stopButton)->click(); });
    support::screenshot(*m_dialog.window(), u"quenlo2-main-stopped"_qs);
    // The second way of stopping is the Exit command. During a run it has the same effect as Stop,
    // with the same texts and the same focus afterwards, and the program stays open.
    stopTheRunWith([&] { m_dialog.RunCommand(Dlg::kCommandExit); });
    EXPECT_FALSE(m_dialog.IsClosing()) << "Exit during a run does not end the program";
    EXPECT_TRUE(engine(u"MEMB"_qs).store.empty());
    EXPECT_TRUE(lastSynchronised().isEmpty()) << "stopped runs give the partnership no date";

    // With the fault gone, the same partnership has to synchronise as if nothing had happened,
    // which shows that the two stopped runs left nothing behind that gets in the way.
    m_phone.clearFaults();
    qobject_cast<QAbstractButton*>(synchronise)->click();
    ASSERT_TRUE(support::waitUntil([&] { return engine(u"MEMB"_qs).store.size() == 2u; }));
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs);
    EXPECT_EQ(closeText(), u"Finish"_qs);
    const QString synchronised = lastSynchronised();
    EXPECT_FALSE(synchronised.isEmpty());

    // A run that fails after one that completed does not claim to have synchronised either.
    engine(u"MEMB"_qs).answers[u"Open"_qs] = std::int32_t(0x80070020);
    // The runs before this one may have opened the engine too, so the count is taken before the
    // click and the test waits for a higher one. Waiting for any Open at all could be satisfied by
    // an earlier run.
    const int opened = engine(u"MEMB"_qs).count(u"Open"_qs);
    qobject_cast<QAbstractButton*>(synchronise)->click();
    ASSERT_TRUE(support::waitUntil([&] { return engine(u"MEMB"_qs).count(u"Open"_qs) > opened; }));
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(closeText(), u"Close"_qs) << "after a run that failed";
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation failed"_qs);
    // It says what failed and where, in words, and what to do.
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText),
              u"MEMB failed while opening: another program is using its data.\nClose the programs "
              u"that use the application's data, then synchronise again."_qs);
    support::screenshot(*m_dialog.window(), u"quenlo2-main-failed"_qs);
    // The dates are basic ISO 8601 texts, in the order of time; none is earlier than any.
    EXPECT_LE(lastSynchronised(), synchronised) << "the failed run dated the partnership";
}

TEST_F(MainWindow, ARunOfADamagedPartnershipSaysWhichFileAndWhatToDo)
{
    makePartnership();
    const QString path = m_dialog.GetSynchHelper()->GetConfiguration()->SettingsFilePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A file longer than 512 bytes keeps its beginning and loses the rest. Shrinking it to 0 also
    // takes the file position back to the start, so the bytes are written at the front and not
    // after a gap of 512.
    const QByteArray cut = file.read(512);
    ASSERT_TRUE(file.resize(0) && file.write(cut) == cut.size());
    file.close();

    // As a run that the tray or the phone starts, which asks for no configuration first.
    constexpr std::int16_t kFromMainWindow = 0x800;
    m_dialog.GetSynchHelper()->StartSync(1, kFromMainWindow);
    // The status text can change before the run has wound up, so the test waits for the text first
    // and then for the run's end, and reads the detail line after both.
    ASSERT_TRUE(support::waitUntil(
        [&] { return textOf(m_dialog, Dlg::kStatusText) == u"Synchronisation failed"; }));
    ASSERT_TRUE(waitForRunEnd());
    const QString detail = textOf(m_dialog, Dlg::kDetailText);
    // The window names the file without its folder, so the name alone is looked for.
    EXPECT_TRUE(detail.contains(QFileInfo(path).fileName()) && detail.contains(u"damaged"_qs))
        << detail.toStdString();
    support::screenshot(*m_dialog.window(), u"quenlo2-main-damaged-partnership"_qs);
}

TEST_F(MainWindow, APhoneThatCannotReadItsItemsIsToldWithTheWholeAdviceInTheWindow)
{
    makePartnership();
    m_phone.seed(2);
    // A complete run comes first, so that the partnership is sound and already dated. What fails
    // afterwards can then only come from the phone's items, which are spoilt below.
    qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
    ASSERT_TRUE(support::waitUntil([&] {
        return textOf(m_dialog, Dlg::kStatusText) == u"Synchronisation complete";
    })) << textOf(m_dialog, Dlg::kDetailText).toStdString();
    ASSERT_TRUE(waitForRunEnd());
    // The phone's items are an SQLite database with its write-ahead log and shared-memory file
    // beside it. All three are removed, because a log left behind could still hold items that
    // belong to the old database.
    const QString items = platform::knownFolder(platform::Folder::CommonAppData)
                          + u"/VirtualPhones/"_qs + m_phone.serial() + u"/items.db"_qs;
    for (const QString& part : {items, items + u"-wal"_qs, items + u"-shm"_qs})
        QFile::remove(part);
    // The file exists but does not begin with a database header, so the phone finds its items
    // unreadable, which is not the same as having none.
    support::writeFile(items, QByteArray(8192, 'x'));

    constexpr std::int16_t kFromMainWindow = 0x800;
    m_dialog.GetSynchHelper()->StartSync(1, kFromMainWindow);
    ASSERT_TRUE(support::waitUntil(
        [&] { return textOf(m_dialog, Dlg::kStatusText) == u"Synchronisation failed"; }));
    ASSERT_TRUE(waitForRunEnd());
    const auto* detail = qobject_cast<QLabel*>(m_dialog.GetDlgItem(Dlg::kDetailText));
    support::screenshot(*m_dialog.window(), u"quenlo2-main-phone-fault"_qs);
    // simplified() turns line breaks and runs of spaces into single spaces, so the phrases are
    // found wherever the text is broken into lines.
    const QString shown = detail->text().simplified();
    for (const QString& told :
         {u"fault of its own"_qs, u"Restart the phone"_qs, u"If the fault stays"_qs})
        EXPECT_TRUE(shown.contains(told)) << shown.toStdString();
    EXPECT_FALSE(shown.endsWith(u'\u2026')) << shown.toStdString();
    EXPECT_TRUE(detail->toolTip().isEmpty()) << "cut to fit: " << detail->text().toStdString();
    EXPECT_LE(detail->heightForWidth(detail->width()), detail->height());
    EXPECT_LT(detail->geometry().bottom(), m_dialog.GetDlgItem(Dlg::kSynchroniseButton)->y());
}

/// More deletions on the PC than a partnership lets go without a question, a question that
/// `answer` ends: the run was stopped, not failed, and the phone keeps every contact.
void mainwindowtest::MainWindow::cancelTheQuestionAboutManyDeletions(
    const std::function<void(QDialog&)>& answer)
{
    // The first run brings all 110 contacts to the PC, and then all but one are deleted there. The
    // next run therefore faces 109 deletions, enough for the question to be asked.
    constexpr int kContacts = 110;
    constexpr std::int16_t kFromMainWindow = 0x800;
    makePartnership();
    m_phone.seed(kContacts);
    qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
    // This is a reference to the engine's own store, so it follows what the run adds, and erasing
    // from it below is the user's deleting on the PC.
    auto& store = engine(u"MEMB"_qs).store;
    ASSERT_TRUE(support::waitUntil([&] { return store.size() == std::size_t(kContacts); }))
        << textOf(m_dialog, Dlg::kDetailText).toStdString();
    ASSERT_TRUE(waitForRunEnd());
    while (store.size() > 1)
        store.erase(store.begin());

    bool asked = false;
    // The answer is registered before the run starts, because the question is modal and would
    // otherwise wait for a user. `asked` tells a run that asked from one that went through without
    // a question.
    support::whenModal([&](QDialog& question) {
        asked = true;
        answer(question);
    });
    // As a run that the tray or the phone starts: the in-memory engine's partnership would be
    // made afresh by Synchronise.
    m_dialog.GetSynchHelper()->StartSync(1, kFromMainWindow);
    ASSERT_TRUE(support::waitUntil([&] { return asked; }))
        << textOf(m_dialog, Dlg::kDetailText).toStdString();
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation stopped"_qs);
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText),
              u"The synchronisation was stopped before it was complete."_qs);
    // The phone still has all 110 contacts: the stop came before any deletion was passed on to it.
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), kContacts);
}

TEST_F(MainWindow, TheChoiceToCancelAtTheQuestionAboutManyDeletionsIsToldAsAStop)
{
    constexpr std::uint32_t kCancelOption = 2540;
    // The option is selected first and Return then confirms the dialog, so this is a deliberate
    // choice to cancel. The test after this one leaves the same question with Escape and expects
    // the same outcome.
    cancelTheQuestionAboutManyDeletions([](QDialog& question) {
        support::screenshot(question, u"quenlo2-deletion-question"_qs);
        static_cast<QAbstractButton*>(ostrel::dialogItem(&question, kCancelOption))->click();
        QTest::keyClick(&question, Qt::Key_Return);
    });
    support::screenshot(*m_dialog.window(), u"quenlo2-main-stopped-at-question"_qs);
}

TEST_F(MainWindow, TheQuestionAboutManyDeletionsClosedWithEscapeIsToldAsAStop)
{
    cancelTheQuestionAboutManyDeletions(
        [](QDialog& question) { QTest::keyClick(&question, Qt::Key_Escape); });
}

// The PC's deletions wait for the user's decision: the runs after a cancel ask again and bring
// nothing back, until the user lets the phone delete them too; nothing else is lost meanwhile.
TEST_F(MainWindow, DeletionsLeftAtACancelledQuestionAreAskedAboutAgainAndNeverBroughtBack)
{
    constexpr std::uint32_t kDeleteOption = 2539;
    constexpr std::uint32_t kCancelOption = 2540;
    constexpr int kAnswerYes = 6;
    constexpr std::int16_t kFromMainWindow = 0x800;
    // This gives back a function that holds its own copy of the option, so it can be kept and
    // called after `choose` has returned, when the question appears.
    const auto choose = [](std::uint32_t option) {
        return [option](QDialog& question) {
            static_cast<QAbstractButton*>(ostrel::dialogItem(&question, option))->click();
            QTest::keyClick(&question, Qt::Key_Return);
        };
    };
    // After this the PC has 1 contact and the phone 110, with 109 deletions undecided. The rest of
    // the test starts from here.
    cancelTheQuestionAboutManyDeletions(choose(kCancelOption));
    auto& store = engine(u"MEMB"_qs).store;
    const auto runAnswering = [&](const std::function<void(QDialog&)>& answer) {
        bool asked = false;
        support::whenModal([&](QDialog& question) {
            asked = true;
            answer(question);
        });
        m_dialog.GetSynchHelper()->StartSync(1, kFromMainWindow);
        // This is an EXPECT because the lambda returns a value, and GoogleTest's ASSERT macros
        // return nothing and so don't compile in such a function. The caller asserts on the result
        // instead.
        EXPECT_TRUE(support::waitUntil([&] { return asked; }))
            << textOf(m_dialog, Dlg::kDetailText).toStdString();
        // If the question did not come, its answer is still waiting. It refers to `asked` and
        // `answer`, which end with this call, so it must not be left for a later dialog to run.
        if (!asked)
            support::dropWaitingAnswers();
        // The wait comes first in the condition so that the run has ended in either case. The
        // other way round, a run without a question would still be going on when the caller
        // continues.
        return waitForRunEnd() && asked;
    };

    // A contact added on the phone meanwhile waits with them, and goes once they are decided.
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
    ASSERT_TRUE(runAnswering([&](QDialog& question) {
        support::screenshot(question, u"quenlo2-deletion-question-again"_qs);
        choose(kCancelOption)(question);
    })) << "the question was not asked again";
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation stopped"_qs);
    // The PC still has its 1 contact and the phone has 110 and the new one, 111. The stopped run
    // moved nothing in either direction.
    EXPECT_EQ(store.size(), 1u) << "the PC's deletions came back";
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 111);

    // From here on, message boxes are answered by this hook, so a further confirmation during the
    // last run can't leave it waiting for a user.
    GetEnvironmentControl().SetMessageBoxHook(
        [](QWidget*, const QString&, const QString&, int) { return kAnswerYes; });
    ASSERT_TRUE(runAnswering(choose(kDeleteOption)));
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs)
        << textOf(m_dialog, Dlg::kDetailText).toStdString();
    // The deletions are now carried out and the new contact goes across. The PC has 1 + 1 = 2, and
    // the phone has 111 - 109 = 2, so both sides agree.
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(m_phone.dump(u"contacts"_qs).size(), 2);
}

// The Help button asks for the window's own topic, the tray menu for the program's: both open a
// page about synchronising, not the book's start page.
TEST_F(MainWindowEnvironment, HelpOpensThePageOfSynchronising)
{
    // The path of the help file is set first, since both ways of asking for help below have to
    // find the book through it.
    syncdialogs::SetHelpFilePath(GetEnvironmentControl().GetHelpFilePath());
    Dlg dialog(0);
    open(dialog);
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(Dlg::kHelpButton))->click();
    dialog.RunCommand(Dlg::kCommandHelp);
    // The button's command comes through the window's messages.
    ASSERT_TRUE(
        support::waitUntil([] { return support::recordedActions(u"open"_qs).size() == 2; }));
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    for (const QJsonObject& action : opened) {
        // The recorded target may be a plain path or a file URL, and fromUserInput takes either.
        // The result is a local path that can be read to check the page's contents.
        const QString page =
            QUrl::fromUserInput(action.value(u"target"_qs).toString()).toLocalFile();
        EXPECT_TRUE(page.endsWith(u"/1000.html"_qs) || page.endsWith(u"/1026.html"_qs))
            << page.toStdString();
        EXPECT_TRUE(support::readFile(page).contains("Synchronising your phone"))
            << page.toStdString();
    }
}

TEST_F(MainWindowEnvironment, AboutBoxSetsItsStateWhileItIsOpen)
{
    Dlg dialog(0);
    open(dialog);
    bool aboutState = false;
    QString title;
    // The title and the state can be read only while the box is open, and RunCommand does not
    // return before it has closed. The function therefore notes them down and then closes the box,
    // and the checks follow afterwards.
    support::whenModal([&](QDialog& about) {
        title = about.windowTitle();
        aboutState = (dialog.m_nState & Dlg::STATE_ABOUT) != 0;
        support::screenshot(about, u"quenlo2-about"_qs);
        about.reject();
    });
    dialog.RunCommand(Dlg::kCommandAbout);
    EXPECT_EQ(title, u"About Quenlo2"_qs);
    EXPECT_TRUE(aboutState);
    EXPECT_EQ(dialog.m_nState, 0);
}

TEST_F(MainWindow, SelectingTheCurrentPhoneAnswersAtOnceAndAnotherWaitsForTheChange)
{
    const int current = m_dialog.GetSynchHelper()->CurrentDeviceId();
    ASSERT_NE(current, -1);
    EXPECT_EQ(m_dialog.SelectDevice(current), syncmodel::S_OK);
    EXPECT_EQ(m_dialog.SaveDeviceSelection(), 0);
    // Another phone: the current one is let go first, and the caller asks again.
    EXPECT_EQ(m_dialog.SelectDevice(current + 1000), syncmodel::E_PENDING);
    // The call above only began the change, so the phone is let go while this wait runs events.
    // The number used there is 1000 above the current one, to stand for a phone other than this
    // one.
    ASSERT_TRUE(support::waitUntil([&] { return !m_dialog.GetSynchHelper()->IsConnected(); }));
    // Going back to the earlier phone takes time too: the call returns at once, and the connection
    // has to be waited for before the phone's number can be compared.
    EXPECT_EQ(m_dialog.RestoreDeviceSelection(), 0);
    ASSERT_TRUE(support::waitUntil([&] { return m_dialog.GetSynchHelper()->IsConnected(); }));
    EXPECT_EQ(m_dialog.GetSynchHelper()->CurrentDeviceId(), current);

    // This dialog is constructed but never created, so it has no helper to ask. Selecting a phone
    // then fails outright, where the dialog above answered that the change was pending.
    Dlg withoutHelper(0);
    EXPECT_EQ(withoutHelper.SelectDevice(current), syncmodel::E_FAIL);
}

TEST_F(MainWindow, APhoneUnpluggedDuringARunEndsItAndTheNextRunAfterReplugSucceeds)
{
    makePartnership();
    m_phone.seed(2);
    m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});
    // The phone goes while the run waits in the get that hangs. Any sooner, as when the run has
    // only just begun, it may not have reached the phone yet, and rightly says so.
    const auto isWaitingForTheReply = [] {
        // There may be no handler yet when the timer first fires, so null counts as not waiting.
        // Once there is one, it has to be in the get and not in another call.
        const CSarvelConnectionHandler* transport = CSarvelConnectionHandler::GetCurrentHandler();
        return transport && transport->CallUnderWay() == CSarvelConnectionHandler::kCallGet;
    };
    bool unplugged = false;
    QTimer unplug;
    QObject::connect(&unplug, &QTimer::timeout, [&] {
        if (!unplugged && isWaitingForTheReply()) {
            unplugged = true;
            m_phone.unplug();
        }
    });
    unplug.start(100);
    qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
    // The click comes back after the run has ended, so this fails when the run ended without the
    // timer having found it in the get. The checks below would then tell nothing about a lost
    // phone.
    ASSERT_TRUE(support::waitUntil([&] { return unplugged; }));
    ASSERT_TRUE(waitForRunEnd());
    unplug.stop();
    // The window hears of the phone's going by a message of its own, which may come after the
    // run's end when the phone went while the run closed its session.
    ASSERT_TRUE(support::waitUntil([&] {
        return !m_dialog.GetSynchHelper()->IsConnected()
               && m_dialog.TrayIcon().toolTip() == u"No phone connected"_qs;
    }));
    EXPECT_FALSE(enabled(m_dialog, Dlg::kSynchroniseButton));
    EXPECT_FALSE(m_dialog.GetDlgItem(Dlg::kStopButton)->isVisible());
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 0u);
    // The run that the phone's going ended says so, and stays said while no phone is there.
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation failed"_qs);
    // With what the user can do, which the log alone would keep from the user.
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText).toStdString(),
              "The connection to the phone was lost during the synchronisation.\nCheck that the "
              "phone is still connected and switched on, then synchronise again.");
    support::screenshot(*m_dialog.window(), u"quenlo2-main-unplugged"_qs);

    const auto closeText = [&] {
        return qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kCloseButton))->text();
    };
    EXPECT_EQ(closeText(), u"Close"_qs) << "no run has succeeded yet";

    m_phone.clearFaults();
    m_phone.plug();
    // Plugging in takes effect later, through the event loop, and click() does nothing on a
    // disabled button. Without this wait the run might never start.
    ASSERT_TRUE(support::waitUntil([&] { return enabled(m_dialog, Dlg::kSynchroniseButton); }));
    qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
    ASSERT_TRUE(support::waitUntil([&] { return engine(u"MEMB"_qs).store.size() == 2u; }));
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_EQ(closeText(), u"Finish"_qs) << "after a run that set the partnership's date";

    // Connected again, the window tells when the partnership last synchronised.
    m_phone.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return !enabled(m_dialog, Dlg::kSynchroniseButton); }));
    // The button says Finish only for a run just completed. Once the phone has gone it says Close
    // again, although the partnership keeps its date.
    EXPECT_EQ(closeText(), u"Close"_qs);
    m_phone.plug();
    ASSERT_TRUE(support::waitUntil([&] { return enabled(m_dialog, Dlg::kSynchroniseButton); }));
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Last synchronised"_qs);
    // The line depends on when the run took place, so only its presence is checked and not its
    // words.
    EXPECT_FALSE(textOf(m_dialog, Dlg::kDetailText).isEmpty());
    support::screenshot(*m_dialog.window(), u"quenlo2-main-synchronised"_qs);
}

TEST_F(MainWindowEnvironment, MinimisingAWindowParkedBeyondTheScreensBringsItBackCentred)
{
    Dlg dialog(0);
    ASSERT_TRUE(dialog.Create());
    QDialog* window = dialog.window();
    window->show();
    const QRect screens = window->screen()->virtualGeometry();
    // The virtual geometry spans all the screens together, so this point is 10 pixels beyond its
    // lower right corner. On a single screen of 1920 by 1080 it is (1930, 1090), with no part of
    // the window in view.
    const QPoint parked(screens.x() + screens.width() + 10, screens.y() + screens.height() + 10);
    window->move(parked);
    ASSERT_TRUE(support::waitUntil([&] { return window->pos() == parked; }));
    constexpr std::uint32_t kSysCommand = 0x0112;
    constexpr std::uint64_t kMinimize = 0xF020;
    // The message is sent and not posted, so it has been handled when the call returns and the
    // window can be checked at once. The window has to come back to the screen instead of being
    // minimised.
    ostrel::sendSkinMessage(window, kSysCommand, kMinimize);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->geometry().center()));

    // Anywhere else, minimising minimises.
    ostrel::sendSkinMessage(window, kSysCommand, kMinimize);
    // The window now stands on a screen, so the same message minimises it. That may take the
    // window system a moment, hence the wait.
    ASSERT_TRUE(support::waitUntil([&] { return window->isMinimized(); }));
}

TEST_F(WithoutTray, ClosingMinimisesTheWindowInsteadOfHidingIt)
{
    ASSERT_FALSE(Dlg::HasTray());
    Dlg dialog(0);
    open(dialog);
    bool noticed = false;
    // No notice is expected here. Should one open all the same, this closes it, so that the test
    // fails at the check below instead of hanging on a modal dialog.
    support::whenModal([&](QDialog& notice) {
        noticed = true;
        notice.reject();
    });
    QTest::keyClick(dialog.window(), Qt::Key_Escape);
    ASSERT_TRUE(support::waitUntil([&] { return dialog.window()->isMinimized(); }));
    EXPECT_TRUE(dialog.window()->isVisible()) << "nothing would lead back to a hidden window";
    EXPECT_FALSE(noticed) << "the notice tells of a tray that is not there";
    // The answer was not used and still refers to the local `noticed`, so it is dropped before the
    // test returns and can't be run by a later test's dialog.
    support::dropWaitingAnswers();
}

namespace {

// A fixture whose program runs at a given testing level. The level is a template argument so that
// each value makes a fixture class of its own, and the aliases below give these the plain names
// that TEST_F needs to build its own names from.
template<std::uint32_t Level>
class TestingMainWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        // The level is set before the base class sets up the window, so that whatever reads it
        // during that set-up already finds the right one.
        setTestingLevel(Level);
        MainWindow::SetUp();
    }
    void TearDown() override
    {
        setTestingLevel(0);
        MainWindow::TearDown();
    }
};

using TestingLevel4096 = TestingMainWindow<4096>;
using TestingLevel4095 = TestingMainWindow<4095>;

} // namespace

TEST_F(TestingLevel4096, AdvancedConfigurationRunsTheWizardAgain)
{
    m_dialog.RunCommand(Dlg::kCommandAdvancedConfiguration);
    // Running the command once has to show the pages exactly once, and the state of 0 below shows
    // that the window is free again afterwards.
    EXPECT_EQ(m_pages.shown, 1) << "a phone without a partnership goes through the wizard";
    EXPECT_EQ(m_dialog.m_nState, 0);
}

TEST_F(TestingLevel4095, AdvancedConfigurationIsNotOffered)
{
    // The command is run directly here, not chosen from a menu. At 4095, one below the limit, it
    // has to do nothing even then, so not a single page is shown.
    m_dialog.RunCommand(Dlg::kCommandAdvancedConfiguration);
    EXPECT_EQ(m_pages.shown, 0);
}
