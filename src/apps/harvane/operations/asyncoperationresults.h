#pragma once

#include "harvane/operations/asyncoperation.h"

#include <QList>
#include <QMap>
#include <QSemaphore>
#include <QSet>
#include <QStringList>

namespace harvane {

/// Sums up one drop: waits until every copy and installation of it has reported, then shows
/// one message with the numbers and the phone folders that received files.
class QellAsyncOperationResults : public QellAsyncOperation
{
    Q_OBJECT

public:
    explicit QellAsyncOperationResults(QellAsyncManager* manager);
    ~QellAsyncOperationResults() override;

    void release() override;

    /// The summary as the message shows it.
    QString summaryText() const;

signals:
    void Sig_doMemoryUpdate();

public slots:
    /// Registers the operation that the manager holds under `x`.
    void addToTarget(int x);
    void addToSuccess(int x);
    void addToFailed(int x);
    void addFile(QString path);

protected:
    void run() override;

private:
    /// False when `x` was counted already.
    bool countReport(int x);
    void endReport();

    QSemaphore m_counterLock{1};
    QSemaphore m_done{0};
    int m_filesTarget = 0;
    int m_filesSucceeded = 0;
    int m_applicationsTarget = 0;
    int m_applicationsSucceeded = 0;
    int m_pending = 0;
    QStringList m_folders;
    QSet<int> m_reportedIds;
    /// The kind of each operation registered, by id, for its success report.
    QMap<int, int> m_kinds;
    QellAsyncManager* m_manager;
};

} // namespace harvane
