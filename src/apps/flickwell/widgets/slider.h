#pragma once

#include <QSlider>

namespace flickwell {

/// A slider painted from the theme.
class CSlider : public QSlider
{
public:
    explicit CSlider(QWidget* parent = nullptr);

    void setIndicatorVisible(bool visible) { m_indicatorVisible = visible; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    /// That of its indicator; give the slider its length as a minimum size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

    /// A press of the left button puts the indicator where it was pressed and holds it there
    /// for a drag; the other buttons, the keys and the wheel step as any slider does.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// The value whose indicator is centred under the point.
    int valueAt(QPoint point) const;
    int travelledPartOf(int length) const;
    QRect filledRect() const;
    QRect indicatorRect(QSize indicator) const;

    bool m_indicatorVisible = true;
    bool m_highlighted = false;
};

} // namespace flickwell
