/*
 * Answers the sync engine through a chain of lookups made on demand: the monitor gives the
 * handler, the handler gives its device object, and that object's kind, type designator and model
 * name pick a record from the support lists. Handler and record are kept on the first success,
 * while the device object is fetched anew for each call. `Init` comes first, since without a
 * monitor no handler is found. Where a link of the chain is absent, getters fall back to zero,
 * `kKindNone` or empty text, and actions answer E_FAIL or S_FALSE.
 */
#include "quenlo2/transport/deviceconnection.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/transport/connectionmonitor.h"

namespace quenlo2 {

using namespace syncmodel;

namespace {

// Sizes the title table and bounds `GetLogItemTitle`; the cases of `GetLogItemData` have to be
// kept in step with it by hand.
constexpr std::int16_t kLogItemCount = 3;

// The order is that of the cases in `GetLogItemData`: title 2 heads the text that case 2 returns.
const QString kLogItemTitles[kLogItemCount] = {
    u"Pre ConfServer Update"_qs,
    u"Post ConfServer Update"_qs,
    u"Device Capabilities"_qs,
};

} // namespace

// Both pointers are borrowed, so their objects have to live as long as this one is asked anything.
void CDeviceConnection::Init(CDeviceSupport* support, CConnectionMonitor* monitor)
{
    m_support = support;
    m_monitor = monitor;
    // The record belongs to the model of the earlier run's phone; if it stayed, a phone of another
    // model would be answered with the wrong masks and flags.
    m_record = nullptr;
    m_handler = nullptr;
}

// A missing handler is not remembered, so the monitor is asked again at the next call. Once found,
// the handler is used until the next `Init` and has to live that long.
CConnectionHandler* CDeviceConnection::handler()
{
    if (!m_handler && m_monitor)
        m_handler = m_monitor->GetHandler();
    return m_handler;
}

// Not cached, so serial number, kind and name follow whatever device object the handler holds at
// the moment.
CConnectedDeviceObject* CDeviceConnection::deviceObject()
{
    CConnectionHandler* current = handler();
    return current ? current->GetDeviceObject() : nullptr;
}

// Only a hit is kept: while no phone is there, or its model is not listed, each call searches
// again. After a hit the phone is no longer looked at.
CDeviceDetails* CDeviceConnection::record()
{
    if (m_record || !m_support)
        return m_record;
    const CConnectedDeviceObject* device = deviceObject();
    if (!device)
        return nullptr;
    const std::int16_t kind = GetDeviceType();
    // Any other kind gets -1, which skips the search and leaves the record null, so the getters
    // built on it answer zero or empty text.
    const int list = kind == kKindOmaDs         ? kOmaDsList
                     : kind == kKindProprietary ? kProprietaryList
                                                : -1;
    if (list >= 0)
        m_record = m_support->FindSupported(device->typeDesignator, device->modelName, list);
    return m_record;
}

std::int16_t CDeviceConnection::GetDeviceType()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device ? device->kind : kKindNone;
}

QString CDeviceConnection::GetDeviceUniqueID()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device ? device->serialNumber : QString();
}

QString CDeviceConnection::GetDeviceDisplayName()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device ? device->GetDisplayName() : QString();
}

QString CDeviceConnection::GetDeviceFriendlyName_Unused()
{
    return {};
}

std::int32_t CDeviceConnection::SetDeviceFriendlyName_Unused(const QString&)
{
    return S_FALSE;
}

// Zero stands for no known record as well as for an empty mask; a caller cannot tell the two
// apart.
std::int16_t CDeviceConnection::GetDataSupported()
{
    const CDeviceDetails* details = record();
    return details ? std::int16_t(details->supportedDataTypes) : 0;
}

std::int16_t CDeviceConnection::DeviceRequiresPropInit()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device ? device->initialisationRequired : 0;
}

std::int16_t CDeviceConnection::GetAllowAddAsReplace()
{
    const CDeviceDetails* details = record();
    return details ? std::int16_t(details->addAsReplaceMask) : 0;
}

std::uint32_t CDeviceConnection::GetCustomClientOptions()
{
    const CDeviceDetails* details = record();
    return details ? details->customClientOptions : 0;
}

std::int16_t CDeviceConnection::GetDataIsNonDelta()
{
    const CDeviceDetails* details = record();
    return details ? std::int16_t(details->nonDeltaMask) : 0;
}

std::uint32_t CDeviceConnection::GetMaxEmailSize()
{
    const CDeviceDetails* details = record();
    // A negative size wraps to a very large one: -1 comes out as 4294967295.
    return details ? std::uint32_t(std::int32_t(details->maxEmailSize)) : 0;
}

std::int16_t CDeviceConnection::GetSMLVersion()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device ? device->syncMLVersion : 0;
}

std::int16_t CDeviceConnection::GetUseWBXML()
{
    const CConnectedDeviceObject* device = deviceObject();
    return device && device->usesWbxml ? 1 : 0;
}

// Without a handler this gives S_FALSE, which is still a success code; a caller that tests only
// for failure will not notice that nothing was switched.
std::int32_t CDeviceConnection::AllowClientConnections(std::int16_t allow)
{
    CConnectionHandler* current = handler();
    if (!current)
        return S_FALSE;
    current->EnableConnection(allow);
    return S_OK;
}

std::int16_t CDeviceConnection::ConnectionSupportsPropInit()
{
    CConnectionHandler* current = handler();
    return current ? current->ConnectionSupportsPropInit() : 0;
}

std::int32_t CDeviceConnection::OpenConnectionSession(std::int16_t kind,
                                                      std::int16_t phoneInitiated)
{
    CConnectionHandler* current = handler();
    return current ? current->OpenConnectionSession(kind, phoneInitiated) : E_FAIL;
}

std::int32_t CDeviceConnection::CloseConnectionSession(std::int16_t)
{
    CConnectionHandler* current = handler();
    return current ? current->CloseConnectionSession() : E_FAIL;
}

QString CDeviceConnection::GetConnectionTimings()
{
    CConnectionHandler* current = handler();
    return current ? current->GetConnectionTimings() : QString();
}

std::int16_t CDeviceConnection::GetProgressOptions()
{
    CConnectionHandler* current = handler();
    // Starts at zero because the handler only adds bits and may leave the value alone. With just
    // 0x0400 added the caller gets 1024.
    std::uint16_t flags = 0;
    if (current)
        current->GetProgressOptions(flags);
    return std::int16_t(flags);
}

std::int16_t CDeviceConnection::GetLogItemCount()
{
    return kLogItemCount;
}

QString CDeviceConnection::GetLogItemTitle(std::int16_t index)
{
    // An index outside 0 to 2, such as -1 or 3, gives empty text instead of reading past the
    // table.
    return index >= 0 && index < kLogItemCount ? kLogItemTitles[index] : QString();
}

// The texts live in the model's record, so without one even a valid index gives empty text, though
// its title is still available.
QString CDeviceConnection::GetLogItemData(std::int16_t index)
{
    const CDeviceDetails* details = record();
    if (!details)
        return {};
    switch (index) {
    case 0:
        return details->preUpdateReport;
    case 1:
        return details->postUpdateReport;
    case 2:
        return details->capabilityText;
    default:
        return {};
    }
}

QString CDeviceConnection::GetLastErrorText()
{
    CConnectionHandler* current = handler();
    return current ? current->GetLastErrorText() : QString();
}

std::int32_t CDeviceConnection::ClearLastErrorText()
{
    CConnectionHandler* current = handler();
    if (!current)
        return S_FALSE;
    current->ClearLastErrorText();
    return S_OK;
}

std::int32_t CDeviceConnection::LaunchProprietaryInitiation(const QString& text,
                                                            std::int16_t* value)
{
    CConnectionHandler* current = handler();
    if (!current)
        return E_FAIL;
    // A null `value` is passed on as 0. Otherwise the number goes in and comes back through the
    // local copy, even when the call fails.
    std::int16_t passed = value ? *value : 0;
    const HRESULT result = current->LaunchProprietaryInitiation(text, passed);
    if (value)
        *value = passed;
    return result;
}

std::int32_t CDeviceConnection::SetControlWindowHandle(std::int32_t window)
{
    CConnectionHandler* current = handler();
    if (!current)
        return E_FAIL;
    // Going through the unsigned type first keeps a handle with its top bit set from being
    // sign-extended: -2147483648 becomes 0x80000000.
    current->SetHostWindow(platform::WindowHandle(std::uint32_t(window)));
    return S_OK;
}

// The handler takes ownership of the stream. S_OK may mean only that the package was queued, as in
// a session that the phone started.
std::int32_t CDeviceConnection::SendData(QByteArray package, std::int16_t final)
{
    CConnectionHandler* current = handler();
    if (!current)
        return E_FAIL;
    return current->SendPackage(std::make_unique<CByteStream>(std::move(package)), final);
}

// `package` is written only on success; after E_FAIL it still holds what the caller put there.
std::int32_t CDeviceConnection::ReceiveData(QByteArray& package)
{
    CConnectionHandler* current = handler();
    if (!current)
        return E_FAIL;
    const std::unique_ptr<CByteStream> received = current->ReceivePackage();
    if (!received)
        return E_FAIL;
    package = received->bytes();
    return S_OK;
}

// S_OK is zero, so the answer has to be tested as a result code and not as a truth value.
std::int32_t CDeviceConnection::IsConnected()
{
    CConnectionHandler* current = handler();
    return current && current->IsConnected() ? S_OK : E_FAIL;
}

std::uint32_t CDeviceConnection::GetSupportedPIMs()
{
    const CDeviceDetails* details = record();
    return details ? details->supportedPCApplications : 0;
}

std::uint32_t CDeviceConnection::GetRunFlags()
{
    const CDeviceDetails* details = record();
    return details ? std::uint32_t(details->runFlags) : 0;
}

bool CDeviceConnection::TerminateMessageRequired()
{
    CConnectionHandler* current = handler();
    return current && current->TerminateMessageRequired();
}

} // namespace quenlo2
