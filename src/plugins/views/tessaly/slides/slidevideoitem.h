#pragma once

#include "tessaly/slides/draggableslideitem.h"

#include <QImage>
#include <QWidget>

/// The video of a slide. It paints the video's thumbnail; while the video plays, the media player
/// hides the thumbnail and lays the engine's video surface over the item.
class CSlideVideoItem : public QWidget, public ADraggableSlideItem
{
    Q_OBJECT
    Q_INTERFACES(ADraggableSlideItem)

public:
    explicit CSlideVideoItem(QWidget* parent = nullptr);
    ~CSlideVideoItem() override;

    int GetItemType() const override { return 2; }

    void SetThumbnail(const QImage& image);
    /// While false, the item shows the playing video in place of the thumbnail.
    void SetThumbnailVisible(bool visible)
    {
        m_thumbnailVisible = visible;
        update();
    }
    /// (0, 0) without a thumbnail.
    QSize GetThumbnailSize() const;
    float GetAspectRatio() const;

signals:
    void BeginDragging(ADraggableSlideItem* ap_item);
    void Dragging();
    void EndDragging();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_thumbnail;
    bool m_thumbnailVisible = true;
};
