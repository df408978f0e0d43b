#pragma once

#include "platform/messagepipe.h"

#include <QObject>

#include <functional>

namespace platform {

/// Makes one of a program's processes the first instance, and lets later ones hand it a request.
class KAVREL_EXPORT SingleInstance : public QObject
{
public:
    /// Answers a later instance's request. Runs in the event loop of this object's thread.
    using Handler = std::function<int(const QByteArray& request)>;

    /// Becomes the first instance when there is none, however the last one ended. Also when the
    /// runtime folder is unusable, since no other instance can be reached then.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    bool isFirst() const { return m_server || m_cutOff; }

    /// For the first instance. Requests that came earlier have been waiting for this.
    void serve(Handler handler);

    /// For a later instance: the first one's answer, or none when it gave none in time. Should the
    /// first instance have ended without answering, this one is the first afterwards.
    std::optional<int> handOver(const QByteArray& request,
                                Timeout timeout = std::chrono::seconds(30));

private:
    void acceptCaller();
    void answer(MessagePipe& caller);

    QString m_name;
    std::optional<MessagePipeServer> m_server;
    bool m_cutOff;
    Handler m_handler;
};

} // namespace platform
