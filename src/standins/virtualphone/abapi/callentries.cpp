// Call control (CCAPI). A call that is made is recorded, for "vphone dump" to show; one that
// rings ("vphone ring") is told to the listeners, and can be answered and released.

#include "phone/api/calls.h"
#include "phone/api/conversions.h"
#include "virtualphone/abapi/statewatch.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/listenerlist.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/core/phonestore.h"

using namespace virtualphone;
using phone::CallHandle;
using phone::Code;
using phone::ESARV_INVALID_PARAMETER;
using phone::SARV_OK;

namespace {

// Allocated and not deleted, so no static destructor takes the family down at process exit while
// other threads may still be using it.
Family& family = *new Family;

constexpr std::uint8_t kOnlyCallId = 1;

bool isRinging(const PhoneCall& call)
{
    return call.state == phone::kCallIncoming || call.state == phone::kCallWaiting;
}

/// What a listener hears of a call; valid while `call` lives.
class CallNotice
{
public:
    // The info points into m_entries, and the entries point at text that belongs to the call, so a
    // notice must outlive neither the call nor be copied and used after its source is gone.
    explicit CallNotice(const PhoneCall& call)
    {
        if (!call.name.isEmpty())
            m_entries.push_back({.kind = phone::kCallEntryName, .text = phone::wide(call.name)});
        if (!call.number.isEmpty())
            m_entries.push_back(
                {.kind = phone::kCallEntryNumber, .text = phone::wide(call.number)});
        m_info.callId = std::uint8_t(call.id);
        m_info.state = std::uint8_t(call.state);
        m_info.entryCount = std::uint8_t(m_entries.size());
        // Taken after the last push_back, since a growing vector moves its elements. A call with a
        // number and no name gives one entry.
        m_info.entries = m_entries.data();
    }

    const phone::CallInfo* info() const { return &m_info; }

private:
    std::vector<phone::CallEntry> m_entries;
    phone::CallInfo m_info;
};

// One open handle's view of the phone's call. Entry points act on it from the callers' threads,
// while the watch reports changes of the phone's state to the listeners through tell().
class CallSession : public HandleObject
{
public:
    // The parameter is moved from at once, so the later initialisers read m_link, which is
    // declared first and therefore set first. m_seen starts as the call at opening, so a call that
    // already rings then is not news to tell().
    explicit CallSession(std::shared_ptr<PhoneLink> link)
        : m_link(std::move(link))
        , m_ticket(m_link->serial(), "calls")
        , m_seen(m_link->state()->call)
        , m_watch(
              m_link, [this](const PhoneState& state) { tell(state.call); },
              [this] {
                  m_listeners.notify(
                      [](phone::ICCAPINotify* listener) { listener->OnConnectionLost(); });
              })
    {}

    // The watch runs only while somebody listens. The list is looked at after the action whatever
    // its code, so a refused action leaves the watch in step with the list too.
    Code apply(std::uint32_t action, phone::ICCAPINotify* listener)
    {
        const Code code = m_listeners.apply(action, listener);
        if (m_listeners.isEmpty())
            m_watch.stop();
        else
            m_watch.start();
        return code;
    }

    /// Answering connects a ringing call; releasing rejects it or ends it.
    Code change(const char* function, std::uint32_t callId, bool answer) const
    {
        if (const Code code = m_link->enter(function, m_closing.get_token()); code != SARV_OK)
            return code;
        // Stays the answer unless one of the permitted changes below is made: a wrong identifier,
        // answering a connected call or releasing an ended one all leave the call as it was.
        Code code = ESARV_INVALID_PARAMETER;
        // The state is checked and changed inside the same update, on the state that the update
        // hands over, not on an earlier reading that may be out of date.
        updatePhone(m_link->serial(), [&](PhoneState& state) {
            PhoneCall& call = state.call;
            if (call.id != callId)
                return;
            if (answer && isRinging(call)) {
                call.state = phone::kCallConnected;
                code = SARV_OK;
            } else if (!answer && (isRinging(call) || call.state == phone::kCallConnected)) {
                // The right side still sees the old state: a ringing call becomes rejected, a
                // connected one released.
                call.state = isRinging(call) ? phone::kCallRejected : phone::kCallReleased;
                code = SARV_OK;
            }
        });
        return code;
    }

    // Making a call only adds the number and the time, in UTC, to the item store. PhoneState::call
    // is not set here, so the new call does not become one that can be answered or released.
    Code dial(const QString& number) const
    {
        if (const Code code = m_link->enter("CCAPI_CreateCall", m_closing.get_token());
            code != SARV_OK)
            return code;
        ItemStore store(m_link->serial());
        return store.transact([&] {
            store.addCall({number, QDateTime::currentDateTimeUtc()});
            return SARV_OK;
        });
    }

    void close() override
    {
        // Requested first, so that calls which entered with this token learn of the closing before
        // the watch is stopped. The listeners go last, once the watch has been told to stop
        // calling them.
        m_closing.request_stop();
        m_watch.stop();
        m_listeners.clear();
    }

private:
    /// On the watch's thread alone.
    void tell(const PhoneCall& call)
    {
        // The watch hands over the whole state, so a change elsewhere, such as in the battery, can
        // arrive with the same call; the comparison keeps it from the listeners.
        if (call == m_seen)
            return;
        m_seen = call;
        const CallNotice notice(call);
        // The notice lives on this stack frame. A listener that needs the details after
        // OnCallNotify returns has to copy them.
        m_listeners.notify(
            [&](phone::ICCAPINotify* listener) { listener->OnCallNotify(0, 0, 0, notice.info()); });
    }

    const std::shared_ptr<PhoneLink> m_link;
    const HandleTicket m_ticket;
    std::stop_source m_closing;
    PhoneCall m_seen;
    ListenerList<phone::ICCAPINotify*> m_listeners;
    // Declared last and so destroyed first, before the listeners and m_seen that its callbacks
    // use.
    StateWatch m_watch;
};

} // namespace

VIRTUALPHONE_ENTRY(CCAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(CCAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(CCAPI_GetAPIVersion)(std::uint32_t* version)
{
    if (!version)
        return ESARV_INVALID_PARAMETER;
    *version = phone::kCallApiVersion;
    return SARV_OK;
}

// The handle is cleared before anything can fail, so a caller finds null after every error except
// that of a null handle pointer. Whether the phone has calls is known only once the link is open.
VIRTUALPHONE_ENTRY(CCAPI_OpenHandle)
(const char16_t* serial, std::uint32_t* media, std::uint32_t, CallHandle* handle)
{
    if (!handle)
        return ESARV_INVALID_PARAMETER;
    *handle = nullptr;
    const auto link = PhoneLink::open(serial, media, "CCAPI_OpenHandle");
    if (!link)
        return link.error();
    if (!(*link)->state()->has(Calls))
        return phone::ESARV_NOT_SUPPORTED_DEVICE;
    *handle = family.open<CallHandle>(std::make_shared<CallSession>(*link));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(CCAPI_CloseHandle)(CallHandle handle)
{
    return family.close<CallSession>(handle);
}

VIRTUALPHONE_ENTRY(CCAPI_CreateCall)
(CallHandle handle, std::uint32_t, std::uint32_t, const phone::CallRequest* request,
 std::uint8_t* callId, std::uint32_t* cause)
{
    // The handle is checked before the request, so a bad handle is reported as such even when the
    // request is null. Both of these early returns leave callId and cause unwritten.
    const auto session = family.find<CallSession>(handle);
    if (!session)
        return phone::ESARV_INVALID_HANDLE;
    if (!request || !request->number || !*request->number)
        return ESARV_INVALID_PARAMETER;

    const Code code = session->dial(phone::fromWide(request->number));
    // Each recorded call gets the same identifier, 1; a failed one gives 0. Both outputs are
    // optional.
    if (callId)
        *callId = code == SARV_OK ? kOnlyCallId : 0;
    if (cause)
        *cause = 0;
    return code;
}

VIRTUALPHONE_ENTRY(CCAPI_AnswerCall)
(CallHandle handle, std::uint32_t, std::uint32_t callId, std::uint32_t* cause)
{
    // Cleared before the handle is looked up, so it reads 0 even when the handle turns out to be
    // invalid.
    if (cause)
        *cause = 0;
    return family.with<CallSession>(handle, [&](const CallSession& session) {
        return session.change("CCAPI_AnswerCall", callId, true);
    });
}

VIRTUALPHONE_ENTRY(CCAPI_ReleaseCall)
(CallHandle handle, std::uint32_t, std::uint32_t callId, std::uint32_t* cause)
{
    if (cause)
        *cause = 0;
    return family.with<CallSession>(handle, [&](const CallSession& session) {
        return session.change("CCAPI_ReleaseCall", callId, false);
    });
}

VIRTUALPHONE_ENTRY(CCAPI_RegisterNotifyIF)
(CallHandle handle, std::uint32_t action, phone::ICCAPINotify* listener)
{
    return family.with<CallSession>(
        handle, [&](CallSession& session) { return session.apply(action, listener); });
}
