// A dialog made from a template, with the skinned frame and a menu, as a user drives it on an X
// screen with openbox: the mouse and keys come from xdotool.

#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/frame/windowmenu.h"

#include "platform/resources/dialogtemplate.h"
#include "platform/resources/menu.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "support/xserver.h"
#include "support/xwindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <functional>

using namespace ostrel;
using namespace ostreltest;

namespace {

// The template gives a size and no position, so the dialog can be shown either at a chosen place
// or centred by the platform. The tests rely on its items: the Static becomes the QLabel they look
// up, the Edit the line edit that gets the focus back after a popup, and id 2 the result of
// closing by the caption button.
constexpr char kDialog[] = R"({"style": "0x80C800C0", "caption": "Sync settings",
 "size": [260, 150],
 "items": [{"class": "Static", "id": -1, "text": "Phone name:", "style": "0x50000000",
            "rectangle": [10, 50, 60, 10]},
           {"class": "Edit", "id": 1001, "text": "Kavrel K1", "style": "0x50810080",
            "rectangle": [75, 48, 170, 12]},
           {"class": "Button", "id": 1002, "text": "Keep a log", "style": "0x50010003",
            "rectangle": [75, 66, 100, 10]},
           {"class": "Button", "id": 1, "text": "OK", "style": "0x50010001",
            "rectangle": [140, 128, 50, 14]},
           {"class": "Button", "id": 2, "text": "Cancel", "style": "0x50010000",
            "rectangle": [200, 128, 50, 14]}]})";

// The Watcher tells popups apart by their first item, so the first texts of the three submenus
// must stay distinct. The separator must stay at index 1 of File, where its height is measured,
// and Paste must start grayed, as one test clears that flag. In this raw string \t reaches the
// JSON reader as an escape, and the tests compare the text with a real tab.
constexpr char kMenu[] = R"({"items": [
 {"text": "&File", "items": [{"text": "&Open\tCtrl+O", "id": 101}, {"separator": true},
                             {"text": "E&xit", "id": 102}]},
 {"text": "&Edit", "items": [{"text": "&Copy", "id": 201}, {"text": "&Paste", "id": 202,
                                                            "grayed": true}]},
 {"text": "&Help", "items": [{"text": "&About", "id": 301}]}]})";

constexpr std::uint32_t kFlags =
    CZeltWindowBackgroundCtrl::CAPTION_CLOSE | CZeltWindowBackgroundCtrl::CAPTION_MINIMIZE
    | CZeltWindowBackgroundCtrl::CAPTION_MAXIMIZE | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG;

// True only when the tool exits with 0. That tells that the input was sent, not that the dialog
// has acted on it, so callers wait for the effect with support::waitUntil().
bool xdotool(const QStringList& arguments)
{
    return support::run(QStringLiteral("xdotool"), arguments).exitCode == 0;
}

QString number(int value)
{
    return QString::number(value);
}

/// Tells the toolkit, as the window manager tells it of a move, that `window` stands at `place`,
/// and leaves the window where it is on the screen.
void reportPlace(const QWidget& window, QPoint place)
{
    // This is null when the application does not run on the X11 platform plugin. The ASSERT then
    // leaves only this helper, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_configure_notify_event_t notify{};
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    // Both fields name the dialog's own window, as in a notification that a window gets about
    // itself. The size sent is the present one, so that only the place is news to the toolkit.
    notify.event = xcb_window_t(window.winId());
    notify.window = notify.event;
    notify.x = std::int16_t(place.x());
    notify.y = std::int16_t(place.y());
    notify.width = std::uint16_t(window.width());
    notify.height = std::uint16_t(window.height());
    xcb_send_event(x11->connection(), false, notify.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notify));
    // Requests wait in xcb's output buffer until it is flushed. Without this the event could still
    // be there while the test waits for its effect.
    xcb_flush(x11->connection());
}

bool isMenuNotification(std::uint32_t message)
{
    return message == CZeltMenuBarCtrl::WM_INITMENUPOPUP
           || message == CZeltMenuBarCtrl::WM_UNINITMENUPOPUP
           || message == CZeltMenuBarCtrl::WM_ENTERMENULOOP
           || message == CZeltMenuBarCtrl::WM_EXITMENULOOP;
}

/// Counts the commands that reach the dialog, the popups that open, by their first item, and
/// drags. What a user does while a popup is open waits for it to be shown, as the popup holds
/// the event loop until it closes.
class Watcher : public QObject
{
public:
    // Ids in the order they arrived, duplicates included. Nothing clears the list during a test.
    std::vector<std::uint32_t> commands;
    /// The menu notifications that reach the dialog, and what it does with a popup's item.
    std::vector<std::uint32_t> notifications;
    // Runs inside the event filter, so its changes to the item are made before the receiver
    // handles the message. An empty function is skipped.
    std::function<void(platform::MenuItem*)> onInitMenuPopup;
    QStringList popups;
    // Counts deliveries and not movements: the filter may see one move at the native window and
    // again at the widget. Only a value above zero has a meaning.
    int drags = 0;
    // Each popup that shows takes one action from the front. With the queue empty a popup gets
    // none and stays open until something else closes it, so a test that opens two popups queues
    // two actions, the last of which ends the menu.
    std::deque<std::function<void(QMenu*)>> onPopup;

    bool received(std::uint32_t command) const
    {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

protected:
    // Installed on the application, this sees an event before its receiver does. It returns false
    // throughout, so watching does not stop delivery.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove
            && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            ++drags;
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            // The receiver may be any QObject, so its kind is checked before the cast. Counting
            // only top-level widgets keeps a message that also passes through a child, such as the
            // menu bar, from being recorded twice.
            const bool toWindow =
                watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
            // The id is the low word of wParam, and the high word may hold a notification code:
            // 0x00010065 is recorded as 0x65, which is 101, the id of Open.
            if (message->message() == WM_COMMAND && toWindow)
                commands.push_back(std::uint32_t(message->wParam() & 0xFFFF));
            if (isMenuNotification(message->message()) && toWindow)
                notifications.push_back(message->message());
            // wParam carries a pointer to the menu item itself, so the callback edits the item in
            // place and the popup can be built from the changed flags.
            if (message->message() == CZeltMenuBarCtrl::WM_INITMENUPOPUP && onInitMenuPopup)
                onInitMenuPopup(parameterPointer<platform::MenuItem>(message->wParam()));
        }
        if (event->type() == QEvent::Show) {
            // Other widgets that show fail the cast. A menu without actions is passed over too, as
            // it has no first item to be known by and must not use up a queued action.
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && !menu->actions().isEmpty()) {
                popups << menu->actions().first()->text();
                if (!onPopup.empty()) {
                    // The action leaves the queue before it is scheduled, so that a popup opened
                    // by this action finds the next one at the front.
                    auto action = std::move(onPopup.front());
                    onPopup.pop_front();
                    // The Show event comes before the popup is fully up, so the action waits 200
                    // ms and then runs in the popup's own event loop. With the menu as context,
                    // the timer is dropped if the menu is destroyed first.
                    QTimer::singleShot(200, menu, [menu, action] { action(menu); });
                }
            }
        }
        return false;
    }
};

// A test calls open() or openOverOwner() first, since `dialog`, `frame` and `window` are empty
// until then. It then sends real input through xdotool and reads the outcome from the watcher,
// from the widgets and from the X server, whose view of a window can lag behind the toolkit's.
class Frame : public SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        qApp->installEventFilter(&watcher);
    }
    void TearDown() override
    {
        // The filter goes first, so that events sent while the windows are torn down no longer
        // reach the watcher.
        qApp->removeEventFilter(&watcher);
        // The order matters. The frame is attached to the dialog and is released while the dialog
        // still lives. The dialog may be a child of the owner, and a QWidget deletes its children,
        // so ending the owner first would delete the dialog a second time through its unique_ptr.
        frame.reset();
        dialog.reset();
        owner.reset();
        SkinTest::TearDown();
    }

    /// Shows the dialog at (200, 150), or with no place of its own over a shown `owner`.
    void open(const QString& title = QStringLiteral("Sync settings"))
    {
        CZeltLib::Init(Ostrel_GetCommonZRL(), Ostrel_GetCommonZRG());
        std::optional<platform::DialogTemplate> layout = platform::readDialogTemplate(kDialog);
        ASSERT_TRUE(layout);
        // The window is found by its caption further down, so the template's text and the title
        // waited for must be the same.
        layout->caption = title;
        dialog = buildDialog(*layout);
        // setParent() with a parent alone would clear the window flag and turn the dialog into a
        // plain child widget. Passing its own flags keeps it a window that belongs to the owner.
        if (owner)
            dialog->setParent(owner.get(), dialog->windowFlags());
        SetMenu(dialog.get(), platform::readMenu(kMenu));
        skin.SetMenuBarVisible(1);
        frame = std::make_unique<CZeltWindowBackgroundCtrl>();
        frame->SetSkin(&skin);
        ASSERT_TRUE(frame->SubclassWindow(dialog.get(), dialog.get(), nullptr, kFlags));
        // With an owner no move is made, because a call to move() would count as a place of its
        // own and there would be no centring to test.
        if (!owner)
            dialog->move(200, 150);
        dialog->show();
        // An empty string means that no window with the title turned up in time.
        window = support::waitForWindow(title);
        ASSERT_FALSE(window.isEmpty());
        // Keys from xdotool go where the focus is, so a test that typed before the dialog was
        // active could send them elsewhere.
        ASSERT_TRUE(support::waitUntil([&] { return dialog->isActiveWindow(); }));
    }

    /// Shows the dialog with no place of its own over an owner at (300, 200).
    void openOverOwner()
    {
        // Without a frame from the window manager the owner's geometry is just what it covers on
        // the screen, so its centre can be compared with the dialog's without allowing for
        // borders.
        owner = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        owner->setWindowTitle(QStringLiteral("Owner"));
        owner->setGeometry(300, 200, 600, 400);
        owner->show();
        ASSERT_FALSE(support::waitForWindow(QStringLiteral("Owner")).isEmpty());
        ASSERT_NO_FATAL_FAILURE(open());
    }

    /// Hides the dialog, moves its owner to (500, 300) and shows the dialog again.
    void showAgainOverMovedOwner()
    {
        dialog->hide();
        owner->move(500, 300);
        // The dialog is shown only after the owner reports its new place, as centring it any
        // earlier could use the old one.
        ASSERT_TRUE(support::waitUntil([&] { return owner->pos() == QPoint(500, 300); }));
        dialog->show();
    }

    enum class WhileDragging { LeaveTheWindowManager, HoldTheWindowManager };

    /// Drags the caption band 120 pixels right and 70 down, and checks that the point grabbed
    /// stays under the pointer.
    void dragCaption(WhileDragging windowManager)
    {
        // Taken from the X server before the button goes down, as the start from which the
        // expected place is reckoned.
        const QRect before = support::windowGeometry(window);
        const QPoint grip = onScreen(dialog.get(), QPoint(dialog->width() / 2, 12));
        ASSERT_TRUE(moveMouse(grip));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        // The drag is made in two moves, 20 and 10 pixels here and 100 and 60 later, which add up
        // to 120 and 70. The first one starts the drag, and the wait after it proves that the
        // dialog has seen a move with the button held.
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                             QStringLiteral("20"), QStringLiteral("10")}));
        ASSERT_TRUE(support::waitUntil([&] { return watcher.drags > 0; }));
        const support::XServer* server = support::XServer::current();
        ASSERT_NE(server, nullptr);
        // The pause comes only once the drag has begun. From here to the resume no ASSERT may
        // stand, as it would return and leave the window manager stopped for the tests that
        // follow.
        if (windowManager == WhileDragging::HoldTheWindowManager)
            server->pauseWindowManager();
        support::processPendingEvents();
        // The outcomes are kept and checked after the window manager runs again, so that a failing
        // xdotool call cannot skip the resume.
        const bool moved = xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                    QStringLiteral("100"), QStringLiteral("60")});
        const bool released = xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        server->resumeWindowManager();
        ASSERT_TRUE(moved && released);

        const QPoint expected = before.topLeft() + QPoint(120, 70);
        // Asks the X server, where the window really stands, and not the toolkit.
        const auto shownAt = [&] { return support::windowGeometry(window).topLeft(); };
        EXPECT_TRUE(support::waitUntil([&] { return shownAt() == expected; }));
        // Repeats the waited condition so that a failure prints both points. The next check holds
        // the toolkit to the same place, as its own record could differ from the server's.
        EXPECT_EQ(shownAt(), expected);
        EXPECT_EQ(dialog->pos(), expected);
    }

    QPoint onScreen(QWidget* widget, QPoint point) const { return widget->mapToGlobal(point); }
    bool moveMouse(QPoint point)
    {
        return xdotool({QStringLiteral("mousemove"), number(point.x()), number(point.y())});
    }

    Watcher watcher;
    CZeltWindowBackgroundSkin skin;
    // Members are destroyed in reverse order, so frame, dialog and owner would end in the same
    // order as in TearDown() if they were still set.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<QDialog> dialog;
    std::unique_ptr<CZeltWindowBackgroundCtrl> frame;
    // The X window's id as text, in the form that xdotool and the support functions take.
    QString window;
};

// Lays white with an alpha of 0x48 over a colour. For the band's 0x37, which is 55, this gives (55
// * 183 + 255 * 72) / 255 = 111, or 0x6F, in each channel.
QRgb veiled(QRgb colour)
{
    auto mix = [](int below) { return (below * (255 - 0x48) + 255 * 0x48) / 255; };
    return qRgb(mix(qRed(colour)), mix(qGreen(colour)), mix(qBlue(colour)));
}

// One step of difference is allowed in each channel, since the painter may round where veiled()
// cuts off. Alpha is not compared.
void expectNear(QRgb actual, QRgb expected, const char* what)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 1) << what;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 1) << what;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 1) << what;
}

} // namespace

TEST_F(Frame, TheCaptionBandDragsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    support::screenshot(*dialog, QStringLiteral("ostrel-frame"));
    ASSERT_NO_FATAL_FAILURE(dragCaption(WhileDragging::LeaveTheWindowManager));
}

TEST_F(Frame, TheCaptionBandDragsTheWindowWhenTheWindowManagerAnswersLate)
{
    // On a loaded machine the button may be up before the window manager has read anything that
    // the drag asked of it.
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(dragCaption(WhileDragging::HoldTheWindowManager));
}

TEST_F(Frame, ADialogGivenNoPlaceShowsCentredOverItsOwner)
{
    ASSERT_NO_FATAL_FAILURE(openOverOwner());
    // The toolkit's own centring would put it 10 pixels left of and 40 above the centre.
    const QPoint centre = support::windowGeometry(window).center();
    // For the owner at (300, 200) sized 600 by 400, QRect gives the centre (599, 399). Its
    // division rounds, so an odd or even size can shift a centre by one pixel, which the tolerance
    // allows.
    EXPECT_NEAR(centre.x(), owner->geometry().center().x(), 1);
    EXPECT_NEAR(centre.y(), owner->geometry().center().y(), 1);
    support::saveScreen(QStringLiteral("ostrel-frame-over-owner"));

    // Shown again over an owner that has moved, it is centred again.
    ASSERT_NO_FATAL_FAILURE(showAgainOverMovedOwner());
    // Waits until the server and the toolkit agree, so that the checks below, which read the
    // toolkit's geometry, hold for the screen as well.
    ASSERT_TRUE(support::waitUntil(
        [&] { return support::windowGeometry(window).center() == dialog->geometry().center(); }));
    EXPECT_NEAR(dialog->geometry().center().x(), owner->geometry().center().x(), 1);
    EXPECT_NEAR(dialog->geometry().center().y(), owner->geometry().center().y(), 1);
}

TEST_F(Frame, ADialogShownAgainIsWhereTheToolkitBelievesWhenTheWindowManagerReportsItsCorner)
{
    // As it frames a window that shows again, the window manager's new frame stands for a moment
    // in the corner of the screen; a toolkit that reads the window's place then hears of it
    // there and of no place after.
    ASSERT_NO_FATAL_FAILURE(openOverOwner());
    ASSERT_NO_FATAL_FAILURE(showAgainOverMovedOwner());
    ASSERT_TRUE(support::waitUntil(
        [&] { return support::windowGeometry(window).center() == dialog->geometry().center(); }));
    ASSERT_NO_FATAL_FAILURE(reportPlace(*dialog, QPoint(0, 0)));
    ASSERT_TRUE(support::waitUntil([&] { return dialog->pos() != QPoint(0, 0); }));

    // The event sent above moved nothing on the screen, so equal rectangles mean that the toolkit
    // no longer believes in the reported corner.
    EXPECT_EQ(support::windowGeometry(window), dialog->geometry());
    EXPECT_NEAR(dialog->geometry().center().x(), owner->geometry().center().x(), 1);
    EXPECT_NEAR(dialog->geometry().center().y(), owner->geometry().center().y(), 1);
}

TEST_F(Frame, ADialogShownAgainThatTheUserMovesThroughTheWindowManagerStaysWhereTheUserPutIt)
{
    ASSERT_NO_FATAL_FAILURE(openOverOwner());
    ASSERT_NO_FATAL_FAILURE(showAgainOverMovedOwner());
    ASSERT_TRUE(support::waitUntil(
        [&] { return support::windowGeometry(window).center() == dialog->geometry().center(); }));
    // The user moves it by the window manager's keys, which the dialog never hears, or as a
    // pager moves it.
    const QPoint put(40, 50);
    // The dialog gets no mouse or key event from this, only the news of its new place. The point
    // lies far from the centre of the owner, so a return to the centre would be plain to see.
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), window, number(put.x()), number(put.y())}));
    ASSERT_TRUE(support::waitUntil([&] { return dialog->pos() == put; }));

    // Longer than the platform watches the place of a window that showed again.
    constexpr std::chrono::seconds kWatched{3};
    // The wait looks for the unwanted change and must run out of time, so a passing test spends
    // the full three seconds here.
    EXPECT_FALSE(support::waitUntil([&] { return dialog->pos() != put; }, kWatched));
    EXPECT_EQ(support::windowGeometry(window).topLeft(), put);
    support::saveScreen(QStringLiteral("ostrel-frame-moved-by-user"));
}

TEST_F(Frame, ADoubleClickOnTheCaptionMaximisesAndRestores)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QPoint caption = onScreen(dialog.get(), QPoint(dialog->width() / 2, 12));
    ASSERT_TRUE(moveMouse(caption));
    // Both clicks come from one run, 60 ms apart, so that they fall within the double-click
    // interval whatever it costs to start the tool.
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    const QRect area = dialog->screen()->availableGeometry();
    // The frame's state, the server's size and the toolkit's size change at different moments, so
    // all three must be reached before anything is measured.
    ASSERT_TRUE(support::waitUntil([&] {
        return frame->isZoomed() && support::windowGeometry(window).size() == area.size()
               && dialog->size() == area.size();
    }));
    support::processPendingEvents();
    support::saveScreen(QStringLiteral("ostrel-frame-maximised"));
    // The button's name follows the state: string 35005 while the window is maximised, and 35004
    // again after it is restored.
    EXPECT_EQ(frame->maximizeButton()->GetHWND()->accessibleName(), Ostrel_LoadString(35005));
    // The close button must have moved along with the right edge. A layout kept from the smaller
    // window would leave it far to the left.
    EXPECT_GT(frame->closeButton()->GetHWND()->x(), area.width() - 60);
    // The point is worked out anew, because the window's place and width have both changed since
    // the first double click.
    ASSERT_TRUE(moveMouse(onScreen(dialog.get(), QPoint(dialog->width() / 2, 12))));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    // Only a size other than the screen's is asked for, so the test does not depend on the exact
    // size restored.
    ASSERT_TRUE(support::waitUntil([&] {
        return !frame->isZoomed() && support::windowGeometry(window).size() != area.size();
    }));
    EXPECT_EQ(frame->maximizeButton()->GetHWND()->accessibleName(), Ostrel_LoadString(35004));
}

TEST_F(Frame, AltAndAMnemonicOpenAPopupAndRightTheNext)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NE(frame->menuBar(), nullptr);
    EXPECT_EQ(frame->menuBar()->buttonCount(), 3);
    // The popup holds the keyboard: its keys go where the focus is, as a user's do.
    auto press = [](const QString& key) {
        return [key](QMenu*) { (void)xdotool({QStringLiteral("key"), key}); };
    };
    QRect separator;
    // The first action measures the separator while the popup is laid out and then goes Right to
    // Edit. That popup takes the second action, Escape, which ends the menu.
    watcher.onPopup = {[&](QMenu* menu) {
                           separator = menu->actionGeometry(menu->actions().at(1));
                           press(QStringLiteral("Right"))(menu);
                       },
                       press(QStringLiteral("Escape"))};
    ASSERT_TRUE(support::pressKeys(window, {QStringLiteral("alt+f")}));
    // Two popups must have shown and none may be open. The count alone would be met while Edit is
    // still up.
    ASSERT_TRUE(support::waitUntil(
        [&] { return watcher.popups.size() >= 2 && !frame->menuBar()->openPopup(); }));
    EXPECT_EQ(watcher.popups,
              (QStringList{QStringLiteral("&Open\tCtrl+O"), QStringLiteral("&Copy")}));
    EXPECT_EQ(separator.height(), 8) << "the separator between Open and Exit";

    // Once Escape has closed it, the dialog's next Alt and mnemonic open a popup again.
    ASSERT_TRUE(support::waitUntil([&] {
        return dialog->isActiveWindow() && qobject_cast<QLineEdit*>(QApplication::focusWidget());
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus");
    const std::pair<const char*, const char*> again[] = {
        {"alt+f", "&Open\tCtrl+O"}, {"alt+e", "&Copy"}, {"alt+h", "&About"}};
    for (const auto& [keys, first] : again) {
        // The list of popups keeps growing through the test, so each round waits for it to pass
        // the length it had before the keys.
        const qsizetype shown = watcher.popups.size();
        const QString name = QString::fromLatin1(keys);
        watcher.onPopup = {[name, escape = press(QStringLiteral("Escape"))](QMenu* menu) {
            support::saveScreen(QStringLiteral("ostrel-frame-popup-again-") + name);
            escape(menu);
        }};
        // Keys as a user presses them, to the window that holds the focus.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), name}));
        ASSERT_TRUE(support::waitUntil([&] {
            return watcher.popups.size() > shown && !frame->menuBar()->openPopup();
        })) << keys
            << ": " << watcher.popups.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(watcher.popups.last(), QString::fromUtf8(first));
    }
}

TEST_F(Frame, LeftFromTheFirstPopupWrapsToTheLastAndTheKeysChooseAnItem)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto press = [](const QString& key) {
        return [key](QMenu*) { (void)xdotool({QStringLiteral("key"), key}); };
    };
    // Left from File, the first button, wraps to Help, the last. In that popup Down marks About,
    // and Return follows 200 ms later so that the mark is set before it is chosen. The inner timer
    // is tied to the menu as well.
    watcher.onPopup = {press(QStringLiteral("Left")), [](QMenu* menu) {
                           support::saveScreen(QStringLiteral("ostrel-frame-popup"));
                           (void)xdotool({QStringLiteral("key"), QStringLiteral("Down")});
                           QTimer::singleShot(200, menu, [] {
                               (void)xdotool({QStringLiteral("key"), QStringLiteral("Return")});
                           });
                       }};
    ASSERT_TRUE(support::pressKeys(window, {QStringLiteral("alt+f")}));
    ASSERT_TRUE(support::waitUntil([&] { return watcher.received(301); }))
        << watcher.popups.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(watcher.popups.last(), QStringLiteral("&About"));
}

TEST_F(Frame, AChosenItemsCommandReachesTheFramedWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    QWidget* edit = frame->menuBar()->button(1)->GetHWND();
    // Queued before the click on the bar, as the popup opens in answer to it. The item's rectangle
    // is in the menu's coordinates and exists only once the menu is laid out.
    watcher.onPopup = {[this](QMenu* menu) {
        const QRect copy = menu->actionGeometry(menu->actions().first());
        (void)moveMouse(menu->mapToGlobal(copy.center()));
        (void)xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }};
    ASSERT_TRUE(moveMouse(onScreen(edit, edit->rect().center())));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(support::waitUntil([&] { return watcher.received(201); }));
    EXPECT_FALSE(watcher.received(0x1001)) << "the bar buttons' own ids are no commands";
}

TEST_F(Frame, TheCloseButtonEndsTheDialogWithCancel)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // -1 stands for a dialog that has not finished, which differs from the expected 2, the id of
    // Cancel in the template.
    int result = -1;
    QObject::connect(dialog.get(), &QDialog::finished, [&](int code) { result = code; });
    QWidget* close = frame->closeButton()->GetHWND();
    ASSERT_TRUE(moveMouse(onScreen(close, close->rect().center())));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(support::waitUntil([&] { return result != -1; }));
    EXPECT_EQ(result, 2);
}

TEST_F(Frame, TheCaptionIsVeiledWhileInactiveAndShowsThroughTheButtonsCorners)
{
    ASSERT_NO_FATAL_FAILURE(open());
    support::processPendingEvents();
    const QImage active = dialog->grab().toImage();
    // Right of the middle and low in the caption, where neither the title nor a button covers the
    // band.
    const QPoint band(dialog->width() / 2 + 40, 25);
    EXPECT_EQ(active.pixel(band), 0xFF373737u);
    const QPoint corner = frame->closeButton()->GetHWND()->pos();
    // The band's 0x37 is 55, and 55 * 255 / 256 cuts off to 54, which is 0x36. The exact value
    // shows that the picture's clear corner was blended and not copied.
    EXPECT_EQ(active.pixel(corner), 0xFF363636u) << "the parent shows through, blended by 255/256";
    EXPECT_GT(qRed(active.pixel(corner + QPoint(15, 10))), 0xC0) << "the cross of the picture";
    EXPECT_EQ(active.pixel(dialog->width() / 2, dialog->height() / 2) & 0xFFFFFF, 0xFFFFFFu);

    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    other.resize(200, 100);
    other.move(900, 600);
    other.show();
    const QString otherWindow = support::waitForWindow(QStringLiteral("Other"));
    // Activating another window is what makes the dialog inactive, and the wait after it keeps the
    // picture from being taken too early.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), otherWindow}));
    ASSERT_TRUE(support::waitUntil([&] { return !dialog->isActiveWindow(); }));
    support::processPendingEvents();
    const QImage inactive = support::screenshot(*dialog, QStringLiteral("ostrel-frame-inactive"));
    expectNear(inactive.pixel(band), veiled(0xFF373737), "veiled caption band");
    // Thirty pixels below the first point, at a height of 55, lies the menu band, which must be
    // veiled by the same amount as the caption.
    expectNear(inactive.pixel(band + QPoint(0, 30)), veiled(0xFF373737), "veiled menu band");
    expectNear(inactive.pixel(corner + QPoint(3, 3)), veiled(0xFF373737),
               "the veil shows through the close button");
}

TEST_F(Frame, TheMenuBandKeepsItsColourWhenTheBarRepaintsAloneAfterTheWindowMoved)
{
    ASSERT_NO_FATAL_FAILURE(open());
    CZeltMenuBarCtrl* bar = frame->menuBar();
    ASSERT_NE(bar, nullptr);
    support::processPendingEvents();
    // The frame must hold a picture at first, or finding none after the move would prove nothing.
    ASSERT_FALSE(frame->buffer().isNull());

    // The window manager moves the window, and the frame lets its picture go without painting.
    const QPoint target = dialog->pos() + QPoint(60, 40);
    ASSERT_TRUE(
        xdotool({QStringLiteral("windowmove"), window, number(target.x()), number(target.y())}));
    ASSERT_TRUE(support::waitUntil([&] { return dialog->pos() == target; }));
    support::processPendingEvents();
    // This is the state the test needs: the bar has to get its background while the frame has no
    // finished picture to copy from.
    ASSERT_TRUE(frame->buffer().isNull());

    // Only the bar is drawn anew: it takes the menu band from the frame all the same.
    sendSkinMessage(bar->GetHWND(), WM_SKIN_INVALIDATEBACKBUFFER);
    ASSERT_TRUE(support::waitUntil([&] { return !bar->GetBackBuffer().isNull(); }));
    // The middle of the bar lies beyond its three buttons, so the band's plain colour is expected
    // there.
    const QPoint empty(bar->GetHWND()->width() / 2, 15);
    EXPECT_EQ(bar->GetBackBuffer().pixel(empty), 0xFF373737u);
    EXPECT_FALSE(bar->GetHWND()->autoFillBackground()) << "the bar shows the frame through";
    const QImage shown = support::screenshot(*dialog, QStringLiteral("ostrel-frame-moved-menu"));
    EXPECT_EQ(shown.pixel(bar->GetHWND()->mapTo(dialog.get(), empty)), 0xFF373737u);
}

TEST_F(Frame, InArabicTheCaptionButtonsStandAtTheLeft)
{
    ASSERT_TRUE(chooseLanguage(QStringLiteral("ara")));
    // Set before open(), so that the dialog and its frame are built in the mirrored layout from
    // the start.
    layOutRightToLeft(CRTLHelper::IsRTL(CResHandler::instance().GetLanguageCode()) != 0);
    ASSERT_EQ(CZeltLib::IsLayoutRTL(), 1);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("إعدادات المزامنة")));
    const QImage shown = support::screenshot(*dialog, QStringLiteral("ostrel-frame-ara"));
    EXPECT_LT(frame->closeButton()->GetHWND()->x(), frame->minimizeButton()->GetHWND()->x());
    EXPECT_LT(frame->minimizeButton()->GetHWND()->x(), 120);
    EXPECT_EQ(frame->closeButton()->GetHWND()->accessibleName(), QStringLiteral("إغلاق"));
    // The menu's buttons run from the right, in menu order.
    const QWidget* file = frame->menuBar()->button(0)->GetHWND();
    // QRect::right() is the last column inside, hence the 1, and 11 pixels of margin remain: in a
    // dialog 500 wide the button would end at column 488.
    EXPECT_EQ(file->geometry().right(), dialog->width() - 1 - 11);
    EXPECT_GT(file->x(), frame->menuBar()->button(1)->GetHWND()->x());

    // Its popup stands under the button's right edge.
    QRect popup;
    // The popup's place is read while it is open, and Escape then closes it so that the test can
    // go on.
    watcher.onPopup = {[&](QMenu* menu) {
        popup = menu->geometry();
        support::saveScreen(QStringLiteral("ostrel-frame-ara-popup"));
        (void)xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }};
    ASSERT_TRUE(support::pressKeys(window, {QStringLiteral("alt+f")}));
    ASSERT_TRUE(support::waitUntil(
        [&] { return !watcher.popups.isEmpty() && !frame->menuBar()->openPopup(); }));
    // The button's rectangle is moved to screen coordinates, in which the popup's geometry is
    // given.
    const QRect button(file->mapToGlobal(QPoint(0, 0)), file->size());
    EXPECT_NEAR(popup.right(), button.right(), 2);
    EXPECT_GE(popup.top(), button.bottom());
    // The caption text stands at the right, drawn as it reads.
    bool textAtRight = false;
    // Reads one row over the last 120 pixels and looks for a colour other than the band's, which
    // must be the title. The check after it wants the band bare at the middle, so the text cannot
    // simply run across.
    for (int x = dialog->width() - 120; x < dialog->width() - 5; ++x)
        textAtRight |= (shown.pixel(x, 15) & 0xFFFFFF) != 0x373737;
    EXPECT_TRUE(textAtRight);
    EXPECT_EQ(shown.pixel(dialog->width() / 2, 15), 0xFF373737u);
}

TEST_F(Frame, StaticsTakeTheClientColourAsTheirBackground)
{
    // A copy of the skin's definition is changed in one colour and set back, which keeps the rest.
    // This comes before open() so that the labels get the colour when the dialog is framed.
    CZeltWindowBackgroundSkinDef colours = skin;
    colours.m_clrClient = 0x80F0E0D0;
    skin.SetSkinDef(colours);
    ASSERT_NO_FATAL_FAILURE(open());
    auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // On the bottom band a label shows the client colour, without its alpha, not the band.
    label->move(10, dialog->height() - 30);
    support::processPendingEvents();
    const QImage shown = dialog->grab().toImage();
    // The point lies one pixel inside the label's right edge, clear of its text. The next one,
    // eight pixels beyond the edge, must show the band, so the fill is the label's own.
    EXPECT_EQ(shown.pixel(label->geometry().topRight() + QPoint(-1, 1)), qRgb(0xF0, 0xE0, 0xD0));
    EXPECT_NE(shown.pixel(label->geometry().topRight() + QPoint(8, 1)), qRgb(0xF0, 0xE0, 0xD0));

    QDialog bare;
    auto* later = new QLabel(QStringLiteral("Added later"), &bare);
    // Declared after `bare`, so it is destroyed first, while the window it is attached to still
    // exists.
    CZeltWindowBackgroundCtrl unskinned;
    ASSERT_TRUE(unskinned.SubclassWindow(&bare, &bare, nullptr, 0x40));
    EXPECT_EQ(sendSkinMessage(&bare, WM_CTLCOLORSTATIC, 0, std::int64_t(pointerParameter(later))),
              0)
        << "a view without a skin has no brush";
    EXPECT_FALSE(later->autoFillBackground());
}

TEST_F(Frame, TheFrameTranslatesTheMenusAltKeysForProgramsThatSeeThemFirst)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const QKeyEvent other(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier);
    const QKeyEvent plain(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier);
    // Three inputs that must be refused with 0: a mnemonic that no menu has, a right letter
    // without Alt, and no event at all.
    EXPECT_EQ(frame->TranslateMenuAccelerator(&other), 0);
    EXPECT_EQ(frame->TranslateMenuAccelerator(&plain), 0);
    EXPECT_EQ(frame->TranslateMenuAccelerator(nullptr), 0);

    watcher.onPopup = {[](QMenu*) {
        (void)xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }};
    const QKeyEvent edit(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier);
    // The event is handed straight to the frame and never sent to a widget, so the popup that
    // opens is the work of this call alone.
    EXPECT_EQ(frame->TranslateMenuAccelerator(&edit), 1);
    ASSERT_TRUE(support::waitUntil(
        [&] { return !watcher.popups.isEmpty() && !frame->menuBar()->openPopup(); }));
    EXPECT_EQ(watcher.popups.first(), QStringLiteral("&Copy"));
}

TEST_F(Frame, TheFramedWindowPreparesEachPopupBeforeItShows)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The dialog grays Copy and checks Paste, as a program updates its menu.
    watcher.onInitMenuPopup = [](platform::MenuItem* item) {
        // The message comes for whichever popup is about to show, and File and Help have no second
        // item of the same meaning, so they are left as they are.
        if (item->text != QStringLiteral("&Edit"))
            return;
        item->items.at(0).flags |= platform::MenuItem::Grayed;
        // Assigned and not combined, unlike the line above: this drops the Grayed flag that Paste
        // has from the template, while Copy keeps its flags and gains one.
        item->items.at(1).flags = platform::MenuItem::Checked;
    };
    // Both start as the opposite of what is expected, so the test fails if the popup never shows.
    bool copyEnabled = true;
    bool pasteChecked = false;
    watcher.onPopup = {[&](QMenu* menu) {
        copyEnabled = menu->actions().at(0)->isEnabled();
        pasteChecked = menu->actions().at(1)->isChecked();
        (void)xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }};
    ASSERT_TRUE(support::pressKeys(window, {QStringLiteral("alt+e")}));
    // Waits for the last notification and not for the popup to close, as the loop's end is
    // reported after that and the whole sequence is compared below.
    ASSERT_TRUE(support::waitUntil([&] {
        return !watcher.notifications.empty()
               && watcher.notifications.back() == CZeltMenuBarCtrl::WM_EXITMENULOOP;
    }));
    EXPECT_FALSE(copyEnabled);
    EXPECT_TRUE(pasteChecked);
    EXPECT_EQ(watcher.notifications,
              (std::vector<std::uint32_t>{
                  CZeltMenuBarCtrl::WM_ENTERMENULOOP, CZeltMenuBarCtrl::WM_INITMENUPOPUP,
                  CZeltMenuBarCtrl::WM_UNINITMENUPOPUP, CZeltMenuBarCtrl::WM_EXITMENULOOP}));
}

TEST_F(Frame, AMainWindowsViewPassesItsCaptionToTheFrameAndShowsItsTitle)
{
    CZeltLib::Init(Ostrel_GetCommonZRL(), Ostrel_GetCommonZRG());
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main window"));
    main.resize(400, 250);
    auto* view = new QWidget(&main);
    auto* layout = new QVBoxLayout(&main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Declared after the window it is attached to, so that it is destroyed before it.
    CZeltWindowBackgroundCtrl mainFrame;
    mainFrame.SetSkin(&skin);
    // Here the view is framed and the window is another widget, while open() passes the dialog as
    // both. Dragging, zooming and the title therefore have to reach from the view to its window.
    ASSERT_TRUE(mainFrame.SubclassWindow(view, &main, nullptr,
                                         CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                             | CZeltWindowBackgroundCtrl::CAPTION_MAXIMIZE));
    main.move(150, 120);
    main.show();
    const QString mainWindow = support::waitForWindow(QStringLiteral("Main window"));
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(support::waitUntil([&] { return main.isActiveWindow(); }));
    support::processPendingEvents();
    // The top left part of the view, 200 by 30 pixels, holds the title. The copy must differ once
    // only the title has changed.
    const QImage before = view->grab().toImage().copy(0, 0, 200, 30);
    main.setWindowTitle(QStringLiteral("Renamed"));
    support::processPendingEvents();
    EXPECT_NE(view->grab().toImage().copy(0, 0, 200, 30), before) << "the caption shows the title";

    ASSERT_TRUE(moveMouse(view->mapToGlobal(QPoint(view->width() / 2, 12))));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
    const QRect area = main.screen()->availableGeometry();
    // The view's size is checked too, since the window could be maximised while its layout has not
    // yet stretched the view.
    ASSERT_TRUE(support::waitUntil([&] {
        return mainFrame.isZoomed() && view->size() == area.size()
               && support::windowGeometry(mainWindow).size() == area.size();
    }));
    support::processPendingEvents();
    support::saveScreen(QStringLiteral("ostrel-frame-main-window"));
}
