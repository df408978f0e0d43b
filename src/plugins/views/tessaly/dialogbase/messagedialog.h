#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUuid>

class AAttachmentFile;
class AMessage;
class CCommonDialogFrame;
class CContext;
class CPhoneDevice;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/messages/amessage.h")
Q_MOC_INCLUDE("tessaly/model/mms/attachmentfile.h")
Q_MOC_INCLUDE("tessaly/model/phone/phonedevice.h")

/// The window behind the message viewer and the message editor: the suite's frame, the phone and
/// the message it works on, and the close protocol.
///
/// A dialog never changes the model's own message: `SetMessage` gives it a working copy, which the
/// message's manager holds as unsaved until it is saved. The commands that the host view carries
/// out leave as signals, whose message argument is the working message; it is valid until the
/// dialog is deleted after it has closed.
///
/// The host calls `SetPhone`, then `SetMessage`, keeps the dialog only when both answer true, calls
/// `SetMMSSupported`, shows it with Qt::WA_DeleteOnClose and keeps it until `Close`.
class AMessageDialog : public QDialog
{
    Q_OBJECT

public:
    /// Why `CloseDialog` is asked.
    enum CloseReason { CloseByUser = 0, CloseByHost = 1 };

    AMessageDialog(CContext* context, QWidget* parent);
    ~AMessageDialog() override;

    /// Stores the phone; false for none.
    virtual bool SetPhone(CPhoneDevice* phone);
    /// False for no message, or for a multimedia message whose presentation cannot be read. The
    /// viewer and the editor may be given the message again, updated from the phone, to show in
    /// place of the old one.
    Q_INVOKABLE virtual bool SetMessage(AMessage* message);
    virtual void SetMMSSupported(bool supported);
    /// A dialog that closes sets the closing flag, closes the window, emits `Close` and answers
    /// true; false leaves it open.
    virtual bool CloseDialog(int reason) = 0;
    /// Whether an unsaved draft is worked on as it is, rather than copied.
    virtual bool EditsDraftsInPlace() const;

    AMessage* GetMessage() const;
    /// Null without a message.
    QUuid GetMessageUuid() const;

public slots:
    virtual void PhoneChanged(CPhoneDevice* ap_phone) = 0;

signals:
    void Close(AMessageDialog* ap_dialog);
    void ReplyTo(CPhoneDevice* ap_phone, AMessage* ap_msg);
    void Forward(CPhoneDevice* ap_phone, AMessage* ap_msg);
    void Print(QWidget* ap_parent, AMessage* ap_msg);
    void SaveAttachments(QList<AAttachmentFile*> a_listAttachments, QWidget* a_parent);
    void SaveAttachment(AAttachmentFile* ap_attachment, QWidget* a_parent);
    void SaveBusinessCardToContacts(QList<AAttachmentFile*> a_listAttachments);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CCommonDialogFrame* frame() const { return mp_frame; }
    CContext* context() const { return mp_context; }
    CPhoneDevice* phone() const { return mp_phone; }
    /// The phone as a dialog takes it when the current phone changes: null for a phone other than
    /// the one it was opened on, whose message it shows and whose name its title gives, so that
    /// nothing is sent, saved or answered from another phone until its own comes back.
    CPhoneDevice* ownPhoneOrNone(CPhoneDevice* current) const;
    /// Whether the phone the dialog was opened on is still plugged in, as when the user chose
    /// another one: then it is not lost, only no longer the current one.
    bool ownPhoneStillConnected() const;
    /// The model's message of which the working message is a copy; null when there is none, or
    /// when the model has deleted it.
    AMessage* source() const;
    /// Set just before the window closes, so that the close event is accepted at once.
    void setClosing() { m_closing = true; }
    bool isClosing() const { return m_closing; }
    /// Lets go of a working message that `SetMessage` has replaced: the manager no longer holds
    /// it, and a copy goes once the events that may still name it have been handled.
    void retireMessage(AMessage* message);

private:
    void releaseMessage();

    CCommonDialogFrame* mp_frame = nullptr;
    bool m_closing = false;
    CContext* mp_context = nullptr;
    CPhoneDevice* mp_phone = nullptr;
    /// The serial number of the first phone set, the one the dialog was opened on.
    QString m_ownSerial;
    // Guarded: the manager frees its unsaved messages when it goes, which at the end of the
    // program can come before a dialog that still hears the contacts.
    QPointer<AMessage> mp_message;
    QPointer<AMessage> mp_source;
};
