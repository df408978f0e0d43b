#include "platform/abandonedthread.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

namespace platform {
namespace {

QList<QPointer<QThread>>& abandonedThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

} // namespace

void abandonThread(QThread* thread)
{
    static const bool joinedAtTheEnd = [] {
        qAddPostRoutine(joinAbandonedThreads);
        return true;
    }();
    Q_UNUSED(joinedAtTheEnd);

    abandonedThreads().removeIf([](const QPointer<QThread>& gone) { return gone.isNull(); });
    abandonedThreads().append(thread);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        thread->deleteLater();
}

void joinAbandonedThreads()
{
    for (const QPointer<QThread>& thread : std::exchange(abandonedThreads(), {})) {
        if (!thread)
            continue;
        thread->wait();
        delete thread.data();
    }
}

} // namespace platform
