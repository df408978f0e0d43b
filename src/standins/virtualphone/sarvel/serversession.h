#pragma once

#include "phone/api/syncagent.h"
#include "virtualphone/core/changes.h"
#include "virtualphone/core/family.h"

#include <QMap>
#include <QPointer>

#include <atomic>

class QObject;

namespace virtualphone {

/// Takes the sessions that phones start, for the server that opened it: when a phone's user asks
/// for a sync, the package callback hears of it on the thread that registered the callbacks, and
/// then gets the phone's messages one by one.
class ServerSession : public HandleObject, public std::enable_shared_from_this<ServerSession>
{
public:
    phone::Code setCallbacks(std::uint32_t action, phone::ServerPackageCallback packages,
                             phone::ServerStatusCallback statuses);
    /// Ends the phone's session after the callback that runs, if any.
    phone::Code endSession();

    void close() override;

private:
    void watch();
    void lookForRequests();
    /// On the registering thread.
    void runSession(const QString& serial);
    bool runMessages(const phone::PhoneDeviceRecord& device);
    void report(const phone::PhoneDeviceRecord& device, phone::Code status);

    std::mutex m_mutex;
    phone::ServerPackageCallback m_packages = nullptr;
    phone::ServerStatusCallback m_statuses = nullptr;
    QPointer<QObject> m_context; ///< Lives on the registering thread.
    QMap<QString, int> m_seenRequests;
    std::unique_ptr<ChangeWatcher> m_watcher;
    std::atomic<bool> m_isEnding = false;
    bool m_isRunning = false;
};

} // namespace virtualphone
