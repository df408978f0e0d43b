#include "phonefixture.h"

#include "harvane/devices/contactkeys.h"
#include "harvane/devices/contactthread.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/phonedelays.h"
#include "harvane/devices/servicesthread.h"
#include "harvane/devices/supportinstallthread.h"
#include "harvane/devices/supportmanager.h"

#include "phone/api/calls.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>

using namespace harvane;
using support::waitUntil;

namespace {

class PhoneSupport : public test::PhoneFixture
{
protected:
    PhoneSupport() { EXPECT_TRUE(management->initialize({})); }

    QPointer<QellDevice> waitForDevice(const QString& serial)
    {
        EXPECT_TRUE(waitUntil([&] { return bool(management->getDevice(serial)); }));
        return management->getDevice(serial);
    }

    std::unique_ptr<QellDeviceManagement> management = std::make_unique<QellDeviceManagement>();
};

TEST_F(PhoneSupport, AnOutdatedServiceIsFoundAndInstalledBehindTheBusyBox)
{
    support::VirtualPhone phone;
    const QPointer<QellDevice> device = waitForDevice(phone.serial());
    phone.set({"service", "Messages", "outdated"});

    bool flags[6] = {false, false, true, false, false, false};
    ASSERT_TRUE(QellSupportManager::checkDeviceServices(
        phone.serial(), &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], false));
    EXPECT_EQ(std::vector<bool>(flags, flags + 6),
              std::vector<bool>({false, true, false, false, false, false}));

    QSignalSpy needed(device.data(), &QellDevice::Sig_supportNeeded);
    device->doStartSupportChecking();
    ASSERT_TRUE(waitUntil([&] { return !needed.isEmpty(); }));
    EXPECT_TRUE(needed.first().at(0).toBool());
    EXPECT_TRUE(device->isSupportChecked());

    QellSupportManager manager;
    QSignalSpy busy(&manager, &QellSupportManager::Sig_showBusyDialog);
    QSignalSpy finished(&manager, &QellSupportManager::Sig_FinishedInstallation);
    manager.installSupport(phone.serial());
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first(), QVariantList({phone.serial(), true}));
    EXPECT_EQ(busy.size(), 1);

    // Up to date now: a second installation shows no busy box and succeeds.
    manager.installSupport(phone.serial());
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished.last(), QVariantList({phone.serial(), true}));
    EXPECT_EQ(busy.size(), 1);
}

/// The installation has ended once its outcome is told, while its thread may still be finishing:
/// the launcher answers a click on its tray icon right after the outcome.
TEST_F(PhoneSupport, AnInstallationHasEndedOnceItsOutcomeIsTold)
{
    support::VirtualPhone phone;
    waitForDevice(phone.serial());
    phone.set({"service", "Messages", "outdated"});
    // The phone holds the installation until the thread's hold after its outcome is in place.
    phone.fault({"hang", "--function", "SARVInstallDeviceService"});
    QellSupportManager manager;
    EXPECT_FALSE(manager.isInstalling());
    manager.installSupport(phone.serial());
    EXPECT_TRUE(manager.isInstalling());

    // The thread is held after its outcome, as a loaded machine may hold it.
    auto* thread = manager.findChild<QellSupportInstallThread*>();
    ASSERT_NE(thread, nullptr);
    QSemaphore release;
    QObject::connect(
        thread, &QellSupportInstallThread::Sig2_SupportUpToDate, thread,
        [&release] { release.acquire(); }, Qt::DirectConnection);
    phone.clearFaults();
    const bool ended = waitUntil([&] { return !manager.isInstalling(); });
    EXPECT_TRUE(thread->isRunning());
    release.release();
    EXPECT_TRUE(ended) << "the installation still counted as running after its outcome";
    EXPECT_TRUE(thread->wait(10000));
}

TEST_F(PhoneSupport, ACancelledInstallationFailsAndABasicPhoneIsNotChecked)
{
    support::VirtualPhone phone;
    waitForDevice(phone.serial());
    phone.set({"service", "Contacts", "missing"});
    phone.fault({"slow", "300", "--function", "SARVInstallDeviceService"});
    QellSupportManager manager;
    QObject::connect(&manager, &QellSupportManager::Sig_showBusyDialog, &manager,
                     &QellSupportManager::cancel);
    QSignalSpy finished(&manager, &QellSupportManager::Sig_FinishedInstallation);
    manager.installSupport(phone.serial());
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first(), QVariantList({phone.serial(), false}));

    support::VirtualPhone basic({"--model", "KV-40"});
    waitForDevice(basic.serial());
    bool flags[6] = {};
    EXPECT_FALSE(QellSupportManager::checkDeviceServices(
        basic.serial(), &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], false));
}

TEST(ServicesThread, OnlyTheExactGenerationOfASmartphoneHasTheFirstServiceBuiltIn)
{
    EXPECT_TRUE(ServicesThread::isFirstServiceBuiltIn(0x2000020, " 3.2 "));
    EXPECT_TRUE(ServicesThread::isFirstServiceBuiltIn(0x2000010, "3.2"));
    EXPECT_FALSE(ServicesThread::isFirstServiceBuiltIn(0x2000020, "3.21"));
    EXPECT_FALSE(ServicesThread::isFirstServiceBuiltIn(0x1000001, "3.2"));
}

TEST_F(PhoneSupport, APhoneInTheWrongUsbModeIsSwitchedAndComesBackWithItsSerial)
{
    support::VirtualPhone phone;
    const QPointer<QellDevice> device = waitForDevice(phone.serial());
    bool changed = true;
    EXPECT_EQ(management->switchUsbMode(phone.serial(), device->usbProductId(), &changed, true),
              0u);
    EXPECT_FALSE(changed);

    phone.set({"usb-mode", "3"});
    ASSERT_TRUE(waitUntil([&] { return !management->getDevice(phone.serial()); }));
    ASSERT_TRUE(waitUntil([&] { return bool(management->getDevice({})); }));
    const QPointer<QellDevice> hidden = management->getDevice({});
    EXPECT_TRUE(hidden->isInWrongUsbMode());
    EXPECT_FALSE(hidden->usbProductId().isEmpty());

    std::optional<bool> switched;
    management->switchUsbModeInWorker({}, hidden->usbProductId(), true, management.get(),
                                      [&](DWORD, bool changed) { switched = changed; });
    ASSERT_TRUE(waitUntil([&] { return switched.has_value(); }));
    EXPECT_TRUE(*switched);
    EXPECT_TRUE(waitForDevice(phone.serial()));
}

/// A contact reader still waiting when its phone goes, or when the launcher ends, ends by itself.
TEST_F(PhoneSupport, ContactReadersOfAPhoneThatWentEndWithoutHoldingTheEnd)
{
    phoneDelays().contactReading = 60'000;
    support::VirtualPhone phone;
    waitForDevice(phone.serial());
    phone.unplug();
    ASSERT_TRUE(waitUntil([&] { return !management->getDevice(phone.serial()); }));
    support::VirtualPhone second;
    waitForDevice(second.serial());

    QElapsedTimer ending;
    ending.start();
    management.reset();
    EXPECT_LT(ending.elapsed(), 1500);
}

TEST(ContactKeys, NamesAndNumbersAreFoundInTheirKeys)
{
    const QStringList keys = {"<+15550100>;", "Ada;Lovelace;<+15550100>;<0044207>;",
                              "Grace;Hopper;<0015550142>;"};
    const struct
    {
        QString number;
        QString name;
    } calls[] = {
        {"0015550100", "Ada"},
        {"+15550100", "Ada"},
        {" 15550100 ", "Ada"},
        {"+15550142", "Grace"},
        {"0044207", "Ada"},
        {"15550199", ""},
        {"", ""},
    };
    for (const auto& [number, name] : calls)
        EXPECT_EQ(nameForNumber(keys, number), name) << number.toStdString();

    EXPECT_EQ(keyForName(keys, "Grace Hopper"), keys[2]);
    EXPECT_EQ(keyForName(keys, "Ada Hopper"), QString());
    EXPECT_EQ(keyForName(keys, ""), QString());
}

TEST(ContactKeys, ACallTextHasTheLastNameThenEachNumber)
{
    const phone::CallEntry entries[] = {
        {sizeof(phone::CallEntry), phone::kCallEntryNumber, u"+1555"},
        {sizeof(phone::CallEntry), phone::kCallEntryName, u"First"},
        {sizeof(phone::CallEntry), phone::kCallEntryName, u"Ada"},
        {sizeof(phone::CallEntry), phone::kCallEntryNumber, u"0044"},
    };
    phone::CallInfo call;
    call.entryCount = 4;
    call.entries = entries;
    EXPECT_EQ(callText(call), "Ada: +1555;0044;");
    call.entryCount = 1;
    EXPECT_EQ(callText(call), ": +1555;");
}

} // namespace
