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

void translateNotificationTexts()
{
    textCheckSupportedNotifications =
        QellUtil::tr("Check the notifications supported by this device: 1%", kCommentNotifications)
            .replace(u"1%"_qs, u"%1"_qs);
    textSupportedNotificationsTitle =
        QellUtil::tr("Supported notifications", kCommentNotifications);
    textDeviceSupportsNotifications =
        QellUtil::tr("The currently selected device %1 supports the following notification types:",
                     kCommentNotifications);
    textDeviceViaConnectionSupportsNotifications =
        QellUtil::tr("The currently selected device %1 connected via %2 supports the following "
                     "notification types:",
                     kCommentNotifications);
    textWithUsbConnection = QellUtil::tr("With USB cable connection:", kCommentNotifications);
    textWithBluetoothConnection =
        QellUtil::tr("With Bluetooth cable connection:", kCommentNotifications);
    textWithIrdaConnection = QellUtil::tr("With IRDA connection:", kCommentNotifications);
    textSeveralDevicesHint = QellUtil::tr(
        "If you have several devices connected to the PC, you can change the device to "
        "be used from Harvane main window.",
        kCommentNotifications);
    textIncomingCallNotifications =
        QellUtil::tr("Notifications for incoming calls", kCommentNotifications);
    textIncomingMessageNotifications =
        QellUtil::tr("Notifications for incoming messages", kCommentNotifications);
    textBatteryLevelNotification =
        QellUtil::tr("Battery level notification", kCommentNotifications);
    textMp3Notice = QellUtil::tr("This product contains MPEG Layer-3 audio coding technology, used "
                                 "under a patent licence.",
                                 "About dialog: patent licence notice");
}

void translateStatisticsTexts()
{
    textStatisticsIntro =
        QellUtil::tr("<b>Help us to improve our products and services by sending important "
                     "diagnostic information.</b> Please click the details button to see what "
                     "information is being sent to Kavrel.",
                     kCommentStatistics);
    textDetailsButton = QellUtil::tr("Details", kCommentStatistics);
    textStatisticsBenefit =
        QellUtil::tr("By participating in the improvement initiative and sending this information "
                     "you help improve and better match Kavrel user experience to your needs.",
                     kCommentStatistics);
    textStatisticsDisableHint = QellUtil::tr(kDisableHint, kCommentStatistics)
                                    .remove(QLatin1String(kDisableHintFirstSentence));
    textStatisticsThanks =
        u"<b>"_qs + QellUtil::tr("Thank you for your valuable contribution!", kCommentStatistics)
        + u"</b>"_qs;
    textPrivacyPolicyLink =
        QellUtil::tr("<a href=\"%1\">Kavrel Privacy Policy</a>", kCommentStatistics)
            .arg(privacyPolicyAddress().toHtmlEscaped());
    textStatisticsDetails =
        QellUtil::tr(
            "If you participate in the improvement initiative, Harvane collects diagnostic "
            "information about your PC and Kavrel device. The information includes, for "
            "example, technical details about your PC operating system and connected "
            "Kavrel mobile devices, such as your device serial number, device model, and "
            "software versions. The information does not contain your contact details. If "
            "you allow the sending of diagnostic information to Kavrel, the above "
            "information is sent to Kavrel in encrypted format and used to improve Kavrel "
            "products and services in accordance with %1.",
            kCommentStatistics)
            .arg(textPrivacyPolicyLink);
    textImprovementInitiativeTitle =
        QellUtil::tr("Harvane improvement initiative", kCommentStatistics);
    textStatisticsPolicy = QellUtil::tr("As part of Kavrel's policy of ongoing development, Kavrel "
                                        "Harvane collects diagnostic information.",
                                        kCommentStatistics);
    textParticipateQuestion = QellUtil::tr(
        "Participate in the improvement initiative and allow the sending of diagnostic "
        "information to Kavrel to help us improve our products and services:",
        kCommentStatistics);
    textChoiceParticipate = QCoreApplication::translate(
        "QellStatisticsPermissionDialog", "Participate", "Label: Participate to Pormica");
    textChoiceDoNotParticipate =
        QCoreApplication::translate("QellStatisticsPermissionDialog", "Do not participate",
                                    "Label: Do not participate to Pormica");
    textParticipate = textChoiceParticipate;
    textDoNotParticipate = textChoiceDoNotParticipate;
}

void translateUpdateTexts()
{
    textLearnMore = QellUtil::tr("I want to learn more", kCommentWebUpdate);
    textNewProductAvailable = QellUtil::tr("New %1 now available", kCommentWebUpdate);
    textNewProductAvailableLink = QellUtil::tr(
        "New %1 available <a href=\"update\">Click to download.</a>", kCommentWebUpdate);
    textInstallProduct = QellUtil::tr("Install %1", kCommentWebUpdate);
    textInstallNextGeneration =
        QellUtil::tr("Install the next generation Harvane - The new %1", kCommentWebUpdate);
    textUnsupportedDevice = QellUtil::tr("The connected device is not supported by Kavrel Harvane. "
                                         "Use Kavrel Brolla Suite instead.");
    textUseBrollaInstead = QellUtil::tr("Use Kavrel Brolla Suite instead.");
    textNoLongerAvailable = QellUtil::tr("This application is not available for Kavrel Harvane "
                                         "anymore.");
    textDownloadBrollaQuestion =
        QellUtil::tr("Do you want to download and install Kavrel Brolla Suite now?");
}

} // namespace

QString textCheckSupportedNotifications =
    u"Check the notifications supported by this device: %1"_qs;
QString textSupportedNotificationsTitle = u"Supported notifications"_qs;
QString textDeviceSupportsNotifications =
    u"The currently selected device %1 supports the following notification types:"_qs;
QString textDeviceViaConnectionSupportsNotifications =
    u"The currently selected device %1 connected via %2 supports the following notification types:"_qs;
QString textWithUsbConnection = u"With USB cable connection:"_qs;
QString textWithBluetoothConnection = u"With Bluetooth cable connection:"_qs;
QString textWithIrdaConnection = u"With IRDA connection:"_qs;
QString textSeveralDevicesHint =
    u"If you have several devices connected to the PC, you can change the device to be used from Harvane main window."_qs;
QString textIncomingCallNotifications = u"Notifications for incoming calls"_qs;
QString textIncomingMessageNotifications = u"Notifications for incoming messages"_qs;
QString textBatteryLevelNotification = u"Battery level notification"_qs;
QString textMp3Notice =
    u"This product contains MPEG Layer-3 audio coding technology, used under a patent licence."_qs;

QString textStatisticsIntro;
QString textDetailsButton;
QString textStatisticsBenefit;
QString textStatisticsDisableHint;
QString textStatisticsThanks;
QString textPrivacyPolicyLink;
QString textStatisticsDetails;
QString textImprovementInitiativeTitle;
QString textStatisticsPolicy;
QString textParticipateQuestion;
QString textChoiceParticipate;
QString textChoiceDoNotParticipate;
QString textParticipate;
QString textDoNotParticipate;
QString textLearnMore;
QString textClickToProceed;
QString textNewProductAvailable;
QString textNewProductAvailableLink;
QString textInstallProduct;
QString textInstallNextGeneration;
QString textUnsupportedDevice;
QString textUseBrollaInstead;
QString textNoLongerAvailable;
QString textDownloadBrollaQuestion;
QString productTitle;
QString cancelText;

const QString textCancel = u"Cancel"_qs;
const QString textLyrrinDescription =
    u"Explore Lyrrin Store, download and play music on your PC and transfer it to your mobile device. Note: Lyrrin is available for a limited number of phone models only."_qs;
const QString textBrollaMusicDescription =
    u"Explore Brolla Music, download and play music on your PC and transfer it to your mobile device. Note: Kavrel Brolla Player is available for a limited number of phone models only."_qs;

void QellUtil::retranslateTexts()
{
    translateNotificationTexts();
    translateStatisticsTexts();
    translateUpdateTexts();
}

} // namespace harvane
