#include "platform/singleinstance.h"

#include "platform/deadline.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>

namespace platform {
namespace {

constexpr int kRetryAfterMs = 20;

/// Leads every request, so that an empty one is still a message.
constexpr char kRequestMark = '>';

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_server(MessagePipeServer::listen(name))
    , m_cutOff(!QFileInfo(knownFolder(Folder::Runtime)).isWritable())
{}

SingleInstance::~SingleInstance()
{
    // The notifiers go before the socket that they watch.
    qDeleteAll(findChildren<QSocketNotifier*>());
}

void SingleInstance::serve(Handler handler)
{
    const bool serving = bool(std::exchange(m_handler, std::move(handler)));
    if (!m_server || serving)
        return;

    auto* notifier = new QSocketNotifier(m_server->descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptCaller);
}

std::optional<int> SingleInstance::handOver(const QByteArray& request, Timeout timeout)
{
    const QByteArray message = kRequestMark + request;
    const QDeadlineTimer deadline = deadlineAfter(timeout);
    while (!isFirst() && !deadline.hasExpired()) {
        if (auto first = MessagePipe::connect(m_name)) {
            // Any other failure means that the first instance has ended since it was reached.
            if (!first->send(message) && errno == EMSGSIZE)
                return std::nullopt;
            if (const auto reply = first->receive(timeLeft(deadline)))
                return reply->toInt();
        }
        // The first instance is not listening yet, or has just ended.
        QThread::msleep(kRetryAfterMs);
        m_server = MessagePipeServer::listen(m_name);
    }
    return std::nullopt;
}

void SingleInstance::acceptCaller()
{
    auto accepted = m_server->accept(Timeout::zero());
    if (!accepted)
        return;

    // The caller may be slow to write, and must not hold the event loop.
    const auto caller = std::make_shared<MessagePipe>(std::move(*accepted));
    auto* notifier = new QSocketNotifier(caller->descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, caller, notifier] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        answer(*caller);
    });
}

void SingleInstance::answer(MessagePipe& caller)
{
    const auto request = caller.receive(Timeout::zero());
    if (request && request->startsWith(kRequestMark))
        caller.send(QByteArray::number(m_handler(request->mid(1))));
}

} // namespace platform
