/*
 * Puts a virtual phone behind a real transport, so that tests can run sessions without a device.
 * Both constructors end in startTheTransport, which loads the table of supported devices and hands
 * it to the monitor and the transport; connectPhone then completes the model's records, fills a
 * device object and announces it to handler and monitor. The monitor is stopped again in the
 * destructor. The failed expectations of the start are reported to the running test but do not
 * stop it.
 */
#include "phonetransport.h"

#include "quenlo2/devices/capabilityupdate.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/devices/supporteddevices.h"

using namespace quenlo2;

PhoneLink::PhoneLink(const QString& model)
    : m_phone({QStringLiteral("--model"), model})
    , m_model(model)
    , m_transport(new CDeviceConnection)
{
    startTheTransport();
}

PhoneLink::PhoneLink(const QString& model, const QString& serial)
    : m_phone(support::VirtualPhone::existing(serial))
    , m_model(model)
    , m_transport(new CDeviceConnection)
{
    startTheTransport();
}

// The table is loaded and the handler set before StartHandler, so the monitor starts with both in
// place.
void PhoneLink::startTheTransport()
{
    EXPECT_GT(LoadSupportedDevices(m_support, SupportedDevicesPath()), 0);
    m_monitor.SetHandler(&m_handler);
    CSarvelConnectionHandler::SetCurrentHandler(&m_handler);
    EXPECT_EQ(m_monitor.StartHandler(&m_support, 0), 0);
    m_transport->Init(&m_support, &m_monitor);
}

// Members are destroyed only after this body, so the monitor stops and lets go of the handler
// while the handler still exists.
PhoneLink::~PhoneLink()
{
    m_monitor.StopHandler();
    m_monitor.SetHandler(nullptr);
}

// OMA DS wins when its update left a transport type above 0 and its list has the model; otherwise
// the proprietary list decides. With neither, no device object is created and nothing is
// announced.
bool PhoneLink::connectPhone()
{
    const QString serial = m_phone.serial();
    // Stays 0, which rules out OMA DS, unless the second update writes a type.
    int transportType = 0;
    UpdateCapabilities(&m_support, kProprietaryList, m_model, serial, nullptr);
    UpdateCapabilities(&m_support, kOmaDsList, m_model, serial, &transportType);
    CConnectedDeviceObject* device = nullptr;
    if (transportType > 0 && m_support.FindSupported(m_model, {}, kOmaDsList)) {
        device = m_handler.CreateDeviceObject();
        device->kind = kKindOmaDs;
        device->SetSyncMLFlavour(transportType);
    } else if (m_support.FindSupported(m_model, {}, kProprietaryList)) {
        device = m_handler.CreateDeviceObject();
        device->kind = kKindProprietary;
    }
    if (!device)
        return false;
    device->modelName = m_model;
    device->typeDesignator = m_model;
    device->serialNumber = serial;
    device->deviceIdentifier = CKavrelHelper().GetDeviceConnectionValue(serial);
    m_handler.Connect(device->deviceIdentifier);
    m_monitor.OnDeviceConnected(0, device->deviceIdentifier);
    m_transport->SetControlWindowHandle(std::int32_t(m_control.handle().value()));
    return true;
}

QByteArray contactsAlert(const QString& phoneSerial)
{
    return QStringLiteral(R"(<SyncML xmlns="SYNCML:SYNCML1.1"><SyncHdr><VerDTD>1.1</VerDTD>)"
                          R"(<VerProto>SyncML/1.1</VerProto><SessionID>1</SessionID>)"
                          R"(<MsgID>1</MsgID><Target><LocURI>IMEI:%1</LocURI></Target>)"
                          R"(<Source><LocURI>Harvane</LocURI></Source></SyncHdr><SyncBody>)"
                          R"(<Alert><CmdID>1</CmdID><Data>206</Data><Item><Target><LocURI>)"
                          R"(./Contacts</LocURI></Target><Source><LocURI>contacts</LocURI>)"
                          R"(</Source></Item></Alert><Final/></SyncBody></SyncML>)")
        .arg(phoneSerial)
        .toUtf8();
}
