#include "tessaly/model/phone/aosavemessage.h"

#include "phone/contentconnection.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"

namespace {

/// Whether the target's tree has a Drafts folder.
bool hasDrafts(const phone::ContentConnection& connection)
{
    const auto root = connection.rootFolder();
    if (!root)
        return false;
    return std::any_of(
        root->subFolders.begin(), root->subFolders.end(),
        [](const phone::ContentFolder& folder) { return folder.id == phone::kFolderDrafts; });
}

/// What writing one message needs beside its item id: the record and what the record points at.
struct PreparedSms
{
    phone::CA_DATA_MSG record;
    SmsRecordBuffers buffers;
    std::uint32_t options = phone::kWriteDefault;

    bool prepare(CMessageSMS* message)
    {
        message->GetCAStruct(&record, buffers);
        if ((record.info & 0xF) == phone::kEncodingUnicode)
            options = phone::kWriteUnicode;
        return true;
    }
};

struct PreparedMms
{
    phone::CA_MMS_DATA record;
    phone::MessageAddressRecord address;
    QByteArray encoded;
    std::uint32_t options = phone::kWriteDefault;

    bool prepare(CMessageMMS* message)
    {
        record.addresses = &address;
        return message->GetCAStruct(&record, encoded);
    }
};

/// Writes one batch in one operation and commits it; answers whether every item was written.
/// `reportOk` gets the position in `messages` of each written one and its new uid.
template<typename Prepared, typename Message, typename Report>
bool saveBatch(const QString& serial, phone::Target target, const QList<Message*>& messages,
               Report reportOk)
{
    const auto connection = phone::ContentConnection::open(serial, target);
    if (!connection)
        return false;
    const bool drafts = hasDrafts(*connection);
    const auto operation = connection->begin();
    if (!operation)
        return false;

    for (Message* message : messages) {
        phone::CA_ITEM_ID id;
        message->GetItemId(&id);
        Prepared prepared;
        if (!prepared.prepare(message))
            return false;
        if (id.folderId == phone::kFolderDrafts && !drafts)
            id.folderId = phone::kFolderArchive;
        if (phone::failed(operation->write(id, prepared.record, prepared.options)))
            return false;
    }

    const phone::CommitResult result = operation->commit();
    if (phone::failed(result.code))
        return false;
    // The commit answers for the items in the order in which they were written.
    bool all = true;
    for (std::size_t index = 0; index < result.items.size(); ++index) {
        const phone::CommittedItem& item = result.items[index];
        if (item.status != phone::SARV_OK)
            all = false;
        else if (index < std::size_t(messages.size()))
            reportOk(qsizetype(index), item.uid);
    }
    return all;
}

} // namespace

CAO_SaveMessage::CAO_SaveMessage() = default;

CAO_SaveMessage::~CAO_SaveMessage()
{
    wait();
    DeleteCopies();
}

void CAO_SaveMessage::DeleteCopies()
{
    qDeleteAll(m_sms);
    m_sms.clear();
    qDeleteAll(m_mms);
    m_mms.clear();
    m_smsSources.clear();
    m_mmsSources.clear();
    m_written.clear();
}

bool CAO_SaveMessage::SetMessages(const QString& serial, const QList<AMessage*>& messages)
{
    DeleteCopies();
    m_serial = serial;
    if (!messages.isEmpty() && messages.first())
        m_targetFolder = messages.first()->GetFolderType();

    for (AMessage* message : messages) {
        if (auto* sms = qobject_cast<CMessageSMS*>(message)) {
            auto* copy = new CMessageSMS;
            copy->CopyFrom(sms);
            copy->setParent(nullptr);
            m_sms.append(copy);
            m_smsSources.append(sms);
        } else if (auto* mms = qobject_cast<CMessageMMS*>(message)) {
            // A copy of a changed presentation would lack its files.
            if (mms->IsPresentationModified())
                mms->PrepareForSaving();
            auto* copy = new CMessageMMS;
            copy->CopyFrom(mms);
            copy->setParent(nullptr);
            m_mms.append(copy);
            m_mmsSources.append(mms);
        }
    }
    return !messages.isEmpty();
}

bool CAO_SaveMessage::SaveSMS()
{
    return saveBatch<PreparedSms>(m_serial, phone::Target::TextMessages, m_sms,
                                  [this](qsizetype index, const QByteArray& uid) {
                                      m_written.append(m_smsSources.at(index));
                                      emit SaveOk(uid, m_targetFolder);
                                  });
}

bool CAO_SaveMessage::SaveMMS()
{
    return saveBatch<PreparedMms>(m_serial, phone::Target::MultimediaMessages, m_mms,
                                  [this](qsizetype index, const QByteArray& uid) {
                                      m_written.append(m_mmsSources.at(index));
                                      emit SaveOk(uid, m_targetFolder);
                                  });
}

void CAO_SaveMessage::run()
{
    const phone::ApiScope content(phone::Api::Content);
    const phone::ApiScope memory(phone::Api::Common);
    if (!content || !memory) {
        emit SaveFailed(m_targetFolder);
    } else {
        if (!m_sms.isEmpty() && !SaveSMS())
            emit SaveFailed(m_targetFolder);
        if (!m_mms.isEmpty() && !SaveMMS())
            emit SaveFailed(m_targetFolder);
    }
    emit SaveFinished(m_targetFolder);
}
