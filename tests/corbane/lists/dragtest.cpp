/*
 * Checks dragging and selecting in a detail view that shows its rows through a filter model. The
 * fixture chains a source of three rows, the filter model and the view, and the tests call the
 * view's methods directly instead of moving the mouse. The dragged data is judged by dropping it
 * into a plain model.
 */
#include "corbane/filter/filtermodel.h"
#include "corbane/views/detailview.h"

#include <QDrag>
#include <QMimeData>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Makes two methods of the view callable from the tests without changing them.
struct OpenDetailView : CDetailView
{
    using CDetailView::selectChildren;
    using CDetailView::startDrag;
};

struct ThreeRows : testing::Test
{
    ThreeRows()
    {
        for (const char* name : {"a", "b", "c"})
            source.appendRow({new QStandardItem(name), new QStandardItem("more")});
        source.item(1)->appendRow({new QStandardItem("child"), new QStandardItem("more")});
        model.setSourceModel(&source);
        view.setModel(&model);
        view.show();
    }

    // The order matters for the end: the view is destroyed first, then the model it shows, then
    // the source.
    QStandardItemModel source;
    CFilterModel model{nullptr};
    OpenDetailView view;
};

} // namespace

TEST_F(ThreeRows, ADragCarriesTheSelectedRowsAndTheirPicture)
{
    view.setCurrentIndex(model.index(2, 0));
    view.startDrag(Qt::MoveAction);

    const QDrag* drag = view.findChild<QDrag*>();
    ASSERT_TRUE(drag);
    // A move was requested, but the drag offers only a copy, so a drop elsewhere cannot take rows
    // out of the list.
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
    EXPECT_EQ(drag->pixmap().size(), view.visualRect(model.index(2, 0)).size());

    QStandardItemModel target;
    // QStandardItemModel accepts only Qt's own item format, so a successful drop proves the format
    // as well as the contents.
    ASSERT_TRUE(target.dropMimeData(drag->mimeData(), Qt::CopyAction, 0, 0, {}));
    EXPECT_EQ(target.rowCount(), 1);
    EXPECT_EQ(target.index(0, 0).data(), "c");
}

TEST_F(ThreeRows, SelectChildrenTakesARowWithAllBelowIt)
{
    QItemSelection selection;
    // Row "b" and its child have two columns each, which makes 4 indexes.
    EXPECT_EQ(view.selectChildren(model.index(1, 0), selection).indexes().size(), 4);
}
