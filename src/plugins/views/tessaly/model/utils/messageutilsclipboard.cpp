// One slide of a multimedia message on the clipboard.

#include "tessaly/model/utils/messageutils.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/mms/messagestructurecopy.h"
#include "tessaly/model/utils/utils.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

constexpr std::int32_t kEmptySlot = -1;

enum CreationMode { Guided = 0, Free = 1, Restricted = 2 };

void writeString(QDataStream& stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    stream << std::int32_t(bytes.size());
    stream.writeRawData(bytes.constData(), int(bytes.size()));
}

/// What the record holds; a record cut short gives empty strings and short data.
QByteArray readBytes(QDataStream& stream, std::int32_t length)
{
    if (length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    const int read = stream.readRawData(bytes.data(), length);
    bytes.truncate(std::max(read, 0));
    return bytes;
}

QString readString(QDataStream& stream)
{
    std::int32_t length = 0;
    stream >> length;
    return QString::fromUtf8(readBytes(stream, length));
}

/// A slot of a pasted slide: its item, and its file when the paste made one.
struct PastedSlot
{
    std::unique_ptr<CAttachment> item;
    std::unique_ptr<AAttachmentFile> newFile;
};

QString editorTitle()
{
    return QCoreApplication::translate("Header text", "%1 - Message Editor",
                                       "Header text: %1 is application name")
        .arg(QCoreApplication::translate("Common string", "Kavrel Palisade",
                                         "The name of the application."));
}

/// A new slide at `index` with the pasted items, whose files the message owns already or takes.
CMessageSlide* insertPastedSlide(CMessageMMS& message,
                                 PastedSlot (&pasted)[CMessageSlide::kSlotCount], int index,
                                 int duration)
{
    auto* slide = new CMessageSlide;
    message.InsertSlide(slide, index);
    message.SetSlideDuration(slide, duration);
    for (PastedSlot& each : pasted) {
        if (each.newFile)
            message.AddAttachmentFile(each.newFile.release());
        if (each.item)
            message.AddItemToSlide(slide, each.item.release());
    }
    return slide;
}

/// The message's size as it goes to the phone once the slide is pasted: its files, the pasted
/// ones under the names they get, and the presentation written again. Counted on a copy of the
/// message that shares its data, so the message and the pasted slots stay as they are.
qint64 sizeAfterPasting(const CMessageMMS& message,
                        const PastedSlot (&pasted)[CMessageSlide::kSlotCount], int index,
                        int duration)
{
    CMessageStructureCopy copy(message);
    PastedSlot twins[CMessageSlide::kSlotCount];
    for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot) {
        const CAttachment* item = pasted[slot].item.get();
        if (!item)
            continue;
        AAttachmentFile* file = copy.file(item->GetFile());
        if (pasted[slot].newFile) {
            twins[slot].newFile.reset(pasted[slot].newFile->Clone());
            file = twins[slot].newFile.get();
        }
        twins[slot].item = std::make_unique<CAttachment>(file);
        twins[slot].item->SetId(item->GetId());
        twins[slot].item->SetRegion(item->GetRegion());
        twins[slot].item->SetTitle(item->GetTitle());
        twins[slot].item->SetBegin(item->GetBegin());
        twins[slot].item->SetEnd(item->GetEnd());
    }
    insertPastedSlide(copy.message(), twins, index, duration);
    return copy.message().GetSize();
}

/// Whether a paste that makes the message this large may go on.
bool sizeAccepted(QWidget* parent, qint64 projected, int mode, int maxSize)
{
    if (projected < maxSize)
        return true;
    const QString size = CUtils::GetSizeText(maxSize);
    if (mode == Restricted) {
        CCommonMessageBox::information(
            parent, editorTitle(),
            QCoreApplication::translate(
                "Error message",
                "The maximum size (%1) of an MMS message was exceeded when trying to paste the "
                "slide. The slide cannot be pasted to this message.",
                "%1 is the maximum size of MMS")
                .arg(size),
            CCommonMessageBox::Ok, CCommonMessageBox::Ok);
        return false;
    }
    const auto answer = CCommonMessageBox::information(
        parent, editorTitle(),
        QCoreApplication::translate("Error message",
                                    "The maximum size (%1) of an MMS message was exceeded when "
                                    "trying to paste the slide. Some phone models may not be able "
                                    "to show the message. Do you still want to paste the slide?",
                                    "%1 is the maximum size of MMS")
            .arg(size),
        CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes);
    return answer == CCommonMessageBox::Yes;
}

} // namespace

QByteArray CMessageUtils::SlideToBytes(const CMessageSlide* slide)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << std::int32_t(slide->GetDuration());
    for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot) {
        const CAttachment* item = slide->GetItem(slot);
        const AAttachmentFile* file = item ? item->GetFile() : nullptr;
        if (!file) {
            stream << kEmptySlot;
            continue;
        }
        stream << std::int32_t(file->GetDataSize());
        writeString(stream, item->GetId());
        writeString(stream, item->GetRegion());
        writeString(stream, item->GetTitle());
        stream << std::int32_t(item->GetBegin()) << std::int32_t(item->GetEnd());
        writeString(stream, file->GetContentName());
        writeString(stream, file->GetFilePath());
        writeString(stream, file->GetMimeType());
        stream.writeRawData(file->GetDataRef().constData(), file->GetDataSize());
    }
    return bytes;
}

void CMessageUtils::CopySlideToClipboard(const CMessageMMS* message, const CMessageSlide* slide)
{
    if (!message || !slide)
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSlideMimeType), SlideToBytes(slide));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data);
}

CMessageSlide* CMessageUtils::PasteSlideFromClipboard(QWidget* parent, CMessageMMS* message,
                                                      int index, int mode, int maxSize)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString format = QString::fromLatin1(kSlideMimeType);
    if (!message || !data || !data->hasFormat(format))
        return nullptr;
    return SlideFromBytes(parent, message, data->data(format), index, mode, maxSize);
}

CMessageSlide* CMessageUtils::SlideFromBytes(QWidget* parent, CMessageMMS* message,
                                             const QByteArray& bytes, int index, int mode,
                                             int maxSize)
{
    if (!message)
        return nullptr;
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    std::int32_t duration = CMessageSlide::kDefaultDurationMs;
    stream >> duration;

    PastedSlot pasted[CMessageSlide::kSlotCount];
    for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot) {
        std::int32_t size = kEmptySlot;
        stream >> size;
        if (size < 0 || stream.status() != QDataStream::Ok)
            continue;
        const QString id = readString(stream);
        const QString region = readString(stream);
        const QString title = readString(stream);
        std::int32_t begin = -1;
        std::int32_t end = -1;
        stream >> begin >> end;
        const QString contentName = readString(stream);
        const QString fileName = readString(stream);
        const QString mimeType = readString(stream);
        const QByteArray fileData = readBytes(stream, size);

        AAttachmentFile* file = nullptr;
        if (slot != CMessageSlide::SlotText) {
            for (AAttachmentFile* existing : message->GetAttachments(slot)) {
                if (existing->GetContentName() == contentName) {
                    file = existing;
                    break;
                }
            }
        }
        if (!file) {
            pasted[slot].newFile.reset(CreateAttachmentFile(slot));
            file = pasted[slot].newFile.get();
            if (slot != CMessageSlide::SlotText)
                file->SetContentName(contentName);
            file->SetFilePath(fileName);
            file->SetMimeType(mimeType);
            file->SetData(fileData);
        }
        auto item = std::make_unique<CAttachment>(file);
        item->SetId(id);
        item->SetRegion(region);
        item->SetTitle(title);
        item->SetBegin(begin);
        item->SetEnd(end);
        pasted[slot].item = std::move(item);
    }

    const bool checked = mode == Guided || mode == Restricted;
    if (checked
        && !sizeAccepted(parent, sizeAfterPasting(*message, pasted, index, duration), mode,
                         maxSize))
        return nullptr;
    return insertPastedSlide(*message, pasted, index, duration);
}
