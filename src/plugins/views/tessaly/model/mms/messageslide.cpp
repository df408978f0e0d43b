/*
 * Keeps at most four items in an array indexed by slot and finds the files behind them. Lookups by
 * slot meet in GetItem, GetFile goes on to the item's file, and the typed getters cast that file,
 * so a file of another class reads as null. Setting and taking touch only the pointer in the slot,
 * and whatever is still there at destruction is deleted.
 */
#include "tessaly/model/mms/messageslide.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_music.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"

namespace {

bool isSlot(int slot)
{
    return slot >= 0 && slot < CMessageSlide::kSlotCount;
}

} // namespace

CMessageSlide::CMessageSlide() = default;

CMessageSlide::~CMessageSlide()
{
    for (CAttachment* item : m_items)
        delete item;
}

bool CMessageSlide::HasItem(int slot) const
{
    // kSlotVisual is 10, outside the array, so it has to be resolved before the range check, which
    // would report it as empty.
    if (slot == kSlotVisual)
        return m_items[SlotImage] || m_items[SlotVideo];
    return isSlot(slot) && m_items[slot];
}

CAttachment* CMessageSlide::GetItem(int slot) const
{
    if (slot == kSlotVisual)
        return m_items[SlotImage] ? m_items[SlotImage] : m_items[SlotVideo];
    return isSlot(slot) ? m_items[slot] : nullptr;
}

AAttachmentFile* CMessageSlide::GetFile(int slot) const
{
    const CAttachment* item = GetItem(slot);
    return item ? item->GetFile() : nullptr;
}

CAttachmentFile_Image* CMessageSlide::GetImage() const
{
    return qobject_cast<CAttachmentFile_Image*>(GetFile(SlotImage));
}

CAttachmentFile_Music* CMessageSlide::GetMusic() const
{
    return qobject_cast<CAttachmentFile_Music*>(GetFile(SlotMusic));
}

CAttachmentFile_Video* CMessageSlide::GetVideo() const
{
    return qobject_cast<CAttachmentFile_Video*>(GetFile(SlotVideo));
}

CAttachmentFile_Text* CMessageSlide::GetTextFile() const
{
    return qobject_cast<CAttachmentFile_Text*>(GetFile(SlotText));
}

QString CMessageSlide::GetText() const
{
    const CAttachmentFile_Text* text = GetTextFile();
    return text ? text->GetText() : QString();
}

QList<AAttachmentFile*> CMessageSlide::GetFiles() const
{
    QList<AAttachmentFile*> files;
    for (const CAttachment* item : m_items) {
        if (item && item->GetFile())
            files.append(item->GetFile());
    }
    return files;
}

void CMessageSlide::SetItem(int slot, CAttachment* item)
{
    if (isSlot(slot))
        m_items[slot] = item;
}

CAttachment* CMessageSlide::TakeItem(int slot)
{
    // Narrowed to one real slot first: with both filled, the picture is taken and the video stays
    // for a second call.
    if (slot == kSlotVisual)
        slot = m_items[SlotImage] ? SlotImage : SlotVideo;
    if (!isSlot(slot))
        return nullptr;
    return std::exchange(m_items[slot], nullptr);
}
