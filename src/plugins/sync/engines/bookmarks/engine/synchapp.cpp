#include "sync/engines/bookmarks/engine/synchapp.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "engineshell/reply.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/file/usedbookmarkids.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include <clocale>

namespace pindle {

using bookmarks::kFeedsEnabled;
using bookmarks::kToolbarFeeds;
using syncmodel::CvStream;
using syncmodel::E_ACCESSDENIED;
using syncmodel::E_FAIL;

namespace {

constexpr std::int32_t kUtf8 = 65001;
/// The one-way modes from node 1 to node 0 (plain, SyncML, refresh): the browser's file is only
/// read then, so a running browser does not matter.
constexpr std::uint16_t kReadOnlyModes[] = {2, 18, 274};

bool writesToBrowserFile(std::uint16_t mode)
{
    for (const std::uint16_t readOnly : kReadOnlyModes) {
        if (mode == readOnly)
            return false;
    }
    return true;
}

} // namespace

CSynchApp::CSynchApp()
{
    bookmarks::UsedBookmarkIds::Clear();
    std::setlocale(LC_ALL, "");
}

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

bool CSynchApp::feeds() const
{
    return (m_options & kFeedsEnabled) != 0;
}

bool CSynchApp::toolbarFeeds() const
{
    return (m_options & kToolbarFeeds) != 0;
}

QString CSynchApp::browserName() const
{
    if (m_browser == bookmarks::kFirefox2)
        return string(kFirefox2Name);
    if (m_browser == bookmarks::kFirefox3)
        return string(kFirefox3Name);
    return string(kEngineDescription);
}

void CSynchApp::ClaimDataTypes(syncmodel::CSynchSetup& setup, int side)
{
    setup.SetPrefChar(side, syncmodel::kBookmarks, kUtf8);
}

std::int32_t CSynchApp::TakeMainSettings(syncmodel::CSynchSetup& setup)
{
    m_toolbarMovePending = false;
    m_browser = setup.GetBookmarkBrowser();
    m_options = setup.GetBookmarkOptions();
    m_syncRootName = setup.GetBookmarkRoot();
    m_nestLevel = setup.GetBookmarkMaxNestLevel();
    const bool moveFeeds = m_browser == bookmarks::kFirefox2 && feeds() && !toolbarFeeds();
    if (!moveFeeds)
        return kSynchAppDone;
    if (bookmarks::CFirefoxHelper::IsFirefoxRunning()) {
        CEngineLog(progress()).Failure(0, kCloseBrowserText);
        return E_ACCESSDENIED;
    }
    m_toolbarMovePending = true;
    m_options |= kToolbarFeeds;
    setup.SetBookmarkOptions(m_options);
    return kSynchAppDone;
}

std::int32_t CSynchApp::StartEngine()
{
    m_feedFolderName = string(kFeedFolderText);
    m_internetExplorer.Reset();
    m_firefox2.Reset();
    bookmarks::UsedBookmarkIds::Clear();
    return kSynchAppDone;
}

void CSynchApp::EndEngine()
{
    m_firefox2.Reset();
    bookmarks::UsedBookmarkIds::Clear();
}

Firefox2Options CSynchApp::firefox2Options() const
{
    Firefox2Options options;
    options.syncRootName = m_syncRootName;
    options.feedFolderName = m_feedFolderName;
    options.feeds = feeds();
    options.toolbar = toolbarFeeds();
    options.toolbarMovePending = m_toolbarMovePending;
    options.warnWhenRunning =
        progress() && writesToBrowserFile(mainSettings().GetDataSynchMode(syncmodel::kBookmarks));
    return options;
}

std::int32_t CSynchApp::OpenStore()
{
    CEngineLog log(progress());
    switch (m_browser) {
    case bookmarks::kInternetExplorer:
        return kSynchAppDone;
    case bookmarks::kFirefox2:
        return m_firefox2.Open(firefox2Options(), log);
    default:
        return kSynchAppNotServed;
    }
}

std::int32_t CSynchApp::CloseStore()
{
    return kSynchAppDone;
}

std::int32_t CSynchApp::CheckStore()
{
    return kSynchAppDone;
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (dataType != syncmodel::kBookmarks)
        return E_FAIL;
    if (mode != 0)
        return kSynchAppNotServed;
    if (m_browser != bookmarks::kInternetExplorer && m_browser != bookmarks::kFirefox2)
        return kSynchAppNotServed;
    CvStream records(stream);
    engineshell::BeginReply(records, dataType, engineshell::DefaultVersionLine(dataType));
    const std::int32_t result = readStore(records);
    engineshell::EndReply(records, dataType);
    return result;
}

std::int32_t CSynchApp::readStore(CvStream& records)
{
    if (m_browser == bookmarks::kInternetExplorer)
        return m_internetExplorer.Read(records, m_syncRootName, m_nestLevel);
    return m_firefox2.Read(records, m_nestLevel);
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (dataType != syncmodel::kBookmarks)
        return kSynchAppNotServed;
    CvStream records(stream);
    std::unique_ptr<syncmodel::CEntry> entry;
    const int read = engineshell::TakeRequestEntry(records, action, entry);
    if (read != 0)
        return kSynchAppNotServed;
    const bookmarks::IncomingRecord record = bookmarks::ReadIncomingRecord(*entry);
    CEngineLog log(progress());
    StoreAnswer answer;
    if (m_browser == bookmarks::kInternetExplorer) {
        answer = m_internetExplorer.Write(record, action, *entry, log);
        reply(records, answer, bookmarks::FeedAddress::UrlFirst);
    } else if (m_browser == bookmarks::kFirefox2) {
        answer = m_firefox2.Write(record, action, log);
        reply(records, answer, bookmarks::FeedAddress::FeedUrlFirst);
    }
    return answer.result;
}

void CSynchApp::reply(CvStream& records, const StoreAnswer& answer,
                      bookmarks::FeedAddress feedAddress)
{
    if (answer.result != kSynchAppDone || !answer.stored)
        return;
    engineshell::BeginReply(records, syncmodel::kBookmarks,
                            engineshell::DefaultVersionLine(syncmodel::kBookmarks));
    bookmarks::WriteBookmarkRecord(records, *answer.stored, feedAddress);
    engineshell::EndReply(records, syncmodel::kBookmarks);
}

} // namespace pindle
