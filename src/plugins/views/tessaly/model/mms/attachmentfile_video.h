#pragma once

#include "tessaly/model/mms/attachmentfile.h"

#include <QImage>

class CAttachmentFile_Video : public AAttachmentFile
{
    Q_OBJECT

public:
    int GetKind() const override { return KindVideo; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }
    void CopyDataFrom(const AAttachmentFile* other) override;

    /// The still picture that the slide views made; null until one is set.
    void SetThumbnail(const QImage& thumbnail) { m_thumbnail = thumbnail; }
    QImage GetThumbnail() const { return m_thumbnail; }

private:
    QImage m_thumbnail;
};
