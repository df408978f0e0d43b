// The transport for real phones: the selected-device service tells which phone to use, and the
// handler connects it with its model's kind and SyncML flavour, or refuses it.

#include "recorder.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/connectionmonitor.h"
#include "quenlo2/transport/csdconnectionhandler.h"
#include "quenlo2/transport/deviceconnection.h"
#include "quenlo2/transport/messages.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quenlo2;

namespace {

/// The helper window's part: events back to the monitor, as the task helper hands them on.
class DeviceHandler : public testing::Test
{
protected:
    // Everything but StartHandler is wired here, so a test can still plug a phone, set its
    // properties or write the registry before start() lets the monitor look for a device. The
    // table of supported devices is loaded first: with no entry in it, the rest of the set-up is
    // given up.
    void SetUp() override
    {
        ASSERT_GT(LoadSupportedDevices(m_support, SupportedDevicesPath()), 0);
        // The monitor was built with this recorder's handle, so what it reports arrives here as
        // messages, and passing them back is what moves it on to connected or disconnected. The
        // service event is narrowed to int, while the other two pass both parameters on at their
        // full width.
        m_helper.onMessage = [this](const MessageRecorder::Message& message) {
            if (message.message == WM_DEVICE_SERVICE_EVENT)
                m_monitor.OnDeviceServiceEvent(int(message.wParam), int(message.lParam));
            else if (message.message == WM_DEVICE_CONNECTED)
                m_monitor.OnDeviceConnected(message.wParam, message.lParam);
            else if (message.message == WM_DEVICE_DISCONNECTED)
                m_monitor.OnDeviceDisconnected(message.wParam, message.lParam);
        };
        // Each message box is answered with 1 and its text kept in m_shown, where the tests read
        // whether and why a phone was refused.
        GetEnvironmentControl().SetMessageBoxHook(
            [this](QWidget*, const QString& text, const QString&, int) {
                m_shown.append(text);
                return 1;
            });
        // The monitor and the static current handler must be the same object: the tests act
        // through the transport and then ask m_handler what came of it.
        m_monitor.SetHandler(&m_handler);
        CSarvelConnectionHandler::SetCurrentHandler(&m_handler);
        m_transport->Init(&m_support, &m_monitor);
    }

    void TearDown() override
    {
        // The handler stops while the hook is still set, so a text shown during the stop still
        // goes to m_shown. The hook captures this fixture and so has to be taken out before the
        // members are destroyed.
        m_monitor.StopHandler();
        GetEnvironmentControl().SetMessageBoxHook({});
    }

    // A failed ASSERT returns from this helper only, not from the test that called it; such a test
    // then fails in its next wait. 0 is the answer of a handler that started.
    void start() { ASSERT_EQ(m_monitor.StartHandler(&m_support, 1), 0); }

    // The order of these members matters. m_handler takes the address of m_window and m_monitor
    // takes the handle of m_helper, so both must be built before their users. Destruction runs the
    // other way, so the transport goes before the monitor and the device table that Init gave it.
    QWidget m_window;
    MessageRecorder m_helper;
    CDeviceSupport m_support;
    CCSDConnectionHandler m_handler{&m_window};
    CConnectionMonitor m_monitor{m_helper.handle()};
    platform::ComponentPtr<CDeviceConnection> m_transport{new CDeviceConnection};
    QStringList m_shown;
};

} // namespace

TEST_F(DeviceHandler, TheOnePhoneConnectsWithItsModelsFlavour)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-500")});
    start();
    ASSERT_TRUE(support::waitUntil([&] { return m_monitor.IsConnected(); }));
    EXPECT_EQ(m_transport->GetDeviceType(), kKindOmaDs);
    EXPECT_EQ(m_transport->GetDeviceUniqueID(), phone.serial());
    // Either SyncML version passes; what is ruled out is a phone connected with no version or with
    // another one.
    EXPECT_TRUE(m_transport->GetSMLVersion() == kSyncML11
                || m_transport->GetSMLVersion() == kSyncML12);
    // The supported data are a set of bits, so contacts are picked out with a mask and other bits
    // may be set beside them.
    EXPECT_NE(m_transport->GetDataSupported() & kContacts, 0);
    EXPECT_FALSE(m_monitor.GetDeviceText().isEmpty());
    EXPECT_TRUE(m_handler.IsServerSessionRegistered()) << "the model lets the phone start";
    EXPECT_TRUE(m_shown.isEmpty());

    phone.unplug();
    // Unplugging shows only after the disconnect message has gone through m_helper to the monitor,
    // so the state is polled and not read once.
    ASSERT_TRUE(support::waitUntil([&] { return !m_monitor.IsConnected(); }));
    // The transport's IsConnected answers with a result code, unlike the monitor's, which is used
    // as a truth value. It has to be compared with a code such as E_FAIL.
    EXPECT_EQ(m_transport->IsConnected(), syncmodel::E_FAIL);
    phone.plug();
    ASSERT_TRUE(support::waitUntil([&] { return m_monitor.IsConnected(); }))
        << "a phone plugged in again connects again";
}

TEST_F(DeviceHandler, WithTheDeviceItemsLoggedThePhonesRecordKeepsItsReportsAndTheServersText)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-500")});
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    // The level is written to the registry and read again before start(), so that it already holds
    // when the phone connects and its record is collected.
    ASSERT_TRUE(platform::Registry::user().setNumber(environment.GetSettingsKey(),
                                                     QStringLiteral("LoggingLevel"), 0x8003));
    environment.GetLoggingLevel(true);
    start();
    ASSERT_TRUE(support::waitUntil([&] { return m_monitor.IsConnected(); }));
    // The items are told apart by position: 0 and 1 are the two reports, 2 is the server's text.
    // An item added in front would shift the checks below.
    EXPECT_EQ(m_transport->GetLogItemCount(), 3);
    EXPECT_FALSE(m_transport->GetLogItemData(0).isEmpty()) << "the report before the update";
    EXPECT_FALSE(m_transport->GetLogItemData(1).isEmpty()) << "the report after it";
    EXPECT_TRUE(m_transport->GetLogItemData(2).contains(QStringLiteral("Harvane_ConSupported=1")))
        << m_transport->GetLogItemData(2).toStdString();
}

TEST_F(DeviceHandler, APhoneWithDesktopSyncOffIsRefusedWithAMessage)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-500")});
    // The property is set before start(), so the first look at the phone already finds "0" and no
    // connection comes before the refusal.
    phone.set({QStringLiteral("property"), QStringLiteral("SyncSolutions#DesktopSync"),
               QStringLiteral("0")});
    start();
    // The wait is for the message, since a refused phone gives no connection to wait for. Being an
    // ASSERT, it also keeps front() from being called on an empty list.
    ASSERT_TRUE(support::waitUntil([&] { return !m_shown.isEmpty(); }));
    EXPECT_TRUE(m_shown.front().contains(QStringLiteral("switched off")));
    EXPECT_FALSE(m_handler.IsConnected());
}

TEST_F(DeviceHandler, APhoneOfTheMakersOwnSyncOpensNoAgent)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-40")});
    start();
    ASSERT_TRUE(support::waitUntil([&] { return m_monitor.IsConnected(); }));
    EXPECT_EQ(m_transport->GetDeviceType(), kKindProprietary);
    // Each call takes a new dump from the phone, so the count is the phone's own view at that
    // moment and not what the handler believes.
    const auto sessionHandles = [&] {
        const QJsonArray handles = phone.dump(QStringLiteral("handles"));
        return std::ranges::count_if(handles, [](const QJsonValue& handle) {
            return handle[QStringLiteral("kind")].toString() == QStringLiteral("session");
        });
    };
    // The call answers 1 although no agent session opens: for this kind the session counts as open
    // once the phone itself is held. Closing must then bring the phone's session handles from 1
    // back to 0.
    EXPECT_EQ(m_transport->OpenConnectionSession(kKindProprietary, 0), 1);
    EXPECT_FALSE(m_handler.IsAgentSessionOpen());
    // The maker's session server holds the phone, whose data servers then work on it.
    EXPECT_TRUE(m_handler.HasPhoneSession());
    EXPECT_EQ(sessionHandles(), 1);
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 1);
    EXPECT_FALSE(m_handler.HasPhoneSession());
    EXPECT_EQ(sessionHandles(), 0);
}
