#include "tessaly/model/mms/attachmentfile_music.h"

CAttachmentFile_Music::CAttachmentFile_Music()
{
    SetMimeType(u"audio/3gpp"_qs);
}
