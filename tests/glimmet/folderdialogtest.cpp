#include "glimmet/folderdialog/browsefolderdlg.h"
#include "glimmet/folderdialog/colorloader.h"
#include "glimmet/folderdialog/folderedit.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/screenshot.h"
#include "testservices.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

constexpr int kOk = 1;
constexpr int kUp = 1111;
constexpr int kDelete = 1113;
constexpr int kNewFolder = 1114;

class FolderDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(services.Language(), nullptr);
        for (const char* folder : {"Holidays", ".hidden", "New folder", "New folder (2)", "Full"})
            QDir().mkpath(scratch.filePath(QString::fromUtf8(folder)));
        support::writeFile(scratch.filePath(u"Full/a.jpg"_qs), "picture");
        support::writeFile(scratch.filePath(u"plain.txt"_qs), "not a folder");
    }

    QTemporaryDir scratch;
    TestServices services;
};

TEST_F(FolderDialog, ListsTheVisibleFoldersAndMakesTheNextNumberedOne)
{
    CBrowseFolderDlg dialog(scratch.path());
    dialog.show();
    EXPECT_EQ(dialog.ListedNames(), (QStringList{u".."_qs, u"Full"_qs, u"Holidays"_qs,
                                                 u"New folder"_qs, u"New folder (2)"_qs}));
    EXPECT_FALSE(dialog.IsCommandEnabled(kDelete));
    dialog.OnCommand(kNewFolder);
    EXPECT_TRUE(QDir(scratch.filePath(u"New folder (3)"_qs)).exists());
    dialog.FinishRename(u"  Trip  "_qs);
    EXPECT_TRUE(QDir(scratch.filePath(u"Trip"_qs)).exists());
    EXPECT_EQ(dialog.PathText(), scratch.filePath(u"Trip"_qs));
    support::screenshot(dialog, u"glimmet-folder-dialog"_qs);

    dialog.Select(u"Holidays"_qs);
    EXPECT_FALSE(dialog.FinishRename(u"HOLIDAYS"_qs));
    EXPECT_TRUE(QDir(scratch.filePath(u"Holidays"_qs)).exists());

    dialog.Open(u"Holidays"_qs);
    EXPECT_EQ(dialog.ListedNames(), QStringList{u".."_qs});
    dialog.Open(u".."_qs);
    dialog.Select(u"Holidays"_qs);
    dialog.OnCommand(kOk);
    EXPECT_EQ(dialog.Folder(), scratch.filePath(u"Holidays"_qs));
}

TEST_F(FolderDialog, WearsTheSkinnedFrameWithEveryControlBelowItsCaption)
{
    CBrowseFolderDlg dialog(scratch.path());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    support::screenshot(dialog, u"glimmet-folder-dialog-frame"_qs);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint) << "the system's frame";
    // The frame's own caption buttons aside, the dialog's controls lie under the caption band.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && ostrel::controlId(child) < 0x8000) {
            EXPECT_GE(child->y(), ostrel::CZeltWindowBackgroundCtrl::kCaptionHeight)
                << ostrel::controlId(child);
        }
    }
}

TEST_F(FolderDialog, EveryPlaceOfTheLocationBoxShowsItsPicture)
{
    CBrowseFolderDlg dialog(scratch.filePath(u"Holidays"_qs));
    dialog.show();
    auto* locations = dialog.findChild<QComboBox*>();
    ASSERT_NE(locations, nullptr);
    ASSERT_GT(locations->count(), 4);
    for (int index = 0; index < locations->count(); ++index)
        EXPECT_FALSE(locations->itemIcon(index).isNull())
            << locations->itemText(index).trimmed().toStdString();
    EXPECT_EQ(locations->currentText().trimmed(), u"Holidays");
}

TEST_F(FolderDialog, OnlyAnEmptyFolderIsDeletedAndAFullOneTellsWhy)
{
    CBrowseFolderDlg dialog(scratch.path());
    dialog.Select(u"Full"_qs);
    ASSERT_TRUE(dialog.IsCommandEnabled(kDelete));
    dialog.OnCommand(kDelete);
    EXPECT_TRUE(QDir(scratch.filePath(u"Full"_qs)).exists());
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown.back(), u"The folder is not empty.");

    dialog.Select(u"Holidays"_qs);
    dialog.OnCommand(kDelete);
    EXPECT_FALSE(QDir(scratch.filePath(u"Holidays"_qs)).exists());
    EXPECT_FALSE(dialog.ListedNames().contains(u"Holidays"_qs));
}

TEST_F(FolderDialog, AColumnClickedTwiceReversesTheOrderAndUpReachesTheDrives)
{
    CBrowseFolderDlg dialog(scratch.path());
    dialog.SortBy(0);
    const QStringList ascending = dialog.ListedNames();
    dialog.SortBy(0);
    QStringList descending = dialog.ListedNames();
    std::ranges::reverse(descending);
    EXPECT_EQ(descending, ascending);

    CBrowseFolderDlg top(u"/"_qs);
    top.OnCommand(kUp);
    EXPECT_TRUE(top.ListedNames().contains(u"/"_qs));
    EXPECT_FALSE(top.IsCommandEnabled(kOk));
    EXPECT_FALSE(top.IsCommandEnabled(kNewFolder));
    EXPECT_FALSE(top.IsCommandEnabled(kUp));
}

TEST_F(FolderDialog, ThePathFieldWritesInTheThemesColoursAndTakesNoTyping)
{
    CColorLoader table;
    ASSERT_TRUE(table.Load(services.Theme(), CFolderEdit::kBackgroundTable));
    EXPECT_EQ(table.GetColor(1), CColorLoader::kNoColor);
    EXPECT_EQ(table.GetColor(-1), CColorLoader::kNoColor);

    CFolderEdit edit;
    edit.setText(u"/home"_qs);
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(55, 55, 55));
    EXPECT_EQ(edit.palette().color(QPalette::Base), ostrel::colorFromColorRef(table.GetColor(0)));
    EXPECT_NE(edit.palette().color(QPalette::Base), QColor(CFolderEdit::kDefaultBackground));
    QTest::keyClicks(&edit, u"x"_qs);
    EXPECT_EQ(edit.text(), u"/home");
}

TEST_F(FolderDialog, AModuleWithoutTheColourTableGivesNoColour)
{
    CColorLoader table;
    EXPECT_FALSE(table.Load(services.Language(), CFolderEdit::kBackgroundTable));
    EXPECT_FALSE(table.Load(nullptr, CFolderEdit::kBackgroundTable));
    EXPECT_EQ(table.GetColor(0), CColorLoader::kNoColor);
}

} // namespace
