#pragma once

#include "converterpipe/pipemessage.h"
#include "platform/messagepipe.h"

#include <QObject>

#include <mutex>

namespace ferrule {

/// The converter's end of the pipe to the program that started it. Any thread may send.
class ClientModule : public QObject
{
    Q_OBJECT

public:
    /// With an empty name or "no_pipe" there is no pipe, and every message counts as sent.
    explicit ClientModule(const QString& pipeName);

    bool runsWithoutPipe() const;
    bool connectPipe();

    /// Sends one message and waits for its reply.
    bool sendMessage(const converterpipe::PipeMessage& message);

public slots:
    void onStatusChanged(int status);
    void onProgressChanged(int percentage);
    void onProgressChanged(int position, int duration);
    void onErrorEvent(int code, const QString& description);

signals:
    /// Emitted in the thread that read the reply.
    void cancelled();
    void quit();

private:
    std::optional<QByteArray> exchange(const QByteArray& record);

    QString m_pipeName;
    std::mutex m_mutex;
    std::optional<platform::MessagePipe> m_pipe;
};

} // namespace ferrule
