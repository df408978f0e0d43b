#include "tessaly/model/phone/phonedevice.h"

#include "phone/devicemanager.h"

namespace {
const QString kModelThatCannotSave = u"TK-83"_qs;
}

CPhoneDevice::CPhoneDevice(QObject* parent)
    : QObject(parent)
{}

bool CPhoneDevice::ReadDeviceInfo(const QString& serial)
{
    const auto devices = phone::DeviceManager::open();
    if (!devices)
        return false;
    if (const auto device = devices->device(serial)) {
        m_serial = device->serial;
        m_friendlyName = device->friendlyName;
        m_model = device->model;
        if (m_model == kModelThatCannotSave)
            m_canSaveMessages = false;
    }

    phone::DeviceGeneralRecord* general = nullptr;
    const std::u16string wide = serial.toStdU16String();
    if (phone::failed(phone::SARVGetDeviceInfo(devices->handle(), wide.c_str(), phone::kInfoGeneral,
                                               reinterpret_cast<void**>(&general)))
        || !general)
        return false;
    m_generalInfoType = general->deviceType == phone::kDeviceTypeBasic;
    phone::SARVFreeDeviceInfoStructure(phone::kInfoGeneral, general);
    return true;
}
