#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

namespace support {

/// Records the emissions of a signal, as QSignalSpy does, but on the thread that made the spy:
/// a signal that another thread emits reaches it queued. QSignalSpy records on the emitting
/// thread, so a test that reads it meanwhile races with that thread.
class ThreadSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template<typename Sender, typename Owner, typename... Args>
    ThreadSpy(const Sender* sender, void (Owner::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... arguments) {
                append(QList<QVariant>{QVariant::fromValue(std::decay_t<Args>(arguments))...});
            },
            Qt::QueuedConnection);
    }
};

} // namespace support
