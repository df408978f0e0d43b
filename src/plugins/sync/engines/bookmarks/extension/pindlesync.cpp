#include "pindlesync.h"

#include "hiddenwindow.h"

#include "bookmarks/exchange/exchangenames.h"

#include "syncmodel/results.h"

#include "platform/messages/windowmessages.h"

#include <chrono>
#include <cstring>

using namespace browserhost;
using namespace bookmarks::exchange;

namespace pindleext {

namespace {

constexpr std::uint32_t kKeepAliveInterval = 60000;

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

template<typename Interface>
nsresult serviceOf(IServiceManager* manager, const char* contract, const nsID& iid,
                   BrowserPtr<Interface>& service)
{
    return manager->GetServiceByContractID(contract, iid, service.putVoid());
}

} // namespace

CPindleSync::CPindleSync()
    : m_serverLock(kServerLockName)
{
    m_serving = m_serverLock.tryLock();
}

CPindleSync::~CPindleSync()
{
    m_window.reset();
    if (m_serving)
        m_serverLock.unlock();
}

nsresult CPindleSync::QueryInterface(const nsID& iid, void** result)
{
    if (!result)
        return NS_ERROR_INVALID_ARG;
    if (iid == kPindleSyncInterfaceId || iid == kSupportsId) {
        AddRef();
        *result = static_cast<IPindleSync*>(this);
        return NS_OK;
    }
    *result = nullptr;
    return NS_ERROR_NO_INTERFACE;
}

std::uint32_t CPindleSync::AddRef()
{
    return ++m_references;
}

std::uint32_t CPindleSync::Release()
{
    const std::uint32_t left = --m_references;
    if (left == 0) {
        m_references = 1;
        delete this;
    }
    return left;
}

std::int32_t CPindleSync::InitComponent()
{
    if (!m_serving || m_window)
        return syncmodel::S_FALSE;
    m_window = std::make_unique<CHiddenWindow>(this);
    if (!m_window->handle()) {
        m_window.reset();
        return syncmodel::E_FAIL;
    }
    BrowserPtr<IServiceManager> manager;
    BrowserPtr<IObserverService> observers;
    BrowserFunctions& functions = BrowserFunctions::instance();
    if (functions.getServiceManager(manager.put()) == NS_OK
        && serviceOf(manager.get(), kObserverServiceContract, kObserverServiceId, observers)
               == NS_OK) {
        observers->AddObserver(this, "quit-application", false);
        observers->AddObserver(this, "xpcom-shutdown", false);
    }
    return syncmodel::S_OK;
}

nsresult CPindleSync::Observe(nsISupports*, const char* topic, const char16_t*)
{
    if (!topic)
        return NS_OK;
    if (std::strcmp(topic, "quit-application") == 0) {
        if (m_connected && m_window)
            post(kControlMessage, kFailed, std::int64_t(std::int32_t(kBrowserQuitting)));
    } else if (std::strcmp(topic, "xpcom-shutdown") == 0) {
        BrowserPtr<IServiceManager> manager;
        BrowserPtr<IObserverService> observers;
        if (BrowserFunctions::instance().getServiceManager(manager.put()) == NS_OK
            && serviceOf(manager.get(), kObserverServiceContract, kObserverServiceId, observers)
                   == NS_OK) {
            AddRef();
            observers->RemoveObserver(this, "xpcom-shutdown");
            observers->RemoveObserver(this, "quit-application");
            Release();
        }
    }
    return NS_OK;
}

void CPindleSync::post(std::uint32_t message, std::uint64_t subcode, std::int64_t value) const
{
    if (m_window && m_window->partner())
        platform::postMessage(m_window->partner(), message, subcode, value);
}

std::int32_t CPindleSync::OnControl(std::uint64_t subcode, std::int64_t value)
{
    const platform::WindowHandle sender{std::uint32_t(value)};
    switch (subcode) {
    case kConnect:
        // A partner whose window has gone, as when its process was killed, is served no more.
        if (m_connected && !platform::describeReceiver(m_window->partner()))
            disconnect();
        if (m_connected) {
            if (m_window->partner() && sender != m_window->partner()) {
                platform::postMessage(sender, kControlMessage, kConnect, 0);
                return syncmodel::E_FAIL;
            }
            return syncmodel::S_OK;
        } else {
            m_window->setPartner(sender);
            std::uint32_t failure = 0;
            if (syncmodel::succeeded(connect(&failure)))
                post(kControlMessage, kConnect, std::int64_t(m_window->handle().value()));
            else
                post(kControlMessage, kFailed, std::int64_t(std::int32_t(failure)));
        }
        return syncmodel::S_OK;
    case kDisconnect:
        if (m_connected && sender == m_window->partner())
            disconnect();
        return syncmodel::S_OK;
    case kVersion:
        post(kControlMessage, kVersion, kExtensionVersion);
        return syncmodel::S_OK;
    default:
        return syncmodel::E_FAIL;
    }
}

std::int32_t CPindleSync::OnRead(std::uint64_t subcode, std::int64_t value)
{
    if (!m_connected || (subcode != kReadBookmarks && subcode != kReadFeeds))
        return syncmodel::E_FAIL;
    const bool feeds = subcode == kReadFeeds;
    QByteArray& output = feeds ? m_feedOutput : m_bookmarkOutput;
    std::int32_t result = syncmodel::E_FAIL;
    if (value == kFirstChunk) {
        result = feeds ? exportFeeds() : exportBookmarks();
        if (syncmodel::succeeded(result))
            result = sendNextChunk(output);
    } else if (value == kNextChunk) {
        result = sendNextChunk(output);
    }
    post(kReadMessage, subcode, result);
    return result;
}

std::int32_t CPindleSync::OnWrite(std::uint64_t subcode, std::int64_t value)
{
    if (!m_connected || subcode != kApplyRecord)
        return syncmodel::E_FAIL;
    const std::int32_t result = applyRecord(std::int16_t(value & 0xFFFF));
    post(kWriteMessage, kApplyRecord, result);
    return result;
}

void CPindleSync::KeepAlive()
{
    const std::uint32_t now = tickCount();
    if (now - m_lastKeepAlive <= kKeepAliveInterval || !m_window)
        return;
    post(kControlMessage, kKeepAlive, 0);
    m_lastKeepAlive = now;
}

std::int32_t CPindleSync::connect(std::uint32_t* failure)
{
    *failure = 0;
    if (m_connected)
        return syncmodel::S_FALSE;
    if (!m_window)
        return syncmodel::E_HANDLE;
    BrowserPtr<IServiceManager> manager;
    nsresult result = BrowserFunctions::instance().getServiceManager(manager.put());
    if (result != NS_OK) {
        *failure = kNoServiceManager;
        return std::int32_t(result);
    }
    struct Needed
    {
        const char* contract;
        const nsID& iid;
        void** into;
        std::uint32_t failure;
    };
    const Needed needed[] = {
        {kHistoryServiceContract, kHistoryServiceId, m_history.putVoid(), kNoHistoryService},
        {kBookmarksServiceContract, kBookmarksServiceId, m_bookmarks.putVoid(),
         kNoBookmarksService},
        {kAddressServiceContract, kAddressServiceId, m_addresses.putVoid(), kNoAddressService},
        {kLiveBookmarkServiceContract, kLiveBookmarkServiceId, m_liveBookmarks.putVoid(),
         kNoLiveBookmarkService},
    };
    for (const Needed& service : needed) {
        result = manager->GetServiceByContractID(service.contract, service.iid, service.into);
        if (result != NS_OK) {
            *failure = service.failure;
            return std::int32_t(result);
        }
    }
    if (!m_mailbox) {
        m_mailbox = CMailbox::Create();
        if (!m_mailbox) {
            *failure = kNoSection;
            return syncmodel::E_FAIL;
        }
    }
    m_mailbox->Clear();
    m_connected = true;
    return syncmodel::S_OK;
}

std::int32_t CPindleSync::disconnect()
{
    if (!m_connected)
        return syncmodel::S_FALSE;
    m_history.reset();
    m_bookmarks.reset();
    m_addresses.reset();
    m_liveBookmarks.reset();
    m_mailbox.reset();
    m_folderCache.clear();
    m_cachedStarts.clear();
    m_changedFolders.clear();
    m_knownFolders.clear();
    m_connected = false;
    m_window->setPartner({});
    return syncmodel::S_FALSE;
}

std::int32_t CPindleSync::sendNextChunk(QByteArray& output)
{
    if (!m_connected)
        return syncmodel::E_FAIL;
    if (std::uint32_t(output.size()) <= kMailboxCapacity) {
        const std::int32_t written = m_mailbox->Put(output);
        output.clear();
        return written;
    }
    const std::int32_t written = m_mailbox->Put(output.left(kMailboxCapacity));
    output.remove(0, kMailboxCapacity);
    return written == syncmodel::S_OK ? kMoreChunks : written;
}

nsresult ConstructPindleSync(nsISupports* outer, const nsID& iid, void** result)
{
    if (!result)
        return NS_ERROR_INVALID_ARG;
    *result = nullptr;
    if (outer)
        return NS_ERROR_NO_AGGREGATION;
    if (!BrowserFunctions::instance().bind())
        return NS_ERROR_FAILURE;
    auto* component = new CPindleSync;
    component->AddRef();
    std::int32_t answer = component->InitComponent();
    if (answer >= 0)
        answer = std::int32_t(component->QueryInterface(iid, result));
    component->Release();
    return nsresult(answer);
}

} // namespace pindleext
