#include "tamlin/base/logger.h"

#include "platform/folders.h"

#include <unistd.h>

namespace tamlin {
namespace {

constexpr std::size_t kComponentColumns = 8;
constexpr std::size_t kThreadColumns = 10;
constexpr std::size_t kDumpThreadColumns = 12;
constexpr std::size_t kCallColumns = 5;
constexpr std::size_t kHeaderColumns = 40;
constexpr std::size_t kLongestLine = 500;

/// Has no destructor, so that a unit can still be freed while the process exits.
struct ThreadRecord
{
    void setName(std::u16string_view text) { name[text.copy(name, kDumpThreadColumns)] = 0; }
    void setCallName(std::u16string_view text) { callName[text.copy(callName, kCallColumns)] = 0; }

    char16_t name[kDumpThreadColumns + 1] = {};
    char16_t callName[kCallColumns + 1] = {};
    IComponent* component = nullptr;
    int callId = 0;
};

thread_local ThreadRecord thisThread;

const char* levelPrefix(int level)
{
    if (level < kLogError)
        return "#C# ";
    if (level == kLogError)
        return "#E# ";
    return level == kLogWarning ? "#W# " : "";
}

std::u16string lineHeader(std::u16string_view componentName, const char* sourceName, int level)
{
    std::u16string header =
        formatText("\r\n%s:%s%s%s:%s::%s", componentName.substr(0, kComponentColumns),
                   std::u16string_view(thisThread.name).substr(0, kThreadColumns),
                   thisThread.callName[0] ? "@" : "", textOrEmpty(thisThread.callName), sourceName,
                   levelPrefix(level));
    header.resize(std::max(header.size(), kHeaderColumns), u' ');
    return header;
}

} // namespace

Logger& Logger::instance()
{
    // Never destroyed: a client may still have a unit when the process exits.
    static Logger& logger = *new Logger;
    return logger;
}

std::string Logger::filePath()
{
    return platform::knownFolder(platform::Folder::Temporary).toStdString() + "/MMCULog2.txt";
}

void Logger::registerComponent(IComponent* component, std::u16string_view name, int logThreshold,
                               int callbackThreshold)
{
    const std::lock_guard lifecycle(m_lifecycleMutex);
    m_writer.start(filePath());
    m_dispatcher.start();

    const std::u16string ownName =
        name.empty() ? formatText("%03d", reinterpret_cast<std::uintptr_t>(component) % 1000)
                     : std::u16string(name);
    const std::lock_guard registry(m_registryMutex);
    std::u16string shortName = formatText("?\?/%d/%s", m_components.size(), ownName);
    m_components[component] = {logThreshold, callbackThreshold, std::move(shortName)};
}

void Logger::admitComponent(IComponent* component)
{
    m_dispatcher.admit(component);
}

void Logger::silenceComponent(IComponent* component)
{
    m_dispatcher.dismiss(component);
}

void Logger::unregisterComponent(IComponent* component)
{
    silenceComponent(component);
    if (thisThread.component == component)
        thisThread.component = nullptr;

    const std::lock_guard lifecycle(m_lifecycleMutex);
    std::unique_lock registry(m_registryMutex);
    m_components.erase(component);
    const bool wasLast = m_components.empty();
    registry.unlock();
    if (wasLast)
        stopThreads();
}

void Logger::stopThreads()
{
    m_dispatcher.stop();
    m_writer.stop();
}

void Logger::registerThread(IComponent* component, std::u16string_view name)
{
    thisThread = {.component = component};
    thisThread.setName(name.empty() ? formatText("%d", ::gettid()) : std::u16string(name));
}

void Logger::unregisterThread()
{
    thisThread = {};
}

void Logger::setCallContext(IComponent* component, int callId, std::u16string_view callName)
{
    if (!thisThread.name[0])
        registerThread(component, {});
    thisThread.component = component;
    thisThread.callId = callId;
    thisThread.setCallName(callName);
}

int Logger::currentCallId()
{
    return thisThread.callId;
}

void Logger::setComponentTag(IComponent* component, std::u16string_view tag)
{
    const std::lock_guard registry(m_registryMutex);
    if (const auto found = m_components.find(component); found != m_components.end())
        found->second.shortName.replace(0, 3, tag);
}

Logger::ComponentRecord Logger::recordOf(IComponent* component)
{
    const std::lock_guard registry(m_registryMutex);
    const auto found = m_components.find(component);
    return found != m_components.end() ? found->second : ComponentRecord{};
}

void Logger::log(IComponent* component, int level, const char* sourceName,
                 std::u16string_view message)
{
    const bool onCallbackThread = CallbackDispatcher::isCallbackThread();
    const ComponentRecord record = recordOf(onCallbackThread ? component : thisThread.component);
    if (level <= record.logThreshold) {
        std::u16string line = lineHeader(record.shortName, sourceName, level);
        line += message;
        write(std::u16string_view(line).substr(0, kLongestLine));
    }
    if (level <= record.callbackThreshold && !onCallbackThread)
        postCallback(nullptr, level, 0, message);
}

void Logger::postCallback(IComponent* component, int type, int code, std::u16string_view text,
                          ParameterMap parameters)
{
    m_dispatcher.post({component ? component : thisThread.component, type, code,
                       std::u16string(text), std::move(parameters), thisThread.callId});
}

std::u16string Logger::dumpHeader(std::u16string_view label)
{
    return formatText(
        "\r\n%s:%s:%s:", recordOf(thisThread.component).shortName.substr(0, kComponentColumns),
        textOrEmpty(thisThread.name), label);
}

void Logger::releaseDumpHeader(std::u16string header)
{
    header.clear();
    m_writer.wake();
}

void Logger::flush()
{
    flushCallbacks();
    flushLog();
}

} // namespace tamlin
