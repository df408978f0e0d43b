#pragma once

#include <QProgressBar>

namespace flickwell {

/// A progress bar painted from the theme. Its minimum is taken as 0.
class CProgressBar : public QProgressBar
{
public:
    enum BarStyle { Bar, TwoSteps };

    explicit CProgressBar(QWidget* parent = nullptr);

    void setBarStyle(BarStyle style) { m_style = style; }
    BarStyle barStyle() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int filledPartOf(int length) const;
    void paintBar(QPainter& painter) const;
    void paintTwoSteps(QPainter& painter) const;

    BarStyle m_style = Bar;
};

} // namespace flickwell
