/*
 * Draws a looping theme animation in place of the usual progress bar: each timer tick moves to the
 * next frame and asks for a repaint.
 */
#include "flickwell/widgets/animatedscan.h"

#include "flickwell/theme/themehelper.h"

#include <QPainter>

namespace flickwell {

CAnimatedScan::CAnimatedScan(QWidget* parent)
    : QProgressBar(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CAnimatedScan::advanceAnimation);
}

void CAnimatedScan::stopAnimation()
{
    m_timer.stop();
    m_frame = 0;
    update();
}

void CAnimatedScan::advanceAnimation()
{
    // With 8 frames, 7 is followed by 0. A count of 0 keeps the frame at 0.
    if (++m_frame >= CThemeHelper::animationFrameCount(CTheme::BusyBar, CTheme::Foreground))
        m_frame = 0;
    update();
}

void CAnimatedScan::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CThemeHelper::paintCentered(CTheme::BusyBar, CTheme::Background, &painter, rect());
    const QPixmap frame =
        CThemeHelper::animationFrame(CTheme::BusyBar, CTheme::Foreground, m_frame);
    CThemeHelper::drawCentered(frame, &painter, rect());
}

} // namespace flickwell
