/*
 * Turns a position within a range into a percentage, the percentage into a bar rectangle, and both
 * into a painted control. Background and bar are composed in an off-screen image and copied to the
 * widget in one go; the percentage text is then drawn over the copy.
 */
#include "quenlolv/toolkit/skinprogressctrl.h"

#include <QPainter>

#include <cstdlib>

namespace quenlolv {

CSkinProgressCtrl::CSkinProgressCtrl(QWidget* parent)
    : QWidget(parent)
    , CSkinData(this, kPlain)
{}

int CSkinProgressCtrl::Percentage() const
{
    if (m_range == 0)
        return 0;
    // The division is done in double and the result cut to a whole number. With position 30, lower
    // bound -20 and range 200 it is (30 + 20) * 0.5 = 25.
    return int((double(m_position) + std::abs(double(m_lowerBound))) * (100.0 / m_range));
}

QRect CSkinProgressCtrl::BarRect() const
{
    const QRect client = rect();
    const int percentage = Percentage();
    QRect bar = client;
    // A vertical bar grows upwards from the bottom. QRect::bottom() is the last row inside, so a
    // height of 50 at 40% gives a top of 49 + 1 - 20 = 30, and rows 30 to 49 are covered. At 0%
    // the rectangle is empty.
    if (m_vertical == 1)
        bar.setTop(client.bottom() + 1 - int(client.height() / 100.0 * percentage));
    else
        bar.setRight(client.left() - 1 + int(client.width() / 100.0 * percentage));
    return bar;
}

void CSkinProgressCtrl::paintEvent(QPaintEvent*)
{
    const bool fromPictures = m_pictures == 1;
    QImage memory(size(), QImage::Format_ARGB32_Premultiplied);
    memory.fill(ostrel::colorFromColorRef(m_backgroundColour));
    QPainter composed(&memory);
    if (fromPictures && !m_backgroundPicture.IsNull())
        m_backgroundPicture.Draw(composed, 0, 0);
    paintBar(composed, BarRect());
    composed.end();

    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), memory);
    drawPercentage(painter, Percentage());
}

void CSkinProgressCtrl::paintBar(QPainter& painter, const QRect& bar) const
{
    if (m_pictures != 1 || m_barPicture.IsNull()) {
        if (bar.isValid())
            painter.fillRect(bar, ostrel::colorFromColorRef(m_barColour));
        const QRect client = rect();
        painter.setPen(ostrel::colorFromColorRef(m_frameTopLeft));
        painter.drawLine(client.topLeft(), client.topRight());
        painter.drawLine(client.topLeft(), client.bottomLeft());
        painter.setPen(ostrel::colorFromColorRef(m_frameBottomRight));
        painter.drawLine(client.bottomLeft(), client.bottomRight());
        painter.drawLine(client.topRight(), client.bottomRight());
        return;
    }
    // One rectangle serves as both source and target, so the picture is uncovered and not squeezed
    // into the bar.
    if (bar.isValid() && !bar.isEmpty())
        m_barPicture.Draw(painter, bar, bar);
}

void CSkinProgressCtrl::drawPercentage(QPainter& painter, int percentage)
{
    if (!m_showPercentage || percentage < 0 || percentage > 100)
        return;
    // The number is padded to three places, so the text has four characters from 0 to 100 and its
    // left edge stays put as the digits change.
    const QString text = QString::asprintf("%3d%%", percentage);
    const QFontMetrics metrics(font());
    const int x = width() / 2 - int(text.size()) * metrics.averageCharWidth() / 2;
    const int y = height() / 2 - metrics.height() / 2;
    painter.setFont(font());
    painter.setPen(ostrel::colorFromColorRef(m_percentageColour));
    painter.drawText(QRect(x, y, width() - x, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

} // namespace quenlolv
