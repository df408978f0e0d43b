#pragma once

#include "tamlin/base/callbackdispatcher.h"
#include "tamlin/base/ilogger.h"
#include "tamlin/base/logwriter.h"

namespace tamlin {

/// The process's log file and callback queue, and the registry that tells which unit a thread
/// works for. Its two threads run while a component is registered.
class Logger
{
public:
    static Logger& instance();
    /// Where the log is written.
    static std::string filePath();

    /// Lines up to `logThreshold` are written; those up to `callbackThreshold` are also posted.
    void registerComponent(IComponent* component, std::u16string_view name, int logThreshold,
                           int callbackThreshold);
    /// Callbacks are dropped until the component is ready for them, and says so here.
    void admitComponent(IComponent* component);
    /// Drops the component's callbacks from now on, and waits for one that is being delivered.
    void silenceComponent(IComponent* component);
    void unregisterComponent(IComponent* component);

    // These four concern the calling thread.
    static void registerThread(IComponent* component, std::u16string_view name);
    static void unregisterThread();
    static void setCallContext(IComponent* component, int callId, std::u16string_view callName);
    static int currentCallId();

    /// Replaces the first three characters of the component's name in the log.
    void setComponentTag(IComponent* component, std::u16string_view tag);

    void log(IComponent* component, int level, const char* sourceName, std::u16string_view message);
    /// A null component stands for the one that the calling thread works for.
    void postCallback(IComponent* component, int type, int code, std::u16string_view text,
                      ParameterMap parameters = {});

    /// Queues text as it is.
    void write(std::u16string_view text) { m_writer.write(text); }
    /// What each line of a parameter dump begins with.
    std::u16string dumpHeader(std::u16string_view label);
    /// Ends a dump that began with dumpHeader: the header goes, and the writer wakes.
    void releaseDumpHeader(std::u16string header);

    void flushLog() { m_writer.flush(); }
    void flushCallbacks() { m_dispatcher.flush(); }
    void flush();

private:
    struct ComponentRecord
    {
        int logThreshold = 2004;
        int callbackThreshold = kLogWarning;
        std::u16string shortName;
    };

    Logger() = default;
    ComponentRecord recordOf(IComponent* component);
    void stopThreads();

    LogWriter m_writer;
    CallbackDispatcher m_dispatcher;
    /// Held while the threads start or stop; they never take it.
    std::mutex m_lifecycleMutex;
    std::mutex m_registryMutex;
    std::map<IComponent*, ComponentRecord> m_components;
};

} // namespace tamlin
