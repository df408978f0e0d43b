/*
 * Runs the main view and its document against a simulated phone and checks what is copied, what
 * the user is told and which state the view ends in. A test usually selects a phone and stores
 * settings under its serial, then opens the view; attaching the document to the frame lets phone
 * events reach it. From there the view counts new files, and a command or the automatic start
 * copies them. Since this goes on in the background, tests wait for a condition and then drain
 * pending events before checking that nothing more was said. The target folder, the list of shown
 * messages and the view's state are the evidence.
 */
#include "glimmet/document/glimmetdoc.h"
#include "glimmet/services/skins.h"
#include "glimmet/view/glimmetview.h"
#include "glimmet/wizard/wizarddlg.h"
#include "ostrel/skin/skinmessages.h"
#include "placedcontrols.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "testservices.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace glimmet;

namespace {

constexpr int kTransfer = 131;
constexpr int kClose = 132;
constexpr int kSelectPhone = 135;

// Returns paths relative to the folder, sorted because the iterator promises no order. A folder
// that does not exist yet gives an empty list, so tests may ask before anything has been copied.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(QDir(folder).relativeFilePath(walk.next()));
    files.sort();
    return files;
}

/// Calls back as soon as a settings wizard is shown, before anything else reaches it.
class WizardWatch : public QObject
{
public:
    explicit WizardWatch(std::function<void(CWizardDlg&)> shown)
        : m_shown(std::move(shown))
    {
        // A filter on the application sees events of every widget in the main thread before the
        // widget itself does. Qt drops the filter when this object is destroyed, so the watch
        // lasts only for its scope.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* wizard = dynamic_cast<CWizardDlg*>(watched))
                m_shown(*wizard);
        }
        // False lets the event continue to its receiver; true would swallow it and disturb the
        // widget being shown.
        return false;
    }

private:
    std::function<void(CWizardDlg&)> m_shown;
};

/// A phone whose card holds pictures, with settings stored for it, and the main view over it.
class MainView : public testing::Test
{
protected:
    // One picture and one video, so a complete transfer leaves exactly two files in the target.
    void SetUp() override
    {
        support::writeFile(card() + u"/DCIM/a.jpg"_qs, "first picture");
        support::writeFile(card() + u"/DCIM/b.3gp"_qs, "a video");
    }

    // Makes the phone known, so that the wizard does not come up. The record is loaded first,
    // changed by the setters and then saved under the same serial; a setter called after the save
    // would not reach the stored settings.
    void storeSettings(const QString& serial, bool autoLaunch)
    {
        CXMLSettingsHandler& store = services.Settings();
        store.InitPhone();
        store.LoadPhone(serial);
        store.SetTarget(target());
        // Without a structure the files land directly in the target: DCIM/a.jpg on the card
        // arrives as a.jpg.
        store.SetTargetStructure(kStructureNone);
        store.SetImages(true);
        store.SetVideos(true);
        // No viewer, so that a finished transfer neither starts a program nor asks about a missing
        // one.
        store.SetViewer(kViewerNone);
        store.SetAutoLaunch(autoLaunch);
        store.SavePhone(serial);
    }

    // Call this once the phone and its settings are prepared. The document is attached last, when
    // the view and its visible frame already exist.
    void open()
    {
        view = std::make_unique<CGlimmetView>(document, false, &frame);
        frame.resize(view->size());
        frame.show();
        document.AttachToWindow(&frame);
    }

    /// What the user had been told, and the view's state, when the settings wizard came up for
    /// a phone without settings; the wizard is then cancelled.
    struct SeenAtWizard
    {
        QStringList shown;
        // Stays -1 if no wizard was seen, and the caller's comparison with a view state then
        // fails.
        int state = -1;
    };

    SeenAtWizard openUntilTheWizard()
    {
        // Declared before the watch because its callback writes here, and the watch is installed
        // before open() so that even an early wizard is caught.
        std::optional<SeenAtWizard> seen;
        WizardWatch watch([&](CWizardDlg& wizard) {
            // Only the first wizard is recorded, but each one shown is cancelled so that none is
            // left waiting for the user.
            if (!seen)
                seen = SeenAtWizard{services.shown, view->GetState()};
            // The wizard is still being shown at this point, so the cancel is queued and runs once
            // events are processed again. With the wizard as context, the call is dropped if the
            // wizard is deleted first.
            QMetaObject::invokeMethod(
                &wizard, [&wizard] { wizard.done(ostrel::IDCANCEL); }, Qt::QueuedConnection);
        });
        open();
        EXPECT_TRUE(support::waitUntil([&] { return seen.has_value(); }))
            << "the settings were not asked for";
        return seen.value_or(SeenAtWizard{});
    }

    QString card() const { return scratch.filePath(u"card"_qs); }
    QString target() const { return scratch.filePath(u"Pictures"_qs); }

    QTemporaryDir scratch;
    // Kept for its initialiser, which creates the card folder. It has to follow scratch, because
    // members are initialised in the order they are declared.
    const bool cardMade = QDir().mkpath(scratch.filePath(u"card"_qs));
    TestServices services;
    CGlimmetDoc document{u"Kavrel"_qs};
    QWidget frame;
    // Declared after its parent frame and therefore destroyed before it. In the other order the
    // frame would delete its child, and this pointer would delete it a second time.
    std::unique_ptr<CGlimmetView> view;
};

TEST_F(MainView, TheViewDrawsTheThemesPictureOnTheThemesGround)
{
    open();
    // Without a loaded picture, the pixel comparison below would say nothing about the theme.
    ASSERT_NE(services.Skins().m_picture.bitmap(), nullptr);
    QLabel* picture = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (ostrel::controlId(label) == 1002)
            picture = label;
    }
    ASSERT_NE(picture, nullptr);
    const QImage shown = support::screenshot(*view, u"glimmet-view-picture"_qs);
    const QColor ground = ostrel::colorFromColorRef(services.Skins().m_clrBackground);
    EXPECT_EQ(shown.pixelColor(2, 2), ground);
    // geometry() is relative to the label's parent, so the point fits the screenshot only while
    // the label is a direct child of the view. It lies 48 pixels inside the picture, where the
    // ground must be covered.
    EXPECT_NE(shown.pixelColor(picture->geometry().topLeft() + QPoint(48, 48)), ground);
}

TEST_F(MainView, RightToLeftMirrorsEveryControlOfTheView)
{
    const auto placed = [&](bool rightToLeft) {
        // The direction is in force before the view is built and until it is gone, so that the
        // layout is made entirely under it.
        const Direction direction(services, rightToLeft);
        CGlimmetView shown(document, false);
        shown.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        if (rightToLeft)
            support::screenshot(shown, u"glimmet-view-rtl"_qs);
        return std::pair(placedControls(shown), shown.rect());
    };
    const auto [leftToRight, window] = placed(false);
    const auto [rightToLeft, mirroredWindow] = placed(true);
    // Mirrored places are compared within one window, so both runs must have the same rectangle
    // before the controls can be matched.
    ASSERT_EQ(window, mirroredWindow);
    expectMirrored(leftToRight, rightToLeft, window, u"view"_qs);
}

TEST_F(MainView, APhoneWithAutomaticStartIsCopiedWithoutAClick)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), true);
    open();
    // The files are awaited before the idle state, because the view may also be idle before the
    // copying starts. The second wait covers the time between the last file and the end of the
    // transfer.
    ASSERT_TRUE(support::waitUntil([&] { return filesBelow(target()).size() == 2; }));
    ASSERT_TRUE(
        support::waitUntil([&] { return view->GetState() == CGlimmetView::MAIN_STATE_IDLE; }));
    EXPECT_EQ(filesBelow(target()), (QStringList{u"a.jpg"_qs, u"b.3gp"_qs}));
    EXPECT_FALSE(view->IsCommandEnabled(kTransfer));
    EXPECT_TRUE(services.shown.isEmpty());
    support::screenshot(frame, u"glimmet-after-transfer"_qs);
}

TEST_F(MainView, TransferCopiesTheNewFilesAndTheRecountFindsNone)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    open();
    // Transfer becomes available only after the count has found new files, so this also waits for
    // the count to finish.
    ASSERT_TRUE(support::waitUntil([&] { return view->IsCommandEnabled(kTransfer); }));
    EXPECT_TRUE(filesBelow(target()).isEmpty());
    view->OnCommand(kTransfer);
    ASSERT_TRUE(support::waitUntil([&] { return filesBelow(target()).size() == 2; }));
    // Idle alone could be seen before the recount is done. The disabled command shows that the
    // recount found nothing new.
    ASSERT_TRUE(support::waitUntil([&] {
        return view->GetState() == CGlimmetView::MAIN_STATE_IDLE
               && !view->IsCommandEnabled(kTransfer);
    }));

    device.unplug();
    ASSERT_TRUE(
        support::waitUntil([&] { return view->GetState() == CGlimmetView::MAIN_STATE_NO_PHONE; }));
    support::screenshot(frame, u"glimmet-no-phone"_qs);
}

TEST_F(MainView, APhoneUnpluggedInTheMiddleOfATransferIsToldOfOnce)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return view->IsCommandEnabled(kTransfer); }));
    // Set after the count and before the command, so that the transfer is what gets stuck. The
    // phone is then certain to leave while a file is being fetched.
    device.fault({u"hang"_qs, u"--function"_qs, u"IEFetchFile"_qs});
    view->OnCommand(kTransfer);
    ASSERT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_TRANSFERRING);

    // However the worker's word and the phone's going meet, the user hears of the loss once.
    device.unplug();
    ASSERT_TRUE(support::waitUntil([&] {
        return view->GetState() == CGlimmetView::MAIN_STATE_NO_PHONE && !services.shown.isEmpty();
    }));
    // A second message could still be queued. Handling the pending events first lets the
    // comparison of the whole list catch it.
    support::processPendingEvents();
    EXPECT_EQ(services.shown,
              QStringList{u"The transfer failed. Check the phone and its connection, then try "
                          u"again."_qs});
    EXPECT_TRUE(filesBelow(target()).isEmpty());
}

TEST_F(MainView, AChosenViewerThatIsMissingIsNamedBeforeAnotherIsOffered)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    CXMLSettingsHandler& store = services.Settings();
    // The settings just stored are loaded again and only the viewer is changed, to one that is not
    // installed here.
    store.LoadPhone(device.serial());
    store.SetViewer(kViewerMakersPlayer);
    store.SavePhone(device.serial());
    open();
    ASSERT_TRUE(support::waitUntil([&] { return !services.shown.isEmpty(); }));
    EXPECT_EQ(services.shown.first(),
              u"The program chosen to show the files is not installed. Do you want to choose "
              u"another one in the settings?\n\nClick Cancel to show no program."_qs);
}

TEST_F(MainView, APhoneTakenOverByAnotherInTheMiddleOfATransferGivesItNoRecordOfIt)
{
    const QString otherCard = scratch.filePath(u"other card"_qs);
    support::writeFile(otherCard + u"/DCIM/c.jpg"_qs, "the other phone's picture");
    support::VirtualPhone other({u"--memory"_qs, u"E="_qs + otherCard});
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    storeSettings(other.serial(), false);
    open();
    // With two phones connected, an enabled command alone would not show whose files were counted,
    // so the serial is checked with it.
    ASSERT_TRUE(support::waitUntil([&] {
        return document.PhoneInfo().Serial() == device.serial()
               && view->IsCommandEnabled(kTransfer);
    }));
    device.fault({u"hang"_qs, u"--function"_qs, u"IEFetchFile"_qs});
    view->OnCommand(kTransfer);
    ASSERT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_TRANSFERRING);

    // The only phone left is chosen by itself and counted: one new picture.
    device.unplug();
    // By now the document holds the other phone while the broken transfer belonged to the first. A
    // record saved for the current phone instead of the one being copied would end up under the
    // wrong serial.
    ASSERT_TRUE(support::waitUntil([&] {
        return document.PhoneInfo().Serial() == other.serial()
               && view->GetState() == CGlimmetView::MAIN_STATE_IDLE;
    }));
    support::processPendingEvents();

    CXMLSettingsHandler& store = services.Settings();
    store.LoadPhone(other.serial());
    // An empty and a null string compare equal, so either form counts as no record.
    EXPECT_EQ(store.GetPreviousStoredImages(), QString());
    EXPECT_EQ(store.GetPreviousStoredVideos(), QString());
    EXPECT_TRUE(filesBelow(target()).isEmpty());
}

TEST_F(MainView, APhoneThatCannotBeReadIsToldOnceAndNeverLooksEmpty)
{
    struct Case
    {
        const char* what;
        QString call;
        std::uint32_t code;
        QString screenshot;
    };
    const Case cases[] = {
        {"a listing that cannot be made", u"IEFindFileBegin"_qs, 0x80300001u,
         u"glimmet-unreadable-phone"_qs},
        {"a connection that cannot be opened", u"DAOpenIE"_qs, 0x80200008u,
         u"glimmet-unreachable-phone"_qs},
    };
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    // Waiting for the no-phone state makes the view notice the departure. Plugged in again at
    // once, the phone might seem never to have gone.
    const auto plugAgain = [&] {
        device.unplug();
        EXPECT_TRUE(support::waitUntil(
            [&] { return view->GetState() == CGlimmetView::MAIN_STATE_NO_PHONE; }));
        device.plug();
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        services.shown.clear();
        // The codes have their top bit set, so the cast makes them negative: 0x80300001 becomes
        // -2144337919.
        device.failCall(item.call, std::int32_t(item.code));
        // The first case opens the view with the fault already in place. Later cases find the view
        // open and bring the phone back instead.
        if (view)
            plugAgain();
        else
            open();
        ASSERT_TRUE(support::waitUntil([&] { return !services.shown.isEmpty(); }));
        support::processPendingEvents();
        EXPECT_EQ(services.shown,
                  QStringList{u"The transfer failed. Check the phone and its connection, then try "
                              u"again."_qs});
        EXPECT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_IDLE);
        EXPECT_FALSE(view->IsCommandEnabled(kTransfer));
        for (QLabel* label : view->findChildren<QLabel*>()) {
            const int id = ostrel::controlId(label);
            // These two labels must stay blank after a failed count, since a number there would
            // pass an unreadable phone off as one without new files.
            if (id == 1035 || id == 1036) {
                EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();
            }
        }
        support::screenshot(frame, item.screenshot);

        // Plugged in again, the phone is counted anew.
        device.clearFaults();
        plugAgain();
        ASSERT_TRUE(support::waitUntil([&] { return view->IsCommandEnabled(kTransfer); }));
        // Still the one message from the failure: neither the replugging nor the successful count
        // may add another.
        EXPECT_EQ(services.shown.size(), 1);
    }
}

TEST_F(MainView, APhoneWithoutSettingsIsCountedBeforeItsSettingsAreAskedFor)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    // No settings are stored for this phone, which is what brings up the wizard. The idle state
    // seen at that moment shows that the count was already over.
    const SeenAtWizard seen = openUntilTheWizard();
    EXPECT_TRUE(seen.shown.isEmpty());
    EXPECT_EQ(seen.state, CGlimmetView::MAIN_STATE_IDLE);
    EXPECT_TRUE(services.shown.isEmpty());
}

TEST_F(MainView, APhoneWithoutSettingsThatCannotBeReadIsToldBeforeItsSettingsAreAskedFor)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    // The listing fails only after a while, as on a phone that answers slowly.
    device.fault({u"slow"_qs, u"300"_qs, u"--function"_qs, u"IEFindFileBegin"_qs});
    // The delay and the failure apply to the same call, so the error arrives late. A wizard that
    // did not wait for the count would come up before the message.
    device.failCall(u"IEFindFileBegin"_qs, std::int32_t(0x80300001u));
    const SeenAtWizard seen = openUntilTheWizard();
    const QStringList told{
        u"The transfer failed. Check the phone and its connection, then try again."_qs};
    EXPECT_EQ(seen.shown, told);
    EXPECT_EQ(seen.state, CGlimmetView::MAIN_STATE_IDLE);
    support::processPendingEvents();
    // Compared again after the wizard is cancelled, because the failure must not be reported a
    // second time.
    EXPECT_EQ(services.shown, told);
    EXPECT_FALSE(view->IsCommandEnabled(kTransfer));
}

TEST_F(MainView, CloseWhileAPhoneWithoutAConnectionIsCheckedEndsTheCheckWithoutAWordAfter)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    // Automatic start is on, so a check that went on after the close could lead to copying without
    // a click.
    storeSettings(device.serial(), true);
    // The connection is refused only after a while, as by a phone that is not really there.
    device.fault({u"slow"_qs, u"800"_qs, u"--function"_qs, u"DAOpenIE"_qs});
    device.failCall(u"DAOpenIE"_qs, std::int32_t(0x80200008u));
    open();
    // This state means the check is still running; closing any later would miss the case.
    ASSERT_TRUE(support::waitUntil(
        [&] { return view->GetState() == CGlimmetView::MAIN_STATE_IDLE_NOT_INITIATED; }));
    view->OnCommand(kClose);
    EXPECT_TRUE(support::waitUntil([&] { return !frame.isVisible(); }));

    // The check has ended: no cancel waits for an answer, none comes later, and nothing was
    // recorded as a transfer.
    EXPECT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_IDLE);
    // Succeeds only when the full two seconds pass without a message, so it always takes that
    // long. The wait has to outlast the delayed refusal, or a late message would go unnoticed.
    EXPECT_FALSE(support::waitUntil([&] { return !services.shown.isEmpty(); },
                                    std::chrono::milliseconds(2000)))
        << services.shown.join(u" / "_qs).toStdString();
    EXPECT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_IDLE);
    QString previous;
    // A call that fails and one that returns an empty name both mean that no earlier phone is
    // recorded.
    EXPECT_FALSE(services.Settings().GetPreviousPhone(previous) && !previous.isEmpty());
    EXPECT_TRUE(filesBelow(target()).isEmpty());
}

TEST_F(MainView, AnUnsupportedPhoneIsNeverCounted)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    // Set before the phone is selected and the view opened, so that the document meets the phone
    // as an unsupported one. Automatic start is on as well, so a phone counted by mistake would
    // also leave files in the target.
    device.set({u"property"_qs, u"Tovik_disabled"_qs, u"1"_qs});
    device.select();
    storeSettings(device.serial(), true);
    open();
    ASSERT_TRUE(support::waitUntil(
        [&] { return document.State() == ostrel::CTitleBarHelper::kUnsupportedPhone; }));
    support::processPendingEvents();
    EXPECT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_NO_PHONE);
    EXPECT_FALSE(document.PhoneInfo().IsAttached());
    EXPECT_TRUE(filesBelow(target()).isEmpty());
}

TEST_F(MainView, AnotherPhoneComingAndGoingLeavesThisPhonesStateAlone)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.select();
    storeSettings(device.serial(), false);
    open();
    ASSERT_TRUE(support::waitUntil([&] { return view->IsCommandEnabled(kTransfer); }));

    // The second phone is there as soon as it is constructed and leaves again at once, while the
    // first stays selected.
    support::VirtualPhone other;
    other.unplug();
    ASSERT_TRUE(support::waitUntil([&] { return document.PhoneInfo().IsAttached(); }));
    support::processPendingEvents();
    EXPECT_EQ(document.PhoneInfo().Serial(), device.serial());
    EXPECT_EQ(view->GetState(), CGlimmetView::MAIN_STATE_IDLE);
    // Copying both files shows that the view still works with the first phone, beyond merely
    // keeping its serial and state.
    view->OnCommand(kTransfer);
    ASSERT_TRUE(support::waitUntil([&] { return filesBelow(target()).size() == 2; }));
}

TEST_F(MainView, APhoneFirstMetWhilePhonesAreChosenIsNotAskedAboutAViewerNobodyChose)
{
    support::VirtualPhone device({u"--memory"_qs, u"E="_qs + card()});
    device.unplug();
    device.select();
    open();
    bool counted = false;
    // The chooser runs a loop of its own; the phone comes while it is open, and then it closes.
    QTimer::singleShot(0, [&] {
        device.plug();
        counted =
            support::waitUntil([&] { return view->GetState() == CGlimmetView::MAIN_STATE_IDLE; });
        support::processPendingEvents();
        // Runs whether or not the count succeeded, since a chooser left open would keep OnCommand
        // from returning. The frame is spared so that the view stays open.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &frame && window->isVisible())
                window->close();
        }
    });
    view->OnCommand(kSelectPhone);
    // Shows that the timer ran and that the count finished while the chooser was open; otherwise
    // an empty message list would prove nothing.
    ASSERT_TRUE(counted);
    // The phone has no settings of its own: its viewer is the default, which is not installed.
    EXPECT_TRUE(services.shown.isEmpty()) << services.shown.join(u'|').toStdString();
}

} // namespace
