/*
 * Paints progress from theme pictures, either as one bar or as two steps side by side. Both styles
 * turn the value into pixels with filledPartOf() and mirror the result for right-to-left layouts.
 */
#include "flickwell/widgets/progressbar.h"

#include "flickwell/theme/themehelper.h"

#include <QPainter>
#include <QStyle>

namespace flickwell {

CProgressBar::CProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_style == TwoSteps)
        paintTwoSteps(painter);
    else
        paintBar(painter);
}

int CProgressBar::filledPartOf(int length) const
{
    // For a length of 120 and a value of 30 out of 100 this gives 36. A maximum of 0 or a negative
    // value gives 0, and the 64-bit product cannot overflow.
    return maximum() > 0 && value() > 0 ? int(qint64(length) * value() / maximum()) : 0;
}

void CProgressBar::paintBar(QPainter& painter) const
{
    CThemeHelper::paintThreeHorizontal(CTheme::ProgressBar, CTheme::Background, &painter, rect());
    const QRect filled(0, 0, filledPartOf(width()), height());
    // The full-width foreground is clipped rather than drawn narrower, so its end pieces keep
    // their shape.
    painter.setClipRect(QStyle::visualRect(layoutDirection(), rect(), filled));
    CThemeHelper::paintThreeHorizontal(CTheme::ProgressBar, CTheme::Foreground, &painter, rect());
}

void CProgressBar::paintTwoSteps(QPainter& painter) const
{
    QPixmap first = CThemeHelper::pixmap(CTheme::StepBar, CTheme::Foreground | CTheme::Left);
    QPixmap second = CThemeHelper::pixmap(CTheme::StepBar, CTheme::Foreground | CTheme::Right);
    // draw() mirrors the places, so the first step lies on the right and needs the right-hand
    // picture.
    if (isRightToLeft())
        first.swap(second);

    const int half = first.width();
    const int filled = filledPartOf(2 * half);
    const auto draw = [&](const QPixmap& piece, int start, int length) {
        const QRect area((width() - 2 * half) / 2 + start, (height() - piece.height()) / 2, length,
                         piece.height());
        painter.drawPixmap(QStyle::visualRect(layoutDirection(), rect(), area), piece);
    };

    CThemeHelper::paintCentered(CTheme::StepBar, CTheme::Background, &painter, rect());
    // With a half of 40, a quarter done squeezes the first picture into 20 pixels. Past the middle
    // the second appears at its full width at once.
    if (filled > 0)
        draw(first, 0, std::min(half, filled));
    if (filled > half)
        draw(second, half, second.width());
    CThemeHelper::paintCentered(CTheme::StepBar, CTheme::Foreground, &painter, rect());
}

} // namespace flickwell
