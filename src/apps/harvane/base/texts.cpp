#include "harvane/base/texts.h"

#include "harvane/base/constants.h"
#include "harvane/base/util.h"
#include "phone/info/confserverclient.h"
#include "platform/registry.h"

namespace harvane {

namespace {

const char* const kCommentNotifications = "Supported notifications";
const char* const kCommentStatistics = "Usage statistics";
const char* const kCommentWebUpdate = "Web update";
/// The maker's name in the launcher's title.
constexpr char kMakerName[] = "Kavrel";

const char* const kDisableHint = QT_TRANSLATE_NOOP(
    "QellUtil", "Click on the OK button to allow the sending of diagnostic information. If "
                "you want to disable this option later, select Settings > Settings in the "
                "Kavrel Harvane main window.");
const char* const kDisableHintFirstSentence =
    "Click on the OK button to allow the sending of diagnostic information. ";

/// The privacy policy's page: the configuration server's for the language, else the setting.
QString privacyPolicyAddress()
{
    QString address = platform::Registry::machine()
                          .string(u"Software\\Kavrel\\Harvane"_qs, u"PrivacyPolicyAddress"_qs)
                          .value_or(QString());
    const phone::CConfServerClient client(QellUtil::uiManufacturer());
    const QString fromServer = client.getValue(
        QLatin1String(kServerWebLinks), u"WebLinkPrivacyPolicy_"_qs + QellUtil::currentLanguage());
    if (!fromServer.isEmpty())
        address = fromServer;
    return address;
}

/// The link of the statistics' details, whose %1 is the privacy policy's page.
QString textPrivacyPolicyLink()
{
    return QellUtil::tr("<a href=\"%1\">Kavrel Privacy Policy</a>", kCommentStatistics)
        .arg(privacyPolicyAddress().toHtmlEscaped());
}

} // namespace

QString textCheckSupportedNotifications()
{
    return QellUtil::tr("Check the notifications supported by this device: 1%",
                        kCommentNotifications)
        .replace(u"1%"_qs, u"%1"_qs);
}

QString textSupportedNotificationsTitle()
{
    return QellUtil::tr("Supported notifications", kCommentNotifications);
}

QString textDeviceSupportsNotifications()
{
    return QellUtil::tr(
        "The currently selected device %1 supports the following notification types:",
        kCommentNotifications);
}

QString textDeviceViaConnectionSupportsNotifications()
{
    return QellUtil::tr("The currently selected device %1 connected via %2 supports the following "
                        "notification types:",
                        kCommentNotifications);
}

QString textWithUsbConnection()
{
    return QellUtil::tr("With USB cable connection:", kCommentNotifications);
}

QString textWithBluetoothConnection()
{
    return QellUtil::tr("With Bluetooth cable connection:", kCommentNotifications);
}

QString textWithIrdaConnection()
{
    return QellUtil::tr("With IRDA connection:", kCommentNotifications);
}

QString textSeveralDevicesHint()
{
    return QellUtil::tr("If you have several devices connected to the PC, you can change the "
                        "device to be used from Harvane main window.",
                        kCommentNotifications);
}

QString textIncomingCallNotifications()
{
    return QellUtil::tr("Notifications for incoming calls", kCommentNotifications);
}

QString textIncomingMessageNotifications()
{
    return QellUtil::tr("Notifications for incoming messages", kCommentNotifications);
}

QString textBatteryLevelNotification()
{
    return QellUtil::tr("Battery level notification", kCommentNotifications);
}

QString textMp3Notice()
{
    return QellUtil::tr("This product contains MPEG Layer-3 audio coding technology, used under a "
                        "patent licence.",
                        "About dialog: patent licence notice");
}

QString textStatisticsIntro()
{
    return QellUtil::tr("<b>Help us to improve our products and services by sending important "
                        "diagnostic information.</b> Please click the details button to see what "
                        "information is being sent to Kavrel.",
                        kCommentStatistics);
}

QString textDetailsButton()
{
    return QellUtil::tr("Details", kCommentStatistics);
}

QString textStatisticsBenefit()
{
    return QellUtil::tr("By participating in the improvement initiative and sending this "
                        "information you help improve and better match Kavrel user experience to "
                        "your needs.",
                        kCommentStatistics);
}

QString textStatisticsDisableHint()
{
    return QellUtil::tr(kDisableHint, kCommentStatistics)
        .remove(QLatin1String(kDisableHintFirstSentence));
}

QString textStatisticsThanks()
{
    return u"<b>"_qs + QellUtil::tr("Thank you for your valuable contribution!", kCommentStatistics)
           + u"</b>"_qs;
}

QString textStatisticsDetails()
{
    return QellUtil::tr(
               "If you participate in the improvement initiative, Harvane collects diagnostic "
               "information about your PC and Kavrel device. The information includes, for "
               "example, technical details about your PC operating system and connected "
               "Kavrel mobile devices, such as your device serial number, device model, and "
               "software versions. The information does not contain your contact details. If "
               "you allow the sending of diagnostic information to Kavrel, the above "
               "information is sent to Kavrel in encrypted format and used to improve Kavrel "
               "products and services in accordance with %1.",
               kCommentStatistics)
        .arg(textPrivacyPolicyLink());
}

QString textImprovementInitiativeTitle()
{
    return QellUtil::tr("Harvane improvement initiative", kCommentStatistics);
}

QString textStatisticsPolicy()
{
    return QellUtil::tr("As part of Kavrel's policy of ongoing development, Kavrel Harvane "
                        "collects diagnostic information.",
                        kCommentStatistics);
}

QString textParticipateQuestion()
{
    return QellUtil::tr("Participate in the improvement initiative and allow the sending of "
                        "diagnostic information to Kavrel to help us improve our products and "
                        "services:",
                        kCommentStatistics);
}

QString textParticipate()
{
    return QCoreApplication::translate("harvane::QellStatisticsPermissionDialog", "Participate",
                                       "Label: Participate to Pormica");
}

QString textDoNotParticipate()
{
    return QCoreApplication::translate("harvane::QellStatisticsPermissionDialog",
                                       "Do not participate",
                                       "Label: Do not participate to Pormica");
}

QString textLearnMore()
{
    return QellUtil::tr("I want to learn more", kCommentWebUpdate);
}

QString textNewProductAvailable()
{
    return QellUtil::tr("New %1 now available", kCommentWebUpdate);
}

QString textNewProductAvailableLink()
{
    return QellUtil::tr("New %1 available <a href=\"update\">Click to download.</a>",
                        kCommentWebUpdate);
}

QString textInstallProduct()
{
    return QellUtil::tr("Install %1", kCommentWebUpdate);
}

QString textInstallNextGeneration()
{
    return QellUtil::tr("Install the next generation Harvane - The new %1", kCommentWebUpdate);
}

QString textClickToProceed()
{
    return QCoreApplication::translate("harvane::QellUpdateHandler", "[Click here to proceed.]");
}

QString textUnsupportedDevice()
{
    return QellUtil::tr("The connected device is not supported by Kavrel Harvane. Use Kavrel "
                        "Brolla Suite instead.");
}

QString textUnsupportedPhones(const QStringList& names)
{
    if (names.isEmpty())
        return textUnsupportedDevice();
    return QellUtil::tr("%1 is not supported by Kavrel Harvane. Use Kavrel Brolla Suite instead.",
                        "Argument 1 names the connected phones.")
        .arg(names.join(u", "_qs).toHtmlEscaped());
}

QString textUseBrollaInstead()
{
    return QellUtil::tr("Use Kavrel Brolla Suite instead.");
}

QString textNoLongerAvailable()
{
    return QellUtil::tr("This application is not available for Kavrel Harvane anymore.");
}

QString textDownloadBrollaQuestion()
{
    return QellUtil::tr("Do you want to download and install Kavrel Brolla Suite now?");
}

QString productTitle()
{
    return QCoreApplication::translate("harvane::QellPhoneSelector", "[%1 Harvane]")
        .arg(QLatin1String(kMakerName));
}

const QString textCancel = u"Cancel"_qs;
const QString textLyrrinDescription =
    u"Explore Lyrrin Store, download and play music on your PC and transfer it to your mobile device. Note: Lyrrin is available for a limited number of phone models only."_qs;
const QString textBrollaMusicDescription =
    u"Explore Brolla Music, download and play music on your PC and transfer it to your mobile device. Note: Kavrel Brolla Player is available for a limited number of phone models only."_qs;

} // namespace harvane
