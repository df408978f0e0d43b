// Sending and saving: the editor hands copies of its message to the save thread, shows a busy box
// while the thread writes, and decides from its reports whether to close and what to reload.

#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/phone/aosavemessage.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// Phone folder ids.
constexpr std::uint32_t kInbox = 1;
constexpr std::uint32_t kOutbox = 2;
constexpr std::uint32_t kSent = 3;
constexpr std::uint32_t kArchive = 4;
constexpr std::uint32_t kDrafts = 5;
constexpr std::uint32_t kTemplates = 6;

// A message of exactly 3 parts goes out without a question; from 4 parts on the user is asked
// first.
constexpr int kMaximumPartsWithoutQuestion = 3;
// A longer name is cut for the error box: 300 characters become the first 256 plus "...", 259 in
// all.
constexpr int kMaximumNameLength = 256;
constexpr int kStatusSending = 2;
/// The phone has had time to move what was sent out of the Outbox.
constexpr std::uint32_t kSentReloadDelayMs = 10000;

QString errorText(const char* text, const char* comment)
{
    return QCoreApplication::translate("Error message", text, comment);
}

/// The busy box's text while a save writes into the folder.
QString progressText(std::uint32_t folderId)
{
    static const struct
    {
        std::uint32_t folder;
        const char* text;
        const char* comment;
    } kTexts[] = {
        {kOutbox, "Sending message...", "Label text: Sending message...."},
        {kInbox, "Saving message to inbox folder...",
         "Label text: Saving message to inbox folder...."},
        {kSent, "Saving message to sent folder...",
         "Label text: Saving message to sent folder...."},
        {kArchive, "Saving message to archive folder...",
         "Label text: Saving message to archive folder...."},
        {kDrafts, "Saving message to drafts folder...",
         "Label text: Saving message to drafts folder...."},
        {kTemplates, "Saving message to templates folder...",
         "Label text: Saving message to templates folder...."},
    };
    for (const auto& entry : kTexts) {
        if (entry.folder == folderId)
            return QCoreApplication::translate("Label text", entry.text, entry.comment);
    }
    // Reached for a folder id that the table lacks, since ActivateAction_Save may keep a message
    // in a folder other than the six above.
    return QCoreApplication::translate("Label text", "Saving message...",
                                       "Label text: Saving message....");
}

} // namespace

bool CMEE::isSaving() const
{
    // Stays true until the thread has really ended, which is slightly later than its own report of
    // the end. SaveFinished waits for that reason.
    return mp_saveThread->isRunning();
}

// Runs its checks from the cheapest refusal to the last one before the message is altered for
// sending, then leaves the writing to SaveMessage. The recipient fields are parsed first because
// the checks read the lists in the message, not the text in the fields.
void CMEE::ActivateAction_Send()
{
    AMessage* message = GetMessage();
    if (!phone() || !message)
        return;
    ParseRecipients_To();
    ParseRecipients_Cc();

    const int parts = message->GetSmsPartCount();
    if (parts > kMaximumPartsWithoutQuestion
        && CCommonMessageBox::question(
               this, editortexts::boxTitle(),
               errorText("The message you are about to send consists of %1 concatenated SMS "
                         "messages. Are you sure you want to send the message?",
                         "%1 is the number of messages to be sent.")
                   .arg(parts),
               CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes)
               != CCommonMessageBox::Yes)
        return;

    const bool allowEmail = message->GetType() == AMessage::KindMultimedia;
    // One invalid recipient stops the whole send, and only the first one found is named.
    for (const CContactInfo& recipient : message->GetRecipients(AMessage::ListBoth)) {
        if (CMessageUtils::IsValidRecipient(&recipient, allowEmail))
            continue;
        QString name = recipient.GetName();
        if (name.size() > kMaximumNameLength)
            name = name.left(kMaximumNameLength) + QStringLiteral("...");
        CCommonMessageBox::critical(
            this, editortexts::boxTitle(),
            errorText("Recipient \"%1\" is not valid. Cannot send the message.",
                      "%1 is the name of the invalid recipient.")
                .arg(name),
            CCommonMessageBox::Ok);
        return;
    }

    // Without a To recipient nothing would be written and nothing reported. Refused before the
    // message becomes a new outgoing item, so that a later Save still replaces its draft.
    if (message->GetRecipients(AMessage::ListTo).isEmpty()) {
        showSendFailure();
        return;
    }

    // The emptied uid also matters after the save: SaveOk stores the reported uid only in a
    // message that has none.
    message->SetUid({});
    message->SetTemporaryId(0);
    message->SetStatus(kStatusSending);
    SaveMessage(kOutbox);
}

// Chooses the folder. Messages from the inbox, outbox, sent or drafts folder go to the drafts
// folder, whose id comes from the message manager, or is 5 if the manager is absent or reports 0.
// A message of another folder stays there: a template (6) is saved back to 6, while one opened
// from the inbox (1) becomes a draft.
void CMEE::ActivateAction_Save()
{
    AMessage* message = GetMessage();
    if (!phone() || !message)
        return;

    std::uint32_t target = kDrafts;
    if (CMessageManager* manager = CMessageUtils::GetMessageManager(message)) {
        if (const std::uint32_t drafts = manager->GetDraftFolderId())
            target = drafts;
    }
    const std::uint32_t own = message->GetFolderType();
    if (own != kInbox && own != kOutbox && own != kSent && own != kDrafts)
        target = own;
    SaveMessage(target);
}

void CMEE::showSendFailure()
{
    CCommonMessageBox::critical(this, editortexts::boxTitle(),
                                tessaly::errorText("Failed to send the message."),
                                CCommonMessageBox::Ok);
}

// The common path of Send and Save. Both callers have checked that the phone and the message
// exist, and this method relies on it. The folder type is written into the message first because
// the busy box's text and the wording in SaveFailed are later derived from it.
void CMEE::SaveMessage(std::uint32_t folderId)
{
    AMessage* message = GetMessage();
    message->SetFolderType(folderId);
    ParseRecipients();
    message->SetSubject(mp_form->mp_texteditSubject->toPlainText());
    // No thread is started, and no busy box shown, if the message cannot be prepared or an earlier
    // save is still running.
    if (!message->PrepareForSaving() || isSaving())
        return;

    QList<AMessage*> messages;
    // Only a text message on its way to the Outbox is split into one copy per recipient. A draft
    // of the same text, or a multimedia message, is handed over as a single item.
    const bool sendsText = m_mode == EMEEModeSMS && folderId == kOutbox;
    if (sendsText)
        CreateSMSCopies(message, &messages);
    else
        messages.append(message);
    mp_saveThread->SetMessages(phone()->GetSerialNumber(), messages);
    // The copies belong to this method, so SetMessages must not leave the thread with pointers to
    // them. Otherwise the list holds the editor's own message, which must not be deleted.
    if (sendsText)
        qDeleteAll(messages);

    // Cleared before the start, so that SaveFinished cannot take the success of an earlier run for
    // one of this run.
    m_saveSucceeded = false;
    // The counterpart, registerNotif, is emitted by SaveOk and SaveFailed.
    emit unRegisterNotif();
    mp_saveThread->start(QThread::InheritPriority);
    UpdateAction_Save();
    // Must come last: a new box blocks here in exec(), and the thread's reports are handled while
    // it is open.
    ShowProgressDlg();
}

// Appends new messages that the caller must delete. Recipients with the same number share one
// copy, compared character by character: the numbers 111, 222 and 111 give two copies.
void CMEE::CreateSMSCopies(AMessage* message, QList<AMessage*>* out)
{
    QSet<QString> seen;
    for (const CContactInfo& recipient : message->GetRecipients(AMessage::ListTo)) {
        const QString& address = recipient.GetNumber();
        if (seen.contains(address))
            continue;
        seen.insert(address);

        // Each copy goes to exactly one recipient.
        auto* copy = new CMessageSMS;
        copy->CopyFrom(message);
        copy->ClearRecipients(AMessage::ListBoth);
        copy->AddRecipient(AMessage::ListTo, recipient, true);
        out->append(copy);
    }
}

void CMEE::ShowProgressDlg()
{
    // An existing box is only shown again; a second exec() would nest another event loop.
    if (mp_progressDialog) {
        mp_progressDialog->show();
        return;
    }
    mp_progressDialog = new CCommonBusyProgressDialog(
        progressText(GetMessage()->GetFolderType()),
        QCoreApplication::translate("Button text", "OK", "Button text: OK"), false, this);
    mp_progressDialog->exec();
}

/// The box is still inside its own exec() here, so it is ended and deleted later.
void CMEE::closeProgressDlg()
{
    // SaveFinished calls this again after SaveOk or SaveFailed has already closed the box, so a
    // missing box is normal.
    if (!mp_progressDialog)
        return;
    mp_progressDialog->done(QDialog::Accepted);
    mp_progressDialog->deleteLater();
    // Cleared at once, so that the next save builds a new box with the text for its own folder.
    mp_progressDialog = nullptr;
}

void CMEE::SaveOk(QByteArray uid, std::uint32_t folderId)
{
    // Only asks for the editor to close. SaveFinished does it once the thread has ended.
    m_closeAfterSave = true;
    m_saveSucceeded = true;
    m_modified = false;
    closeProgressDlg();

    AMessage* message = GetMessage();
    if (!uid.isEmpty() && message && message->GetUid().isEmpty())
        message->SetUid(uid);
    if (CMessageManager* manager = message ? CMessageUtils::GetMessageManager(message) : nullptr) {
        // Drafts are reloaded without delay, while the Outbox and Sent folders wait 10 seconds.
        // Saves to other folders trigger no reload here.
        if (folderId == manager->GetDraftFolderId())
            manager->RefreshFolders({folderId}, 0, false);
        else if (folderId == kOutbox)
            manager->RefreshFolders({kOutbox, kSent}, kSentReloadDelayMs, true);
    }
    UpdateAction_Save();
    emit registerNotif();
}

void CMEE::SaveFailed(std::uint32_t)
{
    m_closeAfterSave = false;
    closeProgressDlg();
    emit registerNotif();
    // What failed to reach the phone is still worth saving.
    m_modified = true;
    UpdateAction_Save();
    const bool sending = GetMessage() && GetMessage()->GetFolderType() == kOutbox;
    // The box comes last because it runs its own event loop: other slots, such as SaveFinished,
    // may run while it is open and need the flags already set.
    CCommonMessageBox::critical(
        this, editortexts::boxTitle(),
        tessaly::errorText(sending ? "Failed to send the message."
                                   : "Failed to save the message to the phone."),
        CCommonMessageBox::Ok);
}

void CMEE::SaveFinished()
{
    // The thread reports its end just before it ends.
    mp_saveThread->wait();
    closeProgressDlg();
    // Both flags are needed: SaveFailed clears the first, SaveMessage the second. A run that
    // reported no success therefore leaves the editor open.
    if (!m_closeAfterSave || !m_saveSucceeded)
        return;
    // Done before close(), so that the closing code no longer finds an unsaved draft.
    if (AMessage* message = GetMessage())
        message->SetUnsavedDraft(false);
    close();
}
