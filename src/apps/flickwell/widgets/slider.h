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

    /// Only as long as its minimum size asks for.
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int travelledPartOf(int length) const;
    QRect filledRect() const;
    QRect indicatorRect(QSize indicator) const;

    bool m_indicatorVisible = true;
    bool m_highlighted = false;
};

} // namespace flickwell
