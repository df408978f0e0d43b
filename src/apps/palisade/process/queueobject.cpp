#include "palisade/process/queueobject.h"

namespace {

constexpr std::chrono::milliseconds kCollectingTime{1000};

} // namespace

CQueueObject::CQueueObject(QUuid viewId, qint32 opCode, QStringList params, QObject* parent)
    : QObject(parent)
    , m_viewId(viewId)
    , m_opCode(opCode)
    , m_params(std::move(params))
{
    connect(&m_timer, &QTimer::timeout, this, &CQueueObject::onFlushTimer);
    m_timer.setSingleShot(true);
    m_timer.start(kCollectingTime);
}

void CQueueObject::appendParams(const QStringList& params)
{
    if (params.isEmpty())
        return;
    m_params += params;
    m_timer.start();
}

void CQueueObject::flush()
{
    onFlushTimer();
}

void CQueueObject::onFlushTimer()
{
    m_timer.stop();
    emit flushQueue(m_viewId, m_params, m_opCode);
    deleteLater();
}
