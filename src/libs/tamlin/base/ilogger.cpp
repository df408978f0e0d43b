#include "tamlin/base/ilogger.h"

#include "tamlin/base/logger.h"
#include "tamlin/immcu.h"

namespace tamlin {

ILogger::ILogger(const char* sourceName, IComponent* component)
    : m_sourceName(sourceName)
    , m_component(component)
{}

void ILogger::setComponent(IComponent* component)
{
    if (component)
        m_component = component;
}

void ILogger::postError(int code, std::u16string_view text) const
{
    Logger::instance().postCallback(m_component, IMMCU::CALLBACK_TYPE_ERROR, code, text);
}

void ILogger::postWarning(int code, std::u16string_view text) const
{
    Logger::instance().postCallback(m_component, IMMCU::CALLBACK_TYPE_WARNING, code, text);
}

void ILogger::logText(int level, std::u16string_view message) const
{
    Logger::instance().log(m_component, level, m_sourceName, message);
}

} // namespace tamlin
