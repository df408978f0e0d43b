#include "phone/binder/apilibrary.h"

#include "platform/registry.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace phone::binder {
namespace {

constexpr qsizetype kLongestRegisteredPath = 259;
constexpr std::chrono::seconds kPatienceWithCalls{1};

std::atomic<std::uint64_t> nextSerial{1};

/// Names of entry points, found by any text without copying it.
struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const
    {
        return std::hash<std::string_view>{}(name);
    }
};
using EntryPoints = std::unordered_map<std::string, void*, NameHash, std::equal_to<>>;

platform::Result<platform::Library, QString> LoadApiLibrary(const QByteArray& family,
                                                            const QString& defaultFile)
{
    const auto path =
        platform::Registry::machine().string(kApiKey.toString(), QString::fromLatin1(family));
    if (path && path->size() <= kLongestRegisteredPath) {
        if (auto library = platform::Library::load(*path))
            return library;
    }
    return platform::Library::load(defaultFile);
}

} // namespace

ApiLibrary::Loan::Loan(std::shared_ptr<ApiLibrary> library)
    : m_library(std::move(library))
{
    if (m_library)
        m_library->m_loans.fetch_add(1);
}

ApiLibrary::Loan::~Loan()
{
    // Under the mutex, so that a close between its look at the count and its wait hears it.
    if (m_library && m_library->m_loans.fetch_sub(1) == 1) {
        const std::lock_guard lock(m_library->m_mutex);
        m_library->m_returned.notify_all();
    }
}

Result<std::shared_ptr<ApiLibrary>> ApiLibrary::open(const QByteArray& family,
                                                     const QString& defaultFile,
                                                     std::uint32_t version, void* reserved)
{
    const auto library = LoadApiLibrary(family, defaultFile);
    if (!library)
        return ESARV_API_NOT_FOUND;
    auto* initialize = library->function<Code(std::uint32_t, void*)>(
        QByteArray(family + "_Initialize").constData());
    if (!initialize)
        return ESARV_ENTRY_POINT_MISSING;
    if (const Code code = initialize(version, reserved); failed(code))
        return code;
    return std::make_shared<ApiLibrary>(*library, family);
}

ApiLibrary::ApiLibrary(platform::Library library, const QByteArray& family)
    : m_library(std::move(library))
    , m_serial(nextSerial.fetch_add(1))
    , m_terminate(m_library.function<Code(void*)>(QByteArray(family + "_Terminate").constData()))
{}

ApiLibrary::~ApiLibrary()
{
    terminate();
}

void ApiLibrary::close(void* reserved)
{
    std::unique_lock lock(m_mutex);
    m_reserved = reserved;
    const bool isIdle =
        m_returned.wait_for(lock, kPatienceWithCalls, [this] { return m_loans == 0; });
    lock.unlock();
    if (isIdle)
        terminate();
}

void* ApiLibrary::entryPoint(const char* name) const
{
    // By serial, never by address: a library loaded later may take the place of one unloaded.
    thread_local std::unordered_map<std::uint64_t, EntryPoints> found;
    EntryPoints& entryPoints = found[m_serial];
    const std::string_view wanted(name);
    if (const auto known = entryPoints.find(wanted); known != entryPoints.end())
        return known->second;
    void* entry = m_library.symbol(name);
    entryPoints.emplace(std::string(wanted), entry);
    return entry;
}

void ApiLibrary::terminate()
{
    if (auto* entry = std::exchange(m_terminate, nullptr))
        entry(m_reserved);
}

} // namespace phone::binder
