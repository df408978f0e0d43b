#pragma once

#include "harvane/devices/messagedata.h"

#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>

namespace harvane {

/// Carries the lists that a messages thread hands over to the object that takes them, from the
/// thread that emits them to the taker's own thread. A list always has an owner on the way: the
/// call that carries it frees it when the delivery was closed meanwhile, or when the taker is
/// destroyed before the call runs, as Qt then drops the call unrun.
class MessageListDelivery : public std::enable_shared_from_this<MessageListDelivery>
{
public:
    using Taker = std::function<void(QellMessageList*)>;

    /// `take` runs on `taker`'s thread, with the list (or null) that it then owns. The taker
    /// closes the delivery before it is destroyed.
    static std::shared_ptr<MessageListDelivery> create(QObject* taker, Taker take);

    /// On any thread.
    void deliver(QellMessageList* messages);
    /// On the taker's thread: the lists delivered from now on, and those still on their way,
    /// are freed untaken.
    void close();

private:
    MessageListDelivery(QObject* taker, Taker take);

    void takeOnTakersThread(QellMessageList* messages);

    QMutex m_lock;
    /// Null once closed.
    QObject* m_taker;
    Taker m_take;
};

} // namespace harvane
