#pragma once

#include "phone/api/content.h"

#include <QString>
#include <QThread>

/// Commits the queued changes of a write operation on a thread of its own.
class CCommitThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    /// `results` receives what became of each change; it belongs to the caller.
    void setup(phone::CAOperationHandle operation, phone::ItemIdList* results, bool refreshGroups,
               const QString& serial);

signals:
    void CommitOperationFinished(quint32 result);

protected:
    void run() override;

private:
    /// Lists the groups again, so that the phone drops deleted contacts from them.
    void touchGroups() const;

    phone::CAOperationHandle m_operation = nullptr;
    phone::ItemIdList* mp_results = nullptr;
    bool m_refreshGroups = false;
    QString m_serial;
};
