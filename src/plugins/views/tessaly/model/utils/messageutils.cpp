// The owners of messages, new messages, changes of kind, and recipients.

#include "tessaly/model/utils/messageutils.h"

#include "corbane/contacts/contactmanager.h"
#include "phone/api/messages.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_music.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"

#include <QRegularExpression>

namespace {

enum ContactEvent { ReadStarted = 0, ReadFinished = 1, Removed = 2, Added = 3, Changed = 4 };

CMessageMMS* newLoadedMms(const AMessage* source)
{
    auto* mms = new CMessageMMS;
    if (source)
        mms->CopyCommonData(source);
    mms->SetContentLoaded(true);
    mms->InsertSlide(new CMessageSlide, -1);
    return mms;
}

CMessageSMS* newSms(const AMessage* source)
{
    auto* sms = new CMessageSMS;
    if (source)
        sms->CopyCommonData(source);
    return sms;
}

} // namespace

CMessageManager* CMessageUtils::GetMessageManager(const AMessage* message)
{
    if (!message)
        return nullptr;
    QObject* parent = message->parent();
    if (auto* manager = qobject_cast<CMessageManager*>(parent))
        return manager;
    if (message->IsUnsavedDraft())
        return nullptr;
    if (auto* folder = qobject_cast<CMessageFolder*>(parent))
        return GetFolderMessageManager(folder);
    return nullptr;
}

CMessageManager* CMessageUtils::GetFolderMessageManager(const CMessageFolder* folder)
{
    return folder ? qobject_cast<CMessageManager*>(folder->parent()) : nullptr;
}

CMessageFolder* CMessageUtils::GetMessageFolder(const AMessage* message)
{
    return message ? qobject_cast<CMessageFolder*>(message->parent()) : nullptr;
}

CContactManager* CMessageUtils::GetContactManager(const AMessage* message)
{
    const CMessageManager* manager = GetMessageManager(message);
    return manager ? manager->GetContactManager() : nullptr;
}

CPhoneDevice* CMessageUtils::GetPhoneDevice(const AMessage* message)
{
    const CMessageManager* manager = GetMessageManager(message);
    return manager ? manager->GetPhone() : nullptr;
}

CPhoneDevice* CMessageUtils::GetFolderPhoneDevice(const CMessageFolder* folder)
{
    const CMessageManager* manager = GetFolderMessageManager(folder);
    return manager ? manager->GetPhone() : nullptr;
}

AMessage* CMessageUtils::CreateMessage(int kind)
{
    switch (kind) {
    case AMessage::KindMultimedia:
        return new CMessageMMS;
    case AMessage::KindBusinessCard:
        return new CMessageSBC;
    case AMessage::KindText:
        return new CMessageSMS;
    default:
        return nullptr;
    }
}

CMessageSMS* CMessageUtils::CreateNewSMS(CMessageManager* manager)
{
    if (!manager)
        return nullptr;
    auto* sms = new CMessageSMS;
    manager->InsertUnsavedMessage(sms);
    return sms;
}

CMessageMMS* CMessageUtils::CreateNewMMS(CMessageManager* manager)
{
    if (!manager)
        return nullptr;
    CMessageMMS* mms = newLoadedMms(nullptr);
    manager->InsertUnsavedMessage(mms);
    return mms;
}

CMessageSMS* CMessageUtils::CreateReply(AMessage* message)
{
    CMessageManager* manager = GetMessageManager(message);
    if (!manager)
        return nullptr;
    CContactInfo address = message->GetSender();
    if (address.GetNumber().isEmpty()) {
        const QList<CContactInfo> recipients = message->GetRecipients(AMessage::ListBoth);
        if (!recipients.isEmpty())
            address = recipients.first();
    }
    auto* reply = new CMessageSMS;
    if (message->IsInInbox())
        reply->AddRecipient(AMessage::ListTo, address, true);
    reply->SetUid({});
    manager->InsertUnsavedMessage(reply);
    return reply;
}

AMessage* CMessageUtils::CreateForward(AMessage* message)
{
    CMessageManager* manager = GetMessageManager(message);
    if (!manager)
        return nullptr;
    AMessage* copy = message->Clone(true);
    copy->setParent(nullptr);
    copy->ClearRecipients(AMessage::ListBoth);
    copy->SetMessageType(phone::kMessageOutgoing);
    copy->SetFolderType(phone::kFolderOutbox);
    copy->SetUid({});
    manager->InsertUnsavedMessage(copy);
    copy->SetDateReceived(QDateTime::currentDateTime());
    return copy;
}

CMessageMMS* CMessageUtils::ConvertBusinessCardToMMS(const CMessageSBC* source)
{
    if (!source)
        return nullptr;
    CMessageMMS* mms = newLoadedMms(source);
    mms->AddAttachmentFile(
        new CAttachmentFile_BusinessCard(source->GetVCardData(), u"BusinessCard.vcf"_qs));
    return mms;
}

CMessageSMS* CMessageUtils::ConvertBusinessCardToSMS(const CMessageSBC* source)
{
    return source ? newSms(source) : nullptr;
}

CMessageMMS* CMessageUtils::ConvertSMSToMMS(const CMessageSMS* source)
{
    if (!source)
        return nullptr;
    CMessageMMS* mms = newLoadedMms(source);
    mms->SetSlideText(mms->GetSlide(0), source->GetText());
    return mms;
}

CMessageSMS* CMessageUtils::ConvertMMSToSMS(const CMessageMMS* source)
{
    if (!source)
        return nullptr;
    CMessageSMS* sms = newSms(source);
    if (const CMessageSlide* first = source->GetSlide(0))
        sms->SetText(first->GetText());
    return sms;
}

bool CMessageUtils::IsValidRecipient(const CContactInfo* recipient, bool allowEmail)
{
    if (!recipient)
        return false;
    if (recipient->GetContact())
        return !recipient->GetNumber().isEmpty();
    static const QRegularExpression number(u"^[0-9*#p+\\-\\s]+$"_qs);
    static const QRegularExpression email(u"^[A-Za-z0-9.]+[@][A-Za-z0-9.]+$"_qs);
    const QString& address = recipient->GetNumber();
    return number.match(address).hasMatch() || (allowEmail && email.match(address).hasMatch());
}

bool CMessageUtils::ApplyContactsEvent(const QObject* owner, CContactInfo* recipient, int event,
                                       CContact* contact)
{
    if (!recipient)
        return false;
    switch (event) {
    case ReadStarted:
        return recipient->SetContact(nullptr);
    case ReadFinished:
        return RelinkContact(recipient, owner);
    case Removed:
        return contact && recipient->GetContact() == contact && recipient->SetContact(nullptr);
    case Added:
        return !recipient->GetContact() && contact && contact->HasAddress(recipient->GetNumber())
               && recipient->SetContact(contact);
    case Changed:
        return contact && recipient->GetContact() == contact;
    default:
        return false;
    }
}

bool CMessageUtils::RelinkContact(CContactInfo* recipient, const QObject* owner)
{
    return RelinkContact(recipient, GetContactManager(qobject_cast<const AMessage*>(owner)));
}

bool CMessageUtils::RelinkContact(CContactInfo* recipient, CContactManager* contacts)
{
    if (!recipient)
        return false;
    // While the first contacts are read, a lookup would ask the phone for every address; the end
    // of the read links every record.
    const bool firstRead = contacts && contacts->IsReading() && contacts->GetContactCount() == 0;
    CContact* contact = contacts && !firstRead && !recipient->GetNumber().isEmpty()
                            ? contacts->FindContact(recipient->GetNumber())
                            : nullptr;
    return recipient->SetContact(contact);
}

AAttachmentFile* CMessageUtils::CreateAttachmentFile(int kind)
{
    switch (kind) {
    case AAttachmentFile::KindImage:
        return new CAttachmentFile_Image;
    case AAttachmentFile::KindMusic:
        return new CAttachmentFile_Music;
    case AAttachmentFile::KindVideo:
        return new CAttachmentFile_Video;
    case AAttachmentFile::KindText:
        return new CAttachmentFile_Text;
    case AAttachmentFile::KindBusinessCard:
        return new CAttachmentFile_BusinessCard;
    default:
        return nullptr;
    }
}
