/*
 * Turns the converter's signals into pipe records and the replies into commands. Each record
 * blocks the sending thread until its reply is read; a Cancel or Quit reply becomes a signal, and
 * other replies only confirm the delivery. Without a pipe, messages are dropped but reported as
 * sent, so callers need no second path. Otherwise connectPipe() has to succeed before a record can
 * go out.
 */
#include "ferrule/clientmodule.h"

#include "ferrule/diagnostics.h"

#include <cstdio>

using converterpipe::PipeMessage;
using converterpipe::PipeMessageType;

namespace ferrule {

ClientModule::ClientModule(const QString& pipeName)
    : m_pipeName(pipeName.trimmed())
{}

bool ClientModule::runsWithoutPipe() const
{
    return m_pipeName.isEmpty() || m_pipeName.compare("no_pipe", Qt::CaseInsensitive) == 0;
}

bool ClientModule::connectPipe()
{
    if (runsWithoutPipe())
        return true;

    auto pipe = platform::MessagePipe::connect(m_pipeName);
    if (pipe)
        m_pipe = std::move(*pipe);
    else if (pipe.error() == std::errc::timed_out)
        std::printf("\nCould not open the pipe\n");
    else
        std::printf("\nError: %d\n", int(pipe.error()));
    return m_pipe.has_value();
}

bool ClientModule::sendMessage(const PipeMessage& message)
{
    if (runsWithoutPipe())
        return true;

    qCDebug(trace) << "sendMessage type : " << int(message.type) << " value: " << message.value
                   << " text: " << message.text;
    // The mutex is free again once exchange() returns, so a slot of the signals below may itself
    // send a message; under the lock that would deadlock.
    const std::optional<QByteArray> reply = exchange(message.encode());
    if (!reply)
        return false;

    const PipeMessageType answer = PipeMessage::decode(*reply).type;
    if (answer == PipeMessageType::Cancel)
        emit cancelled();
    else if (answer == PipeMessageType::Quit)
        emit quit();
    return true;
}

std::optional<QByteArray> ClientModule::exchange(const QByteArray& record)
{
    // One lock spans the sending and the receiving, so that two threads cannot read each other's
    // replies.
    const std::lock_guard lock(m_mutex);
    if (!m_pipe || !m_pipe->send(record))
        return std::nullopt;
    return m_pipe->receive();
}

void ClientModule::onStatusChanged(int status)
{
    sendMessage({PipeMessageType::Status, status});
}

void ClientModule::onProgressChanged(int percentage)
{
    sendMessage({PipeMessageType::Percentage, percentage});
}

void ClientModule::onProgressChanged(int position, int duration)
{
    sendMessage({PipeMessageType::Position, position, duration});
}

void ClientModule::onErrorEvent(int code, const QString& description)
{
    // Whoever runs the program by hand has no other way to learn of a failure.
    if (runsWithoutPipe())
        qWarning("Media coverter ERROR: %d %s", code, qUtf8Printable(description));
    sendMessage({PipeMessageType::Error, code, 0, description});
}

} // namespace ferrule
