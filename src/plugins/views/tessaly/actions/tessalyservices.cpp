// Content out of messages and into new ones: attachments, e-mail, the contact view's services.

#include "tessaly/plugin/tessaly.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/services/commonemail.h"
#include "corbane/services/waitcursor.h"
#include "platform/filenames.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

using tessaly::errorText;

constexpr qint32 kServiceSaveSender = 1201;
constexpr qint32 kServiceSaveBusinessCard = 1202;

/// A fresh file in `folder` named after an attachment. A received name may hold folders or "..";
/// only a safe last component of it is used.
QString uniqueFileFor(const QString& folder, const QString& attachmentName)
{
    return CUtils::GetUniqueFileName(folder + u'/' + platform::safeLastComponent(attachmentName));
}

/// What is written of an attachment. It is taken before a dialog runs: a read of the phone's
/// folders that ends meanwhile replaces the message and deletes its attachments.
struct AttachmentCopy
{
    QString name;
    QByteArray data;
};

AttachmentCopy copyOf(const AAttachmentFile& attachment)
{
    return {attachment.GetFilePath(), attachment.GetDataRef()};
}

QList<AttachmentCopy> copiesOf(const QList<AAttachmentFile*>& attachments)
{
    QList<AttachmentCopy> copies;
    for (const AAttachmentFile* attachment : attachments) {
        if (attachment)
            copies.append(copyOf(*attachment));
    }
    return copies;
}

/// How writing an attachment to a file of the user's ended.
enum class WriteResult { Written, NotOpened, NotWritten };

/// Writes through a save file, so that a failed copy leaves the file at `path` as it was. `error`
/// is the file's error when the result is not `Written`.
WriteResult writeAttachment(const AttachmentCopy& attachment, const QString& path,
                            QFileDevice::FileError& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.error();
        return WriteResult::NotOpened;
    }
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (file.write(attachment.data) != attachment.data.size() || !file.flush() || !file.commit()) {
        error = file.error();
        return WriteResult::NotWritten;
    }
    return WriteResult::Written;
}

/// Removes the empty file that reserved a unique name for a copy that failed.
void removeReservation(const QString& path)
{
    const QFileInfo reserved(path);
    if (reserved.exists() && reserved.size() == 0)
        QFile::remove(path);
}

/// Keeps a multimedia message's content loaded while it is used, and only then.
class LoadedContent
{
public:
    explicit LoadedContent(CMessageMMS* message)
        : mp_message(message)
        , m_wasLoaded(message->IsContentLoaded())
    {}
    ~LoadedContent()
    {
        // A dialog may have run meanwhile, and a read of the folders deleted the message.
        if (mp_message && !m_wasLoaded)
            mp_message->ClearContent();
    }
    LoadedContent(const LoadedContent&) = delete;
    LoadedContent& operator=(const LoadedContent&) = delete;

private:
    QPointer<CMessageMMS> mp_message;
    bool m_wasLoaded;
};

} // namespace

// Attachments
// ----------------------------------------------------------------------------------------

void CTessaly::ActivateAction_SaveAttachments()
{
    if (m_selectedMessages.size() != 1)
        return;
    auto* message = qobject_cast<CMessageMMS*>(m_selectedMessages.first());
    if (!message)
        return;
    LoadedContent content(message);
    SaveAttachments(message->GetAllAttachments(), this);
}

void CTessaly::SaveAttachments(QList<AAttachmentFile*> a_listAttachments, QWidget* a_parent)
{
    const QString key = mp_currentPhone
                            ? MakeSaveAttachmentsPathKey(mp_currentPhone->GetSerialNumber())
                            : QString();
    if (a_listAttachments.size() == 1) {
        SaveAttachment(a_listAttachments.first(), a_parent);
        return;
    }
    if (a_listAttachments.isEmpty())
        return;

    const QList<AttachmentCopy> attachments = copiesOf(a_listAttachments);
    const QString folder = CMessageUtils::GetExistingDirectory(a_parent, rememberedFolder(key));
    if (folder.isEmpty())
        return;
    CWaitCursor wait;
    for (const AttachmentCopy& attachment : attachments) {
        const QString target = uniqueFileFor(folder, attachment.name);
        QFileDevice::FileError error = QFileDevice::NoError;
        // A target that cannot be opened is reported like one that cannot be written: the user
        // would otherwise miss the file without a word.
        if (writeAttachment(attachment, target, error) != WriteResult::Written) {
            removeReservation(target);
            CCommonMessageBox::critical(
                a_parent, boxTitle("%1 - Save Attachments"),
                errorText("Copying the file %1 failed: %2")
                    .arg(target, GetErrorMessageText(ErrorCodeFromFileError(error))));
        }
    }
    rememberFolder(key, folder);
}

void CTessaly::SaveAttachment(AAttachmentFile* ap_attachment, QWidget* a_parent)
{
    const QString key = mp_currentPhone
                            ? MakeSaveAttachmentsPathKey(mp_currentPhone->GetSerialNumber())
                            : QString();
    if (!ap_attachment)
        return;
    const AttachmentCopy attachment = copyOf(*ap_attachment);
    // A received name may hold folders; only a safe last component of it is proposed.
    const QString path = CMessageUtils::GetSaveFileName(
        a_parent, rememberedFolder(key), platform::safeLastComponent(attachment.name), QString());
    if (path.isEmpty())
        return;

    CWaitCursor wait;
    // The chosen file may be one of the user's own: it is replaced only once the copy is whole.
    QFileDevice::FileError error = QFileDevice::NoError;
    switch (writeAttachment(attachment, path, error)) {
    case WriteResult::NotOpened:
        CCommonMessageBox::critical(a_parent, boxTitle("%1 - Attachment saving failed"),
                                    GetErrorMessageText(ErrorCodeFromFileError(error)));
        break;
    case WriteResult::NotWritten:
        CCommonMessageBox::critical(a_parent, boxTitle("%1 - Save Attachment"),
                                    errorText("Copying the file %1 failed.").arg(path));
        break;
    case WriteResult::Written:
        break;
    }
    rememberFolder(key, QFileInfo(path).absolutePath());
}

// E-mail
// -------------------------------------------------------------------------------------------

void CTessaly::ActivateAction_Email()
{
    if (m_selectedMessages.size() != 1)
        return;
    AMessage* message = m_selectedMessages.first();
    const QString folder = CUtils::GetTempFolder();
    QString subject;
    QString body;
    QStringList attachments;

    if (auto* text = qobject_cast<CMessageSMS*>(message)) {
        body = text->GetText();
    } else if (auto* card = qobject_cast<CMessageSBC*>(message)) {
        const QString path = uniqueFileFor(folder, QStringLiteral("businesscard.vcf"));
        if (CUtils::SaveToFile(card->GetVCardData(), path))
            attachments.append(path);
    } else if (auto* multimedia = qobject_cast<CMessageMMS*>(message)) {
        LoadedContent content(multimedia);
        subject = multimedia->GetSubject();
        for (const AAttachmentFile* file : multimedia->GetAllAttachments()) {
            if (file->GetKind() == AAttachmentFile::KindText) {
                body += QString::fromLocal8Bit(file->GetDataRef()) + QStringLiteral("\n\n");
                continue;
            }
            const QString path = uniqueFileFor(folder, file->GetFilePath());
            if (CUtils::SaveToFile(file->GetDataRef(), path))
                attachments.append(path);
        }
    }

    if (!CCommonEmail().openEmailClient(this, attachments, subject, body))
        CCommonMessageBox::critical(
            this, boxTitle("%1 - Message View"),
            errorText("Cannot open the email client or email data is invalid."));
}

// The contact view's services
// ----------------------------------------------------------------------

void CTessaly::ActivateAction_AddSenderToContacts()
{
    if (m_selectedMessages.size() == 1)
        SaveSenderToContacts(m_selectedMessages.first());
}

void CTessaly::SaveSenderToContacts(AMessage* ap_msg)
{
    if (!ap_msg || ap_msg->GetSender().IsEmpty())
        return;
    emit RequestService_SaveSenderToContacts(kServiceSaveSender, {ap_msg->GetSender().GetNumber()});
}

void CTessaly::ActivateAction_AddBusinessCardToContacts()
{
    const QList<AMessage*> messages = m_selectedMessages;
    for (AMessage* message : messages) {
        if (!message || !message->HasBusinessCard())
            continue;
        if (auto* multimedia = qobject_cast<CMessageMMS*>(message)) {
            SaveBusinessCardToContacts(
                multimedia->GetAttachments(AAttachmentFile::KindBusinessCard));
        } else if (auto* card = qobject_cast<CMessageSBC*>(message)) {
            CAttachmentFile_BusinessCard file(card->GetVCardData(), card->GetName());
            SaveBusinessCardToContacts({&file});
        }
    }
}

void CTessaly::SaveBusinessCardToContacts(QList<AAttachmentFile*> a_listAttachments)
{
    if (!mp_context || a_listAttachments.isEmpty())
        return;
    CWaitCursor wait;
    const QString folder = CUtils::GetTempFolder();
    QStringList paths;
    for (const AAttachmentFile* attachment : std::as_const(a_listAttachments)) {
        if (!attachment)
            continue;
        const QString path = uniqueFileFor(folder, attachment->GetFilePath());
        if (CUtils::SaveToFile(attachment->GetDataRef(), path))
            paths.append(path);
        else
            CCommonMessageBox::critical(this, boxTitle("%1 - Tessaly"),
                                        errorText("Saving the business card '%1' to contacts "
                                                  "failed. Could not write a temporary file.")
                                            .arg(attachment->GetFilePath()));
    }
    emit RequestService_SaveBusinessCardToContacts(kServiceSaveBusinessCard, paths);
    if (!paths.isEmpty())
        mp_context->RemoveTempFile(paths.first());
}

// New messages for another view's items
// ------------------------------------------------------------

void CTessaly::SendMessageToContact(QStringList ar_listTargets)
{
    if (!mp_currentManager || !mp_currentPhone)
        return;
    CMessageSMS* message = CMessageUtils::CreateNewSMS(mp_currentManager);
    if (!message)
        return;
    for (const QString& target : std::as_const(ar_listTargets))
        message->AddRecipient(AMessage::ListTo, target);
    OpenMessage(mp_currentPhone, message);
}

void CTessaly::SendContactAsMMS(QStringList ar_listSources)
{
    if (!mp_currentManager || !mp_currentPhone
        || !m_contactManagers.value(mp_currentPhone->GetSerialNumber()))
        return;
    QList<QString> lists[AAttachmentFile::KindOther];
    for (const QString& source : std::as_const(ar_listSources))
        if (!source.isEmpty())
            lists[AAttachmentFile::KindBusinessCard].append(source);
    if (lists[AAttachmentFile::KindBusinessCard].isEmpty())
        return;
    if (CMessageMMS* message = CMessageUtils::CreateNewMMS(mp_currentManager))
        OpenMessage(mp_currentPhone, message, lists);
}

void CTessaly::SendMediaAsMMS(QStringList ar_listSources)
{
    if (!mp_currentManager || !mp_currentPhone
        || !m_contactManagers.value(mp_currentPhone->GetSerialNumber()))
        return;
    QList<QString> lists[AAttachmentFile::KindOther];
    CMessageMMS* message = nullptr;
    {
        CWaitCursor wait;
        bool any = false;
        for (const QString& source : std::as_const(ar_listSources)) {
            const int kind = CMessageUtils::GetMediaFileType(source);
            if (kind >= 0 && kind < AAttachmentFile::KindOther) {
                lists[kind].append(source);
                any = true;
            }
        }
        if (any)
            message = CMessageUtils::CreateNewMMS(mp_currentManager);
    }
    if (message)
        OpenMessage(mp_currentPhone, message, lists);
}
