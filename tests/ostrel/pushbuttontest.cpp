// Push buttons: caps and a tiled middle by state, the caption, the button's shape, emulated
// check boxes and radio buttons, animation frames and sizing.

#include "controlfixture.h"

#include "ostrel/controls/buttonctrl.h"
#include "ostrel/core/zeltlib.h"

#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ostrel;
using namespace ostreltest;

namespace {

// The three styles differ in their last digit, 0, 3 or 9, which picks the kind of button. kGroup
// is a separate bit to be added with |, so kAutoRadio | kGroup is a radio button that opens a new
// group.
constexpr std::uint32_t kPush = 0x50010000;
constexpr std::uint32_t kAutoCheckBox = 0x50010003;
constexpr std::uint32_t kAutoRadio = 0x50010009;
constexpr std::uint32_t kGroup = 0x00020000;

/// Caps and middles 6100 to 6111 in state order, the image 6112 and frames 6120 to 6123.
CZeltButtonSkinDef testDefinition()
{
    // Starting from a copy of the default definition leaves the layout, frame and other settings
    // at their defaults, so just the three image ids of a state are changed here.
    CZeltButtonSkinDef definition = CZeltButtonSkin::m_DefaultSkinDef;
    for (int state = 0; state < kButtonStateCount; ++state) {
        CZeltButtonStateSkinDef& part = definition.m_States[std::size_t(state)];
        // The ids run in threes, left, middle, right: state 0 takes 6100 to 6102 and state 3 takes
        // 6109 to 6111. The test images must keep this order, since the pixel checks below expect
        // one colour for one id.
        const std::uint32_t first = 6100 + 3 * std::uint32_t(state);
        part.m_nLeftId = first;
        part.m_nMiddleId = first + 1;
        part.m_nRightId = first + 2;
    }
    return definition;
}

// Gives the tests a parent with a plain background, a loaded skin and a list of buttons that wear
// it. Members are destroyed in reverse order of declaration, so the buttons go before the skin
// whose address they were given; keep skin declared above buttons.
class PushButtons : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        background = std::make_unique<SolidBackground>(&parent, 0x373737);
        // The definition has to be set before Load(), which fetches the images it names.
        skin.SetSkinDef(testDefinition());
        skin.Load();
    }
    // Creates a button under the last one and keeps it alive in the fixture. The row number is the
    // count of buttons so far, and it gives both the place and the command id: the first is at y
    // 10 with id 100, the second at y 40 with id 101. Tests that compare commands rely on this
    // order.
    template<typename Button = CZeltButtonCtrl>
    Button& add(std::uint32_t style, int width = 60)
    {
        auto button = std::make_unique<Button>();
        const int row = int(buttons.size());
        QWidget* widget = button->Create(&parent, QRect(10, 10 + 30 * row, width, 22),
                                         std::uint32_t(100 + row), style);
        EXPECT_TRUE(widget);
        button->SetSkin(&skin);
        // The cast holds for check box and radio styles too, because those are also created as a
        // QPushButton.
        static_cast<QPushButton*>(widget)->setText(QStringLiteral("Go"));
        // The reference is taken before the pointer is moved into the vector. It stays good when
        // the vector grows, since the button itself lives on the heap and does not move.
        Button& added = *button;
        buttons.push_back(std::move(button));
        return added;
    }

    std::unique_ptr<SolidBackground> background;
    CZeltButtonSkin skin;
    std::vector<std::unique_ptr<CZeltPushButtonBase>> buttons;
};

} // namespace

TEST_F(PushButtons, CapsAndATiledMiddleByStateWithTheCaptionOnTop)
{
    CZeltButtonCtrl& button = add(kPush);
    QWidget* widget = button.GetHWND();
    const QImage normal = pictureOf(widget);
    EXPECT_EQ(normal.pixel(3, 10) & 0xFFFFFF, shown(0x110011)) << "left end";
    // Row 2 lies above the caption, so the pixel shows the middle image and not a letter.
    EXPECT_EQ(normal.pixel(8, 2) & 0xFFFFFF, shown(0x220022)) << "middle";
    EXPECT_EQ(normal.pixel(50, 2) & 0xFFFFFF, shown(0x220022)) << "the last tile, cut";
    EXPECT_EQ(normal.pixel(57, 10) & 0xFFFFFF, shown(0x330033)) << "right end";
    // The area covers x 20 to 39 and y 4 to 17, all of it over the middle image. Whatever differs
    // from the middle's colour there must be the caption.
    EXPECT_FALSE(partNotOf(normal.copy(20, 4, 20, 14), shown(0x220022)).isEmpty()) << "caption";

    // Press and release are sent apart, so that picture and state can be read while the button is
    // held down.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(pixelOf(widget, {8, 2}), shown(0x550055));
    EXPECT_EQ(button.GetState(), kButtonPressed);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(20, 10));
    widget->setEnabled(false);
    EXPECT_EQ(pixelOf(widget, {8, 2}), shown(0xBB00BB));
    EXPECT_EQ(button.GetState(), kButtonDisabled);
}

TEST_F(PushButtons, TheEndsTransparentCornersAreOutsideTheButtonsShape)
{
    QWidget* widget = add(kPush).GetHWND();
    const QRegion shape = widget->mask();
    // An empty mask would mean that the widget has no shape at all, and the corner checks below
    // would then pass without proving anything.
    ASSERT_FALSE(shape.isEmpty()) << "both ends carry transparency";
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(0, 21)));
    EXPECT_FALSE(shape.contains(QPoint(59, 0)));
    EXPECT_FALSE(shape.contains(QPoint(59, 21)));
    // The points next to the corners show how small the cut is: (0, 0) is outside, but (1, 0) and
    // (0, 1) are inside, and likewise (58, 0) and (59, 20) beside the right corners.
    for (const QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(3, 10), QPoint(30, 0),
                                QPoint(58, 0), QPoint(59, 20), QPoint(56, 10)})
        EXPECT_TRUE(shape.contains(inside))
            << inside.x() << "," << inside.y() << ": the caps lie inside the shape";
}

TEST_F(PushButtons, AClickPostsTheCommandAndEmulatedChecksFollowTheirStyle)
{
    CZeltButtonCtrl& plain = add(kPush);
    CZeltButtonCtrl& check = add(kAutoCheckBox);
    // The group bit on first and on other splits the three radio buttons: first and second form
    // one group, other starts the next.
    CZeltButtonCtrl& first = add(kAutoRadio | kGroup);
    CZeltButtonCtrl& second = add(kAutoRadio);
    CZeltButtonCtrl& other = add(kAutoRadio | kGroup);
    QTest::mouseClick(plain.GetHWND(), Qt::LeftButton, {}, QPoint(10, 10));
    // The command is posted and not sent, so it reaches the parent when the event loop runs.
    support::processPendingEvents();
    EXPECT_EQ(parent.commands, std::vector<std::uint64_t>{100});
    EXPECT_EQ(plain.GetCheck(), 0) << "a push button is never checked";
    EXPECT_TRUE(qobject_cast<QPushButton*>(check.GetHWND())) << "drawn as a push button";

    QTest::mouseClick(check.GetHWND(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(check.GetCheck(), 1);
    EXPECT_EQ(sendSkinMessage(check.GetHWND(), 0x00F0), 1) << "BM_GETCHECK";
    QTest::mousePress(check.GetHWND(), Qt::LeftButton, {}, QPoint(10, 10));
    // At x 200 the release is far outside the 60 pixel wide button, so it must not count as a
    // click and the check stays as it was.
    QTest::mouseRelease(check.GetHWND(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(check.GetCheck(), 1) << "released outside";
    EXPECT_EQ(pixelOf(check.GetHWND(), {8, 2}), shown(0x550055)) << "checked looks pressed";

    // Both groups get a checked button before the click, so that other staying at 1 afterwards
    // shows that the click did not reach across groups. Pending events are run first, to keep
    // their effects apart from those of the click.
    other.SetCheck(1);
    first.SetCheck(1);
    support::processPendingEvents();
    QTest::mouseClick(second.GetHWND(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(support::waitUntil([&] { return first.GetCheck() == 0; }))
        << "the group's other member unchecks itself";
    EXPECT_EQ(second.GetCheck(), 1);
    EXPECT_EQ(other.GetCheck(), 1) << "another group";
}

TEST_F(PushButtons, FramesPlayOverTheButtonAndAStateWithoutThemIsInvalid)
{
    CZeltButtonSkinDef definition = testDefinition();
    CZeltButtonStateSkinDef& normal = definition.m_States[kButtonNormal];
    normal.m_nLayout = kImageOnly;
    normal.m_nFirstFrameId = 6120;
    normal.m_nLastFrameId = 6123;
    // Long enough that a busy machine does not skip a frame between two looks.
    normal.m_nFrameInterval = 400;
    // SetUp() has already loaded the skin with still images. Setting a new definition and loading
    // again replaces them, and this happens before the button is added.
    skin.SetSkinDef(definition);
    skin.Load();
    ASSERT_TRUE(skin.IsValid());
    EXPECT_EQ(skin.state(kButtonNormal).GetFrameCount(), 3) << "6122 is missing";
    CZeltButtonCtrl& button = add(kPush);
    QWidget* widget = button.GetHWND();
    parent.show();
    std::vector<QRgb> seen;
    // A colour is stored when it differs from the last one stored, so looking many times at one
    // frame counts once. Four entries are needed to see three frames and the return to the first,
    // which takes about three intervals of 400 ms.
    ASSERT_TRUE(support::waitUntil([&] {
        const QRgb centre = pixelOf(widget, {30, 11});
        if (seen.empty() || seen.back() != centre)
            seen.push_back(centre);
        return seen.size() >= 4;
    }));
    EXPECT_EQ(seen[0], shown(0x010101));
    EXPECT_EQ(seen[1], shown(0x020202));
    EXPECT_EQ(seen[2], shown(0x030303));
    EXPECT_EQ(seen[3], shown(0x010101)) << "and round again";

    // A last id below the first is invalid, and so are frames with an interval of 0. A first id of
    // 0 means that there are no frames, so the interval of 0 does no harm in the third case.
    const struct
    {
        std::uint32_t first, last;
        std::int32_t interval;
        bool valid;
    } cases[] = {{100, 99, 50, false}, {6120, 6121, 0, false}, {0, 6121, 0, true}};
    for (const auto& test : cases) {
        CZeltButtonStateSkin state;
        CZeltButtonStateSkinDef part;
        part.m_nFirstFrameId = test.first;
        part.m_nLastFrameId = test.last;
        part.m_nFrameInterval = test.interval;
        state.SetSkinDef(part);
        state.Load();
        EXPECT_EQ(state.IsValid(), test.valid) << test.first << "-" << test.last;
    }
}

TEST_F(PushButtons, TheSecondButtonSizesItselfToItsCaption)
{
    // The button starts at 10 pixels, far too narrow for its caption, so a width that fits must
    // come from SizeToContent().
    auto& button = add<CZeltButtonCtrl2>(kPush, 10);
    QWidget* widget = button.GetHWND();
    static_cast<QPushButton*>(widget)->setText(QStringLiteral("A caption that needs room"));
    const int needed = button.GetMinWidth();
    // The width needed is the caption's advance in the application font plus 28 pixels.
    EXPECT_EQ(needed, QFontMetrics(QApplication::font())
                              .horizontalAdvance(QStringLiteral("A caption that "
                                                                "needs room"))
                          + 6 + 22);
    // A given width is taken as it is, even if the caption needs more; -1 below asks for the
    // needed width instead.
    button.SizeToContent(CZeltButtonCtrl2::kSizeWidth, 50);
    EXPECT_EQ(widget->width(), 50);
    button.SizeToContent(CZeltButtonCtrl2::kSizeWidth | CZeltButtonCtrl2::kSizeHeight, -1);
    EXPECT_EQ(widget->size(), QSize(needed, 22));
    const int right = widget->geometry().right();
    // With the right edge kept, the left edge has to move. If the button is 150 wide and starts at
    // x 10, its right edge is 159, and at a width of 40 it must start at x 120.
    button.SizeToContent(CZeltButtonCtrl2::kSizeWidth | CZeltButtonCtrl2::kKeepRightEdge, 40);
    EXPECT_EQ(widget->geometry().right(), right);
    EXPECT_EQ(widget->width(), 40);
}

TEST_F(PushButtons, TheDefaultSkinShowsTheCaptionAloneMovedWhilePressed)
{
    // No definition is set, so Load() works on the default one, which has no images for the ends
    // or the middle.
    CZeltButtonSkin plain;
    plain.Load();
    ASSERT_TRUE(plain.IsValid());
    CZeltButtonCtrl& button = add(kPush);
    button.SetSkin(&plain);
    QWidget* widget = button.GetHWND();
    EXPECT_TRUE(widget->mask().isEmpty()) << "no ends, no shape";
    const QRect caption = partNotOf(pictureOf(widget), 0x373737);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_NEAR(caption.center().x(), 30, 3);
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
    // The comparison covers the whole rectangle, so the pressed caption must keep its size and
    // move by exactly 2 pixels right and down.
    EXPECT_EQ(partNotOf(pictureOf(widget), 0x373737), caption.translated(2, 2));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(PushButtons, ARightToLeftButtonShowsWhatLiesBehindItUnmirrored)
{
    layOutRightToLeft(true);
    parent.resize(100, 100);
    // The old background is destroyed first. A plain assignment would construct the new one while
    // the old one was still working on the same parent.
    background.reset();
    background = std::make_unique<SolidBackground>(&parent, 0x373737, 0x105020, 40);
    CZeltButtonSkin plain;
    plain.Load();
    CZeltButtonCtrl& button = add(kPush);
    button.SetSkin(&plain);
    QWidget* widget = button.GetHWND();
    // The parent shows its halves mirrored too; below the button they show alone.
    const auto behind = [&](QPoint probe) {
        // Row 60 is below the button, which covers rows 10 to 31, so the parent's own background
        // is read there, in the same column as the probe.
        return pixelOf(&parent, QPoint(widget->mapToParent(probe).x(), 60));
    };
    // If both probes had the same colour behind them, a mirrored background would pass unnoticed.
    ASSERT_NE(behind({2, 2}), behind({57, 2})) << "the halves";
    for (const QPoint probe : {QPoint(2, 2), QPoint(57, 2)})
        EXPECT_EQ(pixelOf(widget, probe), behind(probe)) << probe.x();
}

TEST_F(PushButtons, KeysClickTheButtonAndCheckItsEmulatedCheckBox)
{
    CZeltButtonCtrl& plain = add(kPush);
    CZeltButtonCtrl& check = add(kAutoCheckBox);
    QTest::keyClick(plain.GetHWND(), Qt::Key_Return);
    // The check state can be read right after the key, but the command arrives later and is waited
    // for. Waiting here also makes the count of 2 below belong to the second key.
    ASSERT_TRUE(support::waitUntil([&] { return parent.commands.size() == 1; }));
    EXPECT_EQ(parent.commands.front(), 100u);
    QTest::keyClick(check.GetHWND(), Qt::Key_Space);
    EXPECT_EQ(check.GetCheck(), 1);
    ASSERT_TRUE(support::waitUntil([&] { return parent.commands.size() == 2; }));
    EXPECT_EQ(parent.commands.back(), 101u);
}

TEST_F(PushButtons, AButtonThatIsNotFocusReactiveShowsNoFocusRectangle)
{
    // At a width of 100 the strip from x 20 to 79 that dotted() looks at lies clear of both ends.
    CZeltButtonCtrl& button = add(kPush, 100);
    QWidget* widget = button.GetHWND();
    parent.show();
    parent.activateWindow();
    // A widget gets the keyboard focus when its window is active, so the order is show, activate,
    // then focus.
    ASSERT_TRUE(support::waitUntil([&] { return parent.isActiveWindow(); }));
    widget->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return widget->hasFocus(); }));
    // The dotted focus rectangle runs along the middle, 2 pixels below its top.
    const QRgb middle = shown(0x220022);
    auto dotted = [&] {
        const QImage picture = pictureOf(widget);
        return !partNotOf(picture.copy(20, 2, 60, 1), middle).isEmpty();
    };
    // This first look proves that the strip does catch the rectangle. The focus does not change
    // before the second look, so the setting alone makes the difference.
    EXPECT_TRUE(dotted()) << "focus reactive";
    button.SetFocusReactive(false);
    EXPECT_FALSE(dotted());
    EXPECT_FALSE(button.GetFocusReactive());
}

TEST_F(PushButtons, TheFocusedButtonBecomesItsDialogsDefault)
{
    QDialog dialog;
    SolidBackground dialogBackground(&dialog);
    // The two controls are declared after the dialog and so are destroyed before it, while their
    // parent still exists.
    CZeltButtonCtrl first;
    CZeltButtonCtrl second;
    auto* one = static_cast<QPushButton*>(first.Create(&dialog, QRect(10, 10, 60, 22), 1, kPush));
    auto* two = static_cast<QPushButton*>(second.Create(&dialog, QRect(10, 40, 60, 22), 2, kPush));
    ASSERT_TRUE(one && two);
    auto* edit = new QLineEdit(&dialog);
    edit->setGeometry(10, 70, 60, 22);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(support::waitUntil([&] { return dialog.isActiveWindow(); }));
    two->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return two->hasFocus(); }));
    EXPECT_TRUE(two->isDefault());
    // The line edit cannot be a default button, so giving it the focus shows that losing the focus
    // alone does not take the default away.
    edit->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_TRUE(two->isDefault()) << "it stays the default when the focus moves on";
    one->setFocus();
    ASSERT_TRUE(support::waitUntil([&] { return one->hasFocus(); }));
    EXPECT_TRUE(one->isDefault());
    EXPECT_FALSE(two->isDefault()) << "one default in the dialog";
}
