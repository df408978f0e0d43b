#pragma once

#include "phone/result.h"
#include "platform/library.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace phone::binder {

/// The registry key that names each family's library and holds the binder's options.
inline constexpr QStringView kApiKey = u"SOFTWARE\\Ashcombe\\API";

/// A family's library, loaded and initialised. It is terminated and unloaded when the last who
/// holds it lets go, so a call that is under way never loses its code.
class KAVREL_EXPORT ApiLibrary
{
public:
    /// Holds the library for one call.
    class KAVREL_EXPORT Loan
    {
    public:
        /// `library` may be null.
        explicit Loan(std::shared_ptr<ApiLibrary> library);
        ~Loan();
        Q_DISABLE_COPY_MOVE(Loan)

        explicit operator bool() const { return m_library != nullptr; }
        void* symbol(const char* name) const { return m_library->entryPoint(name); }

    private:
        std::shared_ptr<ApiLibrary> m_library;
    };

    /// Loads the library that the registry names for the family, or else `defaultFile`, and
    /// initialises it. After a failure nothing stays loaded.
    static Result<std::shared_ptr<ApiLibrary>> open(const QByteArray& family,
                                                    const QString& defaultFile,
                                                    std::uint32_t version, void* reserved);

    ApiLibrary(platform::Library library, const QByteArray& family);
    ~ApiLibrary();

    bool canTerminate() const { return m_terminate != nullptr; }

    /// Waits for the calls that are under way, then terminates the library. A call that hangs is
    /// not waited for long: the library is then terminated when that call returns.
    void close(void* reserved);

private:
    void terminate();
    /// Looked up once by each thread that asks: a look-up takes longer than many a call.
    void* entryPoint(const char* name) const;

    platform::Library m_library;
    /// Tells this library apart from every one loaded before or after it in the process.
    const std::uint64_t m_serial;
    Code (*m_terminate)(void*);
    void* m_reserved = nullptr;
    /// Taken by a loan only when it is the last one out, for `close` waiting on `m_returned`.
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::atomic<int> m_loans = 0;
};

} // namespace phone::binder
