#include "harvane/devices/messagelistdelivery.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace harvane {
namespace {

using OwnedMessageList = std::unique_ptr<QellMessageList, decltype(&deleteMessageList)>;

} // namespace

std::shared_ptr<MessageListDelivery> MessageListDelivery::create(QObject* taker, Taker take)
{
    return std::shared_ptr<MessageListDelivery>(new MessageListDelivery(taker, std::move(take)));
}

MessageListDelivery::MessageListDelivery(QObject* taker, Taker take)
    : m_taker(taker)
    , m_take(std::move(take))
{}

void MessageListDelivery::deliver(QellMessageList* messages)
{
    // Shared, as the call must be copyable; whoever holds it last frees what was not taken.
    auto owned = std::make_shared<OwnedMessageList>(messages, &deleteMessageList);
    const QMutexLocker locker(&m_lock);
    if (!m_taker)
        return;
    QMetaObject::invokeMethod(
        m_taker,
        [delivery = shared_from_this(), owned] { delivery->takeOnTakersThread(owned->release()); },
        Qt::QueuedConnection);
}

void MessageListDelivery::close()
{
    const QMutexLocker locker(&m_lock);
    m_taker = nullptr;
}

void MessageListDelivery::takeOnTakersThread(QellMessageList* messages)
{
    OwnedMessageList owned(messages, &deleteMessageList);
    {
        const QMutexLocker locker(&m_lock);
        if (!m_taker)
            return;
    }
    m_take(owned.release());
}

} // namespace harvane
