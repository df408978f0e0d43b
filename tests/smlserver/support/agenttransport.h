#pragma once

// The transport object of a test: fixed answers about the phone, and the packages carried to and
// from the virtual phone's sync agent as the sync application carries them. Each package sent is
// put, and the phone's answer is got on the transport's one thread of its own, so that
// ReceiveData never blocks.

#include "smlserver/support/transportbase.h"

#include "phone/api/syncagent.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace smlservertest {

/// Gets the phone's answers, one at a time, on one thread for the transport's whole life: a
/// session of thousands of packages runs on the same threads as one of a few.
class AnswerGetter
{
public:
    AnswerGetter();

    /// Begins to get the agent's next package.
    void request(phone::SAHandle agent);
    /// Waits until no get is under way.
    void waitIdle();
    /// Whether the last get has ended, taking its package (empty when it failed) if so.
    bool take(std::optional<QByteArray>& answer);

private:
    void serve(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    phone::SAHandle m_agent = nullptr;
    bool m_requested = false;
    bool m_answered = false;
    std::optional<QByteArray> m_answer;
    std::jthread m_thread;
};

class AgentTransport : public TransportBase
{
public:
    AgentTransport(const char16_t* serial, std::int16_t version, bool wbxml);
    ~AgentTransport();

    /// The link goes after `count` more packages of the server; later ones fail.
    void dropAfter(int count) { m_dropAfter = count; }
    /// The phone will not take the package that closes the session: the control window hears
    /// that the phone could not be reached, as the sync application's own transport tells it.
    void endSessionAtClose() { m_endsAtClose = true; }
    /// The phone goes, as one that is unplugged: the control window hears that the link was lost,
    /// as the sync application's own transport tells it, and no package goes or comes after it;
    /// from any thread.
    void loseTheLink();
    /// The phone has refused the package that closes the session; from any thread.
    bool closeRefused() const { return m_closeRefused; }

    /// The phone's answers reach the engine only while `ready` holds.
    void holdAnswersUntil(std::function<bool()> ready) { m_answersReady = std::move(ready); }
    /// Runs once the phone has taken the package that closes the session, and so has ended it
    /// and kept its new anchors, before the server goes on.
    void onceThePhoneEnded(std::function<void()> then) { m_phoneEnded = std::move(then); }
    /// Runs as the package that closes the session is about to go to the phone, which has then
    /// not ended the session.
    void beforeThePhoneEnds(std::function<void()> then) { m_phoneEnding = std::move(then); }

    const QByteArrayList& sent() const { return m_sent; }
    /// How many packages have been sent; from any thread.
    int packagesSent() const { return m_packagesSent; }
    const QByteArrayList& received() const { return m_received; }

    QString GetDeviceUniqueID() override { return QString::fromUtf16(m_serial); }
    QString GetDeviceDisplayName() override { return u"Virtual phone"_qs; }
    std::uint32_t GetCustomClientOptions() override { return 0x1000; }
    std::int16_t GetSMLVersion() override { return m_version; }
    std::int16_t GetUseWBXML() override { return m_wbxml ? 1 : 0; }
    std::int32_t SetControlWindowHandle(std::int32_t window) override;
    std::int32_t SendData(QByteArray package, std::int16_t final) override;
    std::int32_t ReceiveData(QByteArray& package) override;

private:
    const char16_t* m_serial;
    std::int16_t m_version;
    bool m_wbxml;
    phone::SAHandle m_agent = nullptr;
    AnswerGetter m_answers;
    QByteArrayList m_sent;
    QByteArrayList m_received;
    std::function<bool()> m_answersReady;
    std::function<void()> m_phoneEnded;
    std::function<void()> m_phoneEnding;
    std::atomic<int> m_packagesSent = 0;
    int m_dropAfter = -1;
    std::atomic<bool> m_linkLost = false;
    bool m_endsAtClose = false;
    std::atomic<bool> m_closeRefused = false;
    std::atomic<std::int32_t> m_controlWindow = 0;
};

} // namespace smlservertest
