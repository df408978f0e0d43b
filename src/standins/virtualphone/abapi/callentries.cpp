// Call control (CCAPI). A call that is made is recorded, for "vphone dump" to show.

#include "phone/api/calls.h"
#include "phone/api/conversions.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/phonelink.h"

using namespace virtualphone;
using phone::CallHandle;
using phone::Code;
using phone::ESARV_INVALID_PARAMETER;
using phone::SARV_OK;

namespace {

Family& family = *new Family;

constexpr std::uint8_t kOnlyCallId = 1;

class CallSession : public HandleObject
{
public:
    explicit CallSession(std::shared_ptr<PhoneLink> link)
        : m_link(std::move(link))
        , m_ticket(m_link->serial(), "calls")
    {}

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

    void close() override { m_closing.request_stop(); }

private:
    const std::shared_ptr<PhoneLink> m_link;
    const HandleTicket m_ticket;
    std::stop_source m_closing;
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
    const auto session = family.find<CallSession>(handle);
    if (!session)
        return phone::ESARV_INVALID_HANDLE;
    if (!request || !request->number || !*request->number)
        return ESARV_INVALID_PARAMETER;

    const Code code = session->dial(phone::fromWide(request->number));
    if (callId)
        *callId = code == SARV_OK ? kOnlyCallId : 0;
    if (cause)
        *cause = 0;
    return code;
}
