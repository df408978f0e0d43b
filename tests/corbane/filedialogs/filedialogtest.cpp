/*
 * Plays whole sessions with the file and folder dialogs on a small scratch tree and compares the
 * rows, messages and paths that result. Each test configures a dialog, lets DialogDriver run a
 * script in it and then looks at what was selected. Actions that would reach the desktop, such as
 * opening or trashing, are checked through recorded actions. Some tests change the disk behind an
 * open dialog to see how it copes with rows that are out of date.
 */
#include "dialogdriver.h"

#include "corbane/views/commonlistview.h"
#include "corbane/views/treecombobox.h"
#include "platform/folders.h"
#include "styleapi/corvix.h"
#include "support/actions.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using Dialog = CCommonFileDialog;
using support::scratchPath;
using support::writeFile;

constexpr int kOpenMany = Dialog::ModeFileMustExist | Dialog::ModeMultiSelection;
constexpr int kSave = Dialog::ModeSave | Dialog::ModeConfirmOverwrite;

class FileDialog : public testing::Test
{
protected:
    FileDialog()
    {
        // The names cover mixed case, two suffixes, a hidden file and a subfolder. Shown
        // unfiltered they give sub, a.txt, b.log, C.txt: the folder first, case ignored and the
        // hidden file left out.
        for (const char* name : {"b.log", "a.txt", "C.txt", ".hidden.txt", "sub/inner.txt"})
            writeFile(QString("tree/") + name, "text");
    }

    static QString path(const QString& name = {})
    {
        // cleanPath takes off the slash that an empty name leaves at the end, so path() can be
        // compared with the folder shown.
        return QDir::cleanPath(scratchPath("tree") + '/' + name);
    }
};

TEST_F(FileDialog, FollowsWhatIsTyped)
{
    Dialog dialog(nullptr, {}, kOpenMany);
    EXPECT_TRUE(DialogDriver::run(dialog, [](DialogDriver& user) {
        user.type(path("sub"));
        EXPECT_EQ(user.shownPath(), path("sub"));
        EXPECT_EQ(user.field().text(), "");
        user.type("..");
        EXPECT_EQ(user.rows(), QStringList({"sub", "a.txt", "b.log", "C.txt"}));
        // A pattern filters the list instead of naming a file, and folders stay visible under it.
        user.type("*.log");
        EXPECT_EQ(user.rows(), QStringList({"sub", "b.log"}));
        const QString home = platform::knownFolder(platform::Folder::Home);
        writeFile(home + "/notes/x.txt", "x");
        user.type("~/notes");
        EXPECT_EQ(user.shownPath(), home + "/notes");
        user.type("~");
        EXPECT_EQ(user.shownPath(), home);
        // Back to the tree, since the relative names below are looked up in the folder shown.
        user.type(path());

        EXPECT_EQ(
            user.messageForTyping("none.txt"),
            "The file 'none.txt' was not found. Verify that the correct file name was given.");
        // One has a missing folder before the slash, the other a file. Both are reported as a bad
        // path, not as a missing file.
        for (const QString text : {"x/y", "a.txt/y"}) {
            EXPECT_EQ(user.messageForTyping(text),
                      "The path '" + text
                          + "' does not exist. Verify that the correct path was given.");
        }
        ASSERT_TRUE(user.isOpen());
        // A relative path to an existing file is accepted and closes the dialog, which makes run
        // answer true.
        user.type("sub/inner.txt");
    }));
    EXPECT_EQ(dialog.selectedFilePaths(), QStringList(path("sub/inner.txt")));
}

TEST_F(FileDialog, SavesWithTheDefaultSuffixInTheFolderTyped)
{
    // The filter's suffix is added to a bare name or one ending in a dot, while another suffix is
    // kept. None of the expected files exists, as sub holds only inner.txt, so no question about
    // overwriting gets in the way.
    const std::pair<QString, QString> cases[] = {{"report", "report.txt"},
                                                 {"report.", "report.txt"},
                                                 {"report.doc", "report.doc"},
                                                 {"sub/a.txt", "sub/a.txt"}};
    for (const auto& [typed, expected] : cases) {
        Dialog dialog(nullptr, {}, kSave);
        dialog.setPath(path());
        dialog.setFileFilter("Text (*.txt)");
        EXPECT_TRUE(DialogDriver::run(dialog, [text = typed](auto& user) { user.type(text); }));
        EXPECT_EQ(dialog.selectedFilePaths(), QStringList(path(expected)));
    }
}

TEST_F(FileDialog, RefusesWhatCannotBeSaved)
{
    Dialog dialog(nullptr, {}, kSave);
    dialog.setPath(path());
    dialog.setFileFilter("Text (*.txt);Log (*.log)");
    dialog.setFileName("x.txt");
    EXPECT_FALSE(DialogDriver::run(dialog, [](DialogDriver& user) {
        // Down moves the filter box from Text to Log, which turns x.txt into x.log. Looking only
        // at direct children avoids a combo box nested deeper in the dialog.
        QTest::keyClick(user.dialog().findChild<QComboBox*>({}, Qt::FindDirectChildrenOnly),
                        Qt::Key_Down);
        EXPECT_EQ(user.field().text(), "x.log");

        EXPECT_EQ(user.messageForTyping("a*b"), "The name of the file 'a*b' is invalid.");
        // The folder, a slash and 260 minus the folder's length in letters make 261 characters,
        // even before a suffix is added.
        EXPECT_TRUE(user.messageForTyping(QString(260 - path().size(), 'n')).endsWith("too long."));
        // With the Log filter "b" becomes b.log, which the fixture has made. Answering No leaves
        // the dialog open for the next name.
        EXPECT_EQ(user.messageForTyping("b", "No"),
                  "The file 'b.log' already exists. Do you want to overwrite it?");
        // A hidden file is not listed but still counts as existing.
        EXPECT_TRUE(user.messageForTyping(".hidden.txt", "No").contains("already exists"));

        user.type("/");
        // Going up from the root leads to a place where saving is refused, and the refusal must
        // not close the dialog.
        user.trigger("Up");
        EXPECT_EQ(user.messageForTyping("x"),
                  "Unable to save the file to the folder. Select another folder.");
        EXPECT_TRUE(user.isOpen());
    }));
    EXPECT_TRUE(dialog.selectedFileNames().isEmpty());
}

TEST_F(FileDialog, StartsAtTheFileThatThePathRunsThrough)
{
    Dialog dialog(nullptr, {}, kOpenMany);
    // The path goes on below a file, so the dialog starts in that file's folder with the file
    // selected. Adding C.txt therefore gives two names.
    dialog.setPath(path("a.txt/deeper/still"));
    EXPECT_TRUE(DialogDriver::run(dialog, [](DialogDriver& user) {
        EXPECT_EQ(user.shownPath(), path());
        user.select("C.txt", true);
        EXPECT_EQ(user.field().text(), R"("a.txt" "C.txt")");
        user.click("OK");
    }));
    EXPECT_EQ(dialog.selectedFileNames(), QStringList({"a.txt", "C.txt"}));
}

TEST_F(FileDialog, DropsVanishedFilesAndDeadLinks)
{
    ASSERT_TRUE(QFile::link(path("b.log"), path("dead")));
    ASSERT_TRUE(QFile::link(path("sub"), path("way")));
    Dialog dialog(nullptr, {}, kOpenMany);
    dialog.setPath(path());
    DialogDriver::run(dialog, [](DialogDriver& user) {
        // The files go after the list has loaded, so their rows are still there to select.
        // Removing b.log also leaves the link "dead" without a target.
        for (const char* name : {"a.txt", "C.txt", "b.log"})
            QFile::remove(path(name));
        user.select("a.txt");
        user.select("C.txt", true);
        // Two selected files are missing, and the message names the first.
        EXPECT_TRUE(user.message([&] { user.click("OK"); }).contains("'a.txt' was not found"));
        user.select("dead");
        EXPECT_TRUE(user.message([&] { user.click("OK"); }).contains("shortcut 'dead'"));
        // The rows that were tried are gone. b.log stays listed although its file was removed,
        // because nothing has touched that row.
        EXPECT_EQ(user.rows(), QStringList({"sub", "way", "b.log"}));
        user.enter("way");
        // Entering a link to a folder shows the target's path, not the link's.
        EXPECT_EQ(user.shownPath(), path("sub"));
    });
}

TEST_F(FileDialog, GoesBackPastAFolderThatIsGone)
{
    writeFile("tree/other/x", "x");
    Dialog dialog(nullptr, {}, kOpenMany);
    dialog.setPath(path());
    DialogDriver::run(dialog, [](DialogDriver& user) {
        user.enter("sub");
        user.type(path("other"));
        QDir(path("sub")).removeRecursively();
        // The folder visited before "other" was sub, which no longer exists, so going back passes
        // over it to the tree.
        user.trigger("Last");
        EXPECT_EQ(user.shownPath(), path());
        user.press(Qt::Key_F5);
        // press does not wait for what it starts, so the reload has to be waited for here.
        user.settle();
        EXPECT_EQ(user.rows(), QStringList({"other", "a.txt", "b.log", "C.txt"}));
    });
}

TEST_F(FileDialog, MakesRenamesOpensAndTrashes)
{
    Dialog dialog(nullptr, {}, kOpenMany);
    dialog.setPath(path());
    DialogDriver::run(dialog, [](DialogDriver& user) {
        user.trigger("New folder");
        // Making a folder opens the name editor on it, which finishRename relies on.
        user.finishRename("made");
        EXPECT_TRUE(QFileInfo(path("made")).isDir());

        user.select("a.txt");
        user.press(Qt::Key_F2);
        // Typed key by key, the colon and the percent sign are refused and z.txt remains. The
        // editor's own text is then handed back, because finishRename sets the text directly.
        QTest::keyClicks(user.view().findChild<QLineEdit*>(), "z:%.txt");
        user.finishRename(user.view().findChild<QLineEdit*>()->text());
        EXPECT_EQ(user.field().text(), "z.txt");

        // Open is left to the item's menu while a file is current, and shows a folder.
        EXPECT_FALSE(user.isEnabled("Open"));
        user.select("sub");
        EXPECT_TRUE(user.isEnabled("Open"));
        user.chooseInMenu("z.txt", "Open");
        // Opening a file is handed to the desktop and recorded, whereas opening a folder below
        // changes the folder shown.
        EXPECT_EQ(support::recordedActions("open").size(), 1);
        user.chooseInMenu("sub", "Open");
        EXPECT_EQ(user.shownPath(), path("sub"));
        user.trigger("Up");
        user.select("z.txt");

        // With z.txt this makes two items, hence the plural in the question and two recorded
        // actions.
        user.select("b.log", true);
        EXPECT_EQ(user.message([&] { user.press(Qt::Key_Delete); }, "Yes"),
                  "Are you sure you want to move the selected items to the Recycle Bin?");
        EXPECT_EQ(support::recordedActions("trash").size(), 2);
        EXPECT_EQ(user.rows(), QStringList({"made", "sub", "C.txt"}));
    });
}

TEST_F(FileDialog, RemembersItsLayout)
{
    // Gives null while thumbnails are shown, so it also tells which view is in use.
    const auto details = [](DialogDriver& user) { return qobject_cast<QTreeView*>(&user.view()); };
    {
        // The first dialog is cancelled and destroyed before the second is made, so its layout has
        // to be stored without an OK.
        Dialog dialog(nullptr, "key", kOpenMany);
        DialogDriver::run(dialog, [&](DialogDriver& user) {
            EXPECT_EQ(details(user)->columnWidth(0), 212);
            details(user)->setColumnWidth(0, 150);
            user.trigger("Show thumbnails");
        });
    }
    Dialog dialog(nullptr, "key", kOpenMany);
    DialogDriver::run(dialog, [&](DialogDriver& user) {
        EXPECT_FALSE(details(user));
        user.trigger("Show details");
        // The width outlives a session that ended in the thumbnail view, where no columns are
        // shown.
        EXPECT_EQ(details(user)->columnWidth(0), 150);
    });
}

TEST_F(FileDialog, KeepsItsLayoutApartFromAListStoredUnderTheSameKey)
{
    // A view passes its own list's key to its file dialogs.
    QStandardItemModel contacts(2, 6);
    CCommonListView list(nullptr, true);
    list.setModel(&contacts);
    auto* const table = static_cast<QTreeView*>(list.detailViewWidget());
    // 90 differs from the dialog's initial 212 and from the 150 set later, so a width read from
    // the wrong place shows up.
    table->setColumnWidth(0, 90);
    list.setVisibleColumns({0, 1, 2, 3, 4, 5});
    list.onThumbnailView();
    list.WriteSettings("view", CCommonListView::AllParts);
    {
        Dialog dialog(nullptr, "view", kOpenMany);
        DialogDriver::run(dialog, [&](DialogDriver& user) {
            auto* const details = qobject_cast<QTreeView*>(&user.view());
            ASSERT_TRUE(details);
            // Neither the list's 90 nor its thumbnail view may reach the dialog, although both use
            // the key "view".
            EXPECT_EQ(details->columnWidth(0), 212);
            details->setColumnWidth(0, 150);
        });
    }

    CCommonListView fresh(nullptr, true);
    fresh.setModel(&contacts);
    ASSERT_TRUE(fresh.ReadSettings("view", CCommonListView::AllParts));
    // The list finds its own width and view again, not the 150 and the details view of the dialog.
    EXPECT_EQ(static_cast<QTreeView*>(fresh.detailViewWidget())->columnWidth(0), 90);
    EXPECT_EQ(fresh.currentIndex(), CCommonListView::ViewModeThumbnail);
}

TEST_F(FileDialog, ShowsPicturesAsThumbnailsUnderTheSuitesStyle)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    // With a single colour, one pixel is enough to tell the picture from a general file icon.
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path("photo.png")));
    ASSERT_TRUE(QApplication::setStyle(corvix::kStyleKey));
    {
        Dialog dialog(nullptr, {}, kOpenMany);
        dialog.setPath(path("a.txt"));
        DialogDriver::run(dialog, [](DialogDriver& user) {
            support::screenshot(user.dialog(), "filedialog-details");
            user.trigger("Show thumbnails");
            EXPECT_TRUE(support::waitUntil([&] {
                // The icon is fetched anew in each round, since the thumbnail may arrive after the
                // row.
                const auto icon = user.row("photo.png").data(Qt::DecorationRole).value<QIcon>();
                return icon.pixmap(100).toImage().pixelColor(10, 10) == Qt::darkCyan;
            }));
            support::screenshot(user.dialog(), "filedialog-thumbnails");

            auto* const combo = user.dialog().findChild<CTreeComboBox*>();
            EXPECT_EQ(combo->currentText(), "tree");
            combo->showPopup();
            support::screenshot(*combo->view()->window(), "filedialog-places");
            combo->hidePopup();
            // Opening and closing the list of places without a choice must leave the folder as it
            // was.
            EXPECT_EQ(user.shownPath(), path());
        });

        Dialog folders(nullptr, {}, Dialog::ModeFolder);
        folders.setPath(path());
        DialogDriver::run(folders, [](DialogDriver& user) {
            // The starting folder must be scrolled into view, not merely be current.
            EXPECT_TRUE(user.view().viewport()->rect().intersects(
                user.view().visualRect(user.view().currentIndex())));
            support::screenshot(user.dialog(), "folderdialog");
        });
    }
    // Style and style sheet belong to the whole application, so they are reset for the tests that
    // follow.
    qApp->setStyleSheet({});
    QApplication::setStyle("Fusion");
}

/// Where the style shows a button's text rather than an icon, the text fits the button.
void expectButtonTextsWhole(const QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QString text = button->text().remove('&');
        if (text.isEmpty())
            continue;
        QStyleOptionButton option;
        // initFrom copies the widget's general state, such as its rectangle and font metrics, but
        // not the button's text, which is set separately.
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_GE(room.width(), button->fontMetrics().horizontalAdvance(text)) << qPrintable(text);
        EXPECT_GE(button->width(), 50) << qPrintable(text);
        EXPECT_EQ(button->height(), 50) << qPrintable(text);
    }
}

TEST_F(FileDialog, ButtonsShowTheirTextsWholeUnderAPlainStyle)
{
    Dialog folders(nullptr, {}, Dialog::ModeFolder);
    folders.setPath(path());
    DialogDriver::run(folders, [](DialogDriver& user) {
        expectButtonTextsWhole(user.dialog());
        support::screenshot(user.dialog(), "folderdialog-plain");
    });
    Dialog files(nullptr, {}, kOpenMany);
    files.setPath(path());
    DialogDriver::run(files, [](DialogDriver& user) {
        expectButtonTextsWhole(user.dialog());
        // The tool buttons are too small for a text, so the plain style's pictures stand in.
        int tools = 0;
        for (const QToolButton* tool : user.dialog().findChildren<QToolButton*>()) {
            if (!tool->property("com_kavrel_qstyleRole").toString().startsWith("fileDialog."))
                continue;
            ++tools;
            EXPECT_FALSE(tool->icon().isNull()) << qPrintable(tool->text());
        }
        // The count keeps the loop from passing because no button carried the property.
        EXPECT_EQ(tools, 5);
        support::screenshot(user.dialog(), "filedialog-plain");
    });
}

TEST_F(FileDialog, FolderDialogMakesRenamesAndDeletes)
{
    // The link inside doomed points at sub, so that deleting doomed can show whether links are
    // followed.
    ASSERT_TRUE(QFile::link(path("sub"), scratchPath("tree/doomed/link")));
    Dialog dialog(nullptr, {}, Dialog::ModeFolder);
    dialog.setPath(path());
    EXPECT_TRUE(DialogDriver::run(dialog, [](DialogDriver& user) {
        // Folders are added and removed below this row, and a persistent index stays usable
        // through that.
        const QPersistentModelIndex top = user.view().currentIndex();
        user.click("New folder");
        // A name that leads out of the folder is refused. The new folder stays current under its
        // first name, so F2 can open the editor again.
        EXPECT_EQ(user.message([&] { user.finishRename("../x"); }), "Unable to rename the folder.");
        user.press(Qt::Key_F2);
        user.finishRename("made");
        EXPECT_EQ(user.currentPath(), path("made"));
        EXPECT_EQ(user.message([&] { user.press(Qt::Key_Delete); }, "Yes"),
                  "Are you sure you want to move the selected item to the Recycle Bin?");
        EXPECT_EQ(support::recordedActions("trash").value(0)["target"].toString(), path("made"));

        // In a tree, rows are looked up below the current one, so the top is made current before a
        // sibling is selected.
        user.view().setCurrentIndex(top);
        user.select("doomed");
        // Shift skips the Recycle Bin, which changes the question and removes the folder from
        // disk.
        EXPECT_EQ(user.message([&] { user.press(Qt::Key_Delete, Qt::ShiftModifier); }, "Yes"),
                  "Are you sure you want to permanently delete the selected item?");
        EXPECT_FALSE(QFileInfo::exists(path("doomed")));
        // The delete took away the link itself and left the files of its target alone.
        EXPECT_TRUE(QFileInfo::exists(path("sub/inner.txt")));

        user.view().setCurrentIndex(top);
        user.select("sub");
        // The tree still shows sub, so OK has to look at the disk again before accepting it.
        QDir(path("sub")).removeRecursively();
        EXPECT_EQ(user.message([&] { user.click("OK"); }),
                  "Folder 'sub' not found. Select another folder.");
        user.view().setCurrentIndex(top);
        user.press(Qt::Key_Return);
    }));
    EXPECT_EQ(dialog.selectedPath(), path());
    // A folder on this computer has no device, so the first part of the pair is empty.
    EXPECT_EQ(dialog.selectedDevicePath().first, "");
}

} // namespace
