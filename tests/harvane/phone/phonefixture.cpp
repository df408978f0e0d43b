#include "phonefixture.h"

#include "harvane/base/util.h"
#include "harvane/devices/phonedelays.h"

#include "phone/api/usbpersonality.h"
#include "platform/resolver.h"

#include <QCoreApplication>

#include <QDir>

namespace harvane::test {

PhoneFixture::PhoneFixture()
    : settings(std::make_unique<QellSettings>(QDir(folder.path()).filePath("Settings.xml"), false))
{
    EXPECT_TRUE(english.load("Harvane_eng", platform::languageFolder()));
    QCoreApplication::installTranslator(&english);
    for (const char* key : {"NotifyCall", "NotifyBattery", "NotifySMS"})
        settings->setValue("Notifications", key, "1");
    QellUtil::setStandaloneSettings(settings.get());
    usbPersonality = phone::succeeded(phone::UPAPI_Initialize(phone::kUsbPersonalityApiVersion));

    PhoneDelays& delays = phoneDelays();
    delays.firstSession = 10;
    delays.sessionRetry = 50;
    delays.firstMessageReading = 10;
    delays.messageSettle = 0;
    delays.contactReading = 0;
    delays.busyMemoryRetry = 50;
    delays.notificationProbe = 0;
}

PhoneFixture::~PhoneFixture()
{
    if (usbPersonality)
        phone::UPAPI_Terminate();
    QellUtil::setStandaloneSettings(nullptr);
    QCoreApplication::removeTranslator(&english);
}

} // namespace harvane::test
