#pragma once

// A transport whose phone is a script: each package that the server sends is answered with the
// next of a list of fixed messages, or with what a function makes of the package.

#include "smlserver/support/transportbase.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

namespace smlservertest {

class ScriptedTransport : public TransportBase
{
public:
    using Answer = std::function<QByteArray(const QByteArray& sent, int index)>;

    /// The first message arrives without being asked for, as package 1 of a phone-started
    /// session; each later one answers a package of the server.
    explicit ScriptedTransport(QByteArrayList messages);
    explicit ScriptedTransport(Answer answer, QByteArray first);

    const QByteArrayList& sent() const { return m_sent; }

    QString GetDeviceDisplayName() override { return u"Scripted phone"_qs; }
    std::int32_t SendData(QByteArray package, std::int16_t final) override;
    std::int32_t ReceiveData(QByteArray& package) override;

private:
    Answer m_answer;
    QByteArrayList m_pending;
    QByteArrayList m_sent;
};

} // namespace smlservertest
