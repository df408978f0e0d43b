#pragma once

#include <QProgressBar>
#include <QTimer>

namespace flickwell {

/// The bar that shows that work of unknown length goes on.
class CAnimatedScan : public QProgressBar
{
public:
    explicit CAnimatedScan(QWidget* parent = nullptr);

    void startAnimation(int millisecondsPerFrame) { m_timer.start(millisecondsPerFrame); }
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advanceAnimation();

    int m_frame = 0;
    QTimer m_timer;
};

} // namespace flickwell
