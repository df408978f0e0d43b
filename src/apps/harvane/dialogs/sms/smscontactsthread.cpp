#include "harvane/dialogs/sms/smscontactsthread.h"

#include "harvane/dialogs/sms/textmessage.h"
#include "phone/api/contacts.h"
#include "phone/contentconnection.h"

#include <QFontMetrics>

namespace harvane {

namespace {

/// How wide a contact's name may be in its entry.
constexpr int kNameWidth = 80;

} // namespace

QellSMSContactsThread::QellSMSContactsThread(QObject* parent, const QString& serial,
                                             const QFont& font)
    : QThread(parent)
    , phoneSerial(serial)
    , font(font)
{}

QellSMSContactsThread::~QellSMSContactsThread() = default;

void QellSMSContactsThread::run()
{
    const QFontMetrics metrics(font);
    const auto shortenName = [&](const QString& name) {
        return metrics.elidedText(name, Qt::ElideRight, kNameWidth);
    };
    if (const auto connection =
            phone::ContentConnection::open(phoneSerial, phone::Target::Contacts)) {
        connection->readAll<phone::CA_DATA_CONTACT>(
            [&](const auto& item) { contacts.append(contactEntries(item.record, shortenName)); },
            {.skipUnreadable = true});
    }
    emit Sig_contactsFinished();
}

} // namespace harvane
