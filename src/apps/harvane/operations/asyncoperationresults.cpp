/*
 * Counts the reports of one drop and shows the summary when the last one is in. m_counterLock
 * serves as a mutex around the counters, and m_done as a gate on which run() waits. Transfers have
 * to be registered before reports can bring m_pending to zero, or the gate would open too early.
 */
#include "harvane/operations/asyncoperationresults.h"

#include "harvane/operations/asyncmanager.h"

namespace harvane {

QellAsyncOperationResults::QellAsyncOperationResults(QellAsyncManager* manager)
    : QellAsyncOperation(manager, -1)
    , m_manager(manager)
{
    m_resourceName = "userInfoOperation";
}

QellAsyncOperationResults::~QellAsyncOperationResults() = default;

void QellAsyncOperationResults::release()
{
    // The base goes first: run() tests isReleased() as soon as the gate opens, and then skips the
    // message.
    QellAsyncOperation::release();
    m_done.release();
}

void QellAsyncOperationResults::addToTarget(int x)
{
    const QellAsyncOperation* op = m_manager ? m_manager->getOperation(x) : nullptr;
    // An id that the manager does not hold still counts as pending, but enters neither total.
    const int kind = op ? op->kind() : Summary;
    // The releaser stays empty until the lock is really taken, then frees it at the end of the
    // scope.
    QSemaphoreReleaser unlock;
    m_counterLock.acquire();
    unlock = QSemaphoreReleaser(m_counterLock);
    if (kind == CopyToPhone)
        ++m_filesTarget;
    else if (kind == InstallApplication)
        ++m_applicationsTarget;
    m_kinds.insert(x, kind);
    ++m_pending;
}

bool QellAsyncOperationResults::countReport(int x)
{
    // One operation can report both a cancel and a failure; only the first may lower m_pending.
    // The caller holds m_counterLock.
    if (m_reportedIds.contains(x))
        return false;
    m_reportedIds.insert(x);
    return true;
}

/// Once the counters are final: the summary reads them as soon as it is woken.
void QellAsyncOperationResults::endReport()
{
    if (--m_pending == 0)
        m_done.release();
}

void QellAsyncOperationResults::addToSuccess(int x)
{
    m_counterLock.acquire();
    const QSemaphoreReleaser unlock(m_counterLock);
    if (!countReport(x))
        return;
    const int kind = m_kinds.value(x, Summary);
    if (kind == CopyToPhone)
        ++m_filesSucceeded;
    else if (kind == InstallApplication)
        ++m_applicationsSucceeded;
    endReport();
}

void QellAsyncOperationResults::addToFailed(int x)
{
    m_counterLock.acquire();
    const QSemaphoreReleaser unlock(m_counterLock);
    if (countReport(x))
        endReport();
}

void QellAsyncOperationResults::addFile(QString path)
{
    if (!m_folders.contains(path, Qt::CaseInsensitive))
        m_folders.append(path);
}

QString QellAsyncOperationResults::summaryText() const
{
    // The plural follows the total, not the successes: one of three gives 1/3 files transferred.
    const QString filesLine =
        (m_filesTarget > 1 ? tr("%1/%2 files transferred ") : tr("%1/%2 file transferred "))
            .arg(m_filesSucceeded)
            .arg(m_filesTarget);
    const QString applicationsLine = (m_applicationsTarget > 1 ? tr("%1/%2 applications installed ")
                                                               : tr("%1/%2 application installed "))
                                         .arg(m_applicationsSucceeded)
                                         .arg(m_applicationsTarget);
    QString summary;
    if (m_filesTarget > 0)
        summary = filesLine;
    if (m_applicationsTarget > 0) {
        if (m_filesTarget > 0)
            summary += u'\n';
        summary += applicationsLine;
    }
    QString locations;
    // Each folder ends its own line, so the totals appended last start on a new one.
    for (const QString& folder : m_folders)
        locations += (folder.startsWith(u"\\\\") ? folder.mid(2) : folder) + u'\n';
    if (!locations.isEmpty())
        locations.prepend(tr("Location of files:") + u'\n');
    return locations + summary;
}

void QellAsyncOperationResults::run()
{
    // Blocks this operation's thread until the last report or release().
    m_done.acquire();
    if (!isReleased()) {
        message(summaryText(), 1);
        if (m_filesTarget + m_applicationsTarget > 0)
            emit Sig_doMemoryUpdate();
    }
    m_done.release();
    emit Sig_operationFinished(operationId());
}

} // namespace harvane
