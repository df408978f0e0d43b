#include "corbane/dialogs/busyprogresswidget.h"

#include <QPainter>

namespace {

constexpr int kFrameDurationMs = 80;
constexpr QSize kPadding(2, 2);

} // namespace

CBusyProgressWidget::CBusyProgressWidget(QWidget* parent)
    : QWidget(parent)
{
    for (std::size_t index = 0; index < m_frames.size(); ++index)
        m_frames[index].load(QStringLiteral(":/Resources/BusyBar-Frame%1.png").arg(index + 1));
    connect(&m_timer, &QTimer::timeout, this, &CBusyProgressWidget::animationTimeout);
}

QSize CBusyProgressWidget::sizeHint() const
{
    return m_frames.front().size() + kPadding;
}

void CBusyProgressWidget::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_timer.isActive())
        m_timer.start(kFrameDurationMs);
    QPainter(this).drawPixmap(0, 0, m_frames[m_frameIndex]);
}

void CBusyProgressWidget::animationTimeout()
{
    m_frameIndex = (m_frameIndex + 1) % m_frames.size();
    update();
    if (!isVisible())
        m_timer.stop(); // The next paint starts it again.
}
