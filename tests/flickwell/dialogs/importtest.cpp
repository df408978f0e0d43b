/*
 * Works the import dialog on a small folder of files: navigation, filters, renaming, deletion and
 * the thumbnail page. SetUp() writes the files and open() brings the dialog to that folder by
 * typing its path, so a test starts with the rows in view. Listings, renames and deletions finish
 * some time after the action that starts them, so the tests wait for the rows, the files or the
 * cursor to change before they go on.
 */
#include "corbane/filedialogs/tree/filefolderitem.h"
#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "flickwell/dialogs/dialoghelpers.h"
#include "flickwell/dialogs/importdialog.h"
#include "flickwell/theme/look.h"
#include "platform/folders.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace flickwell;
using support::waitUntil;

namespace {

class Import : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installLook());
        for (const char* name : {"a.mp4", "b.3gp", "notes.txt", "Trips/c.avi"})
            support::writeFile(films + '/' + name, QByteArray(3000, 'x'));
        open();
    }

    void open()
    {
        // Destroys a dialog that is already there before making the new one, so a second call
        // shows what is remembered between two dialogs.
        dialog.emplace();
        dialog->show();
        // The dialog goes to the home folder on its own first. Typing before that could be undone
        // by its late arrival.
        ASSERT_TRUE(waitUntil([this] { return shownPath() == home; }));
        type(films);
        ASSERT_TRUE(waitUntil([this] { return rows().contains("Trips"); }));
    }

    CFileFolderListView* list() const { return child<CFileFolderListView>(*dialog, "ListView"); }
    QString shownPath() const
    {
        return dialog->currentRootIndex().data(CFileFolderItem::PathRole).toString();
    }
    QModelIndex row(int number) const
    {
        return list()->model()->index(number, 0, list()->rootIndex());
    }

    QStringList rows() const
    {
        QStringList names;
        // Asks for one row after another until the index is invalid, so an empty folder gives an
        // empty list.
        while (row(int(names.size())).isValid())
            names.append(row(int(names.size())).data().toString());
        return names;
    }

    void type(const QString& text)
    {
        auto* field = child<QLineEdit>(*dialog, "FileNameLineEdit");
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void select(const QString& name)
    {
        list()->setCurrentModelIndex(row(int(rows().indexOf(name))));
    }

    /// Into the name editor, once it is open, as a user would.
    void enterName(const QString& name)
    {
        ASSERT_TRUE(waitUntil([this] { return list()->findChild<QLineEdit*>(); }));
        auto* editor = list()->findChild<QLineEdit*>();
        // The editor opens with the old name in it. Selecting everything makes insert() replace
        // that name.
        editor->selectAll();
        editor->insert(name);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([this] { return !list()->findChild<QLineEdit*>(); }));
    }

    const QString home = platform::knownFolder(platform::Folder::Home);
    const QString films = home + "/Films";
    std::optional<CImportDialog> dialog;
    QStringList messages;
};

TEST_F(Import, NavigatesFiltersAndReturnsTheSelection)
{
    // A path can be typed at once.
    EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(*dialog, "FileNameLineEdit"));
    EXPECT_EQ(rows(), QStringList({"Trips", "a.mp4", "b.3gp"}));
    // 3000 bytes are 2.9 KB, and the size is cut, not rounded up.
    EXPECT_EQ(row(1).siblingAtColumn(1).data().toString(), "2 KB");
    click(*dialog, "LevelUplButton");
    EXPECT_EQ(shownPath(), home);
    click(*dialog, "HistoryBackButton");
    EXPECT_TRUE(waitUntil([this] { return shownPath() == films; }));

    // A pattern in the name field acts as a filter on the files; folders stay in the list.
    type("*.txt");
    EXPECT_TRUE(waitUntil([this] { return rows() == QStringList({"Trips", "notes.txt"}); }));
    auto* types = child<QComboBox>(*dialog, "FilesOfTypeComboBox");
    // QComboBox sends activated() only when the user picks an entry, so the signal is sent by
    // hand.
    emit types->activated(2);
    EXPECT_EQ(rows(), QStringList({"Trips", "b.3gp"}));
    emit types->activated(0);

    select("a.mp4");
    // Adds b.3gp, row 2 after Trips and a.mp4, to the selection without clearing it.
    list()->itemSelectionModel()->select(row(2),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    support::screenshot(*dialog, "import");
    click(*dialog, "ImportButton");
    EXPECT_EQ(dialog->selectedFilePaths(), QStringList({films + "/a.mp4", films + "/b.3gp"}));
    EXPECT_TRUE(dialog->transferToDevice());
}

TEST_F(Import, KeepsTheSizeOfItsFormSoThatTheCaptionStaysWhole)
{
    // A window manager is given the one size that the form has, and a request for another, as
    // when the dialog is made narrower than it can be, leaves the caption band as it was.
    const int caption = CDialog::captionHeight();
    const QSize size(573, caption + 505);
    EXPECT_EQ(dialog->minimumSize(), size);
    EXPECT_EQ(dialog->maximumSize(), size);

    QLabel* title = nullptr;
    // The caption's label is recognised by its text.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == "Import")
            title = label;
    ASSERT_TRUE(title);
    const QRect band(0, 0, size.width(), caption);
    // Narrower and taller, narrower at the same height, and larger both ways.
    for (const QSize asked : {QSize(400, 600), QSize(400, size.height()), QSize(800, 700)}) {
        dialog->resize(asked);
        support::processPendingEvents();
        SCOPED_TRACE(testing::Message()
                     << "asked for " << asked.width() << " x " << asked.height());
        EXPECT_EQ(dialog->size(), size);
        EXPECT_TRUE(band.contains(title->geometry()));
        EXPECT_TRUE(band.contains(child(*dialog, "closeButton")->geometry()));
        EXPECT_EQ(dialog->contentsFrame()->geometry(), QRect(0, caption, 573, 505));
    }
}

TEST_F(Import, ReportsWhatIsNotThereAndEscapeImportsNothing)
{
    // Three texts are typed but two messages are expected: y.mp4, the second missing file in a
    // row, brings none, and the second message is about no/where.
    confirmMessages(messages, 2);
    for (const char* text : {"x.mp4", "y.mp4", "no/where"})
        type(text);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("[x.mp4]\nFile not found."));
    EXPECT_TRUE(messages[1].startsWith("[no/where]\nPath does not exist."));

    // With a file selected, an empty result shows that Escape discards the selection.
    select("a.mp4");
    QTest::keyClick(&*dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->selectedFilePaths().isEmpty());
}

TEST_F(Import, MakesAndRenamesButNeverMoves)
{
    click(*dialog, "AddFolderButton");
    enterName("Pets");
    // The dialog takes no keys until the rename has ended.
    EXPECT_TRUE(waitUntil([this] {
        return QFileInfo(films + "/Pets").isDir() && dialog->cursor().shape() != Qt::WaitCursor;
    }));

    select("a.mp4");
    confirmMessages(messages);
    QTest::keyClick(list()->currentView(), Qt::Key_F2);
    // A name with a path in it would move the file to the folder above, so the rename has to be
    // refused and a.mp4 has to stay.
    enterName("../x.mp4");
    ASSERT_TRUE(
        waitUntil([this] { return messages == QStringList{"Unable to rename the file."}; }));
    EXPECT_TRUE(QFileInfo::exists(films + "/a.mp4"));
}

TEST_F(Import, OnlyShiftDeleteAsksAboutDeletingForGood)
{
    // One message for the Recycle Bin and one for deleting for good.
    confirmMessages(messages, 2);
    select("a.mp4");
    QTest::keyClick(list()->currentView(), Qt::Key_Delete);
    // The dialog takes no keys until the deletion has ended.
    ASSERT_TRUE(waitUntil([this] {
        return support::recordedActions("trash").size() == 1
               && dialog->cursor().shape() != Qt::WaitCursor;
    }));
    select("b.3gp");
    QTest::keyClick(list()->currentView(), Qt::Key_Delete, Qt::ShiftModifier);

    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("Recycle Bin"));
    EXPECT_TRUE(messages[1].contains("permanently"));
    // Still the one action from the first deletion: with Shift, the file does not pass through the
    // bin.
    EXPECT_EQ(support::recordedActions("trash").size(), 1);
    EXPECT_TRUE(waitUntil([this] { return !QFileInfo::exists(films + "/b.3gp"); }));
}

TEST_F(Import, RefreshRebuildsTheTopLevel)
{
    // An invalid index stands for the top level, above all drives and folders.
    dialog->setRootIndex({});
    const QStringList places = rows();
    QTest::keyClick(&*dialog, Qt::Key_F5);
    // Keeps the comparison below from passing on two empty lists.
    EXPECT_TRUE(places.contains("/"));
    EXPECT_EQ(rows(), places);
}

TEST_F(Import, ThumbnailPageSelectsRenamesAndIsRemembered)
{
    click(*dialog, "ThumbnailViewButton");
    // Lets the page be laid out, since the item positions are read next.
    support::processPendingEvents();
    QAbstractItemView* view = list()->currentView();
    const QPoint second = view->visualRect(row(1)).center();
    // Presses in the empty corner and drags to the middle of the second item. The rubber band then
    // touches a.mp4 and b.3gp, which makes two.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {},
                      view->viewport()->rect().bottomRight() - QPoint(3, 3));
    QTest::mouseMove(view->viewport(), second);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list()->selectedItems().size(), 2);
    support::screenshot(*dialog, "import-thumbnails");

    // Otherwise both files would still be selected; now the click leaves a.mp4 alone for the
    // rename.
    view->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QTest::keyClick(view, Qt::Key_F2);
    enterName("z.mp4");
    EXPECT_TRUE(waitUntil([this] { return QFileInfo::exists(films + "/z.mp4"); }));

    open();
    EXPECT_TRUE(list()->showsThumbnails());
    // The button of the page in view is disabled, so it has to match the remembered page from the
    // start.
    EXPECT_FALSE(child(*dialog, "ThumbnailViewButton")->isEnabled());
}

} // namespace
