/*
 * Routes the steps of a bookmark synchronisation to the store of the chosen browser.
 * TakeMainSettings must come first, since it sets the browser and options by which StartEngine,
 * OpenStore, ReadStore and WriteStore choose their way. For Internet Explorer and Firefox 2 a
 * record is parsed, applied and answered from the stored entry; for Firefox 3 its bytes pass
 * unchanged between the stream and the extension. EndEngine ends the link and removes the
 * temporary files of the start page.
 */
#include "sync/engines/bookmarks/engine/synchapp.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"
#include "sync/engines/bookmarks/engine/startpage.h"

#include "engineshell/reply.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/exchange/exchangenames.h"
#include "bookmarks/exchange/mailbox.h"
#include "bookmarks/file/usedbookmarkids.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QFile>

#include <clocale>

namespace pindle {

using bookmarks::kFeedsEnabled;
using bookmarks::kToolbarFeeds;
using syncmodel::CvStream;
using syncmodel::E_ACCESSDENIED;
using syncmodel::E_FAIL;

namespace {

constexpr std::int32_t kUtf8 = 65001;
/// The mode of `SignalFirefoxWindows` that minimises the browser's windows.
constexpr std::int16_t kMinimiseWindows = 2;
/// The one-way modes from node 1 to node 0 (plain, SyncML, refresh): the browser's file is only
/// read then, so a running browser does not matter.
constexpr std::uint16_t kReadOnlyModes[] = {2, 18, 274};

/// The extension's records pass through unchanged.
void appendBytes(CvStream& records, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        records.GetStream()->write(bytes.constData(), std::uint32_t(bytes.size()));
}

/// Whether the browser's answer to a folder's change names the folder that the record moved it
/// into, where the record named one. A browser refuses a move into the folder itself, or into
/// one that it holds, and answers with the folder where it stays.
bool movedAsAsked(const bookmarks::IncomingRecord& asked, const QByteArray& reply)
{
    // Only the two folder types are checked; any other record counts as moved, so no move failure
    // is logged for it here.
    if (asked.typeText() != bookmarks::kFolderType
        && asked.typeText() != bookmarks::kFeedFolderType)
        return true;
    if (!asked.parentUid || asked.parentUid->isEmpty())
        return true;
    auto bytes = platform::createMemoryStream(reply);
    CvStream reader(bytes.get());
    // Set before ReadEntry, because the reader decodes the entry's text by this code page and the
    // keys are compared below.
    reader.SetCodePage(kUtf8);
    int read = 0;
    const std::unique_ptr<syncmodel::CEntry> stored = reader.ReadEntry(0, &read);
    // A reply that cannot be parsed proves no refusal, so it counts as moved and no false entry
    // reaches the log.
    if (read != 0 || !stored)
        return true;
    // If the record asked for parent "A" and the reply names "B", the folder stayed where it was
    // and the result is false. A reply without a parent compares as an empty key and gives false
    // too.
    return bookmarks::ReadIncomingRecord(*stored).parentUid.value_or(QString()) == *asked.parentUid;
}

bool writesToBrowserFile(std::uint16_t mode)
{
    // A mode that is not in the list counts as writing, so an unknown one leads to the warning
    // rather than to silence.
    for (const std::uint16_t readOnly : kReadOnlyModes) {
        if (mode == readOnly)
            return false;
    }
    return true;
}

} // namespace

CSynchApp::CSynchApp()
{
    // The used ids are static and so outlive a single engine object; they are emptied here and
    // again at each start and end.
    bookmarks::UsedBookmarkIds::Clear();
    // Without this call the C library stays in its "C" locale. The change holds for the whole
    // process, not only for this object.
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
    // Cleared at once, so that a move left pending by earlier settings is not carried into these.
    m_toolbarMovePending = false;
    m_browser = setup.GetBookmarkBrowser();
    m_options = setup.GetBookmarkOptions();
    m_syncRootName = setup.GetBookmarkRoot();
    m_nestLevel = setup.GetBookmarkMaxNestLevel();
    // The move is due only for Firefox 2 with feeds on and the toolbar option still off.
    const bool moveFeeds = m_browser == bookmarks::kFirefox2 && feeds() && !toolbarFeeds();
    if (!moveFeeds)
        return kSynchAppDone;
    // Tested before anything is changed: on refusal neither m_options nor the setup has the
    // toolbar bit, so the move comes up again with the next attempt.
    if (bookmarks::CFirefoxHelper::IsFirefoxRunning()) {
        CEngineLog(progress()).Failure(0, kCloseBrowserText);
        return E_ACCESSDENIED;
    }
    m_toolbarMovePending = true;
    // The bit goes into the setup as well, so settings taken from it again skip the move. The
    // pending flag is what still tells OpenStore about it.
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
    // The other browsers need no partner process, so the link exists only for Firefox 3, and other
    // methods test it for null.
    if (m_browser != bookmarks::kFirefox3)
        return kSynchAppDone;
    m_firefox3 = std::make_unique<CFirefox3Link>(progress());
    // Start calls this function only when it has to launch a browser. The files that it makes are
    // noted in m_temporaryFiles, even if no page results.
    return m_firefox3->Start([this] {
        return BuildStartPage(library().environment().LoadThemeLibrary(u"Quenlo2"_qs),
                              m_temporaryFiles);
    });
}

void CSynchApp::EndEngine()
{
    // The browser is asked to quit before the page that it may be showing is deleted.
    if (m_firefox3)
        m_firefox3->End();
    m_firefox3.reset();
    deleteTemporaryFiles();
    m_firefox2.Reset();
    bookmarks::UsedBookmarkIds::Clear();
}

void CSynchApp::deleteTemporaryFiles()
{
    for (const QString& path : std::as_const(m_temporaryFiles))
        QFile::remove(path);
    m_temporaryFiles.clear();
}

Firefox2Options CSynchApp::firefox2Options() const
{
    Firefox2Options options;
    options.syncRootName = m_syncRootName;
    options.feedFolderName = m_feedFolderName;
    options.feeds = feeds();
    options.toolbar = toolbarFeeds();
    options.toolbarMovePending = m_toolbarMovePending;
    // The warning needs someone to show it to and a mode that writes. A mode in kReadOnlyModes,
    // such as 18, gives false.
    options.warnWhenRunning =
        progress() && writesToBrowserFile(mainSettings().GetDataSynchMode(syncmodel::kBookmarks));
    return options;
}

std::int32_t CSynchApp::OpenStore()
{
    CEngineLog log(progress());
    switch (m_browser) {
    case bookmarks::kInternetExplorer:
        // Without a name for the feed folder the feeds stay off, even if the option asks for them.
        m_internetExplorer.Open(feeds() && !m_feedFolderName.isEmpty());
        return kSynchAppDone;
    case bookmarks::kFirefox2:
        return m_firefox2.Open(firefox2Options(), log);
    case bookmarks::kFirefox3:
        // The result of Connect is passed on as it is, including S_FALSE when no new mailbox was
        // opened.
        return m_firefox3 ? m_firefox3->Connect() : E_FAIL;
    default:
        return kSynchAppNotServed;
    }
}

std::int32_t CSynchApp::CloseStore()
{
    m_internetExplorer.Close();
    if (m_firefox3)
        m_firefox3->Disconnect();
    return kSynchAppDone;
}

std::int32_t CSynchApp::CheckStore()
{
    // The returned number is not needed here, because the link keeps it and readRequest picks it
    // up. It has to be asked after OpenStore, since the query needs a partner, and before
    // ReadStore, which otherwise sees version 0.
    if (m_firefox3 && m_firefox3->hasWindow())
        m_firefox3->QueryVersion();
    return kSynchAppDone;
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (dataType != syncmodel::kBookmarks)
        return E_FAIL;
    // Concerns only a browser that the link started; the windows of one that the user had open are
    // left alone.
    if (m_firefox3 && m_firefox3->startedBrowser())
        bookmarks::CFirefoxExtensionHelper::SignalFirefoxWindows(kMinimiseWindows);
    if (mode != 0)
        return kSynchAppNotServed;
    // Both refusals come before BeginReply, so nothing is written to the stream for them. The
    // range test also lets readStore treat whatever is left as Firefox 3.
    if (m_browser < bookmarks::kInternetExplorer || m_browser > bookmarks::kFirefox3)
        return kSynchAppNotServed;
    CvStream records(stream);
    engineshell::BeginReply(records, dataType, engineshell::DefaultVersionLine(dataType));
    const std::int32_t result = readStore(records);
    // Written after a failure too, so that the reply is always closed; the result alone tells the
    // caller whether the records are complete.
    engineshell::EndReply(records, dataType);
    return result;
}

std::int32_t CSynchApp::readStore(CvStream& records)
{
    if (m_browser == bookmarks::kInternetExplorer) {
        CEngineLog log(progress());
        return m_internetExplorer.Read(records, m_syncRootName, m_nestLevel, log);
    }
    if (m_browser == bookmarks::kFirefox2) {
        CEngineLog log(progress());
        return m_firefox2.Read(records, m_nestLevel, log);
    }
    return readFirefox3(records);
}

QByteArray CSynchApp::readRequest() const
{
    // The form depends on the extension's build. Above kThreeFieldVersion, root "Phone", feed
    // folder "Feeds" and level 3 give three fields parted by tabs, and with feeds off the middle
    // one is empty. A build that did not answer gets the root and, with feeds on, the feed folder;
    // a known older build gets the root alone.
    QString request = m_syncRootName;
    const std::uint32_t version = m_firefox3->version();
    if (version > bookmarks::exchange::kThreeFieldVersion) {
        request +=
            u'\t' + (feeds() ? m_feedFolderName : QString()) + u'\t' + QString::number(m_nestLevel);
    } else if (version == 0 && feeds()) {
        request += u'\t' + m_feedFolderName;
    }
    return request.toUtf8();
}

std::int32_t CSynchApp::readFirefox3(CvStream& records)
{
    if (!m_firefox3 || !m_firefox3->hasWindow())
        return E_FAIL;
    QByteArray exported;
    std::int32_t result =
        m_firefox3->Read(bookmarks::exchange::kReadBookmarks, readRequest(), exported);
    // Feeds are asked for only after the bookmarks came through, and are appended to the same
    // buffer behind them.
    if (result == kSynchAppDone && feeds())
        result = m_firefox3->Read(bookmarks::exchange::kReadFeeds, {}, exported);
    // Runs after a failed read as well, so chunks that arrived before the failure still reach the
    // stream.
    appendBytes(records, exported);
    return result;
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (dataType != syncmodel::kBookmarks)
        return kSynchAppNotServed;
    // Branches off before any parsing, because the extension needs the record's bytes as they
    // came.
    if (m_browser == bookmarks::kFirefox3)
        return writeFirefox3(stream, action);
    CvStream records(stream);
    std::unique_ptr<syncmodel::CEntry> entry;
    const int read = engineshell::TakeRequestEntry(records, action, entry);
    if (read != 0)
        return kSynchAppNotServed;
    const bookmarks::IncomingRecord record = bookmarks::ReadIncomingRecord(*entry);
    CEngineLog log(progress());
    // Starts as S_FALSE without an entry, and that is what a browser with no branch below returns.
    StoreAnswer answer;
    if (m_browser == bookmarks::kInternetExplorer) {
        answer = m_internetExplorer.Write(record, action, *entry, log);
        // The two stores differ in which address of a feed is written first, so each reply must
        // use the order that belongs to its browser.
        reply(records, answer, bookmarks::FeedAddress::UrlFirst);
    } else if (m_browser == bookmarks::kFirefox2) {
        answer = m_firefox2.Write(record, action, log);
        reply(records, answer, bookmarks::FeedAddress::FeedUrlFirst);
    }
    return answer.result;
}

std::int32_t CSynchApp::writeFirefox3(platform::IComponent* stream, std::int16_t action)
{
    if (!m_firefox3 || !m_firefox3->hasWindow())
        return E_FAIL;
    if (action < kSynchAppAdd || action > kSynchAppDelete)
        return kSynchAppNotServed;
    CvStream records(stream);
    // The whole record is copied before TakeRequestEntry works on the stream. The copy goes to the
    // extension, while the parsed entry serves only the log and the check of the move.
    records.Rewind();
    const QByteArray record = platform::streamContent(records.GetStream());
    std::unique_ptr<syncmodel::CEntry> entry;
    if (engineshell::TakeRequestEntry(records, action, entry) != 0)
        return kSynchAppNotServed;
    if (std::uint32_t(record.size()) > bookmarks::exchange::kMailboxCapacity) {
        // The mailbox cannot carry it: the run goes on without the record, and its log says so.
        CEngineLog(progress()).WriteFailure(action == kSynchAppAdd, browserName(), *entry);
        return kSynchAppNotServed;
    }
    QByteArray answer;
    const std::int32_t result = m_firefox3->Write(record, action, answer);
    // A delete has no entry to send back, and a failed write none to trust, so the stream gets no
    // reply in either case.
    if (result != kSynchAppDone || action == kSynchAppDelete)
        return result;
    engineshell::BeginReply(records, syncmodel::kBookmarks,
                            engineshell::DefaultVersionLine(syncmodel::kBookmarks));
    appendBytes(records, answer);
    engineshell::EndReply(records, syncmodel::kBookmarks);
    // Runs after EndReply because it parses the finished reply from the stream. Only a replace can
    // move an existing folder. A refused move is logged, but the result stays a success, since the
    // record was applied otherwise.
    if (action == kSynchAppReplace
        && !movedAsAsked(bookmarks::ReadIncomingRecord(*entry),
                         platform::streamContent(records.GetStream())))
        CEngineLog(progress()).MoveFailure(*entry);
    return result;
}

void CSynchApp::reply(CvStream& records, const StoreAnswer& answer,
                      bookmarks::FeedAddress feedAddress)
{
    // Without a stored entry, as after a delete, nothing is written, and the caller has only the
    // result to go by.
    if (answer.result != kSynchAppDone || !answer.stored)
        return;
    engineshell::BeginReply(records, syncmodel::kBookmarks,
                            engineshell::DefaultVersionLine(syncmodel::kBookmarks));
    bookmarks::WriteBookmarkRecord(records, *answer.stored, feedAddress);
    engineshell::EndReply(records, syncmodel::kBookmarks);
}

} // namespace pindle
