/*
 * Puts a file into a multimedia message and works out what the message would weigh after a change
 * without making it. Both size functions apply the change to a structure copy and read the size
 * from there. sizeAfterPlacing runs the same place() as the real insertion, so the forecast clears
 * the same slots. A caller asks for the size first and then calls place() on the real message.
 */
#include "tessaly/editor/content/itemplacement.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/mms/messagestructurecopy.h"
#include "tessaly/model/utils/messageutils.h"

#include <memory>

namespace itemplacement {

namespace {

/// The slots that an item of a kind clears on its slide, by kind 0 image, 1 music, 2 video.
const QList<int> kMakesRoom[] = {
    {CMessageSlide::SlotImage, CMessageSlide::SlotVideo},
    {CMessageSlide::SlotMusic, CMessageSlide::SlotVideo},
    {CMessageSlide::SlotVideo, CMessageSlide::SlotImage, CMessageSlide::SlotMusic},
};

bool isSlideItem(int kind)
{
    return kind >= AAttachmentFile::KindImage && kind < AAttachmentFile::KindBusinessCard;
}

} // namespace

void makeRoom(CMessageMMS& message, CMessageSlide& slide, int kind)
{
    // Text and business cards have no row in the table and clear nothing.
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
    // Has to come before the new item goes in, or that item would be cleared along with the old
    // one.
    if (slide)
        makeRoom(message, *slide, file->GetKind());
    message.AddAttachmentFile(file);
    if (slide)
        message.AddItemToSlide(slide, new CAttachment(file));
}

qint64 sizeAfterPlacing(const CMessageMMS& message, const CMessageSlide* slide, int kind,
                        const QString& fileName, qint64 dataSize)
{
    CMessageStructureCopy copy(message);
    std::unique_ptr<AAttachmentFile> file(CMessageUtils::CreateAttachmentFile(kind));
    // Without a file object for the kind, the size is estimated from the length of the name and
    // the data.
    if (!file)
        return qint64(copy.message().GetSize()) + fileName.size() + dataSize;
    // The data is counted, not copied: the file goes in empty, with its name.
    file->SetFilePath(fileName);

    CMessageSlide* target = nullptr;
    if (isSlideItem(kind)) {
        // Finds the counterpart of the slide in the copy. If there is none, a new last slide is
        // added, so that its share of the presentation is counted too.
        target = copy.slide(slide);
        if (!target) {
            target = new CMessageSlide;
            copy.message().InsertSlide(target, copy.message().GetSlideCount());
        }
    }
    // The copied message takes over the file, hence the release().
    place(copy.message(), target, file.release());
    // The file is empty in the copy, so its octets are added here: a copy of 20000 and a file of
    // 5000 give 25000.
    return qint64(copy.message().GetSize()) + dataSize;
}

qint64 sizeAfterTyping(const CMessageMMS& message, const CMessageSlide& slide, const QString& text)
{
    CMessageStructureCopy copy(message);
    copy.message().SetSlideText(copy.slide(&slide), text);
    return copy.message().GetSize();
}

} // namespace itemplacement
