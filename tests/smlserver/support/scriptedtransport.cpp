#include "smlserver/support/scriptedtransport.h"

#include "syncmodel/results.h"

namespace smlservertest {

ScriptedTransport::ScriptedTransport(QByteArrayList messages)
{
    if (!messages.isEmpty())
        m_pending.append(messages.takeFirst());
    m_answer = [messages](const QByteArray&, int index) {
        return index < messages.size() ? messages[index] : QByteArray();
    };
}

ScriptedTransport::ScriptedTransport(Answer answer, QByteArray first)
    : m_answer(std::move(answer))
{
    m_pending.append(first);
}

std::int32_t ScriptedTransport::SendData(QByteArray package, std::int16_t)
{
    // The script goes on after a closing package too: another phone may come next.
    m_sent.append(package);
    const QByteArray answer = m_answer(package, int(m_sent.size()) - 1);
    if (!answer.isEmpty())
        m_pending.append(answer);
    return 0;
}

std::int32_t ScriptedTransport::ReceiveData(QByteArray& package)
{
    if (m_pending.isEmpty())
        return syncmodel::E_FAIL;
    package = m_pending.takeFirst();
    return 0;
}

} // namespace smlservertest
