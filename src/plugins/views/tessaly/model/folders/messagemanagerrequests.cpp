// The manager's requests: saving, sending, replacing, deleting and moving messages, and the user's
// folders on the phone.

#include "tessaly/model/folders/messagemanager.h"

#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "phone/contentconnection.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/aosavemessage.h"
#include "tessaly/model/phone/phonedevice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QSet>

namespace {

// The application's name comes from the translation catalogue too. Context, text and the comment
// for translators take part in that lookup, so changing one of them can lose the existing
// translation.
QString applicationName()
{
    return QCoreApplication::translate("Common string", "Kavrel Palisade",
                                       "The name of the application.");
}

// The inner title keeps its %1 through the translation, and only then is the name put in, so
// translators can place it anywhere in the title.
QString editorTitle()
{
    return QCoreApplication::translate("Header text", "%1 - Message Editor",
                                       "Header text: %1 is application name")
        .arg(applicationName());
}

/// The title of the boxes that tell how an import of message files went, as the import's others.
QString importTitle()
{
    return QCoreApplication::translate("Header text", "%1 - Import Messages",
                                       "Header text: %1 - Import Messages")
        .arg(applicationName());
}

// The text and its comment are passed on as plain pointers, so a null comment is allowed and means
// a lookup without one, as the import texts that share no comment do.
QString errorText(const char* text, const char* comment)
{
    return QCoreApplication::translate("Error message", text, comment);
}

/// The texts of a failed save: one message, one of several, several of several.
struct FailureTexts
{
    const char* single;
    const char* singleComment;
    // Takes the total as %1. In the last pair %1 is the number of failed messages and %2 the
    // total. Both tables must keep to this, since failureText fills them the same way.
    const char* oneOf;
    const char* oneOfComment;
    const char* someOf;
    const char* someOfComment;
};

constexpr FailureTexts kSendFailures{
    "Failed to send the message.",
    "Error message: Failed to send the message.",
    "Failed to send 1 message out of %1.",
    "Failed to send 1 message out of %1. %1 is the total number of messages.",
    "Failed to send %1 message out of %2.",
    "Failed to send %1 messages out of %2. %1 is the number of failed messages. %2 is the total "
    "number of messages."};

constexpr FailureTexts kSaveFailures{
    "Failed to save the message to the phone.",
    "Error message: Failed to save the message to the phone.",
    "Failed to save 1 message out of %1.",
    "Failed to save 1 message out of %1. %1 is the total number of messages.",
    "Failed to save %1 message out of %2.",
    "Failed to save %1 messages out of %2. %1 is the number of failed messages. %2 is the total "
    "number of messages."};

// A save into the outbox is worded as sending, any other as saving to the phone.
QString failureText(std::uint32_t folder, int failures, int total)
{
    const FailureTexts& texts = folder == phone::kFolderOutbox ? kSendFailures : kSaveFailures;
    // Tested before the number of failures: one failure out of one takes the text without numbers,
    // not "1 message out of 1".
    if (total == 1)
        return errorText(texts.single, texts.singleComment);
    if (failures == 1)
        return errorText(texts.oneOf, texts.oneOfComment).arg(total);
    // Each arg replaces the lowest placeholder left, so the failures must come first: 2 of 5 fills
    // %1 with 2 and %2 with 5.
    return errorText(texts.someOf, texts.someOfComment).arg(failures).arg(total);
}

// Asked for at the moment a box opens. It is null when no window of the application is active, and
// the box then has no parent.
QWidget* boxParent()
{
    return QApplication::activeWindow();
}

} // namespace

bool CMessageManager::InsertMessage(AMessage* message, CMessageFolder* folder)
{
    if (!message || !folder)
        return false;
    mp_messageBeingSaved = message;
    const bool saved = StartSave({message}, folder);
    // Sent whether the save succeeded or not, and only after StartSave has returned, so listeners
    // see the message as the save left it.
    emit MessageChanged(message);
    return saved;
}

// Unlike the overload for one message, this one announces no change, and it doesn't refuse an
// empty list: a save thread is started for that as well.
bool CMessageManager::InsertMessage(const QList<AMessage*>& messages, CMessageFolder* folder)
{
    if (!folder)
        return false;
    return StartSave(messages, folder);
}

// Looks synchronous to its callers, but the GUI thread keeps handling events meanwhile: the thread
// writes, its signals arrive in the event loop of the busy dialog, and SaveFinished closes that
// dialog. Other slots can therefore run before this returns, which is how a second save can be
// asked for during the first.
bool CMessageManager::StartSave(const QList<AMessage*>& messages, CMessageFolder* folder)
{
    m_lastSaved.clear();
    // One save at a time: a second one while the first runs writes nothing, and says so.
    if (m_saveThread || !mp_phone)
        return false;
    // The target is set before the thread gets the messages, so this loop never changes them while
    // it runs. Null entries are passed over here but remain in the list handed on.
    for (AMessage* message : messages) {
        if (message)
            message->SetFolderType(folder->GetId());
    }

    m_saveThread = std::make_unique<CAO_SaveMessage>();
    CAO_SaveMessage* thread = m_saveThread.get();
    connect(thread, &CAO_SaveMessage::SaveOk, this, &CMessageManager::SaveOk);
    // The class has a signal SaveFailed for a message and a slot SaveFailed for a folder id, so
    // the overload must be named.
    connect(thread, &CAO_SaveMessage::SaveFailed, this,
            qOverload<std::uint32_t>(&CMessageManager::SaveFailed));
    // The thread stops in this signal until the slot has returned, message boxes included. The GUI
    // thread must therefore be serving events when it comes; waiting for the thread before that
    // would block both for good.
    connect(thread, &CAO_SaveMessage::SaveFinished, this, &CMessageManager::SaveFinished,
            Qt::BlockingQueuedConnection);
    thread->SetMessages(mp_phone->GetSerialNumber(), messages);
    // The total counts what the thread can write, not the length of the list. It and the counters
    // below must be set before start, because the slots compute the result from them.
    m_saveTotal = thread->GetWritableCount();
    m_saveFailures = 0;
    m_savedCount = 0;
    m_saveFailureReported = false;
    m_saveFinished = false;
    thread->start();
    ShowSaveProgress(folder->GetId());

    // The thread has said all it will; it is joined before the next save can start.
    thread->wait();
    // Read before the thread object is destroyed in the next step, since the list is asked of that
    // object.
    m_lastSaved = thread->GetWrittenMessages();
    m_saveThread.reset();
    m_lastSaveSucceeded = m_saveFailures == 0;
    return m_lastSaveSucceeded;
}

void CMessageManager::ShowSaveProgress(std::uint32_t folderId)
{
    const QString label = folderId == phone::kFolderOutbox
                              ? QCoreApplication::translate("Label text", "Sending message...",
                                                            "Label text: Sending message....")
                              : QCoreApplication::translate("Label text", "Saving message...",
                                                            "Label text: Saving message....");
    // The dialog is kept for later saves and reused. The pointer clears itself if the dialog is
    // deleted, for instance along with its parent window, and a new one is then made.
    if (!mp_busyDialog)
        mp_busyDialog =
            new CCommonBusyProgressDialog(label, QString(), false, QApplication::activeWindow());
    mp_busyDialog->setTextLabel(label);
    mp_busyDialog->setButtonVisibility(false);
    // If the end has already been handled, its close() came before exec(), and nothing would be
    // left to end the dialog's loop.
    if (!m_saveFinished)
        mp_busyDialog->exec();
}

// Counts one written message per call. These calls are queued to the GUI thread in the order they
// were sent, so all those sent before SaveFinished are counted when it runs.
void CMessageManager::SaveOk(QByteArray, std::uint32_t)
{
    ++m_savedCount;
    m_lastSaveSucceeded = true;
}

// Only notes that something failed; how many messages that concerns is worked out in SaveFinished.
// The result set here is provisional, as StartSave sets it anew at the end.
void CMessageManager::SaveFailed(std::uint32_t)
{
    m_saveFailureReported = true;
    m_lastSaveSucceeded = false;
}

// A thread that still runs is left alone, since its object must outlive it.
void CMessageManager::DeleteSaveThread()
{
    if (m_saveThread && m_saveThread->isFinished())
        m_saveThread.reset();
}

void CMessageManager::SaveFinished(std::uint32_t targetFolder)
{
    m_saveFinished = true;
    // Counted by message: a batch that failed may have written none of its messages.
    m_saveFailures = std::max(0, m_saveTotal - m_savedCount);
    // A reported failure must not end as a success even if the counts agree: with 3 to write, 3
    // counted as saved and a failure reported, all 3 count as failed. Without this the result
    // would be 0 failures.
    if (m_saveFailureReported && m_saveFailures == 0)
        m_saveFailures = std::max(1, m_saveTotal);
    // Does nothing when no override cursor is set.
    QApplication::restoreOverrideCursor();
    if (mp_busyDialog)
        mp_busyDialog->close();
    ReportSaveResult(targetFolder);
}

// Outside an import only failures are shown. An import tells both sides, so 5 messages with 2
// failures bring an error box and then "3 messages imported."
void CMessageManager::ReportSaveResult(std::uint32_t targetFolder)
{
    if (m_saveFailures > 0 && !m_importMode) {
        CCommonMessageBox::critical(boxParent(), editorTitle(),
                                    failureText(targetFolder, m_saveFailures, m_saveTotal),
                                    CCommonMessageBox::Ok, CCommonMessageBox::Ok);
    }
    if (!m_importMode)
        return;

    const QString title = importTitle();
    if (m_saveFailures > 0) {
        const QString text =
            m_saveFailures == 1
                ? errorText("The message cannot be imported. Check the file format.", nullptr)
                : errorText("The messages cannot be imported. Check the file format.", nullptr);
        CCommonMessageBox::critical(boxParent(), title, text, CCommonMessageBox::Ok,
                                    CCommonMessageBox::Ok);
    }
    const int imported = m_saveTotal - m_saveFailures;
    if (imported > 0) {
        const QString text =
            imported == 1
                ? errorText("1 message imported.", "Error message: 1 message imported.")
                : errorText(
                      "%1 messages imported.",
                      "Error message: %1 messages imported. %1 is the number of imported messages.")
                      .arg(imported);
        CCommonMessageBox::information(boxParent(), title, text, CCommonMessageBox::Ok,
                                       CCommonMessageBox::Ok);
    }
    // Import mode covers a single save. While it is set, AddNotifiedMessage ignores the messages
    // that the phone announces, so it has to end here for new ones to be listed again.
    m_importMode = false;
}

void CMessageManager::FolderRequest_Delete(CMessageFolder*) {}

void CMessageManager::MessageRequest_Save(AMessage*, QWidget*) {}

// Writes nothing to the phone. It only announces a draft as changed, and leaves out the unsaved
// ones.
void CMessageManager::MessageRequest_Save(CMessageFolder* ap_folder, AMessage* ap_msg)
{
    if (!ap_folder || !ap_msg || ap_msg->IsUnsavedDraft())
        return;
    if (ap_msg->IsDraft())
        emit MessageChanged(ap_msg);
}

// Sending is a move to the outbox. The source folder is only checked for null, and without an
// outbox nothing happens.
void CMessageManager::MessageRequest_Send(CMessageFolder* ap_folder, AMessage* ap_msg)
{
    CMessageFolder* outbox = GetOutbox();
    if (ap_folder && ap_msg && outbox)
        ap_msg->RequestMove(outbox);
}

// Handles unsaved drafts, while the overload with a folder handles the others, so at most one of
// them acts on a given old message. In both, the new message goes in only if the old one was
// really taken out.
void CMessageManager::MessageRequest_Replace(AMessage* ap_msgOld, AMessage* ap_msgNew)
{
    if (!ap_msgOld || !ap_msgNew || !ap_msgOld->IsUnsavedDraft())
        return;
    if (RemoveUnsavedMessage(ap_msgOld))
        InsertUnsavedMessage(ap_msgNew);
}

void CMessageManager::MessageRequest_Replace(CMessageFolder* ap_folder, AMessage* ap_msgOld,
                                             AMessage* ap_msgNew)
{
    if (!ap_folder || !ap_msgOld || !ap_msgNew || ap_msgOld->IsUnsavedDraft())
        return;
    if (ap_folder->RemoveMessage(ap_msgOld))
        ap_folder->AddMessage(ap_msgNew);
}

// The list is a copy, so the nulls that DeleteMessages writes into it don't reach the sender.
void CMessageManager::MessageRequest_Delete(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list)
{
    if (a_list.isEmpty() || !ap_folderFrom)
        return;
    if (!DeleteMessages(ap_folderFrom, a_list)) {
        emit MessageDeletionFailed(errorText(
            "Unable to perform the operation. One or more messages were not deleted.",
            "Error message: Unable to perform operation. One or more messages were not deleted."));
    }
}

// The caller owns the copies. Null entries and messages of other kinds get none, so the result can
// be shorter than the input.
QList<AMessage*> CMessageManager::CopiesForMove(const QList<AMessage*>& messages) const
{
    QList<AMessage*> copies;
    for (const AMessage* message : messages) {
        AMessage* copy = nullptr;
        if (message && message->GetType() == AMessage::KindText)
            copy = new CMessageSMS;
        else if (message && message->GetType() == AMessage::KindMultimedia)
            copy = new CMessageMMS;
        if (!copy)
            continue;
        copy->CopyFrom(message);
        // The caller deletes the copies itself, so no parent may own them.
        copy->setParent(nullptr);
        // Must follow CopyFrom. The original is still on the phone under its uid, and the copy is
        // to become an item of its own.
        copy->SetUid({});
        copies.append(copy);
    }
    return copies;
}

// A move is a save of copies followed by a deletion. If 2 of 3 copies are written, all 3 originals
// stay, so a failure can leave a message in both folders but does not lose one.
void CMessageManager::MessageRequest_Move(CMessageFolder* ap_folderFrom, QList<AMessage*> a_list,
                                          CMessageFolder* ap_folderTo)
{
    if (!ap_folderFrom || a_list.isEmpty() || !ap_folderTo)
        return;
    const QList<AMessage*> copies = CopiesForMove(a_list);
    // The originals go only once every copy is on the phone.
    if (!copies.isEmpty() && InsertMessage(copies, ap_folderTo))
        DeleteMessages(ap_folderFrom, a_list);
    // The copies served only for writing and are not put into the target folder here. The message
    // listed there is a new object, made for example by AddNotifiedMessage when the phone
    // announces the item.
    qDeleteAll(copies);
}

bool CMessageManager::DeleteMessages(CMessageFolder* folder, QList<AMessage*>& messages)
{
    if (!folder)
        return false;
    // Without a phone nothing can be deleted, so only an empty list counts as done.
    if (!mp_phone)
        return messages.isEmpty();

    // Positions are kept instead of pointers, so that the entries of the caller's list can be set
    // to null later. Text, multimedia, text gives sms {0, 2} and mms {1}. The scan ends at the
    // first null entry.
    QList<int> sms;
    QList<int> mms;
    for (int index = 0; index < messages.size() && messages.at(index); ++index) {
        if (messages.at(index)->GetType() == AMessage::KindText)
            sms.append(index);
        else if (messages.at(index)->GetType() == AMessage::KindMultimedia)
            mms.append(index);
    }

    // Deletes one kind in one operation. A message leaves the folder only once its deletion
    // has been committed.
    const auto deleteBatch = [&](phone::Target target, const QList<int>& indexes) {
        const auto connection = phone::ContentConnection::open(mp_phone->GetSerialNumber(), target);
        if (!connection)
            return false;
        const auto operation = connection->begin();
        if (!operation)
            return false;
        QList<int> queued;
        bool ok = true;
        for (const int index : indexes) {
            phone::CA_ITEM_ID id;
            messages.at(index)->GetItemId(&id);
            // A refused removal ends the queueing, but what was queued before it is still
            // committed below, and the result is false.
            if (phone::failed(operation->remove(id))) {
                ok = false;
                break;
            }
            queued.append(index);
        }
        const phone::CommitResult result = operation->commit();
        // When the commit as a whole fails, the folder and the list stay as they were.
        if (phone::failed(result.code))
            return false;
        QSet<AMessage*> committed;
        for (int position = 0; position < queued.size(); ++position) {
            // Results are matched to the queue by position. With 3 queued and only 2 results, the
            // third counts as removed, because the commit itself succeeded.
            const bool removed = position >= int(result.items.size())
                                 || result.items.at(position).status == phone::SARV_OK;
            if (!removed) {
                ok = false;
                continue;
            }
            // Leads from the queue back to the caller's list: with queued {0, 2}, position 1 is
            // messages[2]. As this is a reference, the pointer must go into the set before the
            // entry becomes null.
            AMessage*& message = messages[queued.at(position)];
            committed.insert(message);
            message = nullptr;
        }
        // In one pass, since searching the folder for each message grows with the square of a
        // large folder.
        qDeleteAll(folder->TakeMessages(committed));
        return ok;
    };

    bool ok = true;
    if (!sms.isEmpty())
        ok = deleteBatch(phone::Target::TextMessages, sms);
    // Multimedia messages are not tried once the text messages have failed, and their entries then
    // stay in the list.
    if (ok && !mms.isEmpty())
        ok = deleteBatch(phone::Target::MultimediaMessages, mms);
    return ok;
}

// The folder only lends its name and is not itself inserted here.
int CMessageManager::CreatePhoneFolder(CMessageFolder* folder)
{
    if (!folder || !mp_phone)
        return phone::ESARV_INVALID_PARAMETER;
    if (!mp_phone->SupportsUserFolders())
        return phone::ESARV_NOT_SUPPORTED_DEVICE;
    const auto connection =
        phone::ContentConnection::open(mp_phone->GetSerialNumber(), phone::Target::TextMessages);
    if (!connection)
        return connection.error();
    const auto operation = connection->begin();
    if (!operation)
        return operation.error();
    if (const phone::Code code = operation->createFolder(folder->GetName()); phone::failed(code))
        return code;
    const phone::CommitResult result = operation->commit();
    const phone::Code code = result.firstFailure();
    // Only a folder that the phone has accepted is worth a refresh; after a failure the list is
    // left alone.
    if (code == phone::SARV_OK)
        Refresh();
    return code;
}

// The folder must already carry its new name; its id tells the phone which one is meant. After a
// failure the object keeps that name, so the caller has to restore the old one.
bool CMessageManager::RenamePhoneFolder(CMessageFolder* folder)
{
    if (!folder || !mp_phone)
        return false;
    const auto connection =
        phone::ContentConnection::open(mp_phone->GetSerialNumber(), phone::Target::TextMessages);
    if (!connection)
        return false;
    const auto operation = connection->begin();
    if (!operation)
        return false;
    if (phone::failed(operation->renameFolder(folder->GetId(), folder->GetName())))
        return false;
    // Queueing the rename is not enough: the commit decides, and a failure of the item counts as
    // well.
    return operation->commit().firstFailure() == phone::SARV_OK;
}
