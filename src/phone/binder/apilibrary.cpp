#include "phone/binder/apilibrary.h"

#include "platform/registry.h"

namespace phone::binder {
namespace {

constexpr qsizetype kLongestRegisteredPath = 259;
constexpr std::chrono::seconds kPatienceWithCalls{1};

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
    if (m_library) {
        const std::lock_guard lock(m_library->m_mutex);
        ++m_library->m_loans;
    }
}

ApiLibrary::Loan::~Loan()
{
    if (m_library) {
        const std::lock_guard lock(m_library->m_mutex);
        if (--m_library->m_loans == 0)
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

void ApiLibrary::terminate()
{
    if (auto* entry = std::exchange(m_terminate, nullptr))
        entry(m_reserved);
}

} // namespace phone::binder
