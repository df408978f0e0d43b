/*
 * Builds a second message from a source by copying root size, regions, files and slides in that
 * order. Files must come before slides, because each copied item finds its file through the map
 * that copyFiles fills. The two maps lead from the source's objects to their copies.
 */
#include "tessaly/model/mms/messagestructurecopy.h"

#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messageslide.h"

CMessageStructureCopy::CMessageStructureCopy(const CMessageMMS& source)
{
    m_copy.SetWidth(source.GetWidth());
    m_copy.SetHeight(source.GetHeight());
    m_copy.ClearRegions();
    for (const CSmilRegion& region : source.GetRegions())
        m_copy.AddRegion(region);
    copyFiles(source);
    copySlides(source);
}

void CMessageStructureCopy::copyFiles(const CMessageMMS& source)
{
    for (const AAttachmentFile* file : source.GetAllAttachments()) {
        AAttachmentFile* twin = file->Clone();
        m_copy.AddAttachmentFile(twin);
        // Adding may rename a file; the copy keeps the names that the source sends.
        twin->SetFilePath(file->GetFilePath());
        m_files.insert(file, twin);
    }
}

void CMessageStructureCopy::copySlides(const CMessageMMS& source)
{
    for (int index = 0; index < source.GetSlideCount(); ++index) {
        const CMessageSlide* original = source.GetSlide(index);
        auto* twin = new CMessageSlide;
        twin->SetDuration(original->GetDuration());
        for (int slot = 0; slot < CMessageSlide::kSlotCount; ++slot) {
            // Placed directly on the slide, which leaves use counts alone; copyItem has already
            // counted the use.
            if (const CAttachment* item = original->GetItem(slot))
                twin->SetItem(slot, copyItem(*item));
        }
        m_copy.InsertSlide(twin, index);
        m_slides.insert(original, twin);
    }
}

CAttachment* CMessageStructureCopy::copyItem(const CAttachment& item) const
{
    // An item without a file looks up null and gets null, so its copy has no file and nothing is
    // counted.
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
