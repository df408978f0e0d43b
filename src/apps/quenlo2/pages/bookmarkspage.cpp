#include "quenlo2/pages/bookmarkspage.h"

#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "platform/resources/formatmessage.h"

#include <QComboBox>

namespace quenlo2 {

namespace {

/// The browsers' names, in the box's order, by browser code.
constexpr std::uint32_t kBrowserNames[] = {1990, 1989, 1988};
constexpr std::uint16_t kBrowserCodes[] = {bookmarks::kInternetExplorer, bookmarks::kFirefox2,
                                           bookmarks::kFirefox3};
/// "... %s ... %s ...": the root folder's name twice.
constexpr std::uint32_t kRootFolderFormat = 20107;
/// The running browser keeps the folder "%s" from being made.
constexpr std::uint32_t kBrowserRunningMessage = 20109;
/// The phone's device option of web feeds.
constexpr std::uint32_t kRssFeeds = 0x80000000;

/// Codes 2 and 3 keep their item; any other stands for the first browser.
int itemIndexOfCode(std::uint16_t code)
{
    return code == bookmarks::kFirefox2 ? 1 : code == bookmarks::kFirefox3 ? 2 : 0;
}

} // namespace

void StoreBookmarkFeeds(syncmodel::CSynchSetup& setup, bool feeds)
{
    std::uint32_t options = setup.GetBookmarkOptions();
    if (feeds)
        options |= bookmarks::kFeedsEnabled;
    else
        options &= ~bookmarks::kFeedsEnabled;
    setup.SetBookmarkOptions(options);
}

CBookmarksPage::CBookmarksPage()
    : CKavrelPropertyPage(kPageId)
{}

void CBookmarksPage::RegisterControls()
{
    AddStaticText(20797, 5);
    AddStaticText(20798, 3, true);
    AddStaticText(kRootFolderText, 3);
    AddComboBox(kBrowserBox, m_browserBox);
}

bool CBookmarksPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    const QString root =
        m_pSetupCollection ? m_pSetupCollection->m_SynchSetup.GetBookmarkRoot() : QString();
    SetControlText(kRootFolderText,
                   platform::formatMessage(LoadPageString(kRootFolderFormat), root, root));
    for (std::size_t i = 0; i < std::size(kBrowserNames); ++i)
        m_items[i] = m_browserBox.AddString(LoadPageString(kBrowserNames[i]));
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kBrowserBox)))
        QObject::connect(box, &QComboBox::activated, this, [this](int) { Save(); });
    Load();
    return true;
}

bool CBookmarksPage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

void CBookmarksPage::Load()
{
    if (!m_pSetupCollection)
        return;
    const std::uint16_t code = m_pSetupCollection->m_SynchSetup.GetBookmarkBrowser();
    m_browserBox.SetCurSel(m_items[std::size_t(itemIndexOfCode(code))]);
    m_nLoadedSelection = m_browserBox.GetCurSel();
    UpdateData(false);
}

void CBookmarksPage::Save()
{
    if (!m_pSetupCollection)
        return;
    UpdateData(true);
    const int selection = m_browserBox.GetCurSel();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (selection < 0 || m_items[i] != selection)
            continue;
        syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
        setup.SetBookmarkBrowser(kBrowserCodes[i]);
        StoreBookmarkFeeds(setup, (m_pSetupCollection->m_dwDeviceOptions & kRssFeeds) != 0);
        return;
    }
}

bool CBookmarksPage::EnsureRootFolder()
{
    if (!m_pSetupCollection)
        return true;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    const QString root = setup.GetBookmarkRoot();
    switch (setup.GetBookmarkBrowser()) {
    case bookmarks::kInternetExplorer:
        bookmarks::CInternetExplorerHelper().CreateRootFolder(root);
        return true;
    case bookmarks::kFirefox2: {
        if (bookmarks::CFirefoxHelper().CreateRootFolder(root) != syncmodel::E_ACCESSDENIED)
            return true;
        const QString format = LoadPageString(kBrowserRunningMessage);
        if (format.isEmpty())
            return true;
        ShowPageMessage(window(), platform::formatMessage(format, root));
        return false;
    }
    default:
        return true;
    }
}

int CBookmarksPage::OnWizardNext()
{
    Save();
    if (!EnsureRootFolder())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

bool CBookmarksPage::OnApply()
{
    Save();
    const bool changed = m_nLoadedSelection != -1 && m_browserBox.GetCurSel() != m_nLoadedSelection;
    if (changed && !EnsureRootFolder())
        return false;
    return CKavrelPropertyPage::OnApply();
}

} // namespace quenlo2
