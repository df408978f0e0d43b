// Another program drives the running Quenlo2 through "Kavrel.Quenlo.Quenlo2.Synch": it takes
// the session, synchronises the phone chosen by its IMEI and gets the answer once the run has
// ended, is refused a second session, and gets a failure for a phone that is not there.

#include "scriptedsheet.h"

#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"

#include "platform/automation/automation.h"
#include "platform/componentfactory.h"
#include "platform/resolver.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "synch/synchfixture.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quenlo2;

namespace {

constexpr std::int32_t kInit = 1;
constexpr std::int32_t kTerm = 3;
constexpr std::int32_t kSynchroniseByIMEI = 5;
constexpr std::int32_t kSessionActive = std::int32_t(0x800106BAu);
constexpr std::int32_t kFail = std::int32_t(0x80004005u);

class AutomationRun : public synchtest::SynchTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        ASSERT_TRUE(m_tray.isRunning()) << "trayer did not start";
        m_phone.seed(3);
        m_phone.select();
        makePartnership();
    }

    void TearDown() override
    {
        m_client = {};
        if (m_startedProgram) {
            EXPECT_EQ(m_program.state(), QProcess::Running)
                << "the client was not served by the program that the test started";
        }
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    /// The partnership of the phone with the Windows contacts, as the wizard makes it.
    void makePartnership()
    {
        ScriptedPages pages;
        SetPartnershipPages(&pages);
        CDeviceSupport support;
        ASSERT_GT(LoadSupportedDevices(support, SupportedDevicesPath()), 0);
        CConnectedDeviceObject device;
        device.kind = kKindOmaDs;
        device.serialNumber = m_phone.serial();
        device.typeDesignator = u"KV-500"_qs;
        CKavrelConfig config;
        ASSERT_EQ(config.Open(u"test"_qs, &device, &support, false), 1);
        ASSERT_EQ(config.RunWizard(nullptr), 0) << config.LastError();
        m_settingsFile = config.SettingsFilePath();
        config.Close();
        SetPartnershipPages(nullptr);
    }

    /// Starts the program hidden and connects to one of its classes once it runs. Its tray icon
    /// comes after it has published its classes: a creation before that would start another
    /// copy for the client, which can win the race to be the one that runs, and outlive the test.
    void startAndConnect(const QString& progId)
    {
        m_program.start(platform::findProgram(u"Quenlo2"_qs), {u"/NoDialog"_qs});
        ASSERT_TRUE(m_program.waitForStarted());
        m_startedProgram = true;
        ASSERT_FALSE(support::TrayBar::waitForIcon(u"Quenlo2"_qs).isEmpty());
        m_client = platform::createComponent(progId).as<platform::IAutomation>();
        ASSERT_TRUE(m_client) << "the running program does not serve " << progId.toStdString();
    }

    std::int32_t call(std::int32_t member, const QList<platform::Variant>& arguments = {})
    {
        platform::Variant result;
        EXPECT_EQ(m_client->invoke(member, arguments, result), 0);
        return result.toInt32();
    }

    support::TrayBar m_tray;
    support::VirtualPhone m_phone{{QStringLiteral("--model"), QStringLiteral("KV-500")}};
    QString m_settingsFile;
    QProcess m_program;
    bool m_startedProgram = false;
    platform::ComponentPtr<platform::IAutomation> m_client;
};

} // namespace

TEST_F(AutomationRun, AClientSynchronisesThePhoneByItsImeiAndIsAnsweredAfterTheRun)
{
    ASSERT_NO_FATAL_FAILURE(startAndConnect(u"Kavrel.Quenlo.Quenlo2.Synch"_qs));

    EXPECT_EQ(call(kInit), 0);
    EXPECT_EQ(call(kInit), kSessionActive);
    std::int32_t answer = -1;
    ASSERT_TRUE(support::waitUntil(
        [&] {
            answer = call(kSynchroniseByIMEI, {m_phone.serial(), u"Automation run"_qs});
            return answer != std::int32_t(0x8000000Au); // not ready yet: try again
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(answer, 0);
    // The run left its log, under the name that the client gave it.
    const support::Finished log =
        support::run(u"kavrel-logml"_qs, {u"xml"_qs, m_settingsFile + u".lml"_qs});
    EXPECT_EQ(log.exitCode, 0) << log.errors.toStdString();
    EXPECT_TRUE(log.output.contains("Automation run")) << log.output.left(2000).toStdString();
    EXPECT_EQ(call(kSynchroniseByIMEI, {u"350000000000099"_qs, QString()}), kFail);
    EXPECT_EQ(call(kTerm), 0);
    EXPECT_EQ(call(kTerm), 0) << "no session: nothing to give back";
}

namespace {

/// The client's own progress sink: what the run tells it, by member number.
class ClientSink : public platform::Component<platform::IAutomation>
{
public:
    platform::HResult invoke(std::int32_t member, const QList<platform::Variant>&,
                             platform::Variant& result) override
    {
        members.push_back(member);
        result = platform::Variant(std::int32_t(0));
        return 0;
    }

    std::vector<std::int32_t> members;
};

constexpr std::int32_t kAccessInit = 1;
constexpr std::int32_t kAccessTerm = 2;
constexpr std::int32_t kAccessSelectDevice = 3;
constexpr std::int32_t kAccessGetTaskSummary = 4;
constexpr std::int32_t kAccessRunTask = 7;
constexpr std::int32_t kSinkInit = 1;
constexpr std::int32_t kSinkTerm = 2;

} // namespace

TEST_F(AutomationRun, ATaskClientRunsThePartnershipWithASinkOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(startAndConnect(u"Kavrel.Quenlo.Quenlo2.Access"_qs));
    EXPECT_EQ(call(kAccessRunTask, {QString(), platform::Variant()}), 1722) << "no session yet";
    EXPECT_EQ(call(kAccessInit, {std::int32_t(0)}), 0);
    ASSERT_TRUE(support::waitUntil(
        [&] {
            return call(kAccessSelectDevice, {QString(), m_phone.serial(), QString()}) == 0;
        },
        std::chrono::seconds(30)));

    QString summary;
    ASSERT_TRUE(support::waitUntil([&] {
        call(kAccessGetTaskSummary, {QString(), platform::Variant::reference(&summary)});
        return !summary.isEmpty();
    }));
    EXPECT_TRUE(summary.contains(u"<category name=\"Contacts\">"_qs)) << summary.toStdString();

    platform::ComponentPtr<ClientSink> sink(new ClientSink);
    EXPECT_EQ(call(kAccessRunTask,
                   {QString(), platform::ComponentPtr<platform::IAutomation>(sink.get())}),
              0);
    ASSERT_FALSE(sink->members.empty()) << "the client's sink heard nothing of the run";
    EXPECT_EQ(sink->members.front(), kSinkInit);
    EXPECT_EQ(sink->members.back(), kSinkTerm);
    EXPECT_EQ(call(kAccessTerm), 0);
}
