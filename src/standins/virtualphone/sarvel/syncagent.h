#pragma once

#include "phone/api/syncagent.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/syncml/client/clientsession.h"

#include <condition_variable>
#include <deque>
#include <set>

namespace virtualphone {

/// A session that the PC starts with the phone's SyncML client. Its client takes each package
/// when it is put and has its answer ready for the next get.
class SyncAgent : public HandleObject
{
public:
    explicit SyncAgent(std::shared_ptr<PhoneLink> link);

    phone::Code setNotify(std::uint32_t action, phone::SANotifyCallback callback);
    phone::Code put(QByteArrayView package, std::uint32_t timeout);
    phone::Code get(std::uint32_t* length, std::uint8_t** package, std::uint32_t timeout);
    /// Ends the calls that block; answers SARV_OK also when none does.
    phone::Code cancel();

    void close() override;

private:
    using Work = std::function<phone::Code(std::stop_token)>;

    /// Runs `work`, which may block, while the notify callback comes at its interval; its refusal,
    /// a cancel and the close all stop the work.
    phone::Code block(std::uint32_t parameter, const Work& work);
    /// Gives the package to the session; `changedItems` tells whether the phone stored any of the
    /// server's changes from it.
    phone::Code takePackage(QByteArrayView package, bool& changedItems);
    phone::Code waitForReply(std::stop_token stop, std::chrono::seconds timeout, QByteArray& reply);

    const std::shared_ptr<PhoneLink> m_link;
    std::unique_ptr<syncml::ClientSession> m_session; ///< Used only under m_callMutex.

    std::mutex m_callMutex; ///< One put or get at a time.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    phone::SANotifyCallback m_notify = nullptr;
    std::set<std::stop_source*> m_blocking;
    std::deque<QByteArray> m_replies;
    phone::Code m_failure = phone::SARV_OK; ///< Of the session, once it has failed.
    bool m_isClosed = false;
};

} // namespace virtualphone
