#pragma once

#include <QMap>
#include <QObject>

/// Which of the view's services the frame has connected, and which are enabled.
class CServiceHandler : public QObject
{
    Q_OBJECT

public:
    CServiceHandler() = default;

    void SetServiceConnected(qint32 service, bool connected);
    bool IsServiceConnected(qint32 service) const { return m_connected.value(service, false); }
    bool IsServiceEnabled(qint32 service) const { return m_enabled.value(service, true); }

signals:
    void ServiceStatusChanged(qint32 a_iService);

private:
    QMap<qint32, bool> m_connected;
    QMap<qint32, bool> m_enabled;
};
