#pragma once

#include <QStringList>
#include <QTimer>
#include <QUuid>

/// Collects the parameters of one view command until a second has passed without new ones.
class CQueueObject : public QObject
{
    Q_OBJECT

public:
    CQueueObject(QUuid viewId, qint32 opCode, QStringList params, QObject* parent);

    void appendParams(const QStringList& params);
    /// Emits `flushQueue` and has the queue deleted.
    void flush();

signals:
    void flushQueue(QUuid guid, QStringList args, qint32 opCode);

private slots:
    /// The collecting time is over: the same as `flush`.
    void onFlushTimer();

private:
    QUuid m_viewId;
    qint32 m_opCode;
    QStringList m_params;
    QTimer m_timer;
};
