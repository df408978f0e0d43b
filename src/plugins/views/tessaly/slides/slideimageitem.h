#pragma once

#include "tessaly/slides/draggableslideitem.h"

#include <QWidget>

#include <memory>

class CAttachmentFile_Image;
class QSvgRenderer;

/// The picture of a slide, drawn over the whole item: a bitmap, or an SVG drawing.
class CSlideImageItem : public QWidget, public ADraggableSlideItem
{
    Q_OBJECT
    Q_INTERFACES(ADraggableSlideItem)

public:
    explicit CSlideImageItem(QWidget* parent = nullptr);
    ~CSlideImageItem() override;

    int GetItemType() const override { return 0; }

    /// Shows nothing for a null attachment or one that is neither a bitmap nor SVG.
    void SetImage(CAttachmentFile_Image* image);
    void ClearImage();
    /// The picture's own size; 1 × 1 when there is none.
    QSize GetImageSize() const;
    float GetAspectRatio() const;

signals:
    void BeginDragging(ADraggableSlideItem* ap_item);
    void Dragging();
    void EndDragging();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QPixmap> m_pixmap;
    std::unique_ptr<QSvgRenderer> m_svg;
};
