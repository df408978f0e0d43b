#include "quenlo2/transport/spoofconnectionhandler.h"

namespace quenlo2 {

using namespace syncmodel;

namespace {

struct MadeUpPhone
{
    const char16_t* name;
    const char16_t* modelCode;
    const char16_t* serialNumber;
    std::int16_t kind;
    std::int16_t usesWbxml;
};

constexpr MadeUpPhone kMadeUpPhones[] = {
    {u"Trial Phone One", u"TRIAL-1", u"990000000000011", kKindOmaDs, 1},
    {u"Trial Phone Two", u"TRIAL-2", u"990000000000029", kKindProprietary, 0},
};

} // namespace

CSpoofConnectionHandler::CSpoofConnectionHandler(std::int16_t fakeDevice)
    : m_fakeDevice(fakeDevice)
{}

CSpoofConnectionHandler::~CSpoofConnectionHandler()
{
    m_fakeDevice = 0;
}

HRESULT CSpoofConnectionHandler::Start(int selectNow)
{
    CConnectionHandler::Start(selectNow);
    Connect(0);
    return IsStarted() ? S_OK : S_FALSE;
}

HRESULT CSpoofConnectionHandler::FillDeviceObject(CConnectedDeviceObject* object)
{
    if (!object || (m_fakeDevice != 1 && m_fakeDevice != 2))
        return S_OK;
    const MadeUpPhone& phone = kMadeUpPhones[m_fakeDevice - 1];
    object->displayName = QString::fromUtf16(phone.name);
    object->typeDesignator = QString::fromUtf16(phone.modelCode);
    object->serialNumber = QString::fromUtf16(phone.serialNumber);
    object->deviceIdentifier = 0;
    object->kind = phone.kind;
    object->usesWbxml = phone.usesWbxml;
    return S_OK;
}

} // namespace quenlo2
