#pragma once

#include "tessaly/model/mms/attachmentfile.h"

#include <QPixmap>

class QSvgRenderer;

class CAttachmentFile_Image : public AAttachmentFile
{
    Q_OBJECT

public:
    int GetKind() const override { return KindImage; }
    AAttachmentFile* Clone() const override { return cloneAs(this); }

    /// 0 with a new pixmap for the caller, or -1 with null when the data is no picture.
    int GetPixmap(QPixmap*& pixmap) const;
    /// 0 with a new renderer for the caller, or -1 with null when the data is no SVG.
    int GetSvg(QSvgRenderer*& renderer) const;
    /// The picture, or the SVG drawn on transparency, fitted into 500 x 500 when it is wider.
    QPixmap GetPreviewPixmap() const;
};
