/*
 * Loads small theme files and checks which pictures, colours and animations CThemeHelper then
 * finds, and how an element is painted from them. useTheme() writes three pictures and the XML,
 * loads both as a CTheme and makes it current, and the lookups go through the static CThemeHelper.
 * The theme must therefore stay alive as long as it is queried. The last test looks at the
 * installed look instead of a written theme.
 */
#include "flickwell/theme/look.h"
#include "flickwell/theme/themehelper.h"
#include "support/files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPainter>

#include <gtest/gtest.h>

using namespace flickwell;

namespace {

void writePicture(const QString& name, QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer png;
    image.save(&png, "png");
    support::writeFile(name, png.data());
}

std::unique_ptr<CTheme> useTheme(const QByteArray& elements)
{
    // The widths 10, 1 and 12 tell the pictures apart when a test sees only a size or a run of
    // pixels.
    writePicture("red.png", {10, 4}, Qt::red);
    writePicture("green.png", {1, 4}, Qt::green);
    writePicture("blue.png", {12, 4}, Qt::blue);
    // The root tag has no special name; the reader has to accept any.
    const QString path = support::writeFile("theme.xml", "<any>" + elements + "</any>");
    auto theme = std::make_unique<CTheme>(path, QFileInfo(path).path() + '/');
    CThemeHelper::setTheme(theme.get());
    return theme;
}

QImage paintedMenuWith(const QByteArray& modes)
{
    // Held to the end of the function, since painting reads the theme through CThemeHelper.
    const auto theme = useTheme("<element name='Menu'><config " + modes + R"(/>
        <image location='green.png'/>
        <image location='red.png' position='Left'/>
        <image location='green.png' position='Center'/>
        <image location='blue.png' position='Right'/></element>)");
    QImage image(100, 20, QImage::Format_RGB32);
    // A pixel that is still black afterwards was not painted.
    image.fill(Qt::black);
    QPainter painter(&image);
    CThemeHelper::paintElement(CTheme::Menu, CTheme::None, &painter, image.rect());
    // Painting has to end before the image leaves the function, because the painter still points
    // at it.
    painter.end();
    return image;
}

} // namespace

TEST(Theme, FilesEntriesUnderTheirExactStates)
{
    // The tag in capitals and the state written with its CTheme:: prefix have to be read like the
    // plain forms.
    auto theme = useTheme(R"(
        <ELEMENT name='Menu'>
          <image location='red.png'><state type='Up'/><state type='CTheme::Checked'/></image>
          <image location='red.png' position='Left' rotation='90'><state type='Down'/></image>
          <color r='1' g='2' b='3'/>
          <color r='1' a='0'><state type='Disabled'/></color>
          <animation><state type='Foreground'/>
            <image location='red.png'/><image location='blue.png'/>
          </animation>
        </ELEMENT>
        <element name='menuitem'><image location='red.png'/></element>)");

    EXPECT_EQ(CThemeHelper::pixmap(CTheme::Menu, CTheme::Up | CTheme::Checked).size(),
              QSize(10, 4));
    // Up alone finds nothing, because the picture was filed under Up and Checked together; there
    // is no nearest match.
    EXPECT_TRUE(CThemeHelper::pixmap(CTheme::Menu, CTheme::Up).isNull());
    // The position is part of the key, and the rotation by 90 degrees turns 10 by 4 into 4 by 10.
    EXPECT_EQ(CThemeHelper::pixmap(CTheme::Menu, CTheme::Left | CTheme::Down).size(), QSize(4, 10));
    EXPECT_EQ(CThemeHelper::color(CTheme::Menu), QColor(1, 2, 3));
    EXPECT_EQ(CThemeHelper::color(CTheme::Menu, CTheme::Disabled).alpha(), 0);
    EXPECT_EQ(CThemeHelper::animationFrameCount(CTheme::Menu, CTheme::Foreground), 2);
    // Frames count from 0, so frame 1 is the blue picture, 12 wide, and frame 2 is past the end
    // and null.
    EXPECT_EQ(CThemeHelper::animationFrame(CTheme::Menu, CTheme::Foreground, 1).width(), 12);
    EXPECT_TRUE(CThemeHelper::animationFrame(CTheme::Menu, CTheme::Foreground, 2).isNull());
    // Element names, unlike tags, must match in case: "menuitem" does not fill MenuItem.
    EXPECT_TRUE(CThemeHelper::pixmap(CTheme::MenuItem).isNull());

    // Destroying the theme must also withdraw it from CThemeHelper, so later lookups give an
    // invalid colour instead of reaching a dead object.
    theme.reset();
    EXPECT_FALSE(CThemeHelper::color(CTheme::Menu).isValid());
}

TEST(Theme, KeepsWhatCameBeforeAFault)
{
    // The first fault is well-formed XML with rotation and mirroring combined, the second is
    // broken XML. Reading stops at either: the Menu colour before it stays and the ToolTip colour
    // after it is never read.
    for (const char* fault :
         {"<image location='red.png' rotation='90' mirror_vertical='true'/>", "<<"}) {
        const auto theme = useTheme(QByteArray("<element name='Menu'><color r='9'/>") + fault
                                    + "</element><element name='ToolTip'><color r='9'/></element>");
        EXPECT_TRUE(CThemeHelper::color(CTheme::Menu).isValid()) << fault;
        EXPECT_FALSE(CThemeHelper::color(CTheme::ToolTip).isValid()) << fault;
    }
}

TEST(Theme, PaintsByItsModes)
{
    // Across 100 pixels, red takes 0 to 9, blue the last 12 from 88, and green stretches over 10
    // to 87. The fixed height of 4 leaves row 0 bare.
    const QImage strip = paintedMenuWith("mode_x='Flexible' mode_y='Fixed'");
    EXPECT_EQ(strip.pixelColor(9, 10), Qt::red);
    EXPECT_EQ(strip.pixelColor(10, 10), Qt::green);
    EXPECT_EQ(strip.pixelColor(87, 10), Qt::green);
    EXPECT_EQ(strip.pixelColor(88, 10), Qt::blue);
    EXPECT_EQ(strip.pixelColor(50, 0), Qt::black);

    // With the height scaled, the same strip reaches row 0.
    EXPECT_EQ(paintedMenuWith("mode_x='Flexible' mode_y='Scaled'").pixelColor(0, 0), Qt::red);
    // A missing mode_y and these two pairs of modes leave the middle unpainted.
    for (const char* modes : {"mode_x='Flexible'", "mode_x='Fixed' mode_y='Scaled'",
                              "mode_x='Flexible' mode_y='Flexible'"})
        EXPECT_EQ(paintedMenuWith(modes).pixelColor(49, 10), Qt::black) << modes;
}

TEST(Skin, HasEveryButtonIconInEveryState)
{
    ASSERT_TRUE(installLook());
    const QMetaEnum elements = QMetaEnum::fromType<CTheme::Element>();
    // Relies on the order of the enumeration: an icon added between these two ends is checked as
    // well. The two values skipped below lie in the range but are not button icons.
    for (int element = CTheme::CloseIcon; element <= CTheme::CancelTransferIcon; ++element) {
        if (element == CTheme::ApplicationIcon || element == CTheme::Player)
            continue;
        for (const int state : {CTheme::Up, CTheme::RollOver, CTheme::Down, CTheme::Disabled})
            EXPECT_FALSE(CThemeHelper::pixmap(element, state).isNull())
                << elements.valueToKey(element);
    }
    EXPECT_EQ(CThemeHelper::animationFrameCount(CTheme::BusyBar, CTheme::Foreground), 4);
}
