#include "harvane/dialogs/sms/smsdialog.h"

#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/pcphone/pcphonedialog.h"
#include "harvane/dialogs/sms/replythread.h"
#include "harvane/dialogs/sms/smscontactsthread.h"
#include "harvane/dialogs/sms/textmessage.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/widgets/contactslist.h"
#include "harvane/widgets/customqtextedit.h"
#include "harvane/widgets/interactivelineedit.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThread>

namespace harvane {

namespace {

/// The pause before the dialog shows, so that the window it comes from has settled.
constexpr unsigned long kShowDelay = 100;
/// How far below the recipient line the contacts pop up.
constexpr int kPopupOffset = 45;
constexpr char16_t kSeparator = u';';

} // namespace

QellSMSDialog::QellSMSDialog(QWidget* parent, int mode)
    : QellDialogBase(parent)
    , mode(mode)
{
    Ui::QellSMSDialogUI::setupUi(contentFrame);
    Ui::QellSMSButtonsUI::setupUi(bottomFrame);
    charCount->setText(QString());
    recipients->setSeparator(QString(kSeparator));

    connect(buttonClose, &QPushButton::clicked, this, &QellSMSDialog::clickedCancel);
    connect(buttonCancel, &QPushButton::clicked, this, &QellSMSDialog::clickedCancel);
    connect(buttonSend, &QPushButton::clicked, this, &QellSMSDialog::clickedSend);
    connect(messageContent, &QTextEdit::textChanged, this, &QellSMSDialog::onTextChanged);
    connect(toButton, &QPushButton::clicked, this, &QellSMSDialog::openContactsList);

    toButton->setText(tr("To:"));
    label_message->setText(tr("Message:"));
    buttonCancel->setToolTip(tr("Cancel"));
    buttonSend->setToolTip(tr("Send message"));

    buttonSend->setEnabled(false);
    contacts.clear();
    onTextChanged();
    setUpMode(mode);

    connect(recipients, &QLineEdit::textChanged, this, &QellSMSDialog::onRecepientsTextChanged);
    recipients->installEventFilter(this);
    messageContent->installEventFilter(this);
}

QellSMSDialog::~QellSMSDialog()
{
    if (replyThread) {
        waitFor(replyThread);
        delete replyThread;
    }
    if (progressDialog) {
        progressDialog->hide();
        delete progressDialog;
    }
    if (contactsThread) {
        waitFor(contactsThread);
        delete contactsThread;
    }
    closeContactsPopup();
    closeRecipientPopup();
    contacts.clear();
}

void QellSMSDialog::setUpMode(int requested)
{
    switch (requested) {
    case Reply:
        setTitle(tr("Reply"));
        messageContent->setFocus(Qt::OtherFocusReason);
        toButton->setEnabled(false);
        break;
    case New:
    case Forward:
        setTitle(requested == New ? tr("New") : tr("Forward"));
        recipients->setFocus(Qt::OtherFocusReason);
        contacts = QellUtil::messagePaneContacts();
        recipients->setContacts(contacts);
        toButton->setEnabled(false);
        toButton->setToolTip(tr("Reading contacts"));
        break;
    default:
        mode = Reply;
        break;
    }
}

void QellSMSDialog::waitFor(QThread* thread)
{
    while (!thread->wait())
        ;
}

void QellSMSDialog::setRecipient(const QString& text)
{
    recipientText = text;
    if (!text.isEmpty() && !text.endsWith(kSeparator))
        recipientText += kSeparator;
    recipients->setText(recipientText);
    if (mode == Reply) {
        recipients->setReadOnly(true);
        recipients->setEnabled(false);
    }
}

void QellSMSDialog::setPhone(const QString& serial)
{
    phoneSerial = serial;
    startContactsThread();
}

void QellSMSDialog::setMessageText(const QString& text)
{
    messageContent->setText(text);
}

void QellSMSDialog::setContacts(const QStringList& lcontacts)
{
    contacts = lcontacts;
}

void QellSMSDialog::setVisible(bool visible)
{
    if (visible && !m_executing) {
        QellUtil::log(u"QellSMSDialog::show()"_qs);
        QThread::msleep(kShowDelay);
    }
    QellDialogBase::setVisible(visible);
}

int QellSMSDialog::exec()
{
    QellUtil::log(u"QellSMSDialog::exec()"_qs);
    QThread::msleep(kShowDelay);
    const QScopedValueRollback executing(m_executing, true);
    return QellDialogBase::exec();
}

void QellSMSDialog::onRecepientsTextChanged(const QString& text)
{
    recipientText = text;
    buttonSend->setEnabled(!text.isEmpty());
}

void QellSMSDialog::onTextChanged()
{
    const MessageCount count = countMessage(messageContent->toPlainText());
    partCount = count.parts;
    charsLeft = count.charsLeft;
    charCount->setText(u"%1 (%2)"_qs.arg(charsLeft).arg(partCount));
}

void QellSMSDialog::startContactsThread()
{
    if (mode == Reply)
        return;
    contactsThread = new QellSMSContactsThread(this, phoneSerial, font());
    connect(contactsThread, &QellSMSContactsThread::Sig_contactsFinished, this,
            &QellSMSDialog::contactThreadFinished);
    contactsThread->start(QThread::InheritPriority);
}

void QellSMSDialog::contactThreadFinished()
{
    if (!contactsThread)
        return;
    waitFor(contactsThread);
    if (!contactsThread->contacts.isEmpty())
        setContacts(contactsThread->contacts);
    recipients->setContacts(contacts);
    delete contactsThread;
    contactsThread = nullptr;
    toButton->setEnabled(!contacts.isEmpty());
    toButton->setToolTip(tr("Select recipients"));
}

void QellSMSDialog::openContactsList()
{
    if (mode == Reply)
        return;
    delete contactsPopup;
    contactsPopup = new ContactsList(this);
    if (contacts.isEmpty()) {
        QellMessageBox box(this);
        box.setText(tr("Contacts not ready, please wait."));
        box.exec();
        return;
    }
    const QStringList taken = recipientText.split(kSeparator, Qt::SkipEmptyParts);
    contactsPopup->setContacts(contacts, taken);
    contactsPopup->move(mapToGlobal(recipients->pos() + QPoint(0, kPopupOffset)));
    connect(contactsPopup, &ContactsList::Sig_Selected, this, &QellSMSDialog::getSelection);
    contactsPopup->show();
    if (contactsPopup->list->count() > 0) {
        contactsPopup->list->setCurrentRow(0);
        contactsPopup->activateList();
    }
}

void QellSMSDialog::getSelection()
{
    const QStringList chosen = contactsPopup ? contactsPopup->selection() : QStringList();
    if (chosen.isEmpty())
        return;
    QString text = recipients->text();
    for (const QString& entry : chosen) {
        if (!text.isEmpty() && !text.endsWith(kSeparator))
            text += kSeparator;
        text += entry + kSeparator;
    }
    contactsPopup->close();
    recipients->setText(text);
    recipientText = text;
}

void QellSMSDialog::closeContactsPopup()
{
    if (contactsPopup && contactsPopup->isVisible())
        contactsPopup->close();
}

void QellSMSDialog::closeRecipientPopup()
{
    if (ContactsList* popup = recipients->popup()) {
        popup->hide();
        popup->close();
    }
}

void QellSMSDialog::clickedCancel()
{
    if (buttonSend->hasFocus()) {
        clickedSend();
        return;
    }
    closeContactsPopup();
    closeRecipientPopup();
    reject();
}

bool QellSMSDialog::askToSendEmptyMessage()
{
    QellMessageBox box(this);
    box.setButtons(QellMessageBox::ButtonOK | QellMessageBox::ButtonCancel);
    box.setText(tr("Do you really want to send an empty message?"));
    return box.exec() == QDialog::Accepted;
}

void QellSMSDialog::clickedSend()
{
    recipientText = recipients->text().trimmed();
    if (recipientText.isEmpty())
        return;
    const QString text = messageContent->toPlainText().trimmed();
    if (text.isEmpty() && !askToSendEmptyMessage())
        return;
    buttonSend->setEnabled(false);

    progressDialog = new QellPCPhoneDialog(this);
    progressDialog->setTitle(tr("Sending..."));
    progressDialog->setText(tr("Sending text..."));
    if (replyThread)
        waitFor(replyThread);
    replyThread = new QellReplyThread(this, phoneSerial, recipientText, text);
    connect(replyThread, &QellReplyThread::Sig_ReplyFinished, this,
            &QellSMSDialog::onReplyFinished);
    replyThread->start(QThread::InheritPriority);
    progressDialog->exec();
}

void QellSMSDialog::showOutcome(const QString& text)
{
    QellMessageBox box(this);
    box.setText(text);
    box.exec();
}

void QellSMSDialog::onReplyFinished(bool rez)
{
    if (progressDialog) {
        progressDialog->hide();
        progressDialog->deleteLater();
        progressDialog = nullptr;
    }
    if (replyThread)
        waitFor(replyThread);
    if (rez) {
        showOutcome(tr("The message was sent."));
        close();
    } else {
        showOutcome(tr("Failed to send the message."));
    }
}

bool QellSMSDialog::eventFilter(QObject* object, QEvent* event)
{
    const bool pressOrFocus =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn;
    if (pressOrFocus && (object == recipients || object == messageContent)) {
        if (contactsPopup && contactsPopup->isVisible())
            contactsPopup->close();
        else if (object == messageContent)
            closeRecipientPopup();
    }
    return QellDialogBase::eventFilter(object, event);
}

void QellSMSDialog::mousePressEvent(QMouseEvent* event)
{
    closeContactsPopup();
    closeRecipientPopup();
    QellDialogBase::mousePressEvent(event);
}

} // namespace harvane
