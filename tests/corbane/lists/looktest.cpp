/*
 * Renders a grouped table, its thumbnail grid and the column dialog under each listed widget style
 * and takes a picture of each. For the two views a pixel inside an item's icon must have the
 * icon's colour; the dialog's picture is taken without a check.
 */
#include "corbane/views/customizedialog.h"
#include "listfixture.h"
#include "styleapi/corvix.h"
#include "support/screenshot.h"

#include <QApplication>

namespace {

struct StyleChoice
{
    explicit StyleChoice(const char* key) { EXPECT_TRUE(QApplication::setStyle(key)); }
    ~StyleChoice() { QApplication::setStyle("Fusion"); }
};

// Bases are built in the order listed and destroyed in reverse, so the style is set before
// ListFixture creates its widgets and goes back to Fusion after they are gone.
class ListLook : public testing::WithParamInterface<const char*>,
                 private StyleChoice,
                 public ListFixture
{
protected:
    ListLook()
        : StyleChoice(GetParam())
    {}

    static QImage screenshot(QWidget& widget, const QString& name)
    {
        support::processPendingEvents();
        return support::screenshot(widget, name + '-' + GetParam());
    }
};

TEST_P(ListLook, BothPagesShowTheItemsPictures)
{
    const QColor color(40, 160, 90);
    QPixmap picture(32, 32);
    picture.fill(color);
    for (int row = 0; row < source.rowCount(); ++row)
        source.item(row)->setIcon(picture);
    source.item(2)->setText("a name too long for its cell");
    list.onEnableGrouping(true);
    table.collapse(model.index(1, 0));
    click(table, find("a2"));

    // The point lies 40 pixels left of the cell's centre, inside the icon.
    const QPoint icon = table.visualRect(find("a1")).center() - QPoint(40, 0);
    EXPECT_EQ(screenshot(table, "detail-view").pixelColor(table.viewport()->mapToParent(icon)),
              color);

    list.onThumbnailView();
    const QImage thumbnails = screenshot(grid, "thumbnail-view");
    const QPoint middle = grid.visualRect(find("a1")).topLeft() + QPoint(40, 40);
    EXPECT_EQ(thumbnails.pixelColor(grid.viewport()->mapToParent(middle)), color);

    CCustomizeDialog dialog(&table);
    dialog.show();
    screenshot(dialog, "column-dialog");
}

INSTANTIATE_TEST_SUITE_P(Styles, ListLook, testing::Values("Fusion", +corvix::kStyleKey));

} // namespace
