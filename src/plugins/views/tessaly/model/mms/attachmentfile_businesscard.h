#pragma once

#include "tessaly/model/mms/attachmentfile.h"

/// A vCard attached to a multimedia message; never shown on a slide.
class CAttachmentFile_BusinessCard : public AAttachmentFile
{
    Q_OBJECT

public:
    CAttachmentFile_BusinessCard();
    CAttachmentFile_BusinessCard(const QByteArray& vCard, const QString& fileName);

    int GetKind() const override { return KindBusinessCard; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }
};
