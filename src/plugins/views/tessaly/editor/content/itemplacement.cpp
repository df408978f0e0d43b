#include "tessaly/editor/content/itemplacement.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"

#include <QHash>

#include <memory>

namespace itemplacement {

namespace {

/// The slots that an item of a kind clears on its slide, by kind 0 image, 1 music, 2 video.
const QList<int> kMakesRoom[] = {
    {CMessageSlide::SlotImage, CMessageSlide::SlotVideo},
    {CMessageSlide::SlotMusic, CMessageSlide::SlotVideo},
    {CMessageSlide::SlotVideo, CMessageSlide::SlotImage, CMessageSlide::SlotMusic},
};

/// A message with the same presentation and files as another, whose files share the other's
/// data. What is done to it leaves the other alone.
class StructureCopy
{
public:
    explicit StructureCopy(const CMessageMMS& source)
    {
        m_copy.SetWidth(source.GetWidth());
        m_copy.SetHeight(source.GetHeight());
        m_copy.ClearRegions();
        for (const CSmilRegion& region : source.GetRegions())
            m_copy.AddRegion(region);
        copyFiles(source);
        copySlides(source);
    }

    CMessageMMS& message() { return m_copy; }
    /// The copy of one of the source's slides; null for null or a slide of another message.
    CMessageSlide* slide(const CMessageSlide* original) const { return m_slides.value(original); }

private:
    void copyFiles(const CMessageMMS& source)
    {
        for (const AAttachmentFile* file : source.GetAllAttachments()) {
            AAttachmentFile* twin = file->Clone();
            m_copy.AddAttachmentFile(twin);
            // Adding may rename a file; the copy keeps the names that the source sends.
            twin->SetFilePath(file->GetFilePath());
            m_files.insert(file, twin);
        }
    }

    void copySlides(const CMessageMMS& source)
    {
        for (int index = 0; index < source.GetSlideCount(); ++index) {
            const CMessageSlide* original = source.GetSlide(index);
            auto* twin = new CMessageSlide;
            twin->SetDuration(original->GetDuration());
            for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot) {
                if (const CAttachment* item = original->GetItem(slot))
                    twin->SetItem(slot, copyItem(*item));
            }
            m_copy.InsertSlide(twin, index);
            m_slides.insert(original, twin);
        }
    }

    CAttachment* copyItem(const CAttachment& item) const
    {
        AAttachmentFile* file = m_files.value(item.GetFile());
        auto* twin = new CAttachment(file);
        twin->SetId(item.GetId());
        twin->SetRegion(item.GetRegion());
        twin->SetTitle(item.GetTitle());
        twin->SetBegin(item.GetBegin());
        twin->SetEnd(item.GetEnd());
        if (file)
            file->IncrementUseCount();
        return twin;
    }

    CMessageMMS m_copy;
    QHash<const AAttachmentFile*, AAttachmentFile*> m_files;
    QHash<const CMessageSlide*, CMessageSlide*> m_slides;
};

bool isSlideItem(int kind)
{
    return kind >= AAttachmentFile::KindImage && kind < AAttachmentFile::KindBusinessCard;
}

} // namespace

void makeRoom(CMessageMMS& message, CMessageSlide& slide, int kind)
{
    if (kind < 0 || kind >= int(std::size(kMakesRoom)))
        return;
    for (const int slot : kMakesRoom[kind]) {
        if (slide.HasItem(slot))
            message.RemoveItemFromSlide(&slide, slot);
    }
}

void place(CMessageMMS& message, CMessageSlide* slide, AAttachmentFile* file)
{
    if (!file)
        return;
    if (slide)
        makeRoom(message, *slide, file->GetKind());
    message.AddAttachmentFile(file);
    if (slide)
        message.AddItemToSlide(slide, new CAttachment(file));
}

qint64 sizeAfterPlacing(const CMessageMMS& message, const CMessageSlide* slide, int kind,
                        const QString& fileName, qint64 dataSize)
{
    StructureCopy copy(message);
    std::unique_ptr<AAttachmentFile> file(CMessageUtils::CreateAttachmentFile(kind));
    if (!file)
        return qint64(copy.message().GetSize()) + fileName.size() + dataSize;
    // The data is counted, not copied: the file goes in empty, with its name.
    file->SetFilePath(fileName);

    CMessageSlide* target = nullptr;
    if (isSlideItem(kind)) {
        target = copy.slide(slide);
        if (!target) {
            target = new CMessageSlide;
            copy.message().InsertSlide(target, copy.message().GetSlideCount());
        }
    }
    place(copy.message(), target, file.release());
    return qint64(copy.message().GetSize()) + dataSize;
}

qint64 sizeAfterTyping(const CMessageMMS& message, const CMessageSlide& slide, const QString& text)
{
    StructureCopy copy(message);
    copy.message().SetSlideText(copy.slide(&slide), text);
    return copy.message().GetSize();
}

} // namespace itemplacement
