#include "syncmodel/progress/progressonthread.h"

#include "platform/threads/callonthread.h"

#include <QThread>

namespace syncmodel {

platform::ComponentPtr<IProgress3> CProgressOnThread::Marshal(IProgress3* sink)
{
    if (!sink)
        return {};
    return platform::ComponentPtr<IProgress3>(
        new CProgressOnThread(sink, QThread::currentThread()));
}

CProgressOnThread::CProgressOnThread(IProgress3* sink, QThread* thread)
    : m_sink(sink)
    , m_thread(thread)
{}

CProgressOnThread::~CProgressOnThread()
{
    platform::ComponentPtr<IProgress3> sink = std::move(m_sink);
    if (QThread::currentThread() != m_thread)
        platform::callOnThread(m_thread, [&] { sink = {}; });
}

platform::Variant CProgressOnThread::Relay(ProgressMember member,
                                           const QList<platform::Variant>& arguments)
{
    platform::Variant result;
    IProgress3* sink = m_sink.get();
    platform::callOnThread(m_thread, [&] { result = RelayTo(sink, member, arguments); });
    return result;
}

bool CProgressOnThread::Aborted()
{
    // Nobody is left to follow the run once the sink's thread has ended.
    const platform::Variant answer = Relay(ProgressMember::Aborted, {});
    return answer.isEmpty() || answer.toBool();
}

} // namespace syncmodel
