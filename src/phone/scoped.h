#pragma once

// Owners for what the connectivity layer hands out.

#include "phone/api/common.h"
#include "phone/result.h"

#include <functional>
#include <memory>
#include <utility>

namespace phone {

template<auto close>
struct HandleCloser
{
    template<typename Handle>
    void operator()(Handle handle) const
    {
        close(handle);
    }
};

/// A handle that closes itself: `UniqueHandle<CallHandle, CCAPI_CloseHandle>`.
template<typename Handle, auto close>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HandleCloser<close>>;

/// A handle that closes itself when its last holder lets it go: for one that jobs on other threads
/// use while their owner may end first. Made by `shareHandle`.
template<typename Handle>
using SharedHandle = std::shared_ptr<std::remove_pointer_t<Handle>>;

/// Shares an open handle, `shareHandle<SARVCloseDM>(handle)`; a null handle gives an empty one,
/// which closes nothing.
template<auto close, typename Handle>
SharedHandle<Handle> shareHandle(Handle handle)
{
    if (!handle)
        return {};
    return SharedHandle<Handle>(handle, HandleCloser<close>());
}

/// A record for the layer to fill, which frees itself: `Filled<ItemIdList, CAFreeIdListStructure>`.
/// The function's family must stay initialised for as long as the record lives.
template<typename Record, auto release>
class Filled
{
public:
    Filled() = default;
    Filled(Filled&& other) noexcept
        : m_record(std::exchange(other.m_record, {}))
    {}
    Filled& operator=(Filled&& other) noexcept
    {
        std::swap(m_record, other.m_record);
        return *this;
    }
    ~Filled() { release(&m_record); }

    /// For the call that fills it.
    Record* out() { return &m_record; }
    const Record& operator*() const { return m_record; }
    const Record* operator->() const { return &m_record; }

private:
    Record m_record{};
};

/// Keeps a listener registered. Ending it waits for a notification that is running on another
/// thread, so a listener must not block on the thread that ends it.
class Registration
{
public:
    Registration() = default;
    explicit Registration(std::function<void()> unregister)
        : m_unregister(std::move(unregister))
    {}
    Registration(Registration&& other) noexcept
        : m_unregister(std::exchange(other.m_unregister, nullptr))
    {}
    Registration& operator=(Registration&& other) noexcept
    {
        reset();
        m_unregister = std::exchange(other.m_unregister, nullptr);
        return *this;
    }
    ~Registration() { reset(); }

    void reset()
    {
        if (const auto unregister = std::exchange(m_unregister, nullptr))
            unregister();
    }

private:
    std::function<void()> m_unregister;
};

/// Calls one of the layer's registering functions now, and again when the result ends.
template<typename Handle, typename Listener>
Result<Registration> registerListener(Code (*registerWith)(Handle, std::uint32_t, Listener*),
                                      Handle handle, Listener* listener)
{
    if (const Code code = registerWith(handle, kRegister, listener); failed(code))
        return code;
    return Registration([=] { registerWith(handle, kUnregister, listener); });
}

} // namespace phone
