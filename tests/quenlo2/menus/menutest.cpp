// The self-drawn menus: mnemonics, the keyboard's selection, clicks, sub-menus, right-to-left
// popups and the bar that posts the chosen command to its window.

#include "quenlo2/menus/menutext.h"
#include "quenlo2/menus/skinmenu.h"
#include "quenlo2/menus/skinpopupmenu.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/registry.h"
#include "support/screenshot.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/skinbuttonmessages.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quenlo2;

namespace {

// The last two members are the nested items and the sub-menu mark, empty and false for a plain
// entry; `flags` takes `Grayed` or `Default`.
platform::MenuItem item(const QString& text, std::uint32_t id, std::uint32_t flags = 0)
{
    return {text, id, flags, {}, false};
}

platform::MenuItem separator()
{
    return {{}, 0, platform::MenuItem::Separator, {}, false};
}

// A sub-menu carries id 0, like a separator, so in these tests a result of 0 can't be confused
// with a command.
platform::MenuItem popupOf(const QString& text, std::vector<platform::MenuItem> items)
{
    return {text, 0, 0, std::move(items), true};
}

/// File: Open, a separator, Salt && Pepper (greyed), Recent (a sub-menu), Exit.
platform::MenuItem fileMenu()
{
    // The tests address these rows by index: 0 Open, 1 separator, 2 Salt & Pepper, 3 Greyed, 4
    // Recent, 5 Exit. Inserting or moving a row changes the expected selections, heights and
    // clicks below.
    return popupOf(u"&File"_qs,
                   {item(u"&Open\tCtrl+O"_qs, 101), separator(), item(u"Salt && &Pepper"_qs, 102),
                    item(u"&Greyed"_qs, 103, platform::MenuItem::Grayed),
                    popupOf(u"&Recent"_qs, {item(u"&First"_qs, 201), item(u"&Second"_qs, 202)}),
                    item(u"E&xit"_qs, 104, platform::MenuItem::Default)});
}

/// Runs `steps` once the popup's loop runs, and answers what the popup chose.
std::uint32_t trackWith(CSkinPopupMenu& popup, QPoint at, std::function<void()> steps)
{
    // Queued before `Track`, because `Track` runs the popup's own loop and returns only when the
    // popup ends. The steps must therefore finish with a choice or a dismissal.
    QTimer::singleShot(0, &popup, std::move(steps));
    return popup.Track(at.x(), at.y());
}

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

/// A mouse move inside the popup, without moving the pointer that the keys look at.
void hover(QWidget& popup, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, popup.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent rather than posted, so the popup has handled the move by the time the caller reads its
    // selection.
    QApplication::sendEvent(&popup, &move);
}

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The popups open at 300 or more in both directions, so a pointer in the corner lies
        // outside them and doesn't disturb the keyboard's selection.
        QCursor::setPos(0, 0);
        owner.setGeometry(200, 200, 400, 300);
    }

    QWidget owner;
};

} // namespace

// The result is in lower case, whatever the text has. In "Salt && &Pepper" the doubled mark is
// passed over as a pair and the next one gives 'p'; a lone "&" has no character after it and gives
// none.
TEST(MenuText, MnemonicIsTheCharacterAfterTheFirstSingleAmpersand)
{
    const struct
    {
        const char16_t* text;
        std::optional<QChar> mnemonic;
    } cases[] = {
        {u"&Open", QChar(u'o')},
        {u"Salt && &Pepper", QChar(u'p')},
        {u"R&&D", std::nullopt},
        {u"Fish&&", std::nullopt},
        {u"&", std::nullopt},
        {u"No mark", std::nullopt},
        {u"E&xit\tAlt+F4", QChar(u'x')},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(MnemonicOf(QString::fromUtf16(entry.text)), entry.mnemonic)
            << QString::fromUtf16(entry.text).toStdString();
    // For display a doubled mark becomes one "&", a single mark vanishes and the tab before the
    // shortcut becomes a space.
    EXPECT_EQ(PlainMenuText(u"Salt && &Pepper\tCtrl+P"_qs), u"Salt & Pepper Ctrl+P"_qs);
}

TEST_F(MenuTest, KeyboardSelectionMovesOverSeparatorsAndStopsAtTheEnds)
{
    CSkinPopupMenu popup(true);
    ASSERT_TRUE(popup.CreateForMenu(fileMenu(), &owner));
    // The separator counts as a full row, and the items inside Recent add nothing.
    EXPECT_EQ(popup.height(), 6 * CSkinPopupMenu::kItemHeight + CSkinPopupMenu::kHeightMargin);
    std::vector<int> seen;
    const std::uint32_t chosen = trackWith(popup, {300, 300}, [&] {
        seen.push_back(popup.selectedIndex()); // Track starts on the first item
        press(&popup, Qt::Key_Down);
        seen.push_back(popup.selectedIndex()); // over the separator
        // Five presses are more than the rows left after index 2, so the surplus shows that the
        // selection stays at 5 and doesn't wrap to the top.
        for (int i = 0; i < 5; ++i)
            press(&popup, Qt::Key_Down);
        seen.push_back(popup.selectedIndex()); // the last item, and no further
        hover(popup, popup.itemRect(2).center());
        seen.push_back(popup.selectedIndex()); // the mouse ends the keyboard's selection
        QCursor::setPos(0, 0);
        press(&popup, Qt::Key_Up);
        seen.push_back(popup.selectedIndex()); // from none to the first
        support::screenshot(popup, u"quenlo2-skinpopup"_qs);
        press(&popup, Qt::Key_Down);
        press(&popup, Qt::Key_Return);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 5, -1, 0}));
    // After the last recorded 0, Down passes over the separator to index 2, whose id is 102.
    EXPECT_EQ(chosen, 102u);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(MenuTest, ClicksChooseItemsIgnoreGreyedOnesAndOpenSubMenus)
{
    CSkinPopupMenu popup(true);
    ASSERT_TRUE(popup.CreateForMenu(fileMenu(), &owner));
    bool stayedOpen = false;
    std::uint32_t chosen = trackWith(popup, {300, 300}, [&] {
        hover(popup, popup.itemRect(3).center());
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.itemRect(3).center());
        // Read inside the steps, since the popup is closed by the time `Track` returns.
        stayedOpen = popup.isTracking() && popup.isVisible();
        // Queued ahead of the click that opens the sub-menu, so that it runs from the event loop
        // once the child exists.
        QTimer::singleShot(0, &popup, [&] {
            CSkinPopupMenu* recent = popup.childPopup(4);
            ASSERT_TRUE(recent);
            EXPECT_TRUE(recent->isTracking());
            // `QRect::right()` is the last column inside the rectangle, so one more is the column
            // where the sub-menu touches its parent.
            EXPECT_EQ(recent->pos().x(), popup.geometry().right() + 1);
            press(recent, Qt::Key_Down);
            press(recent, Qt::Key_Return);
        });
        hover(popup, popup.itemRect(4).center());
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.itemRect(4).center());
    });
    EXPECT_TRUE(stayedOpen);
    // The sub-menu starts on First, Down moves to Second, and the outer `Track` returns the id
    // chosen in the child.
    EXPECT_EQ(chosen, 202u);

    // The same popup can be tracked again. The point is in its own coordinates, hence outside it,
    // and such a click dismisses it with 0, as Escape does.
    chosen = trackWith(popup, {300, 300},
                       [&] { QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(-10, -10)); });
    EXPECT_EQ(chosen, 0u);
    chosen = trackWith(popup, {300, 300}, [&] { press(&popup, Qt::Key_Escape); });
    EXPECT_EQ(chosen, 0u);
}

TEST_F(MenuTest, AltAndTheMarkedLetterChooseTheItem)
{
    CSkinPopupMenu popup(true);
    ASSERT_TRUE(popup.CreateForMenu(fileMenu(), &owner));
    const std::uint32_t chosen = trackWith(popup, {300, 300}, [&] {
        // The escaped pair marks nothing: "&" after "Salt " is not a mnemonic.
        QTest::keyClick(&popup, Qt::Key_Ampersand, Qt::AltModifier);
        EXPECT_TRUE(popup.isTracking());
        QTest::keyClick(&popup, Qt::Key_P, Qt::AltModifier);
    });
    EXPECT_EQ(chosen, 102u);
}

TEST_F(MenuTest, RightToLeftPopupOpensLeftOfItsAnchor)
{
    const QString suiteKey = u"SOFTWARE\\Kavrel\\Harvane"_qs;
    // Set before the environment below is constructed, which then reports right-to-left.
    platform::Registry::machine().setValue(suiteKey, u"Current Language"_qs, u"ara"_qs);
    syncmodel::CEnvironmentControl arabic;
    ASSERT_TRUE(arabic.IsRTL());
    syncdialogs::SetEnvironmentControl(&arabic);
    CSkinPopupMenu popup(true);
    ASSERT_TRUE(popup.CreateForMenu(fileMenu(), &owner));
    QRect shown;
    trackWith(popup, {500, 300}, [&] {
        shown = popup.geometry();
        press(&popup, Qt::Key_Escape);
    });
    // `arabic` is a local, so the shared pointer to it has to be dropped before the test ends.
    syncdialogs::SetEnvironmentControl(nullptr);
    // The registry value outlives this test's objects, so the language is put back for later
    // readers.
    platform::Registry::machine().setValue(suiteKey, u"Current Language"_qs, u"eng"_qs);
    // The anchor's x is the first column to the right of the popup: its last column is 499, while
    // its top stays at the anchor's 300.
    EXPECT_EQ(shown.right() + 1, 500);
    EXPECT_EQ(shown.top(), 300);
}

TEST_F(MenuTest, BarOpensTheItemsPopupBelowItAndPostsTheChoiceToItsWindow)
{
    class Window : public QWidget
    {
    public:
        std::vector<std::uint64_t> commands;

    protected:
        bool event(QEvent* event) override
        {
            // The event type is obtained at run time, so it is compared here before the cast;
            // other events go on to `QWidget`.
            if (event->type() == platform::MessageEvent::eventType()) {
                auto* message = static_cast<platform::MessageEvent*>(event);
                // The command id is in the low 16 bits of `wParam`, so the rest is masked off.
                if (message->message() == ostrel::WM_COMMAND)
                    commands.push_back(message->wParam() & 0xFFFF);
                return true;
            }
            return QWidget::event(event);
        }
    } window;
    window.setGeometry(200, 200, 400, 300);
    // Declared after its parent so that it is destroyed first; otherwise the window would delete a
    // child that lives on the stack.
    CSkinMenu bar(&window);
    bar.setGeometry(0, 0, 400, 20);
    bar.SetMenu({{fileMenu(), popupOf(u"&Help"_qs, {item(u"&About"_qs, 301)})}});
    window.show();
    support::screenshot(bar, u"quenlo2-skinmenubar"_qs);
    ASSERT_TRUE(bar.itemRect(1).isValid());
    EXPECT_EQ(bar.itemRect(0).left(), CSkinMenu::kFirstItemLeft);
    EXPECT_EQ(bar.itemRect(1).left(), bar.itemRect(0).right() + 1);

    QPoint popupAt;
    // The click below returns only after the popup has closed, so the popup has to be examined and
    // answered from this timer.
    QTimer::singleShot(0, &bar, [&] {
        CSkinPopupMenu* help = bar.popup(1);
        ASSERT_TRUE(help);
        EXPECT_TRUE(bar.isMenuOpen());
        popupAt = help->pos();
        press(help, Qt::Key_Return);
    });
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.itemRect(1).center());
    EXPECT_FALSE(bar.isMenuOpen());
    // `bottomLeft()` is still inside the item's box, so one pixel further down is the first row
    // below it.
    EXPECT_EQ(popupAt, bar.mapToGlobal(bar.itemRect(1).bottomLeft() + QPoint(0, 1)));
    // The choice is posted, not sent, so the window receives it only when events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.commands, std::vector<std::uint64_t>{301});
}

TEST_F(MenuTest, TheKeyboardsMessageShowsTheMarkedLettersOfTheBarAndItsPopups)
{
    QWidget window;
    CSkinMenu bar(&window);
    bar.setGeometry(0, 0, 400, 20);
    bar.SetMenu({{fileMenu()}});
    window.show();
    bar.grab(); // the item boxes are those of the last drawing
    // Escape ends the popup so that the click can return. The popup object remains, and its state
    // is checked afterwards.
    QTimer::singleShot(0, &bar, [&] { press(bar.popup(0), Qt::Key_Escape); });
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.itemRect(0).center());
    ASSERT_TRUE(bar.popup(0));
    EXPECT_TRUE(bar.hidesPrefix());
    EXPECT_TRUE(bar.popup(0)->hidesPrefix());
    // Sent to the bar alone, yet the popup must change too, so the bar has to pass it on. Delivery
    // is immediate and needs no event processing.
    ostrel::sendSkinMessage(&bar, syncdialogs::SkinButtonShowHotkeyMessage());
    EXPECT_FALSE(bar.hidesPrefix());
    EXPECT_FALSE(bar.popup(0)->hidesPrefix());
}
