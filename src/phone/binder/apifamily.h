#pragma once

#include "phone/binder/apilibrary.h"

#include <shared_mutex>

namespace phone::binder {

class ApiWatcherThread;

/// One function family of the connectivity layer: counts its users, loads its library for the
/// first and unloads it after the last, and forwards calls to it. Thread-safe; calls do not wait
/// for each other, and no lock is held during one. Its watcher ends with it, or with the last
/// user.
class KAVREL_EXPORT ApiFamily
{
public:
    /// `name` is the family's registry value, and begins the names of the entry points that
    /// initialise and terminate it.
    ApiFamily(const char* name, const char* defaultFile);
    ~ApiFamily();

    Code initialize(std::uint32_t version, void* reserved);
    Code terminate(void* reserved);
    bool isLoaded() const;

    /// No longer heeds the unload and reload events.
    void stopWatching();

    /// A function that answers a pointer answers null in place of a binder code.
    template<typename Function, typename... Arguments>
    auto call(const char* name, Arguments... arguments) const
    {
        using Answer = std::invoke_result_t<Function*, Arguments...>;
        const ApiLibrary::Loan library = borrow();
        if (!library)
            return refusal<Answer>(ESARV_NOT_INITIALIZED);
        auto* function = reinterpret_cast<Function*>(library.symbol(name));
        return function ? function(arguments...) : refusal<Answer>(ESARV_ENTRY_POINT_MISSING);
    }

private:
    template<typename Answer>
    static Answer refusal([[maybe_unused]] Code code)
    {
        if constexpr (std::is_pointer_v<Answer>)
            return nullptr;
        else
            return code;
    }

    ApiLibrary::Loan borrow() const;
    Code load(void* reserved);
    void release();
    void reload();

    const QByteArray m_name;
    const QString m_defaultFile;
    /// Shared by calls, which only look at the library: threads that call at once do not wait for
    /// each other here.
    mutable std::shared_mutex m_mutex;
    int m_useCount = 0;
    std::uint32_t m_version = 0;
    std::shared_ptr<ApiLibrary> m_library;
    std::unique_ptr<ApiWatcherThread> m_watcher;
};

} // namespace phone::binder
