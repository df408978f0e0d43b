// The bookmarks page: the browser chosen from the stored code, the web-feed bit stored beside
// it, and the root folder made in the browser's bookmarks on leaving, where a running Firefox 2
// keeps the user on the page.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/bookmarkspage.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/file/profile.h"
#include "platform/folders.h"
#include "platform/resolver.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>

using namespace quenlo2;
using syncdialogs::CKavrelPropertySheet;

namespace {

// Checks the bookmarks page with a Firefox 2 installation and the Favorites folder, using this
// name for the root folder. A test sets a browser code in the setup, opens the page in a sheet or
// a wizard, chooses an item and then leaves or applies the page. Afterwards it reads the stored
// code and options, the bookmark file or the Favorites folder. The fixture collects message boxes
// in a list instead of showing them, and it owns the browser process that the helpers start and
// stop.
const QString kRoot = u"Phone"_qs;

class BookmarksPage : public pagestest::PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Message boxes are recorded and answered with 1, so none of them blocks the test, and
        // their number and wording can be checked.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                messages << text;
                return 1;
            });
        setups.m_SynchSetup.SetBookmarkRoot(kRoot);
        page.SetSetupCollection(&setups);
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the browser running. It is killed and
        // waited for here, so that the next test does not find a running Firefox.
        if (browser.state() != QProcess::NotRunning) {
            browser.kill();
            browser.waitForFinished();
        }
        PagesTest::TearDown();
    }

    // Wizard mode has to be chosen before the sheet is created. The second page is there so that
    // Next has somewhere to go; staying on the first one then means that the page refused to be
    // left.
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
        // setCurrentIndex alone does not emit activated, and it is that signal which makes the
        // page store the choice.
        box()->setCurrentIndex(item);
        emit box()->activated(item);
    }

    /// Firefox 2 with one profile, whose bookmark file has no folder yet.
    QString installFirefox()
    {
        // These checks are EXPECT and not ASSERT because the function returns a value, and a fatal
        // assertion needs a function returning void.
        EXPECT_EQ(
            support::run(u"vbrowser"_qs, {u"install"_qs, u"--version"_qs, u"2.0.0.20"_qs}).exitCode,
            0);
        QString path;
        EXPECT_EQ(bookmarks::FindProfileBookmarkFile(false, &path), syncmodel::S_OK);
        return path;
    }
    void startFirefox()
    {
        browser.start(platform::findProgram(u"vbrowser"_qs), {});
        ASSERT_TRUE(browser.waitForStarted());
        // A started process is not yet one that the helper recognises, so the test goes on only
        // when IsFirefoxRunning itself says so.
        ASSERT_TRUE(
            support::waitUntil([] { return bookmarks::CFirefoxHelper::IsFirefoxRunning(); }));
    }
    void stopFirefox()
    {
        browser.kill();
        browser.waitForFinished();
    }

    // A file that cannot be opened gives an empty string, just as an empty file does.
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
    // Declared after both pages and therefore destroyed before them.
    CKavrelPropertySheet sheet{nullptr, 20001};
    QStringList messages;
    QProcess browser;
};

} // namespace

TEST_F(BookmarksPage, AnUnknownCodeShowsInternetExplorerAndIsStoredAsIt)
{
    // Valid codes are the item's index plus one, 1 to 3 for the three browsers, so 0 and 7 lie on
    // either side of the range. Each round uses a page and a sheet of its own.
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
    // Choosing an item rewrites the options too: from 0x30000 the feed bit 0x10000 is removed, and
    // 0x20000 remains. Once the phone reports feeds, the next choice puts the bit back.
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
    // An ASSERT, because the next line reads the first message and the list must not be empty
    // there.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"\"Phone\""_qs)) << messages.first().toStdString();
    EXPECT_FALSE(textOf(bookmarks).contains(kRoot));

    stopFirefox();
    sheet.PressButton(CKavrelPropertySheet::ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &next);
    EXPECT_TRUE(textOf(bookmarks).contains(u">Phone</H3>"_qs)) << textOf(bookmarks).toStdString();

    // With the folder there, a running browser is no obstacle.
    startFirefox();
    // Going back and forward leaves the page a second time with Firefox running. The message count
    // stays at 1, since there is no folder left to make.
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
    // The choice moves away and returns to the browser that was stored at the start, which counts
    // as no change when the page is applied.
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
    // This page was opened with code 2, so item 0 is a real change to Internet Explorer, and
    // applying it makes the folder under Favorites.
    browserBox->setCurrentIndex(0);
    emit browserBox->activated(0);
    EXPECT_TRUE(again.OnApply());
    EXPECT_TRUE(QDir(favourites).exists(kRoot));
}
