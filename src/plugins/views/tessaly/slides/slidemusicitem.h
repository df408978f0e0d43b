#pragma once

#include "tessaly/slides/draggableslideitem.h"

#include <QLabel>

/// The music note in a slide's title row. A click starts or stops the slide's music.
class CSlideMusicItem : public QLabel, public ADraggableSlideItem
{
    Q_OBJECT
    Q_INTERFACES(ADraggableSlideItem)

public:
    explicit CSlideMusicItem(QWidget* parent = nullptr);

    int GetItemType() const override { return 1; }

    /// The note while the music plays, the plain note otherwise.
    void SetPlaying(bool playing);

signals:
    void Clicked();
    void BeginDragging(ADraggableSlideItem* ap_item);
    void Dragging();
    void EndDragging();
    void GotFocus();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
