// The transport object's answers without a phone, with a made-up one, and the last error text.

#include "recorder.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/transport/connectionmonitor.h"
#include "quenlo2/transport/deviceconnection.h"
#include "quenlo2/transport/messages.h"
#include "quenlo2/transport/spoofconnectionhandler.h"

#include "support/wait.h"
#include "syncmodel/results.h"

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::E_ACCESSDENIED;
using syncmodel::E_FAIL;
using syncmodel::E_NOTIMPL;

namespace {

// Wires a made-up phone's handler to a monitor and the monitor to a connection, with the monitor's
// messages going to a recorder. The member order matters: the recorder must exist before the
// monitor takes its handle, and on destruction the connection pointer goes first, ahead of the
// monitor, handler and device support whose addresses Init was given.
struct Transport
{
    // The number picks the made-up phone: 1 is the OMA DS one, 2 the proprietary one, and 0
    // connects without an identity.
    explicit Transport(std::int16_t fakeDevice)
        : handler(fakeDevice)
    {
        monitor.SetHandler(&handler);
        connection->Init(&support, &monitor);
    }

    MessageRecorder helper;
    CDeviceSupport support;
    CSpoofConnectionHandler handler;
    CConnectionMonitor monitor{helper.handle()};
    platform::ComponentPtr<CDeviceConnection> connection{new CDeviceConnection};
};

} // namespace

// The handler is set but never started, so these are the answers before any phone has connected.
TEST(DeviceConnection, WithoutAPhoneEveryAnswerIsTheEmptyOne)
{
    Transport transport(1);
    CDeviceConnection& connection = *transport.connection.get();
    EXPECT_EQ(connection.GetDeviceType(), 0);
    EXPECT_EQ(connection.GetSMLVersion(), 0);
    EXPECT_EQ(connection.GetUseWBXML(), 0);
    EXPECT_EQ(connection.GetDataSupported(), 0);
    EXPECT_EQ(connection.GetMaxEmailSize(), 0u);
    EXPECT_TRUE(connection.GetDeviceUniqueID().isEmpty());
    // This is a result code, not a truth value: 0 means connected and E_FAIL means no phone.
    EXPECT_EQ(connection.IsConnected(), E_FAIL);
    EXPECT_EQ(connection.GetLogItemCount(), 3);
    EXPECT_EQ(connection.GetLogItemTitle(0), QStringLiteral("Pre ConfServer Update"));
    EXPECT_EQ(connection.GetLogItemTitle(2), QStringLiteral("Device Capabilities"));
    // The log has its three titles even without a phone; index 3 is just past the end and gives an
    // empty text instead of an error.
    EXPECT_TRUE(connection.GetLogItemTitle(3).isEmpty());
    EXPECT_TRUE(connection.GetLogItemData(0).isEmpty());
    EXPECT_EQ(connection.SetDeviceFriendlyName_Unused(QStringLiteral("x")), 1);
    QByteArray package = "kept";
    EXPECT_EQ(connection.ReceiveData(package), E_FAIL);
    // A failed receive must leave the caller's buffer as it was.
    EXPECT_EQ(package, "kept");
    EXPECT_EQ(connection.SendData("package", 0), E_NOTIMPL);
    // With a monitor and handler in place the answer is E_NOTIMPL; without a monitor, as in the
    // next test, the same call gives E_FAIL.
    EXPECT_EQ(connection.OpenConnectionSession(1, 0), E_NOTIMPL);
    // Compares two calls with each other, as the point is that the argument makes no difference to
    // the result.
    EXPECT_EQ(connection.CloseConnectionSession(5), connection.CloseConnectionSession(0));
}

// Init is never called here. Calls that need no monitor still answer 1, and those that depend on
// one fail with E_FAIL instead of using a null pointer.
TEST(DeviceConnection, WithoutAMonitorNothingIsFound)
{
    platform::ComponentPtr<CDeviceConnection> connection{new CDeviceConnection};
    EXPECT_EQ(connection->AllowClientConnections(1), 1);
    EXPECT_EQ(connection->ClearLastErrorText(), 1);
    EXPECT_EQ(connection->SetControlWindowHandle(7), E_FAIL);
    EXPECT_EQ(connection->OpenConnectionSession(1, 0), E_FAIL);
    EXPECT_EQ(connection->LaunchProprietaryInitiation(QStringLiteral("x"), nullptr), E_FAIL);
    EXPECT_FALSE(connection->TerminateMessageRequired());
}

TEST(DeviceConnection, TheMadeUpPhonesAnswerFromTheirRecords)
{
    for (const std::int16_t fake : {1, 2}) {
        Transport transport(fake);
        // The record must be in the device support before the handler starts, since the type,
        // e-mail size, run flags and data types checked below are expected from it.
        SupportedDeviceRecord record;
        record.deviceList = fake == 1 ? kOmaDsList : kProprietaryList;
        record.deviceType = fake == 1 ? QStringLiteral("trial-1") : QStringLiteral("TRIAL-2");
        // Stored as signed and answered as unsigned, so -1 comes back as 0xFFFFFFFF.
        record.maxEmailSize = -1;
        record.runFlags = 0x8000;
        record.supportedDataTypes = kContacts;
        auto details = std::make_unique<CDeviceDetails>(record);
        details->present = true;
        transport.support.AddDevice(std::move(details));

        ASSERT_EQ(transport.monitor.StartHandler(&transport.support, 0), 0);
        // Starting again succeeds but must not announce the phone a second time.
        ASSERT_EQ(transport.monitor.StartHandler(&transport.support, 0), 0);
        ASSERT_TRUE(support::waitUntil(
            [&] { return !transport.helper.messagesOf(WM_DEVICE_CONNECTED).empty(); }));
        // Lets a second announcement arrive, if there were one, before the messages are counted.
        support::processPendingEvents();
        EXPECT_EQ(transport.helper.messagesOf(WM_DEVICE_CONNECTED).size(), 1u) << "once";

        CDeviceConnection& connection = *transport.connection.get();
        EXPECT_EQ(connection.IsConnected(), 0);
        EXPECT_EQ(connection.GetDeviceType(), fake == 1 ? kKindOmaDs : kKindProprietary);
        EXPECT_EQ(connection.GetUseWBXML(), fake == 1 ? 1 : 0);
        EXPECT_EQ(connection.GetSMLVersion(), 0) << "neither sets a version";
        EXPECT_EQ(connection.GetDeviceUniqueID().size(), 15);
        EXPECT_EQ(connection.GetMaxEmailSize(), 0xFFFFFFFFu);
        EXPECT_EQ(connection.GetRunFlags(), 0x8000u);
        EXPECT_EQ(connection.GetDataSupported(), kContacts);
    }
}

// Connecting and being identified are separate: with number 0 the connection reports success, yet
// the device type stays 0 and the identifier -1.
TEST(DeviceConnection, APhoneWithoutAMadeUpNumberStaysEmpty)
{
    Transport transport(0);
    ASSERT_EQ(transport.monitor.StartHandler(&transport.support, 0), 0);
    EXPECT_EQ(transport.connection->IsConnected(), 0);
    EXPECT_EQ(transport.connection->GetDeviceType(), 0);
    EXPECT_EQ(transport.handler.GetDeviceObject()->deviceIdentifier, -1);
}

// The refusal does not show in StartHandler, which still returns 0, but in OnDeviceConnected, and
// the handler ends up disconnected.
TEST(DeviceConnection, ADisabledMonitorRefusesAPhone)
{
    Transport transport(1);
    transport.monitor.Enable(false);
    ASSERT_EQ(transport.monitor.StartHandler(&transport.support, 0), 0);
    EXPECT_EQ(transport.monitor.OnDeviceConnected(0, 0), E_ACCESSDENIED);
    EXPECT_FALSE(transport.handler.IsConnected());
    transport.monitor.Enable(true);
    // Enabling the monitor does not bring the refused phone back; the handler has to connect again
    // before the monitor can accept it.
    transport.handler.Connect(0);
    EXPECT_EQ(transport.monitor.OnDeviceConnected(0, 0), 0);
    EXPECT_EQ(transport.monitor.GetDeviceText(), QStringLiteral("Trial Phone One"));
}

TEST(ConnectionHandler, TheLastErrorNamesTheFunctionAndItsError)
{
    CConnectionHandler handler;
    // The code is cast because 0x80100004 is above the largest signed 32-bit value; the message
    // still prints it as unsigned hex. With an empty description the text gives the bare code.
    handler.SetLastError(QStringLiteral("SARVOpenSA()"), std::int32_t(0x80100004), {});
    EXPECT_EQ(handler.GetLastErrorText(),
              QStringLiteral("A problem was detected in the following function: SARVOpenSA()\n"
                             "The returned error code was 0x80100004"));
    handler.SetLastError(QStringLiteral("SARVCloseSA()"), 0, {});
    EXPECT_TRUE(handler.GetLastErrorText().contains(QStringLiteral("SARVOpenSA()")))
        << "a success changes nothing";
    // A description replaces the bare code and changes the wording from "error code was" to "error
    // was". FormatErrorCode already puts the number in brackets after the name, so it appears
    // once.
    handler.SetLastError(QStringLiteral("SARVSAPutPackage()"), std::int32_t(0x80200006),
                         CConnectionHandler::FormatErrorCode(std::int32_t(0x80200006)));
    EXPECT_EQ(handler.GetLastErrorText(),
              QStringLiteral("A problem was detected in the following function: "
                             "SARVSAPutPackage()\nThe returned error was ESARV_CONNECTION_LOST "
                             "(0x80200006)"));
    // A code without a known name still yields a text that carries its number.
    EXPECT_EQ(CConnectionHandler::FormatErrorCode(std::int32_t(0x80100101)),
              QStringLiteral("Unknown Error (0x80100101)"));
}
