#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/sms/smsdialogforms.h"
#include "phone/api/codes.h"

#include <QPointer>
#include <QStringList>

namespace harvane {

class ContactsList;
class QellPCPhoneDialog;
class QellReplyThread;
class QellSMSContactsThread;

/// Writes a text message and sends it through a phone: as a reply to a fixed recipient, as a new
/// message or as a forward of a given text. Recipients are divided by ';' and may be picked from
/// the phone's contacts, which are read on a thread of their own. Each recipient gets one copy
/// in the phone's outbox, written on another thread while an animation is shown; the outcome is
/// reported in a message box.
class QellSMSDialog : public QellDialogBase, public Ui::QellSMSDialogUI, public Ui::QellSMSButtonsUI
{
    Q_OBJECT

public:
    enum Mode { Reply = 0, New = 1, Forward = 2 };

    QellSMSDialog(QWidget* parent, int mode);
    ~QellSMSDialog() override;

    /// A ';' is added to a recipient that lacks one. In Reply mode the line is fixed then.
    void setRecipient(const QString& text);
    /// Starts reading the phone's contacts, except in Reply mode.
    void setPhone(const QString& serial);
    void setMessageText(const QString& text);

    /// Writes one copy of `text` per number into the phone's outbox and commits them together.
    /// 0 when every copy was written and committed; otherwise the first failure, and a failed
    /// write commits nothing. It works on the copies that the reply thread took when Send was
    /// pressed, and blocks until the phone has answered: never on the GUI thread.
    static phone::Code sendToPhone(const QString& serial, const QStringList& numbers,
                                   const QString& text);

    QString recipientText;
    QString phoneSerial;
    int partCount = 1;
    int charsLeft = 0;
    int mode = Reply;
    QStringList contacts;

public slots:
    void clickedCancel();
    void clickedSend();
    void onTextChanged();
    void onReplyFinished(bool rez);
    void setContacts(const QStringList& lcontacts);
    void openContactsList();
    void getSelection();
    void onRecepientsTextChanged(const QString& text);
    void contactThreadFinished();
    void startContactsThread();
    int exec() override;

public:
    /// Showing the dialog, other than by `exec`, is logged and comes after a short wait.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setUpMode(int requested);
    void closeContactsPopup();
    void closeRecipientPopup();
    bool askToSendEmptyMessage();
    void showOutcome(const QString& text);
    static void waitFor(QThread* thread);

    QellReplyThread* replyThread = nullptr;
    QellSMSContactsThread* contactsThread = nullptr;
    QPointer<QellPCPhoneDialog> progressDialog;
    QPointer<ContactsList> contactsPopup;
    /// `exec` runs: it has logged and waited for the showing that it makes.
    bool m_executing = false;
};

} // namespace harvane
