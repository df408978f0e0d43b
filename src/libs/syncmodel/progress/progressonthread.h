#pragma once

#include "syncmodel/progress/progressrelay.h"

#include "platform/export.h"

class QThread;

namespace syncmodel {

/// A progress sink for a worker thread: every call runs on the thread that made it, where the
/// real sink lives, and that thread serves it while it waits or pumps. The real sink gains a
/// reference for as long as this lives. A call that reaches a thread that has ended does
/// nothing and answers 0, an empty text, or "cancelled" for `Aborted`.
class KAVREL_EXPORT CProgressOnThread : public CProgressRelay
{
public:
    /// For the calling thread's sink.
    static platform::ComponentPtr<IProgress3> Marshal(IProgress3* sink);

    bool Aborted() override;

protected:
    /// Gives the sink's reference back on the sink's thread.
    ~CProgressOnThread() override;

private:
    CProgressOnThread(IProgress3* sink, QThread* thread);

    /// The call made with the sink on its thread; nothing when that thread has ended.
    platform::Variant Relay(ProgressMember member,
                            const QList<platform::Variant>& arguments) override;

    platform::ComponentPtr<IProgress3> m_sink;
    QThread* m_thread;
};

} // namespace syncmodel
