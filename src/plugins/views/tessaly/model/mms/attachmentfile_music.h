#pragma once

#include "tessaly/model/mms/attachmentfile.h"

class CAttachmentFile_Music : public AAttachmentFile
{
    Q_OBJECT

public:
    CAttachmentFile_Music();

    int GetKind() const override { return KindMusic; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }
};
