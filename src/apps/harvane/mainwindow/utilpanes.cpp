// The utilities' answers about the main window's panes. They are defined beside the main
// window, which owns the panes, so that base/ needs none of the panes' types.

#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/phonepane/phoneselector.h"

namespace harvane {

namespace {

constexpr std::uint32_t kDeviceType01000001 = 0x01000001;

// Looks the pane up on every call and keeps no pointer, so the answers follow the window as it
// comes and goes. Without a window or a pane the functions below answer with null, zero or an
// empty value.
QellPhoneSelector* phonePane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->phoneSelector() : nullptr;
}

} // namespace

QellDeviceManagement* QellUtil::deviceManagement()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->deviceManagement() : nullptr;
}

QString QellUtil::selectedPhoneSerial()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->selectedSerial() : QString();
}

// Zero can also mean that there is no phone pane yet.
int QellUtil::unsupportedPhoneCount()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->phoneState().unsupportedPhoneCount() : 0;
}

QStringList QellUtil::unsupportedPhones()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->phoneState().unsupportedPhones() : QStringList();
}

// An empty serial or a missing pane gives 0, which isDeviceType01000001() then takes as a
// different type.
std::uint32_t QellUtil::deviceType(const QString& serial)
{
    QellPhoneSelector* pane = phonePane();
    if (!pane || serial.isEmpty())
        return 0;
    return pane->getDeviceType(serial);
}

// Compares the whole value and does not test bits: 0x01000003 gives false.
bool QellUtil::isDeviceType01000001(const QString& serial)
{
    return deviceType(serial) == kDeviceType01000001;
}

int QellUtil::runningOperationCount()
{
    QellPhoneSelector* pane = phonePane();
    return pane ? pane->asyncManager().operationCount() : 0;
}

QStringList QellUtil::messagePaneContacts()
{
    QellMainWindow* window = QellUtil::mainWindow();
    // The message pane is tested separately, since the window may be there without it.
    return window && window->messagePane() ? window->messagePane()->contacts() : QStringList();
}

} // namespace harvane
