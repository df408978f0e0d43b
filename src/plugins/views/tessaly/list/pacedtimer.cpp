#include "tessaly/list/pacedtimer.h"

#include <algorithm>

CPacedTimer::CPacedTimer(int gapMs, QObject* parent)
    : QObject(parent)
    , m_gapMs(gapMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CPacedTimer::timeout);
}

void CPacedTimer::Request()
{
    if (m_timer.isActive())
        return;
    const qint64 waited = m_sinceRun.isValid() ? m_sinceRun.elapsed() : qint64(m_gapMs);
    m_timer.start(int(std::max<qint64>(0, m_gapMs - waited)));
}

void CPacedTimer::Ran()
{
    m_timer.stop();
    m_sinceRun.start();
}
