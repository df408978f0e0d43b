#pragma once

#include "tessaly/model/mms/attachmentfile.h"

/// A part of a type that the view neither shows nor edits, such as a calendar entry. It is kept
/// so that moving, exporting or importing the message does not lose it.
class CAttachmentFile_Other : public AAttachmentFile
{
    Q_OBJECT

public:
    int GetKind() const override { return KindOther; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }
};
