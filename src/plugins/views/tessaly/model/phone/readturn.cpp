#include "tessaly/model/phone/readturn.h"

void CReadTurn::Open()
{
    const QMutexLocker lock(&m_mutex);
    m_open = true;
    m_opened.wakeAll();
}

bool CReadTurn::IsOpen() const
{
    const QMutexLocker lock(&m_mutex);
    return m_open;
}

bool CReadTurn::WaitOpen(std::chrono::milliseconds timeout)
{
    QMutexLocker lock(&m_mutex);
    if (!m_open)
        m_opened.wait(&m_mutex, QDeadlineTimer(timeout));
    return m_open;
}
