#pragma once

#include <QList>
#include <QPointer>
#include <QThread>

namespace harvane {

class QellDevice;

/// Asks the connectivity layer, phone by phone, whether new software is available for it. An
/// interruption request ends it before the next phone, with no report.
class QellPhoneUpdateCheckThread : public QThread
{
    Q_OBJECT

public:
    explicit QellPhoneUpdateCheckThread(QObject* parent = nullptr);

    /// The phones to ask; their serials and names are taken now, on the caller's thread, since
    /// the phones may go while the pass runs. Not while a pass runs.
    void setDevices(const QList<QPointer<QellDevice>>& devices);

signals:
    /// The friendly names of the phones with new software, joined by ", "; empty for none.
    void phoneSWCheckReady(QString names);

protected:
    void run() override;

private:
    struct Phone
    {
        QString serial;
        QString friendlyName;
    };
    QList<Phone> m_phones;
};

} // namespace harvane
