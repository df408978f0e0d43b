#include "tamlin/base/enginethread.h"

#include "tamlin/base/exception.h"
#include "tamlin/base/logger.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tamlin {
namespace {

constexpr std::size_t kLongestSystemName = 15;

thread_local const EngineThread* currentThread = nullptr;

void lowerOwnPriority()
{
    const auto self = static_cast<id_t>(::gettid());
    ::setpriority(PRIO_PROCESS, self, ::getpriority(PRIO_PROCESS, self) + 1);
}

} // namespace

EngineThread::EngineThread(std::u16string name, IComponent* component, std::function<void()> entry,
                           Priority priority)
    : m_name(std::move(name))
    , m_component(component)
    , m_entry(std::move(entry))
    , m_priority(priority)
{}

EngineThread::~EngineThread()
{
    join();
}

void EngineThread::start()
{
    join();
    m_cancelled = false;
    m_thread = std::thread(&EngineThread::run, this);
}

void EngineThread::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool EngineThread::isCancelled()
{
    return currentThread && currentThread->m_cancelled;
}

void EngineThread::throwIfCancelled()
{
    if (isCancelled())
        throw TimeoutException("Operation cancelled");
}

void EngineThread::run()
{
    currentThread = this;
    ::pthread_setname_np(::pthread_self(), toUtf8(m_name).substr(0, kLongestSystemName).c_str());
    if (m_priority == Priority::BelowNormal)
        lowerOwnPriority();
    Logger::registerThread(m_component, m_name);
    m_entry();
}

} // namespace tamlin
