#pragma once

#include <QWidget>

/// The invisible resize band of a framed window. It covers the window, and the frame masks it so
/// that only the band and the size grip's square receive the mouse.
class CCursorModifier : public QWidget
{
    Q_OBJECT

public:
    /// With `gripCorner` the area around the bottom-right corner resizes in both directions.
    CCursorModifier(QWidget* target, bool gripCorner);

public slots:
    /// The inner rectangle that does not belong to the band.
    void setExcludeRect(QRect r);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Edges edgesAt(QPoint point) const;
    void showCursorFor(Qt::Edges edges);
    void dragEdgesTo(QPoint point);

    QRect m_excludeRect;
    QWidget* m_target;
    Qt::Edges m_dragEdges;
    bool m_gripCorner;
};
