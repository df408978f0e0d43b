// Every skinned control in one template dialog on the skinned frame, driven by the mouse and
// the keys of a user on an X screen with openbox (xdotool).

#include "gallery.h"
#include "skinfixture.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/zeltlib.h"

#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

using namespace ostrel;
using namespace ostreltest;

namespace {

// True only when the tool ran and ended with exit code 0, so a test can assert on each single
// input step.
bool xdotool(const QStringList& arguments)
{
    return support::run(QStringLiteral("xdotool"), arguments).exitCode == 0;
}

// The point is in screen coordinates; a position inside a widget has to go through `mapToGlobal()`
// first.
bool moveMouse(QPoint point)
{
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

// The action is an xdotool command such as "click", "mousedown" or "mouseup", and "1" is the left
// button. A "mousedown" stays in force until a later "mouseup", so the two must be paired.
bool button(const char* action)
{
    return xdotool({QString::fromLatin1(action), QStringLiteral("1")});
}

// Turns a picture's colour into the one expected after drawing, where each channel is scaled by
// 255/256 and rounded down. A channel of 0 stays 0 and any other loses one: 0xFF gives 65025 / 256
// = 254, so 0xFF0000 becomes 0xFE0000. The mask drops the alpha that `qRgb()` sets, to match the
// pixels the tests read.
QRgb shown(QRgb colour)
{
    auto channel = [](int value) { return value * 255 / 256; };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour))) & 0xFFFFFF;
}

/// Records the commands that reach the dialog.
class Commands : public QObject
{
public:
    // Kept in order of arrival with repeats, so that a test can count how often a control has
    // reported.
    std::vector<std::uint32_t> ids;

protected:
    // Only watches: returning false lets each event travel on to the dialog, which still has to
    // act on it. The type is compared before the cast, since the cast itself checks nothing.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            // The control's id is the low word of `wParam`; the high word, which carries the
            // notification code, is masked off.
            if (message->message() == WM_COMMAND)
                ids.push_back(std::uint32_t(message->wParam() & 0xFFFF));
        }
        return false;
    }
};

// Fixture that owns one gallery and the recorder of its commands. Each test calls `open()` first,
// because the other helpers use `gallery` without checking it.
class Controls : public SkinTest
{
protected:
    // A failed assertion here returns from this function only, so a test has to wrap the call in
    // `ASSERT_NO_FATAL_FAILURE` or it would carry on without a dialog.
    void open(const QString& theme, const GalleryPictures& pictures, bool rightToLeft = false)
    {
        // The dialog comes from the test theme, its pictures from the theme chosen.
        ASSERT_TRUE(chooseTheme(QStringLiteral("TestControls")));
        // The module pointer is set again after each choice of theme: the template is read through
        // this one, and the skins are loaded through the one set further down.
        CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
        std::optional<platform::DialogTemplate> layout = Gallery::layoutOfTheme();
        ASSERT_TRUE(layout);
        if (rightToLeft) {
            // Both the library's layout flag and the template's style are set before the gallery
            // is built, so that the dialog and its controls are created as right-to-left.
            CZeltLib::m_dwLayout = 1;
            layout->extendedStyle |= CRTLHelper::kLayoutRtl;
        }
        ASSERT_TRUE(chooseTheme(theme));
        CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
        ASSERT_TRUE(CZeltLib::m_hInstRes);
        gallery = std::make_unique<Gallery>(*layout, pictures);
        ASSERT_TRUE(gallery->m_dialog);
        QDialog& dialog = gallery->dialog();
        // Installed before the dialog is shown, so no command caused by the user's input can be
        // missed.
        dialog.installEventFilter(&commands);
        dialog.move(100, 80);
        dialog.show();
        ASSERT_FALSE(support::waitForWindow(dialog.windowTitle()).isEmpty());
        // Simulated keys go to the active window, so the tests must not begin before the window
        // manager has activated this one.
        ASSERT_TRUE(support::waitUntil([&] { return dialog.isActiveWindow(); }));
        support::processPendingEvents();
    }
    void TearDown() override
    {
        // The dialog and its controls are destroyed before the base fixture tears down its own
        // state.
        gallery.reset();
        SkinTest::TearDown();
    }
    /// The colour at a point of a control as the screen shows it, once it is `expected`;
    /// the last one seen otherwise.
    static QRgb settlesTo(QWidget* widget, QPoint point, QRgb expected)
    {
        // The result of the wait is dropped on purpose: after three seconds without a match the
        // caller compares the last colour seen, and the failure message then shows the real value.
        QRgb seen = 0;
        (void)support::waitUntil(
            [&] {
                // `grab()` makes the widget paint itself, so windows lying above it do not matter.
                // The point counts from the widget's own top left corner.
                seen = widget->grab().toImage().pixel(point) & 0xFFFFFF;
                return seen == expected;
            },
            std::chrono::milliseconds(3000));
        return seen;
    }
    /// Clicks each tab where it shows, the mirrored place of its item rectangle when `mirrored`.
    void clickEachTab(bool mirrored = false)
    {
        // The cast is unchecked and relies on the template making this item a tab widget.
        auto* sheet = static_cast<QTabWidget*>(gallery->item(Gallery::kTabs));
        EXPECT_EQ(gallery->tabs.GetRowCount(), 2);
        for (int index = 0; index < Gallery::kTabTitles.size(); ++index) {
            QRect tab;
            ASSERT_TRUE(gallery->tabs.GetItemRect(index, tab));
            QPoint centre = tab.center();
            // Mirrors within the sheet's width: in a sheet 300 pixels wide, a centre at x = 40 is
            // clicked at 300 - 1 - 40 = 259.
            if (mirrored)
                centre.setX(sheet->width() - 1 - centre.x());
            ASSERT_TRUE(moveMouse(sheet->mapToGlobal(centre)));
            ASSERT_TRUE(button("click"));
            // The index alone is not enough: the page must be visible too before its position is
            // worth measuring.
            ASSERT_TRUE(support::waitUntil([&] {
                return sheet->currentIndex() == index && sheet->currentWidget()->isVisible();
            })) << Gallery::kTabTitles[index].toStdString();
            // The page has to start at or below the tab strip's lower edge, so that two rows of
            // tabs do not cover it.
            EXPECT_GE(sheet->currentWidget()->mapTo(sheet, QPoint(0, 0)).y(),
                      gallery->tabs.layout().GetStripBottom());
        }
    }
    // In screen coordinates, ready for `moveMouse()`.
    QPoint centreOf(QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }
    /// A spot of the dialog where no control lies.
    QPoint away() const { return gallery->dialog().mapToGlobal(QPoint(500, 40)); }

    // Declared before the gallery and therefore destroyed after it, so the dialog's event filter
    // outlives the dialog.
    Commands commands;
    std::unique_ptr<Gallery> gallery;
};

// The order matters: `nameOf()` uses the value as an index into its list of names, so a new state
// needs its name at the same place.
enum class State { Normal, Hot, Pressed, Focused, Checked, Disabled };

const char* nameOf(State state)
{
    static const char* const names[] = {"normal",  "hot",     "pressed",
                                        "focused", "checked", "disabled"};
    return names[int(state)];
}

} // namespace

// Goes through the table one row at a time: pointer, focus, check and enabled state are set up,
// one pixel is compared, and the changes are undone. The rows share one dialog, so a state left
// behind would spoil the rows that follow.
TEST_F(Controls, EachControlShowsEachOfItsStatesPictures)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    support::screenshot(gallery->dialog(), QStringLiteral("ostrel-controls-flat"));
    const struct
    {
        const char* control;
        std::uint32_t id;
        // Counts from the control's top left corner, at a spot where the picture has one flat
        // colour.
        QPoint probe;
        State state;
        // The picture's own colour as 0xRRGGBB; the comparison passes it through `shown()` first.
        QRgb colour;
    } table[] = {
        {"common button", Gallery::kOk, {15, 10}, State::Normal, 0xFF0000},
        {"common button", Gallery::kOk, {15, 10}, State::Hot, 0x00FF00},
        {"common button", Gallery::kOk, {15, 10}, State::Pressed, 0xFF00FF},
        {"common button", Gallery::kOk, {15, 10}, State::Focused, 0xFFFF00},
        {"common button", Gallery::kOk, {15, 10}, State::Disabled, 0x808080},
        {"check box", Gallery::kLog, {5, 5}, State::Normal, 0x220000},
        {"check box", Gallery::kLog, {5, 5}, State::Hot, 0x330000},
        {"check box", Gallery::kLog, {5, 5}, State::Checked, 0x550000},
        {"check box", Gallery::kLog, {5, 5}, State::Disabled, 0x110000},
        {"radio button", Gallery::kSecond, {5, 5}, State::Normal, 0x002200},
        {"radio button", Gallery::kSecond, {5, 5}, State::Hot, 0x003300},
        {"radio button", Gallery::kSecond, {5, 5}, State::Checked, 0x005500},
        {"radio button", Gallery::kSecond, {5, 5}, State::Disabled, 0x001100},
        {"combo box", Gallery::kCombo, {2, 2}, State::Normal, 0x100010},
        {"combo box", Gallery::kCombo, {2, 2}, State::Hot, 0x700070},
        {"combo box", Gallery::kCombo, {2, 2}, State::Focused, 0x700070},
        {"push button", Gallery::kPush, {8, 2}, State::Normal, 0x220022},
        {"push button", Gallery::kPush, {8, 2}, State::Hot, 0x880088},
        {"push button", Gallery::kPush, {8, 2}, State::Pressed, 0x550055},
        {"push button", Gallery::kPush, {8, 2}, State::Disabled, 0xBB00BB},
        {"step bar", Gallery::kSteps, {50, 5}, State::Normal, 0x00aa00},
        {"bar static", Gallery::kBar, {5, 5}, State::Normal, 0x0000cc},
        {"picture", Gallery::kPicture, {5, 5}, State::Normal, 0x123456},
    };
    // Takes the focus in the rows that do not test it, so that a control's focused picture cannot
    // stand in for another state.
    QWidget* edit = gallery->item(Gallery::kEdit);
    for (const auto& row : table) {
        QWidget* widget = gallery->item(row.id);
        ASSERT_TRUE(widget) << row.control;
        switch (row.state) {
        case State::Normal:
        case State::Checked:
        case State::Disabled:
        case State::Focused:
            // The pointer is parked off the controls, since hovering would select the hot picture
            // instead. The focused rows need this as well, as the combo box uses one colour for
            // both states.
            ASSERT_TRUE(moveMouse(away()));
            break;
        case State::Hot:
        case State::Pressed:
            ASSERT_TRUE(moveMouse(centreOf(widget)));
            break;
        }
        if (row.state == State::Focused)
            widget->setFocus();
        else
            edit->setFocus();
        if (row.state == State::Checked)
            sendSkinMessage(widget, BM_SETCHECK, 1);
        // Disabled only after the focus has gone to the edit control, so that the loss of focus is
        // not a side effect of disabling.
        if (row.state == State::Disabled)
            widget->setEnabled(false);
        if (row.state == State::Pressed) {
            // The button is only pressed here and stays down while the colour is read.
            ASSERT_TRUE(button("mousedown"));
        }
        EXPECT_EQ(settlesTo(widget, row.probe, shown(row.colour)), shown(row.colour))
            << row.control << ", " << nameOf(row.state);
        if (row.state == State::Pressed) {
            // The pointer leaves before the release, so the press does not count as a click; on
            // the OK button a click would end the dialog that later rows still need.
            ASSERT_TRUE(moveMouse(away()));
            ASSERT_TRUE(button("mouseup"));
        }
        // Runs after each row, though only the disabled rows need it, so that the next row finds
        // the control enabled.
        widget->setEnabled(true);
        if (row.state == State::Checked)
            sendSkinMessage(widget, BM_SETCHECK, 0);
        support::processPendingEvents();
    }
}

// Probes both ends of the mirrored controls, then clicks the tabs at their mirrored places. The
// expected colours differ between the ends, so a control that ignores the layout fails.
TEST_F(Controls, UnderARightToLeftLayoutEachControlDrawsFromTheRight)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat(), true));
    support::screenshot(gallery->dialog(), QStringLiteral("ostrel-controls-flat-rtl"));
    // A probe counts from the control's right edge when `fromRight` is set.
    const struct
    {
        const char* what;
        std::uint32_t id;
        QPoint probe;
        bool fromRight;
        QRgb colour;
    } table[] = {
        {"check mark right of the text", Gallery::kLog, {5, 5}, true, 0x220000},
        {"combo's arrow cap at the left", Gallery::kCombo, {2, 2}, false, 0x300030},
        {"combo's plain cap at the right", Gallery::kCombo, {2, 2}, true, 0x100010},
        {"step 1 filled from the right", Gallery::kSteps, {50, 5}, true, 0x00aa00},
        {"the left of step 1 empty", Gallery::kSteps, {50, 5}, false, 0xaaaaaa},
        {"first tab, selected, at the right", Gallery::kTabs, {10, 30}, true, 0x002000},
        {"last tab at the left", Gallery::kTabs, {10, 30}, false, 0x000020},
    };
    ASSERT_TRUE(moveMouse(away()));
    gallery->item(Gallery::kEdit)->setFocus();
    for (const auto& row : table) {
        QWidget* widget = gallery->item(row.id);
        ASSERT_TRUE(widget) << row.what;
        // For a control 100 pixels wide, a probe at x = 5 from the right reads pixel 100 - 1 - 5 =
        // 94; y is never mirrored.
        const QPoint probe =
            row.fromRight ? QPoint(widget->width() - 1 - row.probe.x(), row.probe.y()) : row.probe;
        EXPECT_EQ(settlesTo(widget, probe, shown(row.colour)), shown(row.colour)) << row.what;
    }
    // Comes last because it changes the selected tab, while the table expects the first one to be
    // selected.
    clickEachTab(true);
}

// Follows one running count of the check box's commands through a click, a cancelled press, a
// double click and a key, so each step depends on those before it.
TEST_F(Controls, ClicksSpaceAndDoubleClicksPostCommandsOfTheControlsId)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    QWidget* log = gallery->item(Gallery::kLog);
    auto commandsOf = [&](std::uint32_t id) {
        return std::count(commands.ids.begin(), commands.ids.end(), id);
    };
    ASSERT_TRUE(moveMouse(centreOf(log)));
    ASSERT_TRUE(button("click"));
    ASSERT_TRUE(support::waitUntil([&] { return commandsOf(Gallery::kLog) == 1; }));
    EXPECT_EQ(gallery->log.GetCheck(), 1);

    // Pressed again elsewhere on it, so that the press is no double click.
    ASSERT_TRUE(moveMouse(log->mapToGlobal(QPoint(log->width() - 4, log->height() / 2))));
    // The bit 0x4 of `GetState()` is on while the button is held. Waiting for it proves that the
    // press arrived before the pointer moves off.
    ASSERT_TRUE(button("mousedown"));
    ASSERT_TRUE(support::waitUntil([&] { return gallery->log.GetState() & 0x4; }));
    ASSERT_TRUE(moveMouse(away()));
    ASSERT_TRUE(button("mouseup"));
    ASSERT_TRUE(support::waitUntil([&] { return !(gallery->log.GetState() & 0x4); }));
    // Lets a late command arrive before the count is read; otherwise the check for "no new
    // command" could pass too early.
    support::processPendingEvents();
    EXPECT_EQ(commandsOf(Gallery::kLog), 1) << "released outside";
    EXPECT_EQ(gallery->log.GetCheck(), 1) << "the check kept";

    ASSERT_TRUE(moveMouse(centreOf(log)));
    // Two clicks 80 ms apart add two commands to the one already counted, which makes 3. The check
    // goes from 1 to 0 and back, so it ends at 1.
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    ASSERT_TRUE(support::waitUntil([&] { return commandsOf(Gallery::kLog) == 3; }))
        << "a double click is two clicks";
    EXPECT_EQ(gallery->log.GetCheck(), 1);

    // The key goes to whatever has the focus, which the clicks should have given to the check box.
    // One more toggle then makes the count 4 and the check 0.
    ASSERT_TRUE(support::waitUntil([&] { return log->hasFocus(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(support::waitUntil([&] { return commandsOf(Gallery::kLog) == 4; }));
    EXPECT_EQ(gallery->log.GetCheck(), 0);

    QWidget* push = gallery->item(Gallery::kPush);
    ASSERT_TRUE(moveMouse(centreOf(push)));
    ASSERT_TRUE(button("click"));
    ASSERT_TRUE(support::waitUntil([&] { return commandsOf(Gallery::kPush) == 1; }));
    // The wait ends at the first command, so pending events are handled before the count is read
    // again to catch a second one.
    support::processPendingEvents();
    EXPECT_EQ(commandsOf(Gallery::kPush), 1) << "one command for one click";
}

TEST_F(Controls, RadioButtonsExcludeOneAnotherWithinTheirGroupOnly)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    // Two buttons are checked in two groups. The click on `second` must clear `first`, its
    // neighbour, and leave `other` alone.
    gallery->first.SetCheck(1);
    gallery->other.SetCheck(1);
    ASSERT_TRUE(moveMouse(centreOf(gallery->item(Gallery::kSecond))));
    ASSERT_TRUE(button("click"));
    ASSERT_TRUE(support::waitUntil([&] { return gallery->second.GetCheck() == 1; }));
    EXPECT_EQ(gallery->first.GetCheck(), 0);
    EXPECT_EQ(gallery->other.GetCheck(), 1) << "the next group";
}

// Reads the real screen instead of grabbing the widget, because only the screen shows what lies
// behind a corner cut from the button's shape.
TEST_F(Controls, APushButtonsCapsShowInsideItsShape)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    QWidget* push = gallery->item(Gallery::kPush);
    ASSERT_TRUE(moveMouse(away()));
    support::processPendingEvents();
    const QPoint corner = push->mapToGlobal(QPoint(0, 0));
    QImage screen;
    // The capture is repeated until the left cap's colour appears, and the checks below use that
    // same last image.
    ASSERT_TRUE(support::waitUntil([&] {
        screen = QApplication::primaryScreen()
                     ->grabWindow(0, corner.x(), corner.y(), push->width(), push->height())
                     .toImage();
        return (screen.pixel(2, 10) & 0xFFFFFF) == shown(0x110011);
    }));
    // Three pixels in from the right, x = width - 3, is the mirror of the left probe at x = 2.
    EXPECT_EQ(screen.pixel(push->width() - 3, 10) & 0xFFFFFF, shown(0x330033)) << "right cap";
    // Neighbouring pixels of the top row mark the edge of the shape: x = 0 lies outside it and x =
    // 1 already shows the cap.
    EXPECT_NE(screen.pixel(0, 0) & 0xFFFFFF, shown(0x110011)) << "the cut corner";
    EXPECT_EQ(screen.pixel(1, 0) & 0xFFFFFF, shown(0x110011));
}

// Selects row 1 by key, hovers over row 2 and finally clicks row 0, so each selection checked
// differs from the one before.
TEST_F(Controls, AComboIsChosenByKeysAndByMouseAndItsLongRowShowsATooltip)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    auto* box = static_cast<QComboBox*>(gallery->item(Gallery::kCombo));
    box->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return gallery->combo.HasFocus(); }));
    ASSERT_TRUE(moveMouse(away()));
    EXPECT_EQ(settlesTo(box, {2, 2}, shown(0x700070)), shown(0x700070)) << "focused: state 2";
    // One step down from the first row selects row 1, whose data is 22.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
    ASSERT_TRUE(support::waitUntil([&] { return gallery->combo.GetCurSel() == 1; }));
    EXPECT_EQ(box->currentData().toInt(), 22);

    ASSERT_TRUE(moveMouse(centreOf(box)));
    ASSERT_TRUE(button("click"));
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(support::waitUntil([&] { return view->isVisible(); }));
    // `visualRect()` answers in the viewport's coordinates, so the viewport, not the view, has to
    // map it to the screen.
    const QRect longRow = view->visualRect(box->model()->index(2, 0));
    ASSERT_TRUE(moveMouse(view->viewport()->mapToGlobal(longRow.center())));
    QLabel* tooltip = gallery->combo.dropList().tooltip();
    ASSERT_TRUE(support::waitUntil([&] { return tooltip->isVisible(); }));
    // The tooltip lies over the row itself, moved 3 pixels to the right of its top left corner.
    EXPECT_EQ(tooltip->pos(), view->viewport()->mapToGlobal(longRow.topLeft()) + QPoint(3, 0));
    // The item's text has three ampersands in a row, and the tooltip must show just one of them.
    EXPECT_EQ(tooltip->text(),
              QStringLiteral("Tom & Jerry's very long shared calendar of the family"));
    // Hovering is enough to make the long row current in the list; no click has chosen it yet.
    ASSERT_TRUE(support::waitUntil([&] { return view->currentIndex().row() == 2; }));
    tooltip->repaint();
    support::processPendingEvents();
    support::saveScreen(QStringLiteral("ostrel-controls-combo-open"));

    const QRect firstRow = view->visualRect(box->model()->index(0, 0));
    // Moving to a short row hides the tooltip, and the click there closes the list and takes the
    // selection from row 1 to row 0, with data 11.
    ASSERT_TRUE(moveMouse(view->viewport()->mapToGlobal(firstRow.center())));
    ASSERT_TRUE(support::waitUntil([&] { return !tooltip->isVisible(); })) << "a row that fits";
    ASSERT_TRUE(button("click"));
    ASSERT_TRUE(support::waitUntil([&] { return !view->isVisible(); }));
    EXPECT_EQ(gallery->combo.GetCurSel(), 0);
    EXPECT_EQ(box->currentData().toInt(), 11);
    // The pointer has to leave first, since hovering would keep the combo box from its normal
    // state.
    ASSERT_TRUE(moveMouse(away()));
    EXPECT_TRUE(support::waitUntil([&] { return gallery->combo.GetState() == kComboNormal; }))
        << "no longer pressed once its list closed";
}

TEST_F(Controls, EightTabsMakeTwoRowsAndEachOpensItsPage)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    // Wrapped because an assertion that fails inside the helper ends only the helper, not this
    // test.
    ASSERT_NO_FATAL_FAILURE(clickEachTab());
    auto* sheet = static_cast<QTabWidget*>(gallery->item(Gallery::kTabs));
    // The message returns a colour value and no drawn pixel, so it is compared directly, without
    // `shown()`.
    EXPECT_EQ(sendSkinMessage(sheet, kGetBackgroundColourMessage), 0x563412);
}

TEST_F(Controls, OkEndsTheDialogWithItsId)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("TestControls"), GalleryPictures::flat()));
    ASSERT_TRUE(moveMouse(centreOf(gallery->item(Gallery::kOk))));
    ASSERT_TRUE(button("click"));
    // The dialog object stays alive after it is hidden, so its result can still be read; `kOk` is
    // 1.
    ASSERT_TRUE(support::waitUntil([&] { return !gallery->dialog().isVisible(); }));
    EXPECT_EQ(gallery->dialog().result(), Gallery::kOk);
}

// Checks that the skins are valid instead of comparing colours, and saves a picture of the dialog.
// The tab skin is expected to be invalid because `GalleryPictures::suite()` leaves `tabs` empty.
TEST_F(Controls, TheSuitesThemeDrawsEveryControl)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Kavrel"), GalleryPictures::suite()));
    EXPECT_TRUE(gallery->ok.SkinIsValid());
    EXPECT_TRUE(gallery->log.SkinIsValid());
    EXPECT_TRUE(gallery->combo.SkinIsValid());
    EXPECT_TRUE(gallery->steps.SkinIsValid());
    EXPECT_FALSE(gallery->tabs.SkinIsValid()) << "the tab pieces are the sync application's";
    gallery->log.SetCheck(1);
    gallery->first.SetCheck(1);
    support::processPendingEvents();
    support::screenshot(gallery->dialog(), QStringLiteral("ostrel-controls-suite"));
}
