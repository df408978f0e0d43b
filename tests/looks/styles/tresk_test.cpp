/*
 * Draws controls of the installed style onto small transparent images and compares whole images or
 * single pixels. The fixture installs the style as it is constructed, so test bodies can draw at
 * once. Bars share one size; the row test fills its own option.
 */
#include "looks/styles/styletest.h"
#include "styleapi/stepbaroption.h"
#include "styleapi/tresk.h"

using namespace tresk;

namespace looks {
namespace {

class Tresk : public StyleTest
{
protected:
    QImage bar(QStyle::ControlElement element, QStyleOptionProgressBar&& option, int maximum,
               int progress)
    {
        option.rect = QRect(0, 0, 199, 10);
        option.maximum = maximum;
        option.progress = progress;
        return paintOn({199, 10},
                       [&](QPainter* painter) { m_style.drawControl(element, &option, painter); });
    }

    QStyle& m_style = install(kStyleKey);
};

TEST_F(Tresk, AnEmptyRangeShowsNoFill)
{
    for (const auto element : {QStyle::CE_ProgressBar, CE_StepProgressBar}) {
        EXPECT_EQ(bar(element, {}, 0, 0), bar(element, {}, 10, 0));
        // Without this, the equality above would also pass for a style that paints no fill at all.
        EXPECT_NE(bar(element, {}, 10, 5), bar(element, {}, 10, 0));
    }
}

TEST_F(Tresk, OnlyTheStepOptionGetsMarks)
{
    styleapi::StepBarOption steps;
    steps.stepCount = 4;
    const QColor mark(254, 254, 254);
    // Both bars are full, so how far the fill reaches cannot explain a difference at this pixel.
    EXPECT_EQ(bar(CE_StepProgressBar, std::move(steps), 4, 4).pixelColor(98, 3), mark);
    EXPECT_NE(bar(CE_StepProgressBar, {}, 4, 4).pixelColor(98, 3), mark);
}

TEST_F(Tresk, ARowHandsItsItemTheContentBoxAndTextColour)
{
    struct Item : RowItem
    {
        void paint(QPainter* painter, const QStyleOption& option, int) const override
        {
            painter->fillRect(option.rect, option.palette.text());
        }
    } item;
    ItemRowOption row;
    row.rect = row.highlightRect = QRect(0, 0, 40, 10);
    row.selected = true;
    row.item = &item;
    row.itemWidth = 20;
    row.itemHeight = 10;
    const QImage image = paintOn(
        {40, 10}, [&](QPainter* painter) { m_style.drawControl(CE_ItemRow, &row, painter); });
    // The item's white starts at x = 5 and pixel 4 still shows the row's selection, so the content
    // box is inset by 5.
    EXPECT_EQ(image.pixelColor(4, 5), QColor(122, 190, 223));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

} // namespace
} // namespace looks
