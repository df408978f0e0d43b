#include "harvane/mainwindow/phonepanequery.h"

#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/phonepane/phoneselector.h"

#include <QPointer>

namespace harvane {

namespace {

constexpr std::uint32_t kDeviceType01000001 = 0x01000001;

QellPhoneSelector* phonePane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->phoneSelector() : nullptr;
}

} // namespace

QellDeviceManagement* QellPhonePaneQuery::deviceManagement()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->deviceManagement() : nullptr;
}

QString QellPhonePaneQuery::selectedPhoneSerial()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->selectedSerial() : QString();
}

std::uint32_t QellPhonePaneQuery::deviceType(const QString& serial)
{
    // The word that device management read when the phone came, so that no caller waits for the
    // phone.
    QellDeviceManagement* management = deviceManagement();
    if (!management || serial.isEmpty())
        return 0;
    for (const QPointer<QellDevice>& device : management->devices()) {
        if (device && device->serialNumber() == serial)
            return device->deviceType();
    }
    return 0;
}

bool QellPhonePaneQuery::isDeviceType01000001(const QString& serial)
{
    return deviceType(serial) == kDeviceType01000001;
}

int QellPhonePaneQuery::operationCount()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->asyncManager().operationCount() : 0;
}

QStringList QellPhonePaneQuery::messagePaneContacts()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window && window->messagePane() ? window->messagePane()->contacts() : QStringList();
}

} // namespace harvane
