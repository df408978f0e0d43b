#pragma once

#include "tessaly/model/mms/attachmentfile.h"

/// A text part; the data is the text in UTF-8.
class CAttachmentFile_Text : public AAttachmentFile
{
    Q_OBJECT

public:
    CAttachmentFile_Text();
    CAttachmentFile_Text(const QString& text, const QString& fileName);

    int GetKind() const override { return KindText; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }

    void SetText(const QString& text);
    QString GetText() const;
};
