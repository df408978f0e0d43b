/*
 * Draws an overlong text twice, a gap apart, at an offset that a timer advances. A new text or
 * size leads to updateScrolling(), which measures the text and starts or stops the timer; the
 * running timer itself is the mark of scrolling.
 */
#include "flickwell/widgets/scrolllabel.h"

#include <QPainter>
#include <QStyle>

namespace flickwell {
namespace {

constexpr std::chrono::milliseconds kTick(150);
constexpr int kStep = 2;
/// Between the end of the text and its repeated start.
constexpr int kGap = 30;

} // namespace

CScrollLabel::CScrollLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    connect(&m_timer, &QTimer::timeout, this, &CScrollLabel::timerTimeout);
}

void CScrollLabel::setText(const QString& text)
{
    // Setting the same text again must not restart the timer's interval.
    if (text == this->text())
        return;
    QLabel::setText(text);
    updateScrolling();
}

void CScrollLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto drawAt = [&](int x) {
        const QRect area =
            QStyle::visualRect(layoutDirection(), rect(), {x, 0, m_textWidth, height()});
        painter.drawText(area, Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text());
    };

    drawAt(isScrolling() ? -m_offset : 0);
    if (isScrolling())
        drawAt(m_textWidth + kGap - m_offset);
}

void CScrollLabel::resizeEvent(QResizeEvent* event)
{
    updateScrolling();
    QLabel::resizeEvent(event);
}

void CScrollLabel::updateScrolling()
{
    m_textWidth = fontMetrics().boundingRect(text()).width();
    if (width() < m_textWidth)
        m_timer.start(kTick);
    else
        m_timer.stop();
}

void CScrollLabel::timerTimeout()
{
    m_offset += kStep;
    // For a text 200 wide the second copy starts at 230, so at an offset of 230 it stands where
    // the first began, and going back to 0 shows no jump.
    if (m_offset >= m_textWidth + kGap)
        m_offset = 0;
    update();
}

} // namespace flickwell
