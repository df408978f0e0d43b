#include "glimmet/folderdialog/browsefolderdlg.h"
#include "glimmet/services/appservices.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/screenshot.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

constexpr int kOk = 1;
constexpr int kUp = 1111;
constexpr int kDelete = 1113;
constexpr int kNewFolder = 1114;

/// The program's modules, and the boxes it would show, answered with Yes and remembered.
class FolderServices : public IAppServices
{
public:
    FolderServices()
        : m_language(load(u"lang/Glimmet_eng.zrl"_qs))
        , m_theme(load(u"resource/Glimmet_Kavrel.zrg"_qs))
    {
        ostrel::CZeltLib::Init(m_language, m_theme);
        registerAppServices(this);
    }
    ~FolderServices() { registerAppServices(nullptr); }

    QString LoadText(std::uint32_t id) const override
    {
        return m_language->string(id).value_or(QString());
    }
    QFont GetFont(int) const override { return QFont(); }
    int ShowMessage(QWidget*, const QString& text, std::uint32_t) override
    {
        shown.append(text);
        return ostrel::IDYES;
    }
    void ShowHelp(int) override {}
    void SetHelpTopic(int) override {}
    int HelpTopic() const override { return 0; }
    CXMLSettingsHandler& Settings() override { return m_settings; }
    ostrel::ModuleHandle Theme() const override { return m_theme; }
    ostrel::ModuleHandle Language() const override { return m_language; }
    QString Manufacturer() const override { return u"Kavrel"_qs; }
    bool IsRightToLeft() const override { return false; }

    QStringList shown;

private:
    static ostrel::ModuleHandle load(const QString& relative)
    {
        return platform::ResourceModule::load(platform::suiteFolder() + u'/' + relative);
    }

    ostrel::ModuleHandle m_language;
    ostrel::ModuleHandle m_theme;
    CXMLSettingsHandler m_settings{u"Kavrel"_qs};
};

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
    FolderServices services;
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

} // namespace
