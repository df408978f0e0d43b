#include "quenlo2/devices/kavrelhelper.h"

#include "phone/api/confserver.h"
#include "phone/devicemanager.h"
#include "phone/info/confserverclient.h"
#include "platform/componentfactory.h"

namespace quenlo2 {
namespace {

const QString kSyncMLObject = u"SyncML"_qs;
const QString kDesktopSyncService = u"SyncSolutions#DesktopSync"_qs;

int kindOfType(const QString& type)
{
    if (type == u"application/vnd.syncml.ds.notification")
        return kTransportWbxml12;
    if (type == u"application/vnd.syncml+wbxml" || type == u"application/vnd.syncml-wbxml")
        return kTransportWbxml11;
    if (type == u"application/vnd.syncml+xml" || type == u"application/vnd.syncml-xml")
        return kTransportXml11;
    return kTransportNone;
}

} // namespace

QString CKavrelHelper::GetConfigValue(const QString& key)
{
    if (key.isEmpty())
        return {};
    phone::CConfServerClient client;
    if (!client.Open({}, false))
        return {};
    return client.GetConfigValue(key);
}

QString CKavrelHelper::GetCapabilityText(const QString& serialNumber)
{
    if (serialNumber.isEmpty())
        return {};
    phone::CConfServerClient client;
    if (!client.Open({}, false))
        return {};
    return client.GetCapabilityText(serialNumber);
}

std::int32_t CKavrelHelper::GetDeviceServiceValue(const QString& serialNumber, QString& value)
{
    const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return manager.error();
    const phone::Result<QString> answer = manager->property(serialNumber, kDesktopSyncService);
    if (answer && !answer->isEmpty())
        value = *answer;
    return 0;
}

int CKavrelHelper::GetDeviceConnectionValue(const QString& serialNumber)
{
    const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return -1;
    // A phone that has just come is found only in a fresh list.
    if (phone::failed(phone::SARVRefreshDeviceList(manager->handle(), 0)))
        return -1;
    const phone::Result<phone::Device> device = manager->device(serialNumber);
    if (!device || device->connections.empty())
        return -1;
    return int(device->connections.front().deviceId);
}

bool CKavrelHelper::IsDeviceListed(int deviceIdentifier)
{
    const phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open();
    if (!manager)
        return false;
    const phone::Result<std::vector<phone::Device>> devices = manager->devices();
    if (!devices)
        return false;
    for (const phone::Device& device : *devices) {
        for (const phone::DeviceConnection& connection : device.connections) {
            if (int(connection.deviceId) == deviceIdentifier)
                return true;
        }
    }
    return false;
}

int CKavrelHelper::GetSyncMLKind(const phone::CConfServerClient* client, const QString& phoneId)
{
    if (!client || phoneId.isEmpty())
        return kTransportNone;
    const int kind = kindOfType(client->GetObjectType(phoneId, kSyncMLObject));
    if (kind != kTransportXml11 && kind != kTransportWbxml11)
        return kind;
    if (client->GetObjectVersion(phoneId, kSyncMLObject) != u"1.2")
        return kind;
    return kind == kTransportWbxml11 ? kTransportWbxml12 : kTransportXml12;
}

void CKavrelHelper::UpdateDailyTimeStamp()
{
    const auto stamp =
        platform::createComponent(phone::kTimeStampClass).as<phone::IDailyTimeStamp>();
    if (!stamp)
        return;
    const std::optional<QDateTime> stored = stamp->storedDate();
    const QDateTime now = QDateTime::currentDateTime();
    if (stored && now.addDays(-1) >= *stored)
        stamp->storeDate(now);
}

} // namespace quenlo2
