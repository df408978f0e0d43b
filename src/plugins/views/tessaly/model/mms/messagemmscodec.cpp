// The multimedia message in the MMS encapsulation: to and from the codec's header and parts.

#include "tessaly/model/mms/messagemms.h"

#include "gantry/mmscodec2.h"
#include "phone/api/messages.h"
#include "platform/codepage.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_music.h"
#include "tessaly/model/mms/attachmentfile_other.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/attachmentnames.h"
#include "tessaly/model/mms/messagesmilparser.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/utils.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kSmilName[] = "pres.smil";
constexpr char kSmilType[] = "application/smil";
constexpr char kStartParameter[] = "<pres.smil>";
constexpr char kFallbackTransactionId[] = "123456";
/// The information word of a multimedia message written to the phone, without its status.
constexpr std::uint32_t kMultimediaInfo = phone::kContentMultimedia | phone::kEncodingUnicode;

bool isMmsPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(u"mms", Qt::CaseInsensitive) == 0;
}

/// The file that holds a part of this MIME type; null for the presentation.
AAttachmentFile* fileForType(const QString& mimeType)
{
    const auto is = [&](QStringView type) {
        return mimeType.compare(type, Qt::CaseInsensitive) == 0;
    };
    const auto startsWith = [&](QStringView prefix) {
        return mimeType.startsWith(prefix, Qt::CaseInsensitive);
    };
    if (is(u"text/plain"))
        return new CAttachmentFile_Text;
    if (is(u"text/x-vCard"))
        return new CAttachmentFile_BusinessCard;
    if (startsWith(u"image/"))
        return new CAttachmentFile_Image;
    if (startsWith(u"video/"))
        return new CAttachmentFile_Video;
    if (startsWith(u"audio/"))
        return new CAttachmentFile_Music;
    return new CAttachmentFile_Other;
}

QString mimeTypeOf(const gantry::CMultipartFile* part)
{
    if (const char* type = part->GetMIMEType())
        return QString::fromUtf8(type);
    if (const char* type = gantry::MapTypeCodeToMimeString(part->GetFileType()))
        return QString::fromUtf8(type);
    return {};
}

/// The part's octets; a text in another character set becomes UTF-8, as text files hold it.
QByteArray dataOf(const gantry::CMultipartFile* part, const AAttachmentFile* file)
{
    const QByteArray data(reinterpret_cast<const char*>(part->GetReadOnlyFileData()),
                          part->GetDataSize());
    const int codePage = part->GetContentCodepage();
    if (file->GetKind() != AAttachmentFile::KindText || codePage == 0
        || codePage == platform::kUtf8CodePage)
        return data;
    const auto text = platform::decodeText(data, platform::charsetOfCodePage(codePage));
    return text ? text->toUtf8() : data;
}

std::uint32_t secondsOf(const QDateTime& time)
{
    return std::uint32_t(std::max<qint64>(0, time.toSecsSinceEpoch()));
}

} // namespace

bool CMessageMMS::LoadData(const phone::CA_MMS_DATA* record, std::uint32_t folderId)
{
    if (!record)
        return false;
    ClearRecipients(ListBoth);
    // A message read again takes the new content in place of the old.
    if (m_contentLoaded)
        ClearContent();
    if (!AMessage::LoadData(record, folderId) || !record->data)
        return false;
    return Decode(QByteArray::fromRawData(reinterpret_cast<const char*>(record->data),
                                          qsizetype(record->dataLength)));
}

bool CMessageMMS::Decode(const QByteArray& encoded)
{
    gantry::CMMSCodec2 codec;
    codec.GetHeader()->ClearHeaderData();
    codec.GetMultipartContainer()->ResetContainer();
    const auto* data = reinterpret_cast<const std::uint8_t*>(encoded.constData());
    const int length = int(encoded.size());

    const int offset = codec.ParseHeaderData(data, length, codec.GetHeader());
    int parsed = -1;
    if (offset >= 0)
        parsed = codec.ParseMultipartFiles(data + offset, length - offset,
                                           codec.GetMultipartContainer());
    if (!GetDataFromHeader(codec.GetHeader()))
        return false;
    if (offset >= 0 && !GetDataFromContainer(codec.GetMultipartContainer()))
        return false;
    return offset >= 0 && parsed >= 0;
}

int CMessageMMS::LoadFromFile(const QString& path)
{
    if (!isMmsPath(path))
        return -1;
    gantry::CMMSCodec2 codec;
    codec.GetHeader()->ClearHeaderData();
    codec.GetMultipartContainer()->ResetContainer();
    const int result = codec.ParseMmsMessage(path.toStdU16String().c_str());
    if (result != gantry::kOk)
        return result;
    // A file has no date but its header's: without one, the message's date is not known.
    SetDateReceived({});
    if (!GetDataFromHeader(codec.GetHeader())
        || !GetDataFromContainer(codec.GetMultipartContainer()))
        return -1;
    return tessaly::kNoError;
}

bool CMessageMMS::GetDataFromHeader(const gantry::CMMSHeader* header)
{
    if (!header)
        return false;
    SetMessageType(header->GetMessageType());
    if (const char16_t* subject = header->GetSubject())
        SetSubject(QString::fromUtf16(subject));
    if (header->GetDate() != 0)
        SetDateReceived(QDateTime::fromSecsSinceEpoch(header->GetDate()));
    // A relative delivery time counts from sending, which the message does not record.
    const gantry::MMSTimeValue_s delivery = header->GetDeliveryTime();
    if (delivery.token == gantry::MMSTimeValue_s::kAbsolute && delivery.value != 0)
        SetDateReceived(QDateTime::fromSecsSinceEpoch(delivery.value));

    int index = 0;
    while (index >= 0) {
        if (const char16_t* address = header->GetNextTo(index))
            AddRecipient(ListTo, QString::fromUtf16(address));
    }
    index = 0;
    while (index >= 0) {
        if (const char16_t* address = header->GetNextCC(index))
            AddRecipient(ListCc, QString::fromUtf16(address));
    }
    if (const char16_t* from = header->GetFrom())
        SetSender(QString::fromUtf16(from));
    return true;
}

bool CMessageMMS::GetDataFromContainer(const gantry::CMultipartContainer* container)
{
    if (!container)
        return false;
    CAttachmentNames names(GetAllAttachments());
    int partNumber = 0;
    int index = 0;
    while (gantry::CMultipartFile* part = container->GetNextMultipartFile(index)) {
        const QString mimeType = mimeTypeOf(part);
        if (mimeType.compare(QLatin1StringView(kSmilType), Qt::CaseInsensitive) == 0) {
            part->CheckAndReformatSMIL();
            m_smil = QByteArray(reinterpret_cast<const char*>(part->GetReadOnlyFileData()),
                                part->GetDataSize());
            continue;
        }
        AAttachmentFile* file = fileForType(mimeType);
        const QString name = QString::fromUtf8(part->GetFilename());
        file->SetData(dataOf(part, file));
        file->SetFilePath(name);
        file->SetOriginalName(name);
        file->SetMimeType(mimeType);
        file->SetContentName(part->GetContentID() ? QString::fromUtf8(part->GetContentID())
                                                  : QString());
        file->SetPartNumber(partNumber++);
        AddAttachmentFile(file, names);
    }
    m_smilParsed = false;
    m_contentLoaded = true;
    return true;
}

bool CMessageMMS::SetDataToHeader(gantry::CMMSHeader* header) const
{
    if (!header)
        return false;
    header->SetMessageType(std::uint8_t(GetMessageType() & 0xFF));
    header->SetVersion(gantry::kMmsVersion12);
    if (!m_smil.isEmpty())
        header->SetStartParam(kStartParameter);
    if (!header->AutoGenerateTransactionID())
        header->SetTransactionID(kFallbackTransactionId);
    header->SetSubject(m_subject.toStdU16String().c_str());
    // A message that came without a date goes on without one, not with the time it was copied.
    if (GetDateReceived().isValid())
        header->SetDate(secondsOf(GetDateReceived()));
    // The address, not the name shown for it, so that the number survives a move or an export.
    if (!GetSender().GetNumber().isEmpty())
        header->SetFrom(GetSender().GetNumber().toStdU16String().c_str());
    for (const CContactInfo& recipient : GetRecipients(ListTo))
        header->AddTo(recipient.GetNumber().toStdU16String().c_str());
    for (const CContactInfo& recipient : GetRecipients(ListCc))
        header->AddCC(recipient.GetNumber().toStdU16String().c_str());
    return true;
}

bool CMessageMMS::SetDataToContainer(gantry::CMultipartContainer* container) const
{
    if (!container)
        return false;
    // A message without a presentation is written without one: an empty one would be refused.
    if (!m_smil.isEmpty()) {
        const bool renamed = std::any_of(m_files.begin(), m_files.end(), [](const auto& list) {
            return std::any_of(list.begin(), list.end(), [](const AAttachmentFile* file) {
                return !file->GetOriginalName().isEmpty()
                       && file->GetOriginalName() != file->GetFilePath();
            });
        });
        const QByteArray smil = renamed ? CMessageSmilParser::RenameSources(m_smil, this) : m_smil;
        auto presentation = std::make_unique<gantry::CMultipartFile>();
        presentation->PutFilename(kSmilName);
        presentation->PutContentID(kSmilName);
        presentation->PutMIMEType(kSmilType);
        presentation->PutFileType(gantry::MapMimeStringToTypeCode(kSmilType));
        if (presentation->PutFileData(smil.constData(), int(smil.size())))
            container->AttachMultipartFile(presentation.release());
    }

    bool stored = HasFiles();
    for (const AAttachmentFile* file : GetAllAttachments()) {
        auto part = std::make_unique<gantry::CMultipartFile>();
        const QByteArray mimeType = file->GetMimeType().toUtf8();
        part->PutFilename(file->GetFilePath().toStdU16String().c_str());
        part->PutMIMEType(mimeType.constData());
        part->PutFileType(gantry::MapMimeStringToTypeCode(mimeType.constData()));
        part->PutContentID(file->GetContentName().toUtf8().constData());
        if (part->PutFileData(file->GetDataRef().constData(), file->GetDataSize()))
            container->AttachMultipartFile(part.release());
        else if (file->GetDataSize() > 0)
            stored = false;
    }
    return stored;
}

int CMessageMMS::SaveToFile(const QString& path, bool retry)
{
    if (!isMmsPath(path))
        return tessaly::kErrorInvalidParameter;
    gantry::CMMSCodec2 codec;
    gantry::CMMSHeader* header = codec.GetHeader();
    gantry::CMultipartContainer* container = codec.GetMultipartContainer();
    header->ClearHeaderData();
    container->ResetContainer();

    const std::u16string target = path.toStdU16String();
    int result = tessaly::kErrorInvalidParameter;
    if (SetDataToHeader(header) && SetDataToContainer(container))
        result = codec.WriteMMSMessageToFile(target.c_str(), header, container);
    // Only a message without files may go as its header alone: one with files must not lose them.
    if (result != gantry::kOk && retry && !HasFiles()) {
        container->ResetContainer();
        result = codec.WriteMMSMessageToFile(target.c_str(), header, container);
    }
    return result;
}

QByteArray CMessageMMS::Encode()
{
    // A name of its own, so that saves on several threads never share a file.
    const QString path =
        CUtils::GetUniqueFileName(CUtils::GetTempFolder() + u"/TempMsg_out.mms"_qs);
    QByteArray bytes;
    if (SaveToFile(path, true) == tessaly::kNoError) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    QFile::remove(path);
    return bytes;
}

bool CMessageMMS::GetCAStruct(phone::CA_MMS_DATA* record, QByteArray& encoded)
{
    if (!record)
        return false;
    record->size = sizeof(phone::CA_MMS_DATA);
    record->info = phone::messageInfo(kMultimediaInfo, GetStatus(), 0);
    record->addressCount = 0;
    if (record->addresses)
        record->addresses->address = nullptr;
    CUtils::ToCADate(GetDateReceived(), &record->date);

    encoded = Encode();
    if (encoded.isEmpty())
        return false;
    record->dataLength = std::uint32_t(encoded.size());
    record->data = reinterpret_cast<const std::uint8_t*>(encoded.constData());
    return true;
}
