/*
 * Talks to the browser extension by posting window messages and waiting on named events, while the
 * records themselves travel through a mailbox. Start makes the window, sees that a new enough
 * browser runs and creates the events; Connect broadcasts the window's handle until OnConnected
 * delivers the partner that later messages are posted to. Read and Write fill the mailbox, post a
 * request and sit in waitForAnswer until OnAnswer has stored the result and set the response
 * event. Start must succeed before Connect, and Connect before any request; Disconnect drops the
 * mailbox and the partner, and End drops the rest.
 */
#include "sync/engines/bookmarks/engine/firefox3link.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"
#include "sync/engines/bookmarks/engine/exchangeclock.h"

#include "bookmarks/browser/bookmarkshelper.h"
#include "bookmarks/exchange/exchangenames.h"
#include "bookmarks/exchange/mailbox.h"

#include "syncapi/synchappu.h"

#include "syncmodel/results.h"

#include "platform/messages/windowmessages.h"
#include "platform/resources/formatmessage.h"

#include "platform/program.h"

namespace pindle {

using namespace bookmarks::exchange;
using bookmarks::CFirefoxExtensionHelper;
using syncmodel::E_ABORT;
using syncmodel::E_FAIL;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

using std::chrono::milliseconds;

// The length of one wait. Limits and the user's cancel are looked at only between rounds, so
// either can be noticed about a second late.
constexpr milliseconds kRound{1000};
constexpr std::int64_t kConnectLimit = 60000;
constexpr std::int64_t kSilenceLimit = 120000;
constexpr std::int64_t kVersionLimit = 2000;
constexpr std::int64_t kRebroadcast = 1000;
// After the first 100 ms there are at most 60 looks with 500 ms after each, so a started browser
// has about 30 seconds to show up.
constexpr milliseconds kFirstLook{100};
constexpr milliseconds kLookInterval{500};
constexpr int kLooks = 60;

constexpr std::int16_t kNoBrowser = 0;
constexpr std::int16_t kOlderBrowser = 1;
constexpr std::int16_t kNewBrowser = 2;
constexpr std::int16_t kQuitWindows = 1;

/// Waits without an answer to come: the pause between two looks at the running browsers.
void pause(milliseconds time)
{
    // Nobody else holds this event, so the wait can only end by running out its time.
    platform::Event never;
    exchangeClock().waitRound(never, time);
}

QString firefox3Name()
{
    return CEngineLog::Text(kFirefox3Name);
}

} // namespace

CFirefox3Link::CFirefox3Link(syncmodel::ISynchProgress3* progress)
    : m_progress(progress)
    , m_log(std::make_unique<CEngineLog>(progress))
    , m_initMessage(platform::registerMessage(kInitMessageName))
{}

CFirefox3Link::~CFirefox3Link()
{
    // End may have run already. A second run finds empty pointers and a cleared flag, so the
    // browser is not signalled twice.
    End();
}

std::int32_t CFirefox3Link::Start(const std::function<QString()>& startPage)
{
    // The window gets this object as its receiver of answers, so it must not outlive the link.
    m_window = std::make_unique<CEngineWindow>(this);
    if (!m_window->handle()) {
        m_window.reset();
        m_log->Failure(std::int32_t(kInitNoWindow), kBrowserFailedText, firefox3Name());
        return E_FAIL;
    }
    // On failure the window stays but no event exists, and Connect then stops with E_FAIL at its
    // test of m_initEvent.
    const std::int32_t browser = ensureBrowser(startPage);
    if (browser != S_OK)
        return browser;
    m_initEvent = std::make_unique<platform::NamedEvent>(kInitEventName);
    m_responseEvent = std::make_unique<platform::NamedEvent>(kResponseEventName);
    m_versionEvent = std::make_unique<platform::NamedEvent>(kVersionEventName);
    return S_OK;
}

std::int32_t CFirefox3Link::ensureBrowser(const std::function<QString()>& startPage)
{
    const std::int16_t running = CFirefoxExtensionHelper::GetRunningFirefoxGeneration();
    // A browser that was running before leaves m_startedBrowser false, so End will not ask it to
    // quit.
    if (running == kNewBrowser)
        return S_OK;
    if (running == kOlderBrowser) {
        m_log->Failure(std::int32_t(kInitOlderBrowser), kOlderBrowserText, firefox3Name());
        return E_FAIL;
    }
    const QString program = CFirefoxExtensionHelper::GetFirefoxExePath();
    if (program.isEmpty()) {
        m_log->Failure(std::int32_t(kInitNoProgram), kBrowserMissingText, firefox3Name());
        return E_FAIL;
    }
    // startPage is called only here, so its temporary files are made only when a browser really
    // has to be started.
    if (startBrowser(program, startPage())) {
        pause(kFirstLook);
        for (int look = 0; look < kLooks; ++look) {
            const std::int16_t generation = CFirefoxExtensionHelper::GetRunningFirefoxGeneration();
            if (generation == kNewBrowser) {
                m_startedBrowser = true;
                return S_OK;
            }
            // Further looks would not change the generation of a browser that is already up, so
            // the loop ends early and shares the failure entry below.
            if (generation == kOlderBrowser)
                break;
            pause(kLookInterval);
        }
    }
    m_log->Failure(std::int32_t(kInitNotStarted), kBrowserMissingText, firefox3Name());
    return E_FAIL;
}

bool CFirefox3Link::startBrowser(const QString& program, const QString& page)
{
    // The program's path is the first element of the list; the page follows only when one could be
    // made, and the browser starts without it otherwise.
    QStringList arguments{program};
    if (!page.isEmpty())
        arguments.append(page);
    return platform::startProgram(arguments, platform::StartState::Minimised);
}

bool CFirefox3Link::broadcast() const
{
    // The handle travels as the message's value, which tells the extension where to send its
    // answer.
    return m_window && m_window->handle()
           && platform::broadcastMessage(m_initMessage, kConnect, m_window->handle().value());
}

bool CFirefox3Link::post(std::uint32_t message, std::uint64_t subcode, std::int64_t value) const
{
    // Without a partner nothing is sent and the result is false, so a request before Connect or
    // after Disconnect fails at once.
    return m_partner && platform::postMessage(m_partner, message, subcode, value);
}

bool CFirefox3Link::aborted()
{
    return m_progress && m_progress->Aborted();
}

std::int32_t CFirefox3Link::Connect()
{
    const std::int16_t running = CFirefoxExtensionHelper::GetRunningFirefoxGeneration();
    if (running == kNoBrowser) {
        m_log->Failure(std::int32_t(kOpenNoBrowser), kBrowserMissingText, firefox3Name());
        return E_FAIL;
    }
    if (running == kOlderBrowser) {
        m_log->Failure(std::int32_t(kOpenOlderBrowser), kOlderBrowserText, firefox3Name());
        return E_FAIL;
    }
    // The events are named, so another engine of the user's may set them: only an answer to
    // this engine's own window counts.
    m_partner = {};
    if (!m_initEvent)
        return E_FAIL;
    // Reset before the broadcast, not after it: an old signal is dropped, but an answer that comes
    // quickly is kept.
    m_initEvent->reset();
    if (!broadcast())
        return E_FAIL;
    IExchangeClock& clock = exchangeClock();
    const std::int64_t start = clock.now();
    std::int64_t lastBroadcast = start;
    // The loop ends only when the event is set and OnConnected has stored a partner; a signal
    // alone is not enough.
    while (!clock.waitRound(*m_initEvent, kRound) || !m_partner) {
        // A signal without a partner was not meant for this window. Left set, it would end each
        // following wait at once and turn the loop into a busy one.
        if (m_initEvent->isSet() && !m_partner)
            m_initEvent->reset();
        const std::int64_t now = clock.now();
        // The limit is passed only beyond 60000 ms: at exactly 60000 one more round is waited.
        if (now - start > kConnectLimit) {
            const QString hint = CEngineLog::Text(kExtensionMissingText);
            m_log->Failure(std::int32_t(kOpenNoAnswer), kBrowserFailedText, firefox3Name(),
                           hint.isEmpty()
                               ? platform::formatMessage(CEngineLog::Text(kInstallHintText),
                                                         kExtensionPackage, firefox3Name())
                               : hint);
            return E_FAIL;
        }
        if (aborted())
            return E_ABORT;
        // A browser started here may load its extension after the first broadcast, so the message
        // is repeated at least 1000 ms apart. A browser that ran before gets the one broadcast
        // above.
        if (m_startedBrowser && now - lastBroadcast >= kRebroadcast) {
            if (!broadcast())
                return E_FAIL;
            lastBroadcast = now;
        }
    }
    // A mailbox kept from an earlier Connect stays as it is and is not cleared; Disconnect has to
    // come between two connections to get a new one.
    if (m_mailbox)
        return S_FALSE;
    m_mailbox = CMailbox::Open();
    if (!m_mailbox)
        return S_FALSE;
    // Removes what an earlier exchange may have left, so that the first Take cannot return old
    // bytes.
    m_mailbox->Clear();
    return S_OK;
}

std::uint32_t CFirefox3Link::QueryVersion()
{
    // Zeroed first, so that a query without an answer returns 0 and not the number of an earlier
    // query.
    m_version = 0;
    if (!m_versionEvent || !m_partner)
        return 0;
    m_versionEvent->reset();
    post(kControlMessage, kVersion, 0);
    IExchangeClock& clock = exchangeClock();
    const std::int64_t start = clock.now();
    // With rounds of 1000 ms the limit of 2000 is normally reached after two of them. A cancel is
    // not looked at here, as the wait is short.
    while (!clock.waitRound(*m_versionEvent, kRound)) {
        if (clock.now() - start >= kVersionLimit)
            break;
    }
    return m_version;
}

bool CFirefox3Link::waitForAnswer(std::int64_t limit, bool* cancelled, bool silenceCounts)
{
    IExchangeClock& clock = exchangeClock();
    // The moment from which the limit is counted. It starts at the call and may move forward in
    // the loop.
    std::int64_t silence = clock.now();
    *cancelled = false;
    // As in Connect, the named event alone proves nothing; m_answered shows that OnAnswer ran in
    // this object.
    while (!clock.waitRound(*m_responseEvent, kRound) || !m_answered) {
        if (m_responseEvent->isSet() && !m_answered)
            m_responseEvent->reset();
        // Each sign of life restarts the limit. With a limit of 120000, a start at 0 and a sign at
        // 100000, the wait gives up after 220000. The maximum keeps an older sign from moving the
        // start back.
        if (silenceCounts)
            silence = std::max(silence, m_lastSignOfLife);
        // Tested before the cancel, so when both hold the caller sees a silence, with `cancelled`
        // still false.
        if (clock.now() - silence > limit)
            return false;
        if (aborted()) {
            *cancelled = true;
            return false;
        }
    }
    // Uses up the answer, so that the next wait cannot end on it.
    m_responseEvent->reset();
    m_answered = false;
    return true;
}

std::int32_t CFirefox3Link::Read(std::uint32_t kind, const QByteArray& request, QByteArray& output)
{
    if (!m_mailbox || !m_responseEvent)
        return E_FAIL;
    // Only the bookmark read sends a request text. For another kind the mailbox is left alone and
    // `request` is ignored.
    if (kind == kReadBookmarks && m_mailbox->Put(request) != S_OK)
        return E_FAIL;
    m_responseEvent->reset();
    std::int64_t next = kFirstChunk;
    for (;;) {
        // Set anew for each chunk, so the limit applies to the silence before one chunk and not to
        // the whole export. Clearing m_answered must come before the post, or a quick answer could
        // be lost.
        m_lastSignOfLife = exchangeClock().now();
        m_answered = false;
        if (!post(kReadMessage, kind, next))
            return E_FAIL;
        bool cancelled = false;
        if (!waitForAnswer(kSilenceLimit, &cancelled, true)) {
            if (cancelled)
                return E_ABORT;
            m_log->Failure(std::int32_t(kReadSilent), kBrowserFailedText, firefox3Name());
            return E_FAIL;
        }
        // Any other value is the extension's own failure code and goes back unchanged. Chunks
        // taken before it stay in `output`.
        if (m_answer != kLastChunk && m_answer != kMoreChunks)
            return m_answer;
        QByteArray chunk;
        const std::int32_t taken = m_mailbox->Take(&chunk);
        if (taken != S_OK)
            return taken;
        // Appending lets a caller collect two kinds in one buffer. An export in three chunks posts
        // kFirstChunk, kNextChunk and kNextChunk, and ends when the third answer is kLastChunk.
        output.append(chunk);
        if (m_answer == kLastChunk)
            return S_OK;
        next = kNextChunk;
    }
}

std::int32_t CFirefox3Link::Write(const QByteArray& record, std::int16_t action, QByteArray& answer)
{
    // The record must lie in the mailbox before the message is posted, because the message itself
    // carries only the action.
    if (!m_mailbox || !m_responseEvent || m_mailbox->Put(record) != S_OK)
        return E_FAIL;
    m_responseEvent->reset();
    m_answered = false;
    if (!post(kWriteMessage, kApplyRecord, action))
        return E_FAIL;
    bool cancelled = false;
    // Signs of life do not extend this wait: one record has 120 seconds in all.
    if (!waitForAnswer(kSilenceLimit, &cancelled, false)) {
        // A cancelled write counts as a record not served, whereas a cancelled Read returns
        // E_ABORT.
        if (cancelled)
            return kSynchAppNotServed;
        m_log->Failure(std::int32_t(kWriteSilent), kBrowserFailedText, firefox3Name());
        return E_FAIL;
    }
    if (m_answer != S_OK)
        return m_answer;
    return m_mailbox->Take(&answer);
}

void CFirefox3Link::Disconnect()
{
    m_mailbox.reset();
    if (m_window)
        post(kControlMessage, kDisconnect, m_window->handle().value());
    // Cleared after the farewell message, because post needs the partner.
    m_partner = {};
}

void CFirefox3Link::End()
{
    // The window goes before the events, since its answers are what sets them.
    m_window.reset();
    m_initEvent.reset();
    m_responseEvent.reset();
    m_versionEvent.reset();
    if (m_startedBrowser) {
        CFirefoxExtensionHelper::SignalFirefoxWindows(kQuitWindows);
        m_startedBrowser = false;
    }
}

void CFirefox3Link::OnConnected(platform::WindowHandle partner)
{
    // Stored before the event is set, because Connect needs both to leave its loop.
    m_partner = partner;
    if (m_initEvent)
        m_initEvent->set();
}

void CFirefox3Link::OnRefused(std::uint32_t failure)
{
    // A failure of 0 writes no log entry, but the run is aborted below all the same.
    if (failure == kBrowserQuitting)
        m_log->Failure(std::int32_t(failure), kBrowserQuitText, firefox3Name());
    else if (failure != 0)
        m_log->Failure(std::int32_t(failure), kBrowserFailedText, firefox3Name());
    // The waits learn of a refusal this way: they ask aborted() in each round and so need not run
    // to their limits.
    if (m_progress)
        m_progress->Abort();
}

void CFirefox3Link::OnVersion(std::uint32_t version)
{
    // The number must be in place before the event ends the wait in QueryVersion, which returns it
    // right after.
    m_version = version;
    if (m_versionEvent)
        m_versionEvent->set();
}

void CFirefox3Link::OnSignOfLife()
{
    m_lastSignOfLife = exchangeClock().now();
}

void CFirefox3Link::OnAnswer(std::int32_t value)
{
    // Value and flag come before the event, so that a wait which wakes finds both. The time is
    // noted too, as an answer is also a sign of life.
    m_answer = value;
    m_answered = true;
    m_lastSignOfLife = exchangeClock().now();
    if (m_responseEvent)
        m_responseEvent->set();
}

} // namespace pindle
