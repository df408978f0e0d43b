#include "phone/binder/apifamily.h"

#include "phone/binder/apiwatcherthread.h"
#include "platform/registry.h"

// Libraries are closed and watchers ended with the lock released: both wait for other threads,
// which may be calling this family.

namespace phone::binder {
namespace {

constexpr std::uint32_t kOptionNoWatcher = 1;

std::uint32_t ReadApiOptions()
{
    return platform::Registry::machine().number(kApiKey.toString(), u"Options"_qs).value_or(0);
}

} // namespace

ApiFamily::ApiFamily(const char* name, const char* defaultFile)
    : m_name(name)
    , m_defaultFile(QString::fromLatin1(defaultFile))
{}

ApiFamily::~ApiFamily() = default;

Code ApiFamily::initialize(std::uint32_t version, void* reserved)
{
    std::unique_ptr<ApiWatcherThread> formerWatcher;
    const std::lock_guard lock(m_mutex);
    ++m_useCount;
    if (m_library)
        return SARV_OK;

    m_version = version;
    if (const Code code = load(reserved); failed(code))
        return code;
    formerWatcher = std::move(m_watcher);
    if (!(ReadApiOptions() & kOptionNoWatcher))
        m_watcher = std::make_unique<ApiWatcherThread>([this] { release(); }, [this] { reload(); });
    return SARV_OK;
}

Code ApiFamily::terminate(void* reserved)
{
    std::unique_lock lock(m_mutex);
    if (m_useCount == 0)
        return ESARV_NOT_INITIALIZED;
    if (--m_useCount > 0)
        return SARV_OK;

    const auto watcher = std::move(m_watcher);
    const auto library = std::move(m_library);
    lock.unlock();
    if (library)
        library->close(reserved);
    return SARV_OK;
}

bool ApiFamily::isLoaded() const
{
    const std::shared_lock lock(m_mutex);
    return m_library != nullptr;
}

void ApiFamily::stopWatching()
{
    std::unique_ptr<ApiWatcherThread> watcher;
    const std::lock_guard lock(m_mutex);
    watcher = std::move(m_watcher);
}

ApiLibrary::Loan ApiFamily::borrow() const
{
    const std::shared_lock lock(m_mutex);
    return ApiLibrary::Loan(m_library);
}

Code ApiFamily::load(void* reserved)
{
    const auto library = ApiLibrary::open(m_name, m_defaultFile, m_version, reserved);
    if (!library)
        return library.error();
    m_library = *library;
    return SARV_OK;
}

void ApiFamily::release()
{
    std::unique_lock lock(m_mutex);
    if (!m_library || !m_library->canTerminate())
        return;
    const auto library = std::move(m_library);
    lock.unlock();
    library->close(nullptr);
}

void ApiFamily::reload()
{
    const std::lock_guard lock(m_mutex);
    if (m_useCount > 0 && !m_library)
        load(nullptr);
}

} // namespace phone::binder
