#include "harvane/dialogs/notifications/supportednotifications.h"

#include "harvane/base/texts.h"
#include "harvane/devices/connectioninfo.h"
#include "harvane/devices/device.h"
#include "harvane/dialogs/webupdate/rolllabel.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/phonepane/phoneselector.h"
#include "phone/api/common.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace harvane {

namespace {

/// The connections that the check answers for, in the order of its answers.
constexpr std::array<std::uint32_t, 4> kCheckedMedia{phone::kMediaUsb, phone::kMediaBluetooth,
                                                     phone::kMediaSerial, phone::kMediaInfrared};

/// The media of the phone's connections that the check answers for, once each, in its order.
QList<std::uint32_t> checkedMedia(const QList<QellConnectionInfo>& connections)
{
    QList<std::uint32_t> media;
    for (const std::uint32_t kind : kCheckedMedia) {
        const bool present = std::any_of(
            connections.begin(), connections.end(),
            [kind](const QellConnectionInfo& connection) { return connection.media == kind; });
        if (present)
            media.append(kind);
    }
    return media;
}

QString headerText(std::uint32_t media)
{
    switch (media) {
    case phone::kMediaUsb:
        return textWithUsbConnection();
    case phone::kMediaBluetooth:
        return textWithBluetoothConnection();
    case phone::kMediaInfrared:
        return textWithIrdaConnection();
    default:
        return {};
    }
}

QLabel* rowLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setMargin(0);
    label->setText(text);
    return label;
}

} // namespace

SupportedNotifications::SupportedNotifications(QWidget* parent, const QPointer<QellDevice>& device)
    : QellDialogBase(parent)
{
    if (!device)
        return;
    phoneSerial = device->serialNumber();
    Ui::SupportedNotificationsClass::setupUi(contentFrame);
    Ui::SupportedNotificationsButtonsClass::setupUi(bottomFrame);

    labelSupportedNotifications->setText(textSupportedNotificationsTitle());
    buttonAccept->setToolTip(
        QCoreApplication::translate("SupportedNotifications", "OK", "This is a tooltip."));
    fillRows(checkedMedia(device->connections()), device->friendlyName());
    if (!rows.isEmpty()) {
        startRolling(rows.first());
        device->startSupportsNotificationsThread();
    }

    verticalLayout->addItem(
        new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    QLabel* note = rowLabel(contentFrame, textSeveralDevicesHint());
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::NoTextInteraction);
    verticalLayout->addWidget(note);

    connect(buttonClose, &QPushButton::clicked, this, &SupportedNotifications::onClose);
    connect(buttonAccept, &QPushButton::clicked, this, &SupportedNotifications::onClose);
    layout()->update();
}

SupportedNotifications::~SupportedNotifications() = default;

void SupportedNotifications::fillRows(const QList<std::uint32_t>& media, const QString& deviceName)
{
    labelNForCalls->setText(textIncomingCallNotifications());
    labelNForMessages->setText(textIncomingMessageNotifications());
    labelNForBattery->setText(textBatteryLevelNotification());
    if (media.size() == 1) {
        labelConnectionType->hide();
        labelCurrentlySelectedDevice->setText(textDeviceViaConnectionSupportsNotifications().arg(
            deviceName, QellPhoneSelector::mediaName(media.first())));
    } else {
        labelCurrentlySelectedDevice->setText(textDeviceSupportsNotifications().arg(deviceName));
    }
    if (media.isEmpty()) {
        // A phone without a connection that the check answers for shows its note alone.
        labelConnectionType->hide();
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 label, labelNForCalls, label_2, labelNForMessages, label_3, labelNForBattery})
            widget->hide();
        return;
    }
    if (media.size() > 1)
        labelConnectionType->setText(headerText(media.first()));
    rows = {label, label_2, label_3};
    for (qsizetype index = 1; index < media.size(); ++index)
        addConnectionRows(media[index]);
}

void SupportedNotifications::addConnectionRows(std::uint32_t media)
{
    if (const QString header = headerText(media); !header.isEmpty())
        verticalLayout->addLayout(Ui::indentedRow({rowLabel(contentFrame, header)}));
    for (const QString& text : {textIncomingCallNotifications(), textIncomingMessageNotifications(),
                                textBatteryLevelNotification()}) {
        CRollLabel* image = Ui::statusImage(contentFrame, QString());
        verticalLayout->addLayout(Ui::indentedRow({image, rowLabel(contentFrame, text)}));
        rows.append(image);
    }
}

void SupportedNotifications::startRolling(CRollLabel* image)
{
    stopRolling(image);
    image->setPixmap(QPixmap(u":/busy.png"_qs));
    image->timer.start(std::max(1, 1000 / image->frameRate));
}

void SupportedNotifications::stopRolling(CRollLabel* image)
{
    image->timer.stop();
    image->angle = 0;
}

void SupportedNotifications::onCheckDone(bool support)
{
    if (current >= rows.size())
        return;
    CRollLabel* image = rows[current];
    stopRolling(image);
    image->setPixmap(QPixmap(support ? u":/done.png"_qs : u":/Not_supported.png"_qs));
    if (++current < rows.size())
        startRolling(rows[current]);
}

void SupportedNotifications::onClose()
{
    close();
}

} // namespace harvane
