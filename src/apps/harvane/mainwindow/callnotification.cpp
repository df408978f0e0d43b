// The main window's notice of an incoming call: the call balloon beside the tray icon.

#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/sms/smsdialog.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/mainwindow/systemtrayicon.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/widgets/customballoon.h"

#include <QLabel>
#include <QTimer>

namespace harvane {

namespace {

constexpr int kLongestWord = 15;
constexpr int kDialogDelayMs = 100;

/// The caller's name for the balloon's title: each word followed by a blank, a long word cut.
QString displayName(const QString& name)
{
    QString shown;
    for (const QString& word : name.split(u' '))
        shown += word.size() > kLongestWord ? word.left(kLongestWord) + u"... "_qs : word + u' ';
    return shown;
}

} // namespace

QString QellMainWindow::callTitle(const QString& name, const QString& callerNumber)
{
    QString shown = displayName(name);
    const QString number = callerNumber.trimmed();
    shown += u' ' + (number.isEmpty() ? tr("Private number") : number);
    return tr("%1 is calling").arg(shown);
}

void QellMainWindow::removeCallNotification()
{
    if (!m_callNotification)
        return;
    m_callNotification->disconnect(this);
    if (QellDeviceManagement* management =
            m_phoneSelector ? m_phoneSelector->deviceManagement() : nullptr) {
        m_callNotification->disconnect(management);
        management->disconnect(m_callNotification);
    }
    m_callNotification->close();
    delete m_callNotification;
}

std::pair<QString, QString> QellMainWindow::callerOf(const QString& text)
{
    // "name:number", then perhaps ";" and more; the name may be empty, the number missing. A
    // contact's name may hold a colon itself, a number never does.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0)
        return {text, QString()};
    return {text.left(colon), text.mid(colon + 1).trimmed().split(u';').value(0)};
}

void QellMainWindow::doNewCall(QString phone, QString number)
{
    QellDeviceManagement* management =
        m_phoneSelector ? m_phoneSelector->deviceManagement() : nullptr;
    if (!management)
        return;
    if (m_callNotification && m_callNotification->isVisible())
        return;
    removeCallNotification();

    auto [name, callerNumber] = callerOf(number);
    if (name.isEmpty())
        name = management->contactName(phone, callerNumber);

    m_callNotification = new CustomBalloon(m_systemTray);
    m_callNotification->setContent(phone, callTitle(name, callerNumber), callerNumber, name,
                                   management->contactPicture(phone, name));
    connect(m_callNotification, &CustomBalloon::Sig_endCall, management,
            &QellDeviceManagement::doEndCallImei);
    connect(m_callNotification, &CustomBalloon::Sig_receiveCall, management,
            &QellDeviceManagement::doReceiveCallImei);
    connect(m_callNotification, &CustomBalloon::Sig_showSMSDialog, this,
            &QellMainWindow::smsDialog);
    connect(management, &QellDeviceManagement::Sig_closeCallNotification, m_callNotification,
            &CustomBalloon::closeIfNeeded);
    m_callNotification->show();
}

void QellMainWindow::smsDialog(QString dest, QString imei, QString title)
{
    removeCallNotification();
    if (QellDeviceManagement* management =
            m_phoneSelector ? m_phoneSelector->deviceManagement() : nullptr)
        management->doEndCallImei(imei);
    auto* dialog = new QellSMSDialog(this, QellSMSDialog::Reply);
    dialog->setRecipient(dest);
    dialog->setPhone(imei);
    // The title holds the caller's name as the phone has it.
    dialog->label_message->setTextFormat(Qt::PlainText);
    dialog->label_message->setText(title);
    QellUtil::log(u"QellSMSDialog::exec()"_qs);
    // The call's balloon closes before the dialog comes up.
    QTimer::singleShot(kDialogDelayMs, dialog, [dialog] {
        dialog->exec();
        dialog->deleteLater();
    });
}

} // namespace harvane
