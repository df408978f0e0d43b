#include "tessaly/model/phone/messagehandover.h"

#include "tessaly/model/messages/amessage.h"

#include <QMutexLocker>

#include <algorithm>

#include <utility>

CMessageHandOver::~CMessageHandOver()
{
    // They live on the manager's thread, which may be another one than this.
    for (AMessage* message : std::as_const(m_waiting))
        message->deleteLater();
}

bool CMessageHandOver::Put(const QList<AMessage*>& messages)
{
    if (messages.isEmpty())
        return false;
    const QMutexLocker lock(&m_mutex);
    const bool wasEmpty = m_waiting.isEmpty();
    m_waiting += messages;
    return wasEmpty;
}

QList<AMessage*> CMessageHandOver::Take(qsizetype count, bool& more)
{
    const QMutexLocker lock(&m_mutex);
    QList<AMessage*> taken = m_waiting.first(std::min(count, m_waiting.size()));
    m_waiting.remove(0, taken.size());
    more = !m_waiting.isEmpty();
    return taken;
}
