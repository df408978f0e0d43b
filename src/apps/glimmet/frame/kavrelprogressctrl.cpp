/*
 * Draws progress as a flat fill with a fading strip after it, and can run the bar to its end in a
 * loop that blocks the calling thread.
 */
#include "glimmet/frame/kavrelprogressctrl.h"

#include <QPainter>
#include <QThread>

#include <algorithm>

namespace glimmet {

namespace {

const QColor kBar(161, 161, 161);
const QColor kBackground(224, 224, 224);
// Fifteen steps of 4.2 take the grey from 161 to 224, the background's own value, so the edge
// fades out completely.
constexpr int kEdgeLines = 15;
constexpr float kEdgeStep = 4.2f;

} // namespace

int CKavrelProgressCtrl::barRight(int position, int lower, int upper, int width)
{
    if (upper <= lower)
        return 0;
    return int(double(position) / double(upper - lower) * double(width));
}

void CKavrelProgressCtrl::AnimateToEnd(int milliseconds, bool divide)
{
    const int upper = maximum();
    if (minimum() >= upper || value() >= upper)
        return;
    constexpr int kSteps = 10;
    // At least 1, so that a short remainder still moves. From 75 to 100 the step is 2, ten steps
    // reach 95, and the last setValue covers the rest.
    const int step = std::max(1, (upper - value()) / kSteps);
    const int rest = divide ? milliseconds / kSteps : milliseconds;
    for (int i = 0; i < kSteps; ++i) {
        setValue(std::min(upper, value() + step));
        // Paints at once, because an update left to the event loop would not be drawn while this
        // thread sleeps.
        repaint();
        QThread::msleep(static_cast<unsigned long>(std::max(0, rest)));
    }
    setValue(upper);
}

void CKavrelProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, kBackground);
    const int right = barRight(value(), minimum(), maximum(), client.width());
    const QRect bar(client.left(), client.top() + 1, right, client.height() - 2);
    painter.fillRect(bar, kBar);
    for (int k = 1; k <= kEdgeLines; ++k) {
        const int grey = int(kBar.red() + float(k) * kEdgeStep);
        painter.fillRect(QRect(bar.left() + right + k - 1, bar.top(), 1, bar.height()),
                         QColor(grey, grey, grey));
    }
}

} // namespace glimmet
