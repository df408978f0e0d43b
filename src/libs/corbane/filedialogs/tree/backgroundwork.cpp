#include "corbane/filedialogs/tree/backgroundwork.h"

#include "corbane/filedialogs/tree/helperthread.h"
#include "platform/abandonedthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>

namespace corbane {

namespace {

/// How long stopped threads get to end before they are left to themselves.
constexpr std::chrono::milliseconds kGracePeriod{300};

} // namespace

BackgroundWork::BackgroundWork() = default;

BackgroundWork::~BackgroundWork()
{
    cancelAll();
    const QDeadlineTimer deadline(kGracePeriod);
    for (CHelperThread* thread : std::as_const(m_threads)) {
        if (thread->wait(deadline))
            delete thread;
        else
            platform::abandonThread(thread);
    }
}

bool BackgroundWork::waitFor(Job job)
{
    if (!isPending(job))
        return true;
    if (m_waitLoop)
        return false;

    if (!m_jobs.at(job).finished) {
        QEventLoop loop;
        m_waitLoop = &loop;
        m_awaitedJob = job;
        qApp->installEventFilter(this);
        loop.exec();
        qApp->removeEventFilter(this);
        m_waitLoop = nullptr;
        QMetaObject::invokeMethod(this, &BackgroundWork::deliverPostponed, Qt::QueuedConnection);
    }

    if (!isPending(job) || !m_jobs.at(job).finished)
        return false;
    deliver(job);
    return true;
}

void BackgroundWork::giveUp()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}

void BackgroundWork::cancel(Job job)
{
    const auto entry = m_jobs.extract(job);
    if (!entry)
        return;
    if (!entry.mapped().finished)
        entry.mapped().thread->stop();
    if (m_waitLoop && job == m_awaitedJob)
        m_waitLoop->quit();
}

void BackgroundWork::cancelAll()
{
    while (!m_jobs.empty())
        cancel(m_jobs.begin()->first);
}

/// Releases pass, so that nothing that was pressed before the wait stays pressed.
bool BackgroundWork::eventFilter(QObject* watched, QEvent* event)
{
    if (!qobject_cast<QWidget*>(watched))
        return false;
    switch (event->type()) {
    case QEvent::Close:
        if (event->spontaneous())
            giveUp();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            giveUp();
        return true;
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

BackgroundWork::Job BackgroundWork::launch(std::function<void(std::stop_token)> work,
                                           std::function<void()> done)
{
    const Job job = ++m_lastJob;
    auto* const thread = new CHelperThread(std::move(work));
    m_threads.append(thread);
    m_jobs.emplace(job, Entry{thread, std::move(done)});
    connect(thread, &QThread::finished, this, [this, thread, job] {
        m_threads.removeOne(thread);
        thread->wait();
        delete thread;
        onFinished(job);
    });
    thread->start();
    return job;
}

void BackgroundWork::onFinished(Job job)
{
    if (!isPending(job))
        return;
    m_jobs.at(job).finished = true;
    if (!m_waitLoop)
        deliver(job);
    else if (job == m_awaitedJob)
        m_waitLoop->quit();
    else
        m_postponed.append(job);
}

void BackgroundWork::deliver(Job job)
{
    if (const auto entry = m_jobs.extract(job))
        entry.mapped().done();
}

void BackgroundWork::deliverPostponed()
{
    while (!m_waitLoop && !m_postponed.isEmpty())
        deliver(m_postponed.takeFirst());
}

} // namespace corbane
