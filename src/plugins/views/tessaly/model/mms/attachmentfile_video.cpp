#include "tessaly/model/mms/attachmentfile_video.h"

void CAttachmentFile_Video::CopyDataFrom(const AAttachmentFile* other)
{
    AAttachmentFile::CopyDataFrom(other);
    if (const auto* video = qobject_cast<const CAttachmentFile_Video*>(other))
        m_thumbnail = video->m_thumbnail;
}
