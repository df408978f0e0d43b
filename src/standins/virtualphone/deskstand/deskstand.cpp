// The desk stand of the virtual phones: "vphone dock SERIAL" presses a plugged phone into it,
// and each press reaches the listeners on the thread that advised them.

#include "phone/api/deskstand.h"
#include "virtualphone/core/changes.h"
#include "virtualphone/core/phonestore.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <mutex>

namespace virtualphone {
namespace {

using namespace phone;

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kFailed = std::int32_t(0x80004005u);
constexpr std::int32_t kPointer = std::int32_t(0x80004003u);

// Unplugged phones are left out, so one that is plugged in later has no earlier count to be
// compared with.
QMap<QString, int> dockPresses()
{
    QMap<QString, int> presses;
    for (const PhoneState& phone : loadPhones()) {
        if (phone.plugged)
            presses.insert(phone.serial, phone.dockPresses);
    }
    return presses;
}

/// What the watcher's thread and the listeners' thread share; it outlives whichever ends last.
struct Listeners
{
    std::mutex mutex;
    std::map<std::uint32_t, platform::ComponentPtr<IGarbageNotify>> listeners;
    std::uint32_t nextCookie = 1;
    QPointer<QObject> context;
    QMap<QString, int> seen;

    void tell()
    {
        // Listeners are called from a copy, with the mutex free, because one that advises or
        // unadvises inside notify() would otherwise lock it a second time and hang. One that is
        // removed during the round is still told in it.
        std::vector<platform::ComponentPtr<IGarbageNotify>> now;
        {
            const std::lock_guard lock(mutex);
            for (const auto& [cookie, listener] : listeners)
                now.push_back(listener);
        }
        for (const auto& listener : now)
            listener->notify();
    }
};

class DeskStand : public platform::Component<IDeskStand, IDeskStandEvents>
{
public:
    ~DeskStand() override
    {
        stopNotifications();
        // The context may live in another thread, so that thread's event loop deletes it.
        if (m_shared->context)
            m_shared->context->deleteLater();
    }

    std::int32_t advise(IGarbageNotify* listener, std::uint32_t* cookie) override
    {
        if (!listener || !cookie)
            return kPointer;
        const std::lock_guard lock(m_shared->mutex);
        // A QObject belongs to the thread that creates it, here that of the first advise(), and
        // calls queued to it run in that thread's event loop.
        if (!m_shared->context)
            m_shared->context = new QObject;
        *cookie = m_shared->nextCookie++;
        m_shared->listeners.emplace(*cookie, platform::ComponentPtr<IGarbageNotify>(listener));
        return kOk;
    }

    std::int32_t unadvise(std::uint32_t cookie) override
    {
        // Declared before the lock, hence destroyed after it: the listener is let go with the
        // mutex free.
        platform::ComponentPtr<IGarbageNotify> gone;
        const std::lock_guard lock(m_shared->mutex);
        const auto found = m_shared->listeners.find(cookie);
        if (found == m_shared->listeners.end())
            return kFailed;
        gone = std::move(found->second);
        m_shared->listeners.erase(found);
        return kOk;
    }

    std::int32_t startNotifications() override
    {
        if (m_watcher)
            return kOk;
        {
            const std::lock_guard lock(m_shared->mutex);
            // The counts at the start are the baseline, so earlier presses are not told. Taken
            // before the watcher exists, it leaves a press made in between to show up as a
            // difference at the next look.
            m_shared->seen = dockPresses();
        }
        const std::weak_ptr<Listeners> shared = m_shared;
        m_watcher = std::make_unique<ChangeWatcher>([shared] { lookForPresses(shared); });
        return kOk;
    }

    std::int32_t stopNotifications() override
    {
        m_watcher.reset();
        return kOk;
    }

private:
    static void lookForPresses(const std::weak_ptr<Listeners>& weak)
    {
        // Holds the shared state for this look only; the watcher's callback does not keep it
        // alive.
        const std::shared_ptr<Listeners> shared = weak.lock();
        if (!shared)
            return;
        const QMap<QString, int> now = dockPresses();
        int presses = 0;
        QPointer<QObject> context;
        {
            const std::lock_guard lock(shared->mutex);
            // With 3 seen and 5 now, 2 presses are added. A phone not seen before is compared with
            // its own count and adds 0, and a count that fell from 5 to 1 adds 0 too.
            for (auto phone = now.begin(); phone != now.end(); ++phone)
                presses +=
                    std::max(0, phone.value() - shared->seen.value(phone.key(), phone.value()));
            // Replaced under the same lock, so that the next look does not count these presses
            // again. They are used up even when nobody has advised yet and there is no context to
            // tell.
            shared->seen = now;
            context = shared->context;
        }
        for (int press = 0; context && press < presses; ++press)
            QMetaObject::invokeMethod(
                context,
                [weak] {
                    // By the time the queued call runs the stand may be gone; then it does
                    // nothing.
                    if (const auto listeners = weak.lock())
                        listeners->tell();
                },
                Qt::QueuedConnection);
    }

    std::shared_ptr<Listeners> m_shared = std::make_shared<Listeners>();
    std::unique_ptr<ChangeWatcher> m_watcher;
};

} // namespace
} // namespace virtualphone

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == phone::kDeskStandClass)
        return (new virtualphone::DeskStand)->identity();
    return nullptr;
}
