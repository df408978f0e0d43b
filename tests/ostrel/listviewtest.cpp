// List views: restyled as a report of rows that the owner draws, under a header painted here.

#include "controlfixture.h"

#include "ostrel/controls/listviewctrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

using namespace ostrel;
using namespace ostreltest;

namespace {

// Attaches one control to a two-column list before each test. The control is a member of this
// class and so is destroyed before anything the base fixture holds.
class ListViews : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        list = new QTreeWidget(&parent);
        list->setGeometry(10, 10, 300, 150);
        list->setHeaderLabels({QStringLiteral("Phone"), QStringLiteral("Connection")});
        // The widths matter below: the first section covers x 0 to 99, so its separator is looked
        // for at x 99.
        list->header()->resizeSection(0, 100);
        list->header()->resizeSection(1, 80);
        setWindowStyle(list, 0x50800002);
        ASSERT_TRUE(control.SubclassWindow(list));
    }

    QTreeWidget* list = nullptr;
    CZeltListViewCtrl control;
};

} // namespace

TEST_F(ListViews, TheListBecomesABorderedReportOfOwnerDrawnRows)
{
    // SetUp gave 0x50800002. The upper half 0x5080 is kept, and the lower half changes from 0x0002
    // to 0x0401.
    EXPECT_EQ(windowStyle(list), 0x50800401u) << "report view, owner drawn, bordered";
    EXPECT_FALSE(list->rootIsDecorated());
    EXPECT_TRUE(list->uniformRowHeights());
    EXPECT_FALSE(control.SubclassWindow(list)) << "attached already";
    EXPECT_NEAR(QFontMetrics(list->header()->font()).height(), 19, 1) << "the header font";
}

TEST_F(ListViews, SeparatorsStandAtTheEndOfEachColumn)
{
    // The line stands on the section's last pixel, 0 + 100 - 1 = 99, and is centred: (20 - 8) / 2
    // = 6 down to 6 + 8 - 1 = 13. The next section ends at 100 + 80 - 1 = 179.
    const QLine first = CZeltListViewCtrl::separatorOf(QRect(0, 0, 100, 20), 8);
    EXPECT_EQ(first, QLine(99, 6, 99, 13));
    const QLine second = CZeltListViewCtrl::separatorOf(QRect(100, 0, 80, 20), 8);
    EXPECT_EQ(second, QLine(179, 6, 179, 13));
}

TEST_F(ListViews, TheHeaderFadesDownToItsLineWithTheTitlesInTheThemesColour)
{
    QHeaderView* header = list->header();
    // A header view paints its sections in its viewport, so the picture is taken of that.
    const QImage picture = pictureOf(header->viewport());
    const int bottom = picture.height() - 1;
    EXPECT_EQ(picture.pixel(50, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(50, bottom) & 0xFFFFFF, 0xD2D2D2u) << "the line";
    EXPECT_EQ(picture.pixel(99, picture.height() / 2) & 0xFFFFFF, 0xD2D2D2u) << "a separator";
    EXPECT_NE(picture.pixel(99, 1) & 0xFFFFFF, 0xD2D2D2u) << "a short one";
    // Collects the title's pixels in the first column, leaving out the separator at x 99 and the
    // bottom line. If none is dark enough, the rectangle's left stays 0 and darkest stays 255, so
    // both checks below fail.
    int darkest = 255;
    QRect title;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < 99; ++x)
            if (qRed(picture.pixel(x, y)) < 0xC0) {
                title |= QRect(x, y, 1, 1);
                darkest = std::min(darkest, qRed(picture.pixel(x, y)));
            }
    EXPECT_GE(title.left(), 10) << "from the indent";
    EXPECT_LE(darkest, 12) << "red 10 of the theme's 10,20,30";
}

TEST_F(ListViews, DetachingGivesTheHeaderItsOwnPaintingBack)
{
    // Taken while the control is attached, since the later picture has to be compared with it.
    const QImage skinned = pictureOf(list->header()->viewport());
    EXPECT_EQ(control.UnsubclassWindow(false), list);
    const QImage stock = pictureOf(list->header()->viewport());
    EXPECT_NE(skinned, stock);
}

TEST_F(ListViews, DrawnIntoABufferTheListHasItsGradientOutline)
{
    const QSize size = list->size();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture's pixels are read.
        QPainter painter(&picture);
        CZeltGraphics graphics(painter);
        control.Draw(&graphics, size.width(), size.height());
    }
    EXPECT_NEAR(qRed(picture.pixel(size.width() / 2, 0)), 0x65, 4) << "dark at the top";
    EXPECT_NEAR(qRed(picture.pixel(size.width() / 2, size.height() - 1)), 0xAD, 4)
        << "light at the bottom";
    // The centre keeps the white it was filled with, so Draw paints the outline and not the
    // inside.
    EXPECT_EQ(picture.pixel(size.width() / 2, size.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
}
