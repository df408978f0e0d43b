#include "tessaly/list/progressrelay.h"

CProgressRelay::CProgressRelay(QObject* parent)
    : QObject(parent)
    , m_pacer(kIntervalMs)
{
    connect(&m_pacer, &CPacedTimer::timeout, this, &CProgressRelay::relayWaiting);
}

void CProgressRelay::Begin()
{
    End();
    m_last.reset();
}

void CProgressRelay::Step(qint32 current, qint32 total, const QString& label)
{
    Progress progress{current, total, label};
    if (progress == m_last) {
        End();
        return;
    }
    m_waiting = std::move(progress);
    m_pacer.Request();
}

void CProgressRelay::End()
{
    m_waiting.reset();
    m_pacer.Cancel();
}

void CProgressRelay::relayWaiting()
{
    m_pacer.Ran();
    if (!m_waiting)
        return;
    m_last = std::exchange(m_waiting, std::nullopt);
    emit stepRelayed(m_last->current, m_last->total, m_last->label);
}
