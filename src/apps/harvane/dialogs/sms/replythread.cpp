#include "harvane/dialogs/sms/replythread.h"

#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/dialogs/sms/textmessage.h"

namespace harvane {

QellReplyThread::QellReplyThread(QObject* parent, const QString& serial,
                                 const QString& recipientText, const QString& text)
    : QThread(parent)
    , phoneSerial(serial)
    , numbers(recipientNumbers(recipientText))
    , messageText(text)
{}

QellReplyThread::~QellReplyThread() = default;

void QellReplyThread::run()
{
    emit Sig_ReplyFinished(QellSMSDialog::sendToPhone(phoneSerial, numbers, messageText)
                           == phone::SARV_OK);
}

} // namespace harvane
