// Common buttons: three sizes, seven states, icons, and a text that is kept but never drawn.

#include "controlfixture.h"

#include "ostrel/controls/commonbuttonctrl.h"

#include "support/wait.h"

#include <QPushButton>
#include <QTest>

using namespace ostrel;
using namespace ostreltest;

namespace {

// The two styles differ only in the lowest bit, which lies in the four bits that the
// default-button test masks out with 0xF.
constexpr std::uint32_t kPush = 0x50010000;
constexpr std::uint32_t kDefaultPush = 0x50010001;

// Fixture for the button tests. The controls live in the derived class and the parent in the base,
// so the controls are destroyed before the parent and the widgets it owns.
class CommonButtons : public ControlTest
{
protected:
    // The index in the vector gives both place and control id: the first button sits at y 10 with
    // id 40, a second at y 50 with id 41. Id and style are set before the control takes the widget
    // over, so it finds them in place. The returned reference stays valid when more buttons are
    // added, because the vector moves pointers and not the controls.
    CZeltCommonButtonCtrl& add(ECommonButtonSize size, std::uint32_t style = kPush)
    {
        auto* widget = new QPushButton(QStringLiteral("Save"), &parent);
        widget->move(10, 10 + 40 * int(buttons.size()));
        setControlId(widget, 40 + std::uint32_t(buttons.size()));
        setWindowStyle(widget, style);
        auto& button = buttons.emplace_back(std::make_unique<CZeltCommonButtonCtrl>());
        EXPECT_TRUE(button->SubclassWindow(widget, size));
        return *button;
    }
    /// The colour in the middle of the button and at its corner, and the state it drew.
    static QRgb centre(CZeltCommonButtonCtrl& button)
    {
        // The picture is grabbed anew at each call, so the colour belongs to the state at that
        // moment. For a 30 × 20 button the centre is (14, 9).
        QWidget* widget = button.GetHWND();
        return pixelOf(widget, widget->rect().center());
    }
    // The event is made by hand and sent straight to the widget, so the hot state doesn't hang on
    // where the real cursor is. It has been handled when the call returns.
    static void enter(QWidget* widget)
    {
        QEnterEvent enter(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                          widget->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(widget, &enter);
    }

    std::vector<std::unique_ptr<CZeltCommonButtonCtrl>> buttons;
};

} // namespace

TEST_F(CommonButtons, TheSizeClassPicksThePicturesAndTheButtonTakesTheirSize)
{
    EXPECT_EQ(add(kCommonButtonSmall).GetHWND()->size(), QSize(20, 16));
    EXPECT_EQ(add(kCommonButtonMedium).GetHWND()->size(), QSize(30, 20));
    EXPECT_EQ(add(kCommonButtonLarge).GetHWND()->size(), QSize(40, 24));
    EXPECT_EQ(add(ECommonButtonSize(7)).GetHWND()->size(), QSize(30, 20)) << "medium otherwise";

    CZeltCommonButtonCtrl created;
    // A size of 99 × 99 is asked for so that a control keeping the caller's size would show. Only
    // the position survives; the size comes from the small picture.
    QWidget* widget =
        created.Create(&parent, QRect(0, 200, 99, 99), 5, kPush, 0, kCommonButtonSmall);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->geometry(), QRect(0, 200, 20, 16));
    EXPECT_EQ(created.GetControlId(), 5u);
}

TEST_F(CommonButtons, EachStateHasItsPicture)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium);
    QWidget* widget = button.GetHWND();
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    const QPoint inside(5, 5);
    // The button is the only child that could have taken the focus on activation, and the normal
    // picture needs it gone.
    widget->clearFocus();
    EXPECT_EQ(centre(button), shown(0xFF0000)) << "normal";
    EXPECT_EQ(button.GetGraphicalState(), kCommonNormal);
    enter(widget);
    EXPECT_EQ(centre(button), shown(0x00FF00)) << "hot";
    QTest::mousePress(widget, Qt::LeftButton, {}, inside);
    EXPECT_EQ(centre(button), shown(0xFF00FF)) << "pressed, which takes the focus";
    // The mouse button is still held and x 200 is far outside the 30 pixel width, so only the
    // focus is left to show.
    QTest::mouseMove(widget, QPoint(200, 5));
    EXPECT_EQ(centre(button), shown(0xFFFF00)) << "pushed, the mouse elsewhere: focused";
    QTest::mouseMove(widget, inside);
    EXPECT_EQ(centre(button), shown(0xFF00FF)) << "focused and pressed again";
    QTest::mouseRelease(widget, Qt::LeftButton, {}, inside);
    enter(widget);
    EXPECT_EQ(centre(button), shown(0x00FFFF)) << "focused and hot";
    QTest::mouseRelease(widget, Qt::LeftButton, {}, inside);
    widget->clearFocus();
    support::processPendingEvents();
    enter(widget);
    QTest::mousePress(widget, Qt::LeftButton, {}, inside);
    // The press has just given the button the focus again. Taking it away while the mouse button
    // is held is the way to a pressed state without focus.
    widget->clearFocus();
    EXPECT_EQ(centre(button), shown(0x0000FF)) << "pressed without the focus";
    QTest::mouseRelease(widget, Qt::LeftButton, {}, inside);
    widget->setEnabled(false);
    EXPECT_EQ(centre(button), shown(0x808080)) << "disabled";
    EXPECT_EQ(button.GetGraphicalState(), kCommonDisabled);
}

TEST_F(CommonButtons, ADefaultButtonBecomesAPlainPushButton)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium, kDefaultPush);
    auto* widget = static_cast<QPushButton*>(button.GetHWND());
    // Both sides are checked: the button type in the stored window style and Qt's own default
    // flag.
    EXPECT_EQ(windowStyle(widget) & 0xF, 0u);
    EXPECT_FALSE(widget->isDefault());
}

TEST_F(CommonButtons, IconsAreCentredAndTheDisabledStateHasItsOwn)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium);
    QWidget* widget = button.GetHWND();
    // The first id is the usual icon and the second the one for the disabled state. An 8 × 8 icon
    // in a 30 × 20 button starts at (30 - 8) / 2 = 11 and (20 - 8) / 2 = 6, so x 10 still shows
    // the background.
    button.SetButtonIcon(34007, 34008, 0);
    EXPECT_EQ(pixelOf(widget, {15, 10}), shown(0x000000));
    EXPECT_EQ(pixelOf(widget, {11, 6}), shown(0x000000)) << "8 × 8 from (11, 6)";
    EXPECT_EQ(pixelOf(widget, {10, 6}), shown(0xFF0000));
    widget->setEnabled(false);
    EXPECT_EQ(pixelOf(widget, {15, 10}), shown(0xFFFFFF));
    // The button is still disabled here, so the black pixel shows that 0xFFFFFFFF as the second id
    // falls back to the first icon.
    button.SetButtonIcon(34007, 0xFFFFFFFF, 0);
    EXPECT_EQ(pixelOf(widget, {15, 10}), shown(0x000000)) << "the same icon when disabled";
    button.SetButtonIcon(34999, 0xFFFFFFFF, 0);
    EXPECT_FALSE(button.SkinIsValid()) << "a missing icon";
}

TEST_F(CommonButtons, TheTextIsKeptButNeitherDrawnNorSized)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonLarge);
    auto* widget = static_cast<QPushButton*>(button.GetHWND());
    EXPECT_EQ(widget->accessibleName(), QStringLiteral("Save"));
    widget->setText(QStringLiteral("A much longer caption than the button"));
    support::processPendingEvents();
    EXPECT_EQ(widget->size(), QSize(40, 24));
    // The normal picture is plain red, so a single pixel of drawn text would make this rectangle
    // non-empty.
    EXPECT_EQ(partNotOf(pictureOf(widget), shown(0xFF0000)), QRect()) << "nothing but the picture";
    EXPECT_EQ(widget->text(), QStringLiteral("A much longer caption than the button"));
}

TEST_F(CommonButtons, WithoutItsPicturesAButtonDrawsThePlaceholder)
{
    // The theme has to change before the button is added, so that the control is set up without
    // its pictures. SetUp chooses the usual test theme again for the next test.
    useTheme(QStringLiteral("TestMissing"));
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium);
    QWidget* widget = button.GetHWND();
    EXPECT_FALSE(button.SkinIsValid());
    EXPECT_EQ(widget->size(), QSize(0, 0)) << "no background to take the size of";
    // A widget of no size has no pixels to look at, so the test gives it one.
    widget->resize(30, 20);
    const QImage picture = pictureOf(widget);
    // The corner pixel serves as the line colour, so the test needn't know which colour the
    // placeholder uses.
    const QRgb line = picture.pixel(0, 0);
    EXPECT_EQ(picture.pixel(29, 0), line) << "the outline, along the right edge too";
    EXPECT_EQ(picture.pixel(29, 19), line);
    EXPECT_EQ(picture.pixel(0, 19), line);
    // The line from (0, 0) to (29, 19) passes x 14 at about 14 × 19 / 29 = 9.2, hence row 9. At x
    // 20 it is near row 13, well away from (20, 5).
    EXPECT_EQ(picture.pixel(14, 9), line) << "on the diagonal";
    EXPECT_NE(picture.pixel(20, 5), line);
    EXPECT_NE(picture.pixel(28, 10), line) << "one line, not two";
}

TEST_F(CommonButtons, SpaceHeldWithTheMouseElsewhereShowsTheFocusedStateAndPostsOneCommand)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium);
    QWidget* widget = button.GetHWND();
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    widget->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return widget->hasFocus(); }));
    // Only the press is sent, so the button stays down while its picture is probed. The command is
    // expected after the release.
    QTest::keyPress(widget, Qt::Key_Space);
    EXPECT_EQ(centre(button), shown(0xFFFF00)) << "focused, not pressed";
    EXPECT_EQ(button.GetState() & CZeltCommonButtonCtrl::kPushed, CZeltCommonButtonCtrl::kPushed);
    QTest::keyRelease(widget, Qt::Key_Space);
    ASSERT_TRUE(support::waitUntil([&] { return parent.commands.size() == 1; }));
    EXPECT_EQ(parent.commands.front(), 40u);
}

TEST_F(CommonButtons, ReturnAndEnterOnTheFocusedButtonEachPostOneCommand)
{
    CZeltCommonButtonCtrl& button = add(kCommonButtonMedium);
    QWidget* widget = button.GetHWND();
    parent.show();
    parent.activateWindow();
    ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    widget->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return widget->hasFocus(); }));
    QTest::keyClick(widget, Qt::Key_Return);
    // The first command is awaited before the second key goes out, so that each key is seen to
    // bring one command of its own.
    ASSERT_TRUE(support::waitUntil([&] { return parent.commands.size() == 1; }));
    QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(support::waitUntil([&] { return parent.commands.size() == 2; }));
    EXPECT_EQ(parent.commands, (std::vector<std::uint64_t>{40u, 40u}));
}
