#pragma once

#include "phone/api/content.h"

#include <QImage>
#include <QMap>
#include <QMutex>
#include <QThread>

namespace harvane {

/// Reads every contact of one phone once and delivers the pictures under the contacts' keys
/// (contactkeys.h). It waits a while before it asks the phone, so that the phone's other
/// readers come first.
class ContactThread : public QThread
{
    Q_OBJECT

public:
    /// `firstReading` is not used.
    ContactThread(QString serial, QObject* owner, bool firstReading);
    ~ContactThread() override;

    /// Ends the reading at its next step, without a report.
    void requestStop();
    bool isStopRequested() const;

signals:
    void Sig_foundContacts(QString imei, QMap<QString, QImage> contacts);

protected:
    void run() override;

private:
    /// False when stopped meanwhile.
    bool readContacts(phone::CAHandle handle);
    bool readItems(phone::CAHandle handle, const phone::ItemIdList& ids, std::uint32_t option);
    void addContact(const phone::CA_DATA_CONTACT& contact);

    const QString m_serial;
    QMap<QString, QImage> m_contacts;
    bool m_stopRequested = false;
    mutable QMutex m_mutex;
};

} // namespace harvane
