#pragma once

#include <QString>
#include <QThread>

class CContactItem;

/// Saves one contact to the phone on a thread of its own. The contact is not touched by anyone
/// else until `SaveFinished` has arrived.
class CSaveThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

    void setup(const QString& serial, CContactItem* contact);

signals:
    /// 0, or the failure.
    void SaveFinished(quint32 result);

protected:
    /// A contact that was deleted on the phone meanwhile is added anew.
    void run() override;

private:
    QString m_serial;
    CContactItem* mp_contact = nullptr;
};
