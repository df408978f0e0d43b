#pragma once

#include "mapi/api/codes.h"

#include <utility>

namespace mapi {

/// The answer of a library call, or DISP_E_EXCEPTION when it throws.
template<typename Call>
HRESULT guarded(Call&& call) noexcept
{
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        return DISP_E_EXCEPTION;
    }
}

/// Releases a library object when it goes out of scope.
template<typename Interface>
class Held
{
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { reset(); }

    Interface** out()
    {
        reset();
        return &m_object;
    }
    Interface* get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset()
    {
        if (m_object)
            m_object->release();
        m_object = nullptr;
    }

private:
    Interface* m_object = nullptr;
};

} // namespace mapi
