/*
 * Runs the picture view and the table of the import dialog in real windows and sends them key and
 * mouse input, to fix when a typed name reaches the model. The fixture shows a picture view over
 * three rows, and renameTo() leaves text in the editor of row 0 without committing it. Each rename
 * test of that view then clicks another row and checks which key stores, drops or replaces the
 * waiting text. The table is tested separately, with its own delegate and model.
 */
#include "flickwell/dialogs/import/importdetailview.h"
#include "flickwell/dialogs/import/importthumbnailview.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace flickwell;
using support::waitUntil;

namespace {

// The owner deletes the model, so callers can keep the plain pointer.
QStandardItemModel* names(QObject* owner)
{
    auto* model = new QStandardItemModel(owner);
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
        model->appendRow(new QStandardItem(QString::fromLatin1(name)));
    return model;
}

class ImportPictures : public testing::Test
{
protected:
    void SetUp() override
    {
        view.setModel(model);
        view.resize(500, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QModelIndex item(int row) const { return model->index(row, 0); }
    // Looked up afresh on each call, because an editor may be hidden, deleted or replaced between
    // two steps.
    QLineEdit* editor() const { return view.viewport()->findChild<QLineEdit*>(); }
    void renameTo(const QString& text)
    {
        view.setCurrentIndex(item(0));
        QTest::keyClick(&view, Qt::Key_F2);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(editor());
        editor()->setText(text);
    }
    void clickOn(int row)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(item(row)).center());
    }

    ImportThumbnailView view;
    // Must stay below view: the model takes view as its parent, and members are initialised in
    // declaration order.
    QStandardItemModel* model = names(&view);
};

TEST_F(ImportPictures, CellsKeepTheirSizeWhenTheViewIsNarrowerThanOne)
{
    const QSize cell(100, 100 + view.fontMetrics().height());
    EXPECT_EQ(view.visualRect(item(0)).size(), cell);
    view.resize(90, 400);
    // 90 is less than the cell width of 100, so a view that shrank its cells to fit would fail
    // below.
    ASSERT_TRUE(waitUntil([this] { return view.viewport()->width() < 90; }));
    EXPECT_EQ(view.visualRect(item(0)).size(), cell);
}

TEST_F(ImportPictures, RenameLeftByAClickWaitsForReturnAndGoesToTheEditedItem)
{
    renameTo("x.mp4");
    clickOn(2);
    ASSERT_TRUE(waitUntil([this] { return !editor() || !editor()->isVisible(); }));
    EXPECT_EQ(item(0).data().toString(), "a.mp4");

    // Return goes to the view after row 2 was clicked, so the text must follow the edited row, not
    // the clicked one.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(item(0).data().toString(), "x.mp4");
    EXPECT_EQ(item(2).data().toString(), "c.mp4");
}

TEST_F(ImportPictures, EscapeDiscardsAPendingRename)
{
    renameTo("x.mp4");
    clickOn(1);
    QTest::keyClick(&view, Qt::Key_Escape);
    // If Escape had left the text waiting, this Return would store it.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(item(0).data().toString(), "a.mp4");
}

TEST_F(ImportPictures, AnotherRenameOpensWhileOneIsPending)
{
    renameTo("x.mp4");
    clickOn(1);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([this] { return editor() && editor()->isVisible(); }));
    EXPECT_EQ(editor()->text(), "b.mp4");
    editor()->setText("y.mp4");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(item(1).data().toString(), "y.mp4");
    // Opening the second editor dropped the waiting "x.mp4" instead of storing it.
    EXPECT_EQ(item(0).data().toString(), "a.mp4");
}

TEST(ImportTable, KnowsItsOpenEditorAndWritesTheRenameToAnyModel)
{
    ImportDetailView table;
    table.setItemDelegate(new ImportDetailDelegate(&table));
    table.setModel(names(&table));
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QModelIndex first = table.model()->index(0, 0);

    table.setCurrentIndex(first);
    table.edit(first);
    auto* editor = qobject_cast<QLineEdit*>(table.openEditor());
    ASSERT_TRUE(editor);
    editor->setText("z.mp4");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&table] { return !table.openEditor(); }));
    EXPECT_EQ(first.data().toString(), "z.mp4");
}

} // namespace
