#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

/// Stands between the tray and whichever plug-in provides one service at the moment.
class CServiceRelay : public QObject
{
    Q_OBJECT

public:
    explicit CServiceRelay(qint32 code);

    /// Requests go to this provider from now on, and to no earlier one.
    void attachProvider(QObject* provider);
    void attachConsumer(QObject* consumer);
    bool hasProvider() const { return !m_provider.isNull(); }
    void setEnabled(bool enabled);

signals:
    void serviceClosing(qint32 serviceId);
    void serviceEnabled(qint32 serviceId, bool enabled);
    void forwardExecute(qint32 serviceId, QStringList targets);

public slots:
    void onExecuteService(qint32 serviceId, QStringList targets);
    void onServiceClosing(qint32 serviceId);
    void onServiceEnabled(qint32 serviceId, bool enabled);

private:
    qint32 m_code;
    QPointer<QObject> m_provider;
};
