/*
 * Opens the dialogs, works them by clicks and keys, and checks their answers, the settings they
 * store and their layout. A modal dialog blocks the call that shows it, so its handler is
 * registered with whenModal() before the action that opens it. The look is installed before each
 * test, and the folders used lie mainly under the home folder.
 */
#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/aboutdialog.h"
#include "flickwell/dialogs/associations.h"
#include "flickwell/dialogs/dialoghelpers.h"
#include "flickwell/dialogs/dirdialog.h"
#include "flickwell/dialogs/firstdialog.h"
#include "flickwell/dialogs/gfiledialog.h"
#include "flickwell/dialogs/settingsdialog.h"
#include "flickwell/dialogs/tooltip.h"
#include "flickwell/theme/look.h"
#include "platform/folders.h"
#include "support/files.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace flickwell;

namespace {

class Dialogs : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(installLook()); }

    static void typeName(QTreeView* tree, const QString& name)
    {
        // While an item is being renamed, its line edit is a child of the tree. Its disappearance
        // is therefore the sign that the edit has ended.
        auto* editor = tree->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(support::waitUntil([tree] { return !tree->findChild<QLineEdit*>(); }));
    }

    const QString home = platform::knownFolder(platform::Folder::Home);
};

TEST_F(Dialogs, MessageAnswersTellButtonAndCheckBox)
{
    // The check box changes the answer for Ok and Cancel alone. Closing from the caption gives a
    // plain MD_CANCEL even with the box checked, and so does Escape below.
    const struct
    {
        const char* button;
        bool checked;
        MessageAnswer answer;
    } cases[] = {{"okButton", false, MD_OK},         {"okButton", true, MD_OKCHECKED},
                 {"cancelButton", false, MD_CANCEL}, {"cancelButton", true, MD_CANCELCHECKED},
                 {"ignoreButton", true, MD_IGNORE},  {"closeButton", true, MD_CANCEL}};
    for (const auto& test : cases) {
        support::whenModal([&](QDialog& dialog) { click(dialog, test.button); });
        EXPECT_EQ(CMessageDialog::showMessage(MD_OKCANCELIGNORE, "Warning", "Go on?", "Remember",
                                              {}, test.checked),
                  test.answer)
            << test.button;
    }
    support::whenModal([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(CMessageDialog::showMessage(MD_OKCANCEL, "Warning", "Go on?", "Remember", {}, true),
              MD_CANCEL);
    EXPECT_FALSE(CMessageDialog(5, {}, "Done").findChild<QWidget*>("cancelButton"));
}

TEST_F(Dialogs, MessageShowsAFileNameLiterally)
{
    CMessageDialog dialog(MD_OKCANCEL, "Warning",
                          "File '<a href=\"x\">clip</a>.avi' is already in My video collection. Do "
                          "you want to replace it?",
                          "Do not ask me again.",
                          "You can change this later in the settings, on the Transfers page.");
    dialog.show();
    support::screenshot(dialog, "message");
    // With automatic format detection the label would treat the file name as markup and show just
    // "clip" in place of the tag.
    EXPECT_EQ(child<QLabel>(dialog, "messageLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.windowTitle(), "Kavrel Flickwell");
}

TEST_F(Dialogs, AboutBoxShowsTheBuildNumber)
{
    platform::Registry::machine().setString("Software\\Kavrel", "HarvaneBuildNumber", "7.1.2");
    CAboutDialog dialog;
    dialog.show();
    support::screenshot(dialog, "about");
    EXPECT_EQ(child<QLabel>(dialog, "versionLabel")->text(), "Kavrel Harvane 7.1.2");
}

TEST_F(Dialogs, WizardStoresOnlyValidFolders)
{
    C1stDialog wizard;
    wizard.show();
    support::screenshot(wizard, "wizard1");
    click(wizard, "fwdButton");
    support::screenshot(wizard, "wizard2");

    QStringList messages;
    // Two messages, as both fields are wrong: one is empty and the other names a folder that does
    // not exist.
    confirmMessages(messages, 2);
    child<QLineEdit>(wizard, "mcflEdit")->clear();
    child<QLineEdit>(wizard, "slEdit")->setText(home + "/missing");
    click(wizard, "fwdButton");
    EXPECT_EQ(messages, QStringList(2, "Please type in a valid folder path."));
    // A refused page must not store anything, not even the folder that was typed.
    EXPECT_FALSE(productSettings().contains("Settings/ScanFolder"));

    child<QLineEdit>(wizard, "slEdit")->setText(home);
    // Gives the chooser a folder to start from, the one in which Clips is then made.
    child<QLineEdit>(wizard, "mcflEdit")->setText(home);
    support::whenModal<CDirDialog>([this](CDirDialog& chooser) {
        auto* tree = child<QTreeView>(chooser, "treeView");
        // Created before the tree is expanded, so that the signal cannot be missed.
        const QSignalSpy listed(qobject_cast<QFileSystemModel*>(tree->model()),
                                &QFileSystemModel::directoryLoaded);
        // Renamed before the listing of the folder around it has come in.
        tree->expand(tree->currentIndex());
        click(chooser, "newFolderButton");
        typeName(tree, "Clips");
        // The listing comes in after the rename. It must not disturb the selected folder, which Ok
        // then hands back as home + "/Clips".
        EXPECT_TRUE(support::waitUntil([&] { return listed.contains(QVariantList{home}); }));
        support::processPendingEvents();
        support::screenshot(chooser, "dirdialog");
        click(chooser, "okButton");
    });
    click(wizard, "mcfbBrowse");
    click(wizard, "fwdButton");

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(productSettings().value("Settings/MyCollectionFolder").toString(), home + "/Clips");
    EXPECT_TRUE(isAssociatedToZorv(".mp4"));
    EXPECT_FALSE(isAssociatedToZorv(".avi"));
}

/// How many pixels of the square where a caption's icon goes differ from the caption beside it.
int pixelsMarkedWhereTheIconGoes(CDialog& dialog)
{
    // The label has no name to search for, so it is recognised by its fixed size of 28 x 16.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    const auto icon = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->minimumSize() == QSize(28, 16) && label->maximumSize() == QSize(28, 16);
    });
    // No such label, or one that has a pixmap of its own, gives -1, which fails the comparison in
    // the test below.
    if (icon == labels.end() || !(*icon)->pixmap().isNull())
        return -1;
    const Qt::LayoutDirection direction = dialog.layoutDirection();
    const QRect label = (*icon)->geometry();
    // The mark takes 16 of the label's 28 pixels, at the left end, or at the right end when the
    // layout is mirrored. With a label from x = 10 to 37 that is 10 to 25, or 22 to 37.
    const QRect square =
        QStyle::visualRect(direction, label, QRect(label.topLeft(), QSize(16, 16)));
    // A point in the 12 pixels that the mark leaves free, as a sample of the plain caption. In the
    // same example it lies at x = 32, or at 15 when mirrored.
    const QPoint beside = QStyle::visualPos(direction, label, label.topLeft() + QPoint(22, 8));

    const QImage shot = dialog.grab().toImage();
    int marked = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x)
            marked += shot.pixel(x, y) != shot.pixel(beside) ? 1 : 0;
    }
    return marked;
}

TEST_F(Dialogs, CaptionsThatLeaveTheIconEmptyShowTheProgramsMarkInItsPlace)
{
    // The direction belongs to the whole application, so it is put back even if the test ends
    // early.
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    // 128 of the 256 pixels; a few stray ones do not count as a mark.
    constexpr int kMostOfTheSquare = 16 * 16 / 2;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        QApplication::setLayoutDirection(direction);
        C1stDialog wizard;
        wizard.show();
        EXPECT_GT(pixelsMarkedWhereTheIconGoes(wizard), kMostOfTheSquare);
        click(wizard, "fwdButton");
        EXPECT_GT(pixelsMarkedWhereTheIconGoes(wizard), kMostOfTheSquare);

        CAboutDialog about;
        about.show();
        EXPECT_GT(pixelsMarkedWhereTheIconGoes(about), kMostOfTheSquare);
        CSettingsDialog settings;
        settings.show();
        EXPECT_GT(pixelsMarkedWhereTheIconGoes(settings), kMostOfTheSquare);
    }
}

TEST_F(Dialogs, HelpPanelSlidesIntoPlaceWithThePagesHelp)
{
    C1stDialog wizard;
    wizard.show();
    // The panel is made by the first click on Help.
    EXPECT_EQ(wizard.findChild<CToolTip*>(), nullptr);
    click(wizard, "helpButton");
    auto* panel = wizard.findChild<CToolTip*>();
    // The panel moves to its place step by step, so the final geometry is waited for, 5 to the
    // right of the wizard's position and 310 below it.
    ASSERT_TRUE(support::waitUntil([&] {
        return panel->geometry() == QRect(wizard.pos() + QPoint(5, 310), QSize(597, 112));
    }));
    support::screenshot(*panel, "helppanel");
    // Reads the text anew at each call, so it also serves for the second page.
    const auto helpShown = [panel] { return panel->findChild<QTextEdit*>()->toPlainText(); };
    EXPECT_TRUE(helpShown().startsWith("This wizard helps you"));

    click(wizard, "fwdButton");
    click(wizard, "helpButton");
    // The second click has to reuse the panel, not add another.
    EXPECT_EQ(wizard.findChildren<CToolTip*>().size(), 1);
    EXPECT_TRUE(helpShown().startsWith("First, select a folder"));
}

TEST_F(Dialogs, FolderDialogFollowsARenamedParent)
{
    support::writeFile(home + "/Films/Old/clip.mp4", "x");
    CGFileDialog dialog(nullptr, "Scanning root folder:");
    // The last folder does not exist, so the dialog is expected to start in Old, the nearest one
    // that does. Its parent, Films, is then renamed.
    dialog.setStartFolder(home + "/Films/Old/missing", true);
    dialog.show();
    support::screenshot(dialog, "gfiledialog");

    auto* tree = child<QTreeView>(dialog, "treeView");
    const QModelIndex parent = tree->currentIndex().parent();
    // Such names would point out of the folder, so the model has to refuse them.
    EXPECT_FALSE(tree->model()->setData(parent, "../x"));
    EXPECT_FALSE(tree->model()->setData(parent, ".."));
    // The spaces around the name are dropped, as the path below shows.
    EXPECT_TRUE(tree->model()->setData(parent, " Clips "));
    click(dialog, "okButton");
    // The selection has to follow the rename of Films to Clips above it. The home folder is
    // resolved first, as the dialog returns a path without links.
    EXPECT_EQ(dialog.selectedFolder(), QDir(home).canonicalPath() + "/Clips/Old/");
}

TEST_F(Dialogs, BothFolderChoosersKeepTheSizeOfTheirFormSoThatTheCaptionStaysWhole)
{
    CGFileDialog files(nullptr, "Scanning root folder:");
    CDirDialog folders({}, home);
    const int caption = CDialog::captionHeight();
    const QSize size(360, caption + 400);
    for (CDialog* dialog : std::initializer_list<CDialog*>{&files, &folders}) {
        dialog->show();
        EXPECT_EQ(dialog->minimumSize(), size);
        EXPECT_EQ(dialog->maximumSize(), size);
        const QRect band(0, 0, size.width(), caption);
        // Narrower and taller, narrower at the same height, and larger both ways. Each request has
        // to leave the size and the caption as they were.
        for (const QSize asked : {QSize(300, 500), QSize(300, size.height()), QSize(600, 600)}) {
            dialog->resize(asked);
            support::processPendingEvents();
            SCOPED_TRACE(testing::Message()
                         << "asked for " << asked.width() << " x " << asked.height());
            EXPECT_EQ(dialog->size(), size);
            EXPECT_TRUE(band.contains(child(*dialog, "closeButton")->geometry()));
            EXPECT_EQ(dialog->contentsFrame()->geometry(), QRect(0, caption, 360, 400));
        }
    }
}

TEST_F(Dialogs, NewFolderIsNumberedAndGivesUpWhereNoneCanBeMade)
{
    // Takes the plain name in advance, so numbering starts at 2. The two dialogs make one folder
    // each, hence (2) and (3).
    support::writeFile(home + "/Films/New Folder/clip.mp4", "x");
    // Under /proc/sys no folder can be made, even by root. That round has to come to an end
    // without one.
    for (const QString& start : {home + "/Films", u"/proc/sys"_qs}) {
        CGFileDialog dialog(nullptr, {});
        dialog.setStartFolder(start, true);
        click(dialog, "newFolderButton");
        CDirDialog chooser({}, start);
        click(chooser, "newFolderButton");
    }
    EXPECT_EQ(QDir(home + "/Films").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"New Folder", "New Folder (2)", "New Folder (3)"}));
}

} // namespace
