#include "virtualphone/sarvel/serversession.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/clientsession.h"

#include <QObject>
#include <QThread>

namespace virtualphone {
namespace {

using namespace phone;

constexpr char kCheckpoint[] = "ServerPackageCallback";

/// The requests of the phones that are plugged in, by serial number.
QMap<QString, int> syncRequests()
{
    QMap<QString, int> requests;
    for (const PhoneState& phone : loadPhones()) {
        if (phone.plugged && phone.model->syncKind == SyncKind::SyncML)
            requests.insert(phone.serial, phone.syncRequests);
    }
    return requests;
}

} // namespace

Code ServerSession::setCallbacks(std::uint32_t action, ServerPackageCallback packages,
                                 ServerStatusCallback statuses)
{
    if (action == kAgentUnregister) {
        close();
        return SARV_OK;
    }
    if (action != kAgentRegister)
        return ESARV_INVALID_PARAMETER;
    if (!packages || !statuses)
        return ESARV_INVALID_POINTER;
    {
        const std::lock_guard lock(m_mutex);
        if (m_packages)
            return ESARV_ALREADY_REGISTERED;
        m_packages = packages;
        m_statuses = statuses;
        m_context = new QObject;
        m_seenRequests = syncRequests();
    }
    watch();
    return SARV_OK;
}

Code ServerSession::endSession()
{
    m_isEnding = true;
    return SARV_OK;
}

void ServerSession::close()
{
    std::unique_ptr<ChangeWatcher> watcher;
    {
        const std::lock_guard lock(m_mutex);
        watcher = std::move(m_watcher);
        m_packages = nullptr;
        m_statuses = nullptr;
        if (m_context)
            m_context->deleteLater();
        m_context = nullptr;
    }
    m_isEnding = true;
}

void ServerSession::watch()
{
    const std::weak_ptr<ServerSession> self = weak_from_this();
    auto watcher = std::make_unique<ChangeWatcher>([self] {
        if (const auto session = self.lock())
            session->lookForRequests();
    });
    const std::lock_guard lock(m_mutex);
    m_watcher = std::move(watcher);
}

void ServerSession::lookForRequests()
{
    const QMap<QString, int> now = syncRequests();
    QStringList asking;
    QPointer<QObject> context;
    {
        const std::lock_guard lock(m_mutex);
        for (auto request = now.begin(); request != now.end(); ++request) {
            if (request.value() > m_seenRequests.value(request.key(), request.value()))
                asking.append(request.key());
        }
        for (auto request = now.begin(); request != now.end(); ++request)
            m_seenRequests[request.key()] = request.value();
        context = m_context;
    }
    if (!context)
        return;
    const std::weak_ptr<ServerSession> self = weak_from_this();
    for (const QString& serial : asking) {
        QMetaObject::invokeMethod(
            context,
            [self, serial] {
                if (const auto session = self.lock())
                    session->runSession(serial);
            },
            Qt::QueuedConnection);
    }
}

void ServerSession::runSession(const QString& serial)
{
    ServerPackageCallback packages = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (m_isRunning || !m_packages)
            return;
        m_isRunning = true;
        packages = m_packages;
    }
    m_isEnding = false;

    const std::u16string wide = serial.toStdU16String();
    PhoneDeviceRecord device;
    device.serialNumber = const_cast<char16_t*>(wide.c_str());
    std::uint32_t length = 0;
    std::uint8_t* reply = nullptr;
    const Code answer = packages(&device, kSessionRequest, 0, nullptr, &length, &reply, 0);
    updatePhone(serial, [answer](PhoneState& state) {
        state.sessionRefusal = answer == SARV_OK ? 0 : answer;
    });
    if (answer == SARV_OK)
        runMessages(device);
    else
        heap::release(reply);

    const std::lock_guard lock(m_mutex);
    m_isRunning = false;
}

bool ServerSession::runMessages(const PhoneDeviceRecord& device)
{
    const auto link = PhoneLink::open(device.serialNumber, nullptr, kCheckpoint);
    if (!link) {
        report(device, link.error());
        return false;
    }
    const PhoneLink::State state = (*link)->state();
    syncml::ClientSession session(*state, syncml::ClientSettings::of(*state));
    syncml::ClientSession::Reply next = session.start();
    while (next && *next && !m_isEnding) {
        if (const Code code = (*link)->enter(kCheckpoint); failed(code)) {
            report(device, code);
            return false;
        }
        ServerPackageCallback packages = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            packages = m_packages;
        }
        if (!packages)
            return false;
        const QByteArray& message = **next;
        std::uint32_t length = 0;
        std::uint8_t* reply = nullptr;
        const Code answer = packages(&device, kSessionPackage, std::uint32_t(message.size()),
                                     reinterpret_cast<const std::uint8_t*>(message.constData()),
                                     &length, &reply, 0);
        const QByteArray answered(reinterpret_cast<const char*>(reply), reply ? length : 0);
        heap::release(reply);
        // The server may have ended the session from inside the callback.
        if (answer != SARV_OK || answered.isEmpty() || m_isEnding)
            return false;
        next = session.receive(answered);
    }
    if (!next) {
        report(device, next.error());
        return false;
    }
    return true;
}

void ServerSession::report(const PhoneDeviceRecord& device, Code status)
{
    ServerStatusCallback statuses = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        statuses = m_statuses;
    }
    if (statuses)
        statuses(&device, status);
}

} // namespace virtualphone
