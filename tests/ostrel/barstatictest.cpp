// Bar statics: strips of a start cap, a middle and an end cap, across or down, which pass the
// commands of the controls on them up to their parent.

#include "controlfixture.h"

#include "ostrel/controls/barstaticctrl.h"
#include "ostrel/controls/commonbuttonctrl.h"

#include "support/wait.h"

#include <QPushButton>
#include <QTest>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr std::uint32_t kChild = 0x50000000;
constexpr QRgb kStart = 0x0000cc;
constexpr QRgb kMiddleLeft = 0x00cc00;
constexpr QRgb kMiddleRight = 0x00cccc;
constexpr QRgb kEnd = 0xcc0000;

// Builds one bar from a definition and a rectangle, over a parent painted in one solid colour. The
// bar is destroyed before its skin, as members go in reverse order.
class BarStatics : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Pixels that the strip leaves uncovered read as 0x373737, which is how the tests tell
        // where a piece ends.
        background = std::make_unique<SolidBackground>(&parent, 0x373737);
    }
    // The definition starts with 1 for a strip across or 0 for one down, followed by the ids of
    // the start, middle and end pieces.
    QWidget* add(const CZeltBarStaticSkinDef& definition, QRect rectangle)
    {
        skin.SetSkinDef(definition);
        skin.Load();
        bar.SetSkin(&skin);
        return bar.Create(&parent, rectangle, 300, kChild);
    }

    std::unique_ptr<SolidBackground> background;
    CZeltBarStaticSkin skin;
    CZeltBarStaticCtrl bar;
};

} // namespace

TEST_F(BarStatics, AcrossTheMiddleIsTiledAndTheLastTileCut)
{
    QWidget* widget = add({1, 6200, 6201, 6202}, {0, 0, 100, 30});
    const QImage picture = pictureOf(widget);
    // QImage::pixel also returns alpha, so the top byte is masked off before comparing.
    auto at = [&](int x) { return picture.pixel(x, 5) & 0xFFFFFF; };
    EXPECT_EQ(at(5), shown(kStart));
    // The caps take 10 columns each, so the middle runs from 10 to 89. Tiles of 30 start at 10, 40
    // and 70, and the last has room for 20 columns. Column 35 is the 26th of the first tile, in
    // its right-hand colour, while column 89 is only the 20th of the last.
    for (int tile : {10, 40, 70})
        EXPECT_EQ(at(tile), shown(kMiddleLeft)) << "a tile from " << tile;
    EXPECT_EQ(at(35), shown(kMiddleRight)) << "the first tile whole";
    EXPECT_EQ(at(89), shown(kMiddleLeft)) << "the last one's first 20 columns only";
    EXPECT_EQ(at(95), shown(kEnd));
    EXPECT_EQ(picture.pixel(5, 27) & 0xFFFFFF, 0x373737u) << "caps keep their height";
    // The style given to Create has none of these bits, so the control added them itself.
    EXPECT_EQ(windowStyle(widget) & 0xD, 0xDu) << "made owner-drawn";
    bar.SizeToContent();
    EXPECT_EQ(widget->size(), QSize(100, 30)) << "the tallest piece";
}

TEST_F(BarStatics, DownTheMiddleIsStretchedAndAShortStripDrawsNone)
{
    QWidget* widget = add({0, 6203, 6204, 6205}, {0, 0, 20, 100});
    QImage picture = pictureOf(widget);
    EXPECT_EQ(picture.pixel(4, 5) & 0xFFFFFF, shown(kStart));
    EXPECT_EQ(picture.pixel(4, 10) & 0xFFFFFF, shown(0x00cc00)) << "the middle from 10";
    EXPECT_EQ(picture.pixel(4, 89) & 0xFFFFFF, shown(0x00cc00)) << "to 90";
    EXPECT_EQ(picture.pixel(4, 95) & 0xFFFFFF, shown(kEnd));
    // The widget is 20 wide but the strip 8, so column 12 shows the background.
    EXPECT_EQ(picture.pixel(12, 50) & 0xFFFFFF, 0x373737u) << "8 wide";
    bar.SizeToContent();
    EXPECT_EQ(widget->size(), QSize(8, 100)) << "the widest piece";

    // Two caps of 10 need 20 rows. At 15 nothing is left for the middle, so its colour may not
    // appear in any row.
    widget->resize(8, 15);
    picture = pictureOf(widget);
    for (int y = 0; y < 15; ++y)
        EXPECT_NE(picture.pixel(4, y) & 0xFFFFFF, shown(0x00cc00)) << y;
}

TEST_F(BarStatics, CommandsOfTheControlsOnTheStripReachItsParent)
{
    QWidget* widget = add({1, 6200, 6201, 6202}, {0, 0, 200, 30});
    CZeltCommonButtonCtrl button;
    // The button is a child of the strip, so its command goes to the strip first and arrives at
    // the parent only if the strip passes it on.
    auto* push = new QPushButton(widget);
    setControlId(push, 77);
    setWindowStyle(push, 0x50010000);
    ASSERT_TRUE(button.SubclassWindow(push, kCommonButtonSmall));
    QTest::mouseClick(push, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(support::waitUntil([&] { return !parent.commands.empty(); }));
    EXPECT_EQ(parent.commands, std::vector<std::uint64_t>{77});
}

TEST_F(BarStatics, AMissingPieceGivesThePlaceholderAndNoPieceAtAllAnEmptyStrip)
{
    // Only the middle, 6999, fails to load, and that alone makes the whole strip invalid.
    QWidget* widget = add({1, 6200, 6999, 6202}, {0, 0, 100, 30});
    EXPECT_FALSE(bar.SkinIsValid());
    const QImage broken = pictureOf(widget);
    EXPECT_EQ(broken.pixel(0, 0), broken.pixel(98, 0));
    EXPECT_EQ(broken.pixel(0, 0), broken.pixel(49, 14)) << "the diagonal";

    CZeltBarStaticSkin empty;
    empty.Load();
    EXPECT_TRUE(empty.IsValid()) << "nothing named, nothing missing";
}
