/*
 * Paints menu items and a scroll bar slider with CStyle into images in memory and checks the
 * colour of chosen pixels. useTheme() writes a small theme of flat colours to disk, loads it and
 * makes it current; painted() then draws one element over a plain ground. The test has to hold the
 * returned theme while it paints, because CThemeHelper gets a plain pointer to it. The last test
 * clears the theme to see which sizes remain.
 */
#include "flickwell/theme/style.h"
#include "flickwell/theme/themehelper.h"
#include "support/files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QStyleOption>

#include <gtest/gtest.h>

using namespace flickwell;

namespace {

// Opaque black; a pixel of another colour counts as painted.
constexpr QRgb kGround = 0xff000000;

// Returns the bare file name, because the theme is loaded with the directory as a separate prefix.
QString picture(const QString& name, QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer png;
    image.save(&png, "png");
    return QFileInfo(support::writeFile(name, png.data())).fileName();
}

/// A slider of pieces 5, 10 and 5 pixels long, with a filler of its own colour.
std::unique_ptr<CTheme> useTheme()
{
    // An empty place leaves out the position attribute, and that is what makes a picture the
    // filler between the placed pieces.
    const auto piece = [](const QString& name, int length, const QColor& color,
                          const QString& place) {
        const QString location = picture(name + ".png", {8, length}, color);
        return u"<image location='%1' %2><state type='Vertical'/></image>"_qs.arg(
            location, place.isEmpty() ? QString() : "position='" + place + "'");
    };
    const QString slider = piece("top", 5, Qt::red, "Top") + piece("grip", 10, Qt::green, "Middle")
                           + piece("bottom", 5, Qt::blue, "Bottom")
                           + piece("filler", 1, Qt::yellow, {});
    const QString path = support::writeFile("theme.xml", uR"(<theme>
        <element name='ScrollBarSlider'>%1</element>
        <element name='MenuItemText'><color r='255' g='255' b='255'/></element>
        <element name='MenuItemSeparator'><color r='255' g='0' b='255'/></element>
        </theme>)"_qs.arg(slider)
                                                             .toUtf8());
    auto theme = std::make_unique<CTheme>(path, QFileInfo(path).path() + '/');
    // The caller keeps ownership; this passes on a plain pointer.
    CThemeHelper::setTheme(theme.get());
    return theme;
}

QImage painted(const CStyle& style, QStyle::ControlElement element, const QStyleOption& option)
{
    // The image also covers the offset of the rectangle, so an element is painted where its option
    // puts it: a rectangle at y 20 with height 60 gives an image 80 high.
    QImage image(option.rect.size() + QSize(option.rect.x(), option.rect.y()),
                 QImage::Format_ARGB32);
    image.fill(kGround);
    QPainter painter(&image);
    style.drawControl(element, &option, &painter);
    return image;
}

QStyleOptionMenuItem menuItem(const QString& text, QStyleOptionMenuItem::CheckType check)
{
    QStyleOptionMenuItem item;
    // The separator positions checked below depend on this size of 120 by 18.
    item.rect = QRect(0, 0, 120, 18);
    item.state = QStyle::State_Enabled;
    item.text = text;
    item.checkType = check;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    return item;
}

// Finds the leftmost column with a painted pixel, or -1 if the image is still bare.
int firstLitColumn(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != kGround)
                return x;
        }
    }
    return -1;
}

} // namespace

TEST(Style, MenuItemsLeaveACheckColumnOnlyWhenCheckable)
{
    const auto theme = useTheme();
    const CStyle style;
    const int plain = firstLitColumn(
        painted(style, QStyle::CE_MenuItem, menuItem("I", QStyleOptionMenuItem::NotCheckable)));
    const int checkable = firstLitColumn(
        painted(style, QStyle::CE_MenuItem, menuItem("I", QStyleOptionMenuItem::NonExclusive)));
    // Also catches an empty picture: -1 for both images would otherwise show up only as a
    // difference of 0.
    ASSERT_GE(plain, 5);
    // Both items have the same text, so the shift of 12 pixels is the check column alone.
    EXPECT_EQ(checkable - plain, 12);

    QStyleOptionMenuItem separator = menuItem({}, QStyleOptionMenuItem::NotCheckable);
    separator.menuItemType = QStyleOptionMenuItem::Separator;
    const QImage line = painted(style, QStyle::CE_MenuItem, separator);
    // The line lies at half the height, 18 / 2 = 9, and runs from x 2 to 116. That leaves 2 bare
    // columns on the left and 3 on the right of the 120.
    EXPECT_EQ(line.pixel(2, 9), qRgb(255, 0, 255));
    EXPECT_EQ(line.pixel(116, 9), qRgb(255, 0, 255));
    EXPECT_EQ(line.pixel(1, 9), kGround);
    EXPECT_EQ(line.pixel(117, 9), kGround);
    EXPECT_EQ(line.pixel(50, 8), kGround);
}

TEST(Style, SliderPiecesAreLaidEndToEnd)
{
    const auto theme = useTheme();
    const CStyle style;
    QStyleOptionSlider slider;
    // Starting at y 20 instead of 0 shows that the pieces are placed relative to the rectangle.
    slider.rect = QRect(0, 20, 8, 60);
    slider.state = QStyle::State_Enabled;
    const QImage image = painted(style, QStyle::CE_ScrollBarSlider, slider);

    // Rows count from the top of the slider. Of its 60 pixels the pieces take 5 + 10 + 5, and the
    // other 40 are shared equally by the two fillers: 5 to 24 and 35 to 54.
    const struct
    {
        int from;
        int to;
        QRgb color;
    } runs[] = {{0, 4, qRgb(255, 0, 0)},
                {5, 24, qRgb(255, 255, 0)},
                {25, 34, qRgb(0, 255, 0)},
                {35, 54, qRgb(255, 255, 0)},
                {55, 59, qRgb(0, 0, 255)}};
    for (const auto& [from, to, color] : runs) {
        for (int y = from; y <= to; ++y)
            EXPECT_EQ(image.pixel(4, 20 + y), color) << y;
    }
}

TEST(Style, WithoutAThemeThemedPartsHaveNoSize)
{
    CThemeHelper::setTheme(nullptr);
    const CStyle style;
    // Sizes taken from the theme fall to 0 without one, while the menu bar margin below does not
    // depend on it.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    QStyleOptionHeader header;
    header.text = "Name";
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_HeaderSection, &header, {}, nullptr).height(), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuBarHMargin), 180);
}
