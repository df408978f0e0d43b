// The bookmarks page: the browser chosen from the stored code, the web-feed bit stored beside
// it, and the root folder made in the browser's bookmarks on leaving, where a running Firefox 2
// keeps the user on the page.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/bookmarkspage.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "support/screenshot.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

const QString kRoot = u"Phone"_qs;
const QString kFirefoxVersionKey = u"SOFTWARE\\Mozilla\\Mozilla Firefox\\2.0.0.20 (en-US)\\Main"_qs;

constexpr char kBookmarkFile[] = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>

<DL><p>
    <DT><A HREF="http://plain.example/">Plain</A>
</DL><p>
)";

class BookmarksPage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        GetEnvironmentControl().SetMessageBoxHook([this](const QString& text, const QString&, int) {
            messages << text;
            return 1;
        });
        setups.m_SynchSetup.SetBookmarkRoot(kRoot);
        page.SetSetupCollection(&setups);
    }

    void TearDown() override
    {
        if (browser.state() != QProcess::NotRunning) {
            browser.kill();
            browser.waitForFinished();
        }
        PagesTest::TearDown();
    }

    void open(bool wizard)
    {
        if (wizard)
            sheet.SetWizardMode();
        syncdialogs::AddPageToSheet(sheet, &page);
        syncdialogs::AddPageToSheet(sheet, &next);
        ASSERT_TRUE(sheet.Create());
        QCoreApplication::sendPostedEvents();
    }

    QComboBox* box() const
    {
        return qobject_cast<QComboBox*>(page.GetDlgItem(CBookmarksPage::kBrowserBox));
    }
    void choose(int item)
    {
        box()->setCurrentIndex(item);
        emit box()->activated(item);
    }

    /// Firefox 2 with one profile, whose bookmark file has no folder yet.
    QString installFirefox()
    {
        const QString folder =
            platform::knownFolder(platform::Folder::RoamingAppData) + u"/Mozilla/Firefox"_qs;
        EXPECT_TRUE(QDir().mkpath(folder + u"/Profiles/abc.default"_qs));
        QFile list(folder + u"/profiles.ini"_qs);
        EXPECT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\n"
                   "Path=Profiles/abc.default\n");
        list.close();
        const QString bookmarks = folder + u"/Profiles/abc.default/bookmarks.html"_qs;
        QFile file(bookmarks);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kBookmarkFile);
        file.close();

        // The browser is whatever program its key names; a copy of sleep stands in for it.
        const QString program = folder + u"/firefox"_qs;
        EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"sleep"_qs), program));
        EXPECT_TRUE(
            platform::Registry::machine().setString(kFirefoxVersionKey, u"PathToExe"_qs, program));
        m_program = program;
        return bookmarks;
    }
    void startFirefox()
    {
        browser.start(m_program, {u"60"_qs});
        ASSERT_TRUE(browser.waitForStarted());
    }
    void stopFirefox()
    {
        browser.kill();
        browser.waitForFinished();
    }

    static QString textOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    class NextPage : public syncdialogs::CKavrelPropertyPage
    {
    public:
        NextPage()
            : CKavrelPropertyPage(20527)
        {}

    protected:
        void RegisterControls() override {}
    };

    CBookmarksPage page;
    NextPage next;
    CKavrelPropertySheet sheet{nullptr, 20001};
    QStringList messages;
    QProcess browser;
    QString m_program;
};

} // namespace

TEST_F(BookmarksPage, AnUnknownCodeShowsInternetExplorerAndIsStoredAsIt)
{
    for (const std::uint16_t code : {std::uint16_t(0), std::uint16_t(7)}) {
        setups.m_SynchSetup.SetBookmarkBrowser(code);
        CBookmarksPage shown;
        shown.SetSetupCollection(&setups);
        CKavrelPropertySheet settings(nullptr, 20004);
        syncdialogs::AddPageToSheet(settings, &shown);
        ASSERT_TRUE(settings.Create());
        auto* browserBox = qobject_cast<QComboBox*>(shown.GetDlgItem(CBookmarksPage::kBrowserBox));
        EXPECT_EQ(browserBox->currentText(), u"Internet Explorer"_qs);
        EXPECT_TRUE(shown.OnApply());
        EXPECT_EQ(setups.m_SynchSetup.GetBookmarkBrowser(), 1);
    }
}

TEST_F(BookmarksPage, TheRootFolderIsNamedAndTheFeedBitFollowsThePhone)
{
    setups.m_SynchSetup.SetBookmarkOptions(0x10000 | 0x20000);
    open(false);
    support::screenshot(*sheet.window(), u"quenlo2-page-bookmarks"_qs);
    const QString text =
        qobject_cast<QLabel*>(page.GetDlgItem(CBookmarksPage::kRootFolderText))->text();
    EXPECT_EQ(text.count(kRoot), 2) << text.toStdString();
    EXPECT_EQ(box()->count(), 3);
    choose(2);
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkBrowser(), 3);
    // A phone without web feeds: their bit goes, the toolbar's stays.
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkOptions(), 0x20000u);
    setups.m_dwDeviceOptions = 0x80000000;
    choose(1);
    EXPECT_EQ(setups.m_SynchSetup.GetBookmarkOptions(), 0x30000u);
}

TEST_F(BookmarksPage, ARunningFirefoxKeepsTheWizardUntilItIsClosed)
{
    const QString bookmarks = installFirefox();
    setups.m_SynchSetup.SetBookmarkBrowser(2);
    open(true);
    startFirefox();
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"\"Phone\""_qs)) << messages.first().toStdString();
    EXPECT_FALSE(textOf(bookmarks).contains(kRoot));

    stopFirefox();
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    EXPECT_TRUE(textOf(bookmarks).contains(u">Phone</H3>"_qs)) << textOf(bookmarks).toStdString();

    // With the folder there, a running browser is no obstacle.
    startFirefox();
    sheet.PressButton(CKavrelPropertySheet::ID_WIZBACK);
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(BookmarksPage, ApplyingWithoutAnotherBrowserTouchesNoBookmarks)
{
    setups.m_SynchSetup.SetBookmarkBrowser(1);
    open(false);
    const QString favourites = platform::knownFolder(platform::Folder::Favorites);
    EXPECT_TRUE(page.OnApply());
    EXPECT_FALSE(QDir(favourites).exists(kRoot));
    choose(2);
    choose(0);
    EXPECT_TRUE(page.OnApply());
    EXPECT_FALSE(QDir(favourites).exists(kRoot));
    // Another browser chosen and applied: its root folder is made.
    CBookmarksPage again;
    again.SetSetupCollection(&setups);
    setups.m_SynchSetup.SetBookmarkBrowser(2);
    CKavrelPropertySheet settings(nullptr, 20004);
    syncdialogs::AddPageToSheet(settings, &again);
    ASSERT_TRUE(settings.Create());
    auto* browserBox = qobject_cast<QComboBox*>(again.GetDlgItem(CBookmarksPage::kBrowserBox));
    browserBox->setCurrentIndex(0);
    emit browserBox->activated(0);
    EXPECT_TRUE(again.OnApply());
    EXPECT_TRUE(QDir(favourites).exists(kRoot));
}
