// Statics: their text in the style's format over the parent's background, and their four skins.

#include "controlfixture.h"

#include "ostrel/controls/staticctrl.h"
#include "ostrel/core/zeltlib.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

using namespace ostrel;
using namespace ostreltest;

namespace {

constexpr QRgb kParentColour = 0x373737;
constexpr std::uint32_t kChild = 0x50000000;

// Members go in reverse order of declaration, so the controls are destroyed before the background,
// and both before anything ControlTest holds.
class Statics : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        background = std::make_unique<SolidBackground>(&parent, kParentColour);
    }
    // The control stays in statics, so it outlives the call and last() can reach it. A fixed font
    // at 12 pixels and white text give every test the same ink to measure against the parent's
    // dark colour.
    QWidget* add(std::uint32_t style, const QString& text, QRect rectangle = {10, 10, 200, 60})
    {
        auto& control = statics.emplace_back(std::make_unique<CZeltStaticCtrl>());
        QWidget* widget = control->Create(&parent, rectangle, 100, style);
        static_cast<QLabel*>(widget)->setText(text);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        widget->setFont(font);
        control->SetTextColor(0x00FFFFFF);
        return widget;
    }
    // The control of the latest add(). Calling it before the first add() is undefined, since the
    // vector is still empty.
    CZeltStaticCtrl& last() { return *statics.back(); }

    std::unique_ptr<SolidBackground> background;
    std::vector<std::unique_ptr<CZeltStaticCtrl>> statics;
};

} // namespace

// The text is far wider than 200 pixels at this font size, so the wrapping styles need several
// lines, while 0x8 has to keep it on one, less than 20 pixels high.
TEST_F(Statics, TextLiesWhereTheStyleBitsPutItOverTheParentsBackground)
{
    enum Place { kLeft, kCentre, kRight };
    const struct
    {
        std::uint32_t style;
        Place place;
        bool oneLine;
    } cases[] = {
        {0x0, kLeft, false}, {0x1, kCentre, false}, {0x2, kRight, false}, {0x8, kLeft, true}};
    const QString text = QStringLiteral("Phone memory is almost full now, so sync fewer items");
    for (const auto& test : cases) {
        QWidget* widget = add(kChild | test.style, text);
        const QRect ink = partNotOf(pictureOf(widget), kParentColour);
        ASSERT_FALSE(ink.isEmpty()) << test.style;
        // Positions are the widget's own, with columns 0 to 199: left text starts in columns 0 to
        // 2, right text ends in 197 to 199. The centred case gets 8 pixels of play around 100,
        // because wrapped lines differ in length.
        if (test.place == kLeft) {
            EXPECT_LT(ink.left(), 3) << test.style;
        } else if (test.place == kRight) {
            EXPECT_GT(ink.right(), 196) << test.style;
        } else {
            EXPECT_NEAR(ink.center().x(), 100, 8) << test.style;
        }
        EXPECT_EQ(ink.height() < 20, test.oneLine) << test.style << " wraps otherwise";
        if (test.oneLine) {
            // A line less than 20 pixels high, centred in 60, starts at 20 or lower down; 15
            // leaves some margin.
            EXPECT_GT(ink.top(), 15) << test.style << " lies in the middle";
        } else {
            EXPECT_LT(ink.top(), 4) << test.style << " starts at the top";
        }
        // The next case puts its widget in the same rectangle, so this one has to go first. Its
        // control stays in statics until the fixture ends.
        delete widget;
    }
}

// With mnemonics on, the first ampersand escapes the second and one is drawn; with 0x80 both are.
// Font and line style are the same for the two, so the width differs by one glyph, which is wider
// than the margin of 3 pixels.
TEST_F(Statics, AnAmpersandIsAMnemonicUnlessTheStyleSaysNoPrefix)
{
    QWidget* marked = add(kChild | 0x8, QStringLiteral("&&"));
    QWidget* plain = add(kChild | 0x8 | 0x80, QStringLiteral("&&"), {10, 80, 200, 20});
    const int markedWidth = partNotOf(pictureOf(marked), kParentColour).width();
    const int plainWidth = partNotOf(pictureOf(plain), kParentColour).width();
    EXPECT_GT(plainWidth, markedWidth + 3) << "two ampersands against one";
}

TEST_F(Statics, VerticalAlignmentMovesTheTextsTop)
{
    const QRect area(0, 0, 50, 100);
    // 100 - 30 = 70. A text of 130 in the same area would start at -30, so the top is held at 0
    // and the text's beginning stays in view.
    EXPECT_EQ(CZeltStaticCtrl::alignedTextArea(area, CZeltStaticCtrl::kAlignBottom, 30).top(), 70);
    EXPECT_EQ(CZeltStaticCtrl::alignedTextArea(area, CZeltStaticCtrl::kAlignBottom, 130).top(), 0);
    const QRect centred =
        CZeltStaticCtrl::alignedTextArea(QRect(0, 0, 50, 101), CZeltStaticCtrl::kAlignCentre, 31);
    // Both ends match halves rounded down: 50 - 15 = 35 and 50 + 15 = 65, which makes the area 30
    // high for a text of 31.
    EXPECT_EQ(centred.top(), 35);
    EXPECT_EQ(centred.top() + centred.height(), 65);

    QWidget* widget = add(kChild, QStringLiteral("Bottom"), {10, 10, 200, 100});
    last().SetVerticalAlignment(CZeltStaticCtrl::kAlignBottom);
    const QRect ink = partNotOf(pictureOf(widget), kParentColour);
    // The text's block ends at the widget's bottom, row 100, so its ink may start no higher than
    // 100 less the text's height.
    EXPECT_GT(ink.top(), 100 - last().GetTextHeight() - 1);
}

TEST_F(Statics, TheColourIsTheControlsOwnAndGreyWhileDisabled)
{
    QWidget* first = add(kChild | 0x8, QStringLiteral("█████"));
    last().SetTextColor(0x000000FF);
    QWidget* second = add(kChild | 0x8, QStringLiteral("█████"), {10, 80, 200, 20});
    // The texts are full blocks, so the ink's centre falls inside solid colour and not on a
    // smoothed edge. The mask drops the alpha that pixel() returns.
    auto solid = [](QWidget* widget) {
        const QImage picture = pictureOf(widget);
        const QRect ink = partNotOf(picture, kParentColour);
        return picture.pixel(ink.center()) & 0xFFFFFF;
    };
    EXPECT_EQ(solid(first), 0xFF0000u) << "red, as 0x00BBGGRR";
    EXPECT_EQ(solid(second), 0xFFFFFFu) << "no later control inherits the colour";
    second->setEnabled(false);
    EXPECT_EQ(solid(second), 0xCECECEu);

    // Made without add(), which would already have set a text colour.
    CZeltStaticCtrl fresh;
    fresh.Create(&parent, {10, 120, 100, 20}, 0, kChild | 0x8);
    static_cast<QLabel*>(fresh.GetHWND())->setText(QStringLiteral("███"));
    EXPECT_EQ(solid(fresh.GetHWND()), 0x000000u) << "black until a colour is set";
}

TEST_F(Statics, SetTextAlignmentReplacesTheTwoLowBits)
{
    QWidget* widget = add(kChild | 0x1 | 0x80, QStringLiteral("x"));
    last().SetTextAlignment(CZeltStaticCtrl::SS_RIGHT);
    // 0x1 has to become 0x2. Adding the new bits without clearing the old ones would give 0x3, and
    // the bits above the two, 0x80 among them, must survive.
    EXPECT_EQ(windowStyle(widget), kChild | 0x2 | 0x80);
}

TEST_F(Statics, ABitmapSkinStretchesOrKeepsItsSizeAndAMissingOneShowsTheText)
{
    CZeltStaticBitmapSkin stretched;
    // The definition's second value decides the size: 1 stretches the picture over the control, 0
    // leaves it at its own.
    stretched.SetSkinDef({6400, 1, 0});
    stretched.Load();
    CZeltStaticBitmapSkin natural;
    natural.SetSkinDef({6400, 0, 0});
    natural.Load();
    CZeltStaticBitmapSkin missing;
    missing.SetSkinDef({6999, 1, 0});
    missing.Load();
    EXPECT_FALSE(missing.IsValid());

    QWidget* first = add(kChild, QString(), {0, 0, 40, 30});
    last().SetSkin(&stretched);
    // The last pixel of a 40 by 30 control: the picture covers it only when stretched. At its
    // natural size it still covers (19, 9) below but no longer (25, 15).
    EXPECT_EQ(pixelOf(first, {39, 29}), shown(0x123456));
    QWidget* second = add(kChild, QString(), {0, 40, 40, 30});
    last().SetSkin(&natural);
    EXPECT_EQ(pixelOf(second, {19, 9}), shown(0x123456));
    EXPECT_EQ(pixelOf(second, {25, 15}), kParentColour);
    QWidget* third = add(kChild | 0x8, QStringLiteral("█████"), {0, 80, 100, 20});
    last().SetSkin(&missing);
    EXPECT_FALSE(partNotOf(pictureOf(third), kParentColour).isEmpty())
        << "its text, no placeholder";
}

TEST_F(Statics, AGradientRunsColumnByColumnFromTheLeftColourToTheRightOne)
{
    // Blue rises by 255 / 255 = 1 a column, so column 100 holds 100. The last column holds 254,
    // not 255: the right colour would be reached one column past the end.
    const std::vector<COLORREF> exact =
        CZeltStaticGradientSkin::columnColours({0x00000000, 0x00FF0000}, 255);
    ASSERT_EQ(exact.size(), 255u);
    EXPECT_EQ(exact[0], 0u);
    EXPECT_EQ(exact[100], 0x00640000u) << "blue 100";
    EXPECT_EQ(exact[254], 0x00FE0000u);

    // The default pair's left colour lies above its right one; neither end wraps.
    const CZeltStaticGradientSkinDef fallback;
    const std::vector<COLORREF> falling = CZeltStaticGradientSkin::columnColours(fallback, 100);
    EXPECT_EQ(falling.front(), fallback.m_clrLeft);
    // The low byte of a COLORREF is red. A falling difference computed without a sign would wrap
    // and show up here as a jump upwards.
    for (std::size_t x = 1; x < falling.size(); ++x)
        ASSERT_LE(falling[x] & 0xFF, falling[x - 1] & 0xFF) << "red falls steadily at " << x;
    // The last of 100 columns is still a hundredth of the way from the end, so about 2.3 remains
    // of a left red near 230.
    EXPECT_NEAR(double(falling.back() & 0xFF), 2.3, 1.0) << "red reaches the right colour's 0";

    CZeltStaticGradientSkin solid;
    // Equal ends give one colour in each column, so the first and last pixels can be compared
    // exactly. 0x00102030 is a COLORREF; the picture holds it as 0x302010.
    solid.SetSkinDef({0x00102030, 0x00102030});
    QWidget* widget = add(kChild, QString(), {0, 0, 30, 10});
    last().SetSkin(&solid);
    EXPECT_EQ(pixelOf(widget, {0, 0}), 0x302010u);
    EXPECT_EQ(pixelOf(widget, {29, 9}), 0x302010u);
}

TEST_F(Statics, AChromeFramesTheControlAndNeedsAllNinePieces)
{
    CZeltStaticChromeSkin chrome;
    chrome.SetSkinDef({{6410, 6411, 6412, 6413, 6414, 6415, 6416, 6417, 6418}});
    chrome.Load();
    ASSERT_TRUE(chrome.IsValid());
    QWidget* widget = add(kChild, QString(), {0, 0, 100, 40});
    last().SetSkin(&chrome);
    const QImage picture = pictureOf(widget);
    // The centre reaches from (10, 10) to (89, 29) and the corner starts at (90, 30), so the frame
    // is 10 pixels wide in this 100 by 40 control. Probes on both sides of that seam catch a piece
    // that is one pixel off.
    const struct
    {
        QPoint at;
        QRgb colour;
    } probes[] = {{{0, 0}, 0x100000},   {{50, 5}, 0x200000},  {{95, 0}, 0x300000},
                  {{0, 35}, 0x400000},  {{50, 35}, 0x500000}, {{99, 39}, 0x600000},
                  {{5, 20}, 0x700000},  {{10, 10}, 0x800000}, {{89, 29}, 0x800000},
                  {{90, 30}, 0x600000}, {{95, 20}, 0x900000}};
    for (const auto& probe : probes)
        EXPECT_EQ(picture.pixel(probe.at) & 0xFFFFFF, shown(probe.colour))
            << probe.at.x() << "," << probe.at.y();

    CZeltStaticChromeSkin partial;
    partial.SetSkinDef({{6410, 6411, 6412, 6413, 6999, 6415, 6416, 6417, 6418}});
    partial.Load();
    EXPECT_FALSE(partial.IsValid());
    partial.SetSkinDef(chrome);
    partial.Load();
    EXPECT_TRUE(partial.IsValid()) << "loading again validates again";
}

TEST_F(Statics, AStaticWithASkinPaintsTheBackgroundOfTheControlsOnIt)
{
    CZeltStaticGradientSkin solid;
    solid.SetSkinDef({0x00443322, 0x00443322});
    QWidget* host = add(kChild, QString(), {0, 0, 200, 100});
    last().SetSkin(&solid);
    CZeltStaticCtrl child;
    // The label has no text, so its pixels show nothing but the background it takes from the host.
    QWidget* label = child.Create(host, {10, 10, 80, 20}, 0, kChild | 0x8);
    EXPECT_EQ(pixelOf(label, {70, 10}), 0x223344u);

    CZeltStaticBitmapSkin missing;
    missing.SetSkinDef({6999, 1, 0});
    missing.Load();
    // Still the host's control, since child is a local and never entered statics.
    last().SetSkin(&missing);
    // Sent after the skin is replaced and before the label is drawn again, so that a background
    // kept from the old skin is not used.
    sendSkinMessage(host, WM_SKIN_INVALIDATEBACKBUFFER);
    EXPECT_EQ(pixelOf(label, {70, 10}), kParentColour) << "an invalid skin still serves its own "
                                                          "background";
}

TEST_F(Statics, AnIconSkinDrawsItsIconAtTheCornerAndIsValidWithoutOne)
{
    CZeltStaticIconSkin icon;
    icon.SetSkinDef({CZeltLib::m_hInstRes, 34007, 0});
    icon.Load();
    EXPECT_TRUE(icon.IsValid());
    EXPECT_FALSE(icon.icon().isNull());
    QWidget* widget = add(kChild, QString(), {0, 0, 60, 60});
    last().SetSkin(&icon);
    EXPECT_EQ(pixelOf(widget, {2, 2}), 0x000000u) << "the black picture, scaled to the icon size";
    // The icon keeps its size in the corner and is not stretched over the 60 by 60 control.
    EXPECT_EQ(pixelOf(widget, {50, 50}), kParentColour);

    CZeltStaticIconSkin missing;
    missing.SetSkinDef({CZeltLib::m_hInstRes, 34999, 0});
    missing.Load();
    // Unlike the bitmap and chrome skins, which are invalid when a picture is missing.
    EXPECT_TRUE(missing.IsValid()) << "valid, and empty";
    EXPECT_TRUE(missing.icon().isNull());
}

TEST_F(Statics, WithoutAModuleAnIconSkinShowsTheSystemsIcon)
{
    CZeltStaticIconSkin warning;
    warning.SetSkinDef({nullptr, 32515, 0});
    warning.Load();
    EXPECT_TRUE(warning.IsValid());
    ASSERT_FALSE(warning.icon().isNull());
    const QIcon expected = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // QIcon has no comparison, so the two are compared as rendered pictures of the same size.
    EXPECT_EQ(warning.icon().pixmap(32).toImage(), expected.pixmap(32).toImage());

    CZeltStaticIconSkin theThemes;
    // The id that loads from the resource module in the test before; with a null module it finds
    // nothing.
    theThemes.SetSkinDef({nullptr, 34007, 0});
    theThemes.Load();
    EXPECT_TRUE(theThemes.icon().isNull()) << "the theme's pictures are not the system's icons";
}
