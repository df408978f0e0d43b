#pragma once

#include <QWidget>

namespace flickwell {

/// An invisible strip along one edge of a frameless window, by which the window is resized.
class CWindowBorder : public QWidget
{
public:
    /// The `cornerSize` pixels at each end move the neighbouring edge too. Without `tracking` the
    /// strip neither shows a cursor nor resizes.
    CWindowBorder(QWidget* window, const QColor& colour, Qt::Edge side, bool tracking,
                  int cornerSize);

    QSize sizeHint() const override;

    /// Lays the strip along the whole of its edge again.
    void followParent();
    /// The edges that a drag from this point of the strip moves.
    Qt::Edges hitTest(QPoint position) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isUpright() const { return m_side == Qt::LeftEdge || m_side == Qt::RightEdge; }
    QSize boundedSize(QPoint travel) const;
    void resizeWindow(QPoint travel);

    const QColor m_colour;
    const Qt::Edge m_side;
    const bool m_tracking;
    const int m_cornerSize;
    Qt::Edges m_activeEdges;
    QPoint m_pressPosition;
    QRect m_pressGeometry;
};

} // namespace flickwell
