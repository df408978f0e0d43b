/*
 * Carries the server's packages to the virtual phone's sync agent and brings the phone's answers
 * back. SendData puts a package and asks AnswerGetter for the answer, which its thread gets while
 * the caller goes on; ReceiveData later takes it or fails at once. The agent serves one call at a
 * time, so SendData and the destructor wait for a running get first. A lost link and a refused
 * close are also posted to the control window.
 */
#include "smlserver/support/agenttransport.h"

#include "platform/messages/windowmessages.h"
#include "syncmodel/results.h"

namespace smlservertest {

namespace {

constexpr std::uint32_t kPutSeconds = 30;
constexpr std::uint32_t kGetSeconds = 30;
/// The message number of a phone that takes no more packages, for no reason the link names.
constexpr std::int64_t kPhoneUnreachable = 4002;
/// The message number of a link that was lost while a session went on.
constexpr std::int64_t kConnectionLost = 4006;

// No value means that the get failed; an empty package is still a value. The bytes are copied
// because the agent's buffer is freed before the return.
std::optional<QByteArray> getPackage(phone::SAHandle agent)
{
    std::uint32_t length = 0;
    std::uint8_t* package = nullptr;
    if (phone::failed(phone::SARVSAGetPackage(agent, &length, &package, kGetSeconds, 0)))
        return std::nullopt;
    QByteArray bytes(reinterpret_cast<const char*>(package), qsizetype(length));
    phone::SARVSAFreePackage(package);
    return bytes;
}

} // namespace

// The thread starts here and uses the mutex and the flags at once, so m_thread has to stay the
// last member: it is built after them and joined before they go.
AnswerGetter::AnswerGetter()
    : m_thread([this](std::stop_token stop) { serve(stop); })
{}

void AnswerGetter::request(phone::SAHandle agent)
{
    const std::lock_guard lock(m_mutex);
    m_agent = agent;
    m_requested = true;
    // An answer nobody took is dropped, so that take cannot pass it off as the answer to the new
    // request.
    m_answered = false;
    m_answer.reset();
    m_changed.notify_all();
}

void AnswerGetter::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_requested; });
}

bool AnswerGetter::take(std::optional<QByteArray>& answer)
{
    const std::lock_guard lock(m_mutex);
    if (!m_answered)
        return false;
    m_answered = false;
    answer = std::move(m_answer);
    m_answer.reset();
    return true;
}

void AnswerGetter::serve(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [this] { return m_requested; })) {
        const phone::SAHandle agent = m_agent;
        // The lock is open during the slow get, so take never waits for the phone. m_requested
        // stays set until the answer is stored, which is what waitIdle relies on.
        lock.unlock();
        std::optional<QByteArray> answer = getPackage(agent);
        lock.lock();
        m_answer = std::move(answer);
        m_answered = true;
        m_requested = false;
        m_changed.notify_all();
    }
}

AgentTransport::AgentTransport(const char16_t* serial, std::int16_t version, bool wbxml)
    : m_serial(serial)
    , m_version(version)
    , m_wbxml(wbxml)
{
    phone::SARVInitializeAPI(phone::kSarvelApiVersion, u"Kavrel", nullptr);
    std::uint32_t options = 1;
    std::uint32_t reserved = 0;
    phone::SARVOpenSA(serial, phone::kSyncAgentSyncML, &options, &m_agent, &reserved);
}

AgentTransport::~AgentTransport()
{
    if (m_agent) {
        // Cancelling ends a running get early; the handle may be closed only once the getter's
        // thread has left it.
        phone::SARVSACancelPackage(m_agent);
        m_answers.waitIdle();
        phone::SARVCloseSA(m_agent);
    }
    phone::SARVTerminateAPI(nullptr);
}

std::int32_t AgentTransport::SetControlWindowHandle(std::int32_t window)
{
    m_controlWindow = window;
    return 0;
}

void AgentTransport::loseTheLink()
{
    m_linkLost = true;
    platform::postMessage(platform::WindowHandle(std::uint32_t(m_controlWindow)),
                          kTransportErrorMessage, kTransportErrorWParam,
                          kTransportErrorPhoneSession | kConnectionLost);
}

std::int32_t AgentTransport::SendData(QByteArray package, std::int16_t final)
{
    // m_dropAfter is -1 for no limit. With 2, two packages go and the third fails.
    if (!m_agent || m_dropAfter == 0 || m_linkLost)
        return syncmodel::E_FAIL;
    if (final && m_endsAtClose) {
        platform::postMessage(platform::WindowHandle(std::uint32_t(m_controlWindow)),
                              kTransportErrorMessage, kTransportErrorWParam,
                              kTransportErrorPhoneSession | kPhoneUnreachable);
        m_closeRefused = true;
        return syncmodel::E_FAIL;
    }
    if (final && m_phoneEnding)
        m_phoneEnding();
    if (m_dropAfter > 0)
        --m_dropAfter;
    m_answers.waitIdle();
    m_sent.append(package);
    ++m_packagesSent;
    const phone::Code put = phone::SARVSAPutPackage(
        m_agent, std::uint32_t(package.size()),
        reinterpret_cast<const std::uint8_t*>(package.constData()), kPutSeconds, 0);
    if (phone::failed(put))
        return syncmodel::E_FAIL;
    if (!final)
        m_answers.request(m_agent);
    else if (m_phoneEnded)
        m_phoneEnded();
    return 0;
}

std::int32_t AgentTransport::ReceiveData(QByteArray& package)
{
    if (m_linkLost || (m_answersReady && !m_answersReady()))
        return syncmodel::E_FAIL;
    std::optional<QByteArray> answer;
    // E_FAIL stands for "no answer yet" as well as for a failed get.
    if (!m_answers.take(answer) || !answer)
        return syncmodel::E_FAIL;
    m_received.append(*answer);
    package = *answer;
    return 0;
}

} // namespace smlservertest
