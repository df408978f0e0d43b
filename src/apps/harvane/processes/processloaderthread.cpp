#include "harvane/processes/processloaderthread.h"

#include "converterpipe/pipemessage.h"
#include "harvane/base/log.h"

using converterpipe::PipeMessage;
using converterpipe::PipeMessageType;

namespace harvane {

namespace {

constexpr auto kReceiveStep = std::chrono::milliseconds(200);

/// What a stopped conversion reports: cancelled, ended with an error, quit.
constexpr int kCancelled = -1;
constexpr int kProcessFailed = -2;
constexpr int kQuit = -3;

} // namespace

ProcessLoaderThread::ProcessLoaderThread(platform::MessagePipe pipe, int number,
                                         const QString& programName)
    : m_pipe(std::move(pipe))
    , m_number(number)
    , m_programName(programName)
{}

void ProcessLoaderThread::cancelThread()
{
    m_cancelled = true;
    emit Sig_Proceded(kCancelled);
    emit Sig_Terminated(m_number);
}

void ProcessLoaderThread::quitThread()
{
    m_quit = true;
    emit Sig_Proceded(kQuit);
    emit Sig_Terminated(m_number);
}

void ProcessLoaderThread::doProcessExcited(int, int err)
{
    if (err == 0)
        return;
    QellLog::write(u"Delivered"_qs);
    m_delivered = true;
    m_finish = true;
    emit Sig_Proceded(kProcessFailed);
    emit Sig_Terminated(m_number);
}

void ProcessLoaderThread::run()
{
    m_cancelled = false;
    while (!m_finish) {
        if (const std::optional<QByteArray> record = m_pipe->receive(kReceiveStep)) {
            if (!serveRecord(*record))
                break;
        } else if (m_pipe->peerHasGone()) {
            break;
        }
    }
    m_pipe.reset();
    emit Sig_Terminated(m_number);
}

bool ProcessLoaderThread::serveRecord(const QByteArray& record)
{
    if (!m_cancelled && !m_quit)
        dispatch(record);

    PipeMessage reply;
    reply.type = m_cancelled ? PipeMessageType::Cancel
                 : m_quit    ? PipeMessageType::Quit
                             : PipeMessageType::Ack;
    if (!m_pipe->send(reply.encode()))
        return false;
    return PipeMessage::decode(record).type != PipeMessageType::End;
}

void ProcessLoaderThread::dispatch(const QByteArray& record)
{
    const PipeMessage message = PipeMessage::decode(record);
    switch (message.type) {
    case PipeMessageType::Hello:
        QellLog::write(u"Client ready"_qs);
        break;
    case PipeMessageType::Percentage:
        QellLog::write(u"Client sent status: %1"_qs.arg(message.value));
        emit Sig_progress(message.value);
        break;
    case PipeMessageType::Error:
        QellLog::write(u"Client sent error: %1"_qs.arg(message.value));
        emit Sig_Error(message.value, message.text);
        break;
    case PipeMessageType::End:
        QellLog::write(u"Client done"_qs);
        emit Sig_Proceded(0);
        break;
    case PipeMessageType::Status:
        QellLog::write(u"Client done"_qs);
        emit Sig_Status(message.value);
        break;
    case PipeMessageType::Position:
        QellLog::write(u"Client sent status: %1"_qs.arg(message.value));
        emit Sig_progress2(message.value, message.value2);
        break;
    default:
        break;
    }
}

} // namespace harvane
