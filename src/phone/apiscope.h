#pragma once

#include "phone/api/common.h"

#include <optional>

namespace phone {

enum class Api { Common, Devices, Files, Content, Versit, Calls, DeviceInfo };

/// Keeps one function family initialised. The first scope of a process loads the family's library
/// and the last unloads it, so whoever uses a family often holds one for as long as it lives.
class KAVREL_EXPORT ApiScope
{
public:
    explicit ApiScope(Api api);
    ApiScope(ApiScope&& other) noexcept;
    ApiScope& operator=(ApiScope&& other) noexcept;
    ~ApiScope();

    /// What initialising answered.
    Code code() const { return m_code; }
    explicit operator bool() const { return succeeded(m_code); }

private:
    std::optional<Api> m_api;
    Code m_code;
};

} // namespace phone
