#include "tessaly/model/messages/messagesms.h"

#include "phone/api/messages.h"
#include "phone/versitconverter.h"
#include "tessaly/model/messages/phonecharacters.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

/// Characters that fit into one, two, and each further part.
struct PartLimits
{
    int one;
    int two;
    int each;
};

constexpr PartLimits kUnicodeParts{70, 134, 67};
constexpr PartLimits kSevenBitParts{160, 305, 153};
constexpr int kWrapLength = 100;

bool hasSuffix(const QString& path, QStringView suffix)
{
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

int partsFor(int characters, const PartLimits& limits)
{
    if (characters <= limits.one)
        return 1;
    if (characters <= limits.two)
        return 2;
    return (characters + limits.each - 1) / limits.each;
}

} // namespace

CMessageSMS::CMessageSMS()
{
    SetMessageType(phone::kMessageOutgoing);
}

QString CMessageSMS::GetPreviewText() const
{
    return m_text.simplified();
}

QString CMessageSMS::GetWrappedText() const
{
    QString text = m_text;
    text.replace(QChar::ParagraphSeparator, u'\n');
    static const QRegularExpression whiteSpace(u"\\s"_qs);

    QString result;
    QString line;
    for (const QString& word : text.split(whiteSpace)) {
        if (line.size() < kWrapLength && line.size() + word.size() < kWrapLength) {
            line += u' ' + word;
        } else {
            line += u'\n' + word;
            result += line;
            line.clear();
        }
    }
    return result + line;
}

AMessage* CMessageSMS::Clone(bool asNew) const
{
    auto* copy = new CMessageSMS;
    copy->AMessage::CopyFrom(this, asNew ? CopyAsNew : CopyWorking);
    copy->m_text = m_text;
    copy->SetMessageType(GetMessageType());
    return copy;
}

void CMessageSMS::CopyFrom(const AMessage* source)
{
    const auto* sms = qobject_cast<const CMessageSMS*>(source);
    if (!sms)
        return;
    AMessage::CopyFrom(sms, CopyExact);
    m_text = sms->m_text;
    SetMessageType(sms->GetMessageType());
}

bool CMessageSMS::LoadData(const phone::CA_DATA_MSG* record, std::uint32_t folderId)
{
    if (!AMessage::LoadData(record, folderId))
        return false;
    m_text.clear();
    if (record->data && record->dataLength > 1) {
        m_text = QString::fromUtf16(reinterpret_cast<const char16_t*>(record->data),
                                    qsizetype(record->dataLength / 2));
    }
    return true;
}

void CMessageSMS::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    NotifyContentChanged();
}

bool CMessageSMS::NeedsUnicode() const
{
    return tessaly::needsUnicode(m_text);
}

int CMessageSMS::CountExtensionCharacters() const
{
    return int(std::count_if(m_text.begin(), m_text.end(), tessaly::isExtensionCharacter));
}

int CMessageSMS::GetCharacterCount() const
{
    if (NeedsUnicode())
        return int(m_text.size());
    return int(m_text.size()) + CountExtensionCharacters();
}

int CMessageSMS::GetSize()
{
    return GetCharacterCount();
}

int CMessageSMS::GetSmsPartCount() const
{
    return partsFor(GetCharacterCount(), NeedsUnicode() ? kUnicodeParts : kSevenBitParts);
}

void CMessageSMS::GetCAStruct(phone::CA_DATA_MSG* record, SmsRecordBuffers& buffers) const
{
    if (!record)
        return;
    *record = phone::CA_DATA_MSG{};
    const std::uint32_t encoding =
        NeedsUnicode() ? phone::kEncodingUnicode : phone::kEncodingSevenBit;
    record->info = phone::messageInfo(encoding | phone::kContentText, GetStatus(),
                                      std::uint32_t(GetMessageType()));

    buffers.text = m_text.toStdU16String();
    if (!m_text.isEmpty()) {
        record->dataLength = std::uint32_t(buffers.text.size() * 2);
        record->data = reinterpret_cast<const std::uint8_t*>(buffers.text.c_str());
    }

    buffers.addresses.clear();
    if (GetMessageType() == phone::kMessageOutgoing) {
        for (const CContactInfo& recipient : GetRecipients(ListTo))
            buffers.addresses.push_back(recipient.GetNumber().toStdU16String());
    } else {
        buffers.addresses.push_back(GetSender().GetNumber().toStdU16String());
    }
    buffers.elements.assign(buffers.addresses.size(), phone::MessageAddressRecord{});
    for (std::size_t index = 0; index < buffers.addresses.size(); ++index)
        buffers.elements[index].address = buffers.addresses[index].c_str();
    record->addressCount = std::uint8_t(std::min<std::size_t>(buffers.elements.size(), 255));
    record->addresses = buffers.elements.empty() ? nullptr : buffers.elements.data();

    CUtils::ToCADate(GetDateReceived(), &record->date);
}

int CMessageSMS::SaveToFile(const QString& path)
{
    if (!hasSuffix(path, u"vmg"))
        return tessaly::kErrorInvalidParameter;

    phone::CA_DATA_MSG record;
    SmsRecordBuffers buffers;
    GetCAStruct(&record, buffers);
    const auto text = phone::VersitConverter().toText(record);
    if (!text || text->isEmpty())
        return ErrorCodeFromFileError(QFile::WriteError);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ErrorCodeFromFileError(file.error());
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (file.write(*text) != text->size() || !file.flush() || !file.commit())
        return ErrorCodeFromFileError(QFile::WriteError);
    return tessaly::kNoError;
}

int CMessageSMS::LoadFromFile(const QString& path)
{
    SetStatus(0);
    if (!hasSuffix(path, u"vmg"))
        return -1;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ErrorCodeFromFileError(file.error());
    const QByteArray content = file.readAll();
    if (content.isEmpty())
        return -1;

    const phone::VersitConverter converter;
    const auto record = converter.fromText<phone::CA_DATA_MSG>(content);
    if (!record)
        return record.error();
    return LoadData(&**record, GetFolderType()) ? tessaly::kNoError : -1;
}
