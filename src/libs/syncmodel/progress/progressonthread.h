#pragma once

#include "syncmodel/progress/progressrelay.h"

#include "platform/export.h"

#include <exception>
#include <memory>
#include <mutex>

class QThread;

namespace syncmodel {

/// A progress sink for a worker thread: every call runs on the thread that made it, where the
/// real sink lives, and that thread serves it while it waits or pumps. The real sink gains a
/// reference for as long as this lives. A call that reaches a thread that has ended does
/// nothing and answers 0, an empty text, or "cancelled" for `Aborted`.
class KAVREL_EXPORT CProgressOnThread : public CProgressRelay
{
public:
    /// How the calls that answer nothing that a caller reads (texts, values, stages and the log)
    /// reach the sink.
    enum class Delivery {
        /// Each waits until the sink has run it, as every other call does.
        Waited,
        /// Each goes on at once and runs in turn with the calls that wait: a worker that reports
        /// every item it carries need not wait for the sink's thread each time. The calls that
        /// answer (`Aborted`, `Report`, `Query` and the like) still wait, and run after those
        /// posted before them.
        Posted,
    };

    /// For the calling thread's sink.
    static platform::ComponentPtr<IProgress3> Marshal(IProgress3* sink,
                                                      Delivery delivery = Delivery::Waited);

    bool Aborted() override;

    /// Waits until the calls that `sink`, marshalled here, posted so far have run on the sink's
    /// thread, and throws what one of them threw that no later call passed on. A worker calls it
    /// before it says that its run is over, so that no report of the run comes after that and no
    /// failure of one is lost. Nothing for a sink marshalled otherwise.
    static void WaitForPosted(IProgress3* sink);

protected:
    /// Gives the sink's reference back on the sink's thread.
    ~CProgressOnThread() override;

private:
    CProgressOnThread(IProgress3* sink, QThread* thread, Delivery delivery);

    /// The call made with the sink on its thread; nothing when that thread has ended.
    platform::Variant Relay(ProgressMember member,
                            const QList<platform::Variant>& arguments) override;

    /// What a posted call threw, kept on the sink's thread for the caller's next call.
    class PostedFailure
    {
    public:
        void keep(std::exception_ptr failure);
        std::exception_ptr take();

    private:
        std::mutex m_mutex;
        std::exception_ptr m_failure;
    };

    void throwPostedFailure();

    platform::ComponentPtr<IProgress3> m_sink;
    QThread* m_thread;
    Delivery m_delivery;
    std::shared_ptr<PostedFailure> m_postedFailure = std::make_shared<PostedFailure>();
};

} // namespace syncmodel
