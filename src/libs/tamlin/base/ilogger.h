#pragma once

#include "tamlin/base/textformat.h"

namespace tamlin {

class IComponent;

/// Levels below kLogError are callback types.
inline constexpr int kLogError = 2000;
inline constexpr int kLogWarning = 2001;
inline constexpr int kLogInfo = 2002;
inline constexpr int kLogDetail = 2003;

/// Base of every class that logs: the name and the unit that its lines and callbacks carry.
/// Without a component they go to the unit that the calling thread works for.
class ILogger
{
public:
    /// `sourceName` is a literal.
    explicit ILogger(const char* sourceName, IComponent* component = nullptr);
    virtual ~ILogger() = default;

    /// Null leaves the component as it is.
    virtual void setComponent(IComponent* component);
    IComponent* component() const { return m_component; }
    void setSourceName(const char* sourceName) { m_sourceName = sourceName; }

    /// `format` is that of formatText().
    template<typename... Arguments>
    void log(int level, std::string_view format, const Arguments&... arguments) const
    {
        logText(level, formatText(format, arguments...));
    }

    void postError(int code, std::u16string_view text) const;
    /// `text` takes the place of the "$" in the warning's description.
    void postWarning(int code, std::u16string_view text) const;

private:
    void logText(int level, std::u16string_view message) const;

    const char* m_sourceName;
    IComponent* m_component;
};

} // namespace tamlin
