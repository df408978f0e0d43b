// The phone selector: the phones that come and go, and the one chosen among them.

#include "flickwell/core/base/formats.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/deviceinfo.h"
#include "flickwell/core/phone/phonedispatcher.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/trevikwindow.h"
#include "platform/settings.h"

#include <QAction>

namespace flickwell {
namespace {

// In pixels; a wider name is cut with an ellipsis in the entry and passed whole to its tool tip.
constexpr int kEntryTextWidth = 100;

QIcon mediaIcon(const DeviceInfo& device)
{
    switch (device.mediaKind()) {
    case DeviceInfo::MediaKind::Usb:
        return CThemeHelper::icon(CTheme::UsbIcon);
    case DeviceInfo::MediaKind::Bluetooth:
        return CThemeHelper::icon(CTheme::BluetoothIcon);
    case DeviceInfo::MediaKind::Serial:
        return CThemeHelper::icon(CTheme::SerialIcon);
    default:
        return {};
    }
}

// The serial stored in the settings under selectedPhone. refreshPhoneList() tries it first and
// turns to the first entry if none matches.
QString launchersPhone()
{
    return platform::Settings("Kavrel", "Portmoot").value("selectedPhone").toString();
}

} // namespace

void CContextSwitcher::connectPhones()
{
    // Runs before the connections below, so signals sent during init() do not reach this class;
    // refreshPhoneList() reads the connected phones in full.
    m_phoneDispatcher->init();
    FileManager::instance()->setPhoneDispatcher(m_phoneDispatcher);

    PhoneDispatcher* dispatcher = m_phoneDispatcher;
    connect(dispatcher, &PhoneDispatcher::sig_MemoryUpdated, this,
            &CContextSwitcher::onSomePhoneMemoryUpdated);
    connect(dispatcher, &PhoneDispatcher::sig_deviceAdded, this, &CContextSwitcher::PhoneAddSlot);
    connect(dispatcher, &PhoneDispatcher::Sig_deviceUpdated, this,
            &CContextSwitcher::PhoneUpdateSlot);
    connect(dispatcher, &PhoneDispatcher::sig_deviceRemoved, this,
            &CContextSwitcher::PhoneRemoveSlot);
    // Queued, so that the notice of the loss opens once the selection has moved on.
    connect(dispatcher, &PhoneDispatcher::sig_deviceRemoved, &m_mainWindow,
            &CTrevikWindow::DeviceRemoved, Qt::QueuedConnection);
    connect(dispatcher, &PhoneDispatcher::Sig_deviceListUpdated, this,
            &CContextSwitcher::PhoneListUpdateSlot);
}

bool CContextSwitcher::listsPhone() const
{
    return !ui.comboBox_Phones->menu()->isEmpty();
}

// Looked up by serial at each call. The QPointer turns null if the DeviceInfo is deleted, so a
// caller can test it again later.
QPointer<DeviceInfo> CContextSwitcher::selectedDeviceInfo() const
{
    return m_phoneDispatcher->deviceInfo(m_selectedPhone);
}

bool CContextSwitcher::selectedPhoneKnown() const
{
    const QString serial = chosenSerial();
    return !serial.isEmpty() && m_phoneDispatcher->deviceInfo(serial);
}

// The entry chosen in the menu, which may differ from m_selectedPhone until selectChosenPhone()
// takes it over. Empty when nothing is chosen.
QString CContextSwitcher::chosenSerial() const
{
    const QAction* chosen = ui.comboBox_Phones->menu()->selectedAction();
    return chosen ? chosen->data().toString() : QString();
}

void CContextSwitcher::refreshPhoneList()
{
    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    menu->clear();
    for (const QString& serial : m_phoneDispatcher->connectedSerials())
        listPhone(serial);
    if (!menu->selectByData(launchersPhone()))
        menu->setCurrentIndex(0);
    updateSelector();

    // selectChosenPhone() is false both when nothing is chosen and when the phone was already
    // selected; only the first may drop the selection, hence the second test.
    if (!selectChosenPhone(true) && chosenSerial().isEmpty())
        forgetSelectedPhone();
    // Runs even if the phone is the same, unlike in phoneAdded(), so a refresh always rebuilds My
    // collection.
    selectionChanged();
}

void CContextSwitcher::phoneAdded(const QString& serial)
{
    listPhone(serial);
    // A chosen phone that is still connected stays selected; the new one only gets its entry.
    if (!m_selectedPhone.isEmpty() && selectedPhoneKnown())
        return updateSelector();

    // There is no entry to select when listPhone() made none, as for a phone without a name. My
    // collection is rebuilt only if the selected phone really changed.
    if (ui.comboBox_Phones->menu()->selectByData(serial) && selectChosenPhone(true))
        selectionChanged();
    updateSelector();
}

void CContextSwitcher::phoneUpdated(const QString& serial)
{
    const DeviceInfo* device = m_phoneDispatcher->deviceInfo(serial);
    if (!device)
        return;
    // A phone first reported without a name has no entry yet; the update that brings the name adds
    // it, and may select it.
    if (!updatePhoneEntry(serial, device->friendlyName(), mediaIcon(*device)))
        return phoneAdded(serial);
    ui.comboBox_Phones->menu()->update();
    updateSelector();
}

void CContextSwitcher::phoneRemoved(const QString& serial)
{
    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    // Deleting the action also takes it out of the menu, and deleting null does nothing when the
    // phone had no entry.
    delete menu->actionByData(serial);
    if (serial != m_selectedPhone)
        return updateSelector();

    menu->setCurrentIndex(0);
    // The removed phone's entry is gone, so the choice cannot equal m_selectedPhone, and false can
    // only mean that nothing is chosen.
    if (!selectChosenPhone(true))
        forgetSelectedPhone();
    updateSelector();
    selectionChanged();
}

void CContextSwitcher::selectionChanged()
{
    m_mainWindow.closeSettingsDialog();
    if (m_view != Context::ScanResults)
        m_mainWindow.showFreeMemory(0, false);
    m_mainWindow.FillMyCollection();
}

// Does not rebuild My collection; both callers run selectionChanged() afterwards.
void CContextSwitcher::forgetSelectedPhone()
{
    m_selectedPhone.clear();
    applySelectedPhone({});
    m_mainWindow.setPhoneImage(false, {});
}

void CContextSwitcher::listPhone(const QString& serial)
{
    const DeviceInfo* device = m_phoneDispatcher->deviceInfo(serial);
    // A phone without a name gets no entry. One listed before is updated instead of added, which
    // keeps a single entry for each serial.
    if (!device || device->friendlyName().isEmpty())
        return;
    if (!updatePhoneEntry(serial, device->friendlyName(), mediaIcon(*device)))
        addPhoneEntry(serial, device->friendlyName(), mediaIcon(*device));
}

void CContextSwitcher::addPhoneEntry(const QString& serial, const QString& name, const QIcon& icon)
{
    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    auto* entry = new QAction(menu);
    // The serial has to be set, and the entry has to be in the menu, before updatePhoneEntry(),
    // which finds the entry by that serial.
    entry->setData(serial);
    menu->addAction(entry);
    updatePhoneEntry(serial, name, icon);
}

bool CContextSwitcher::updatePhoneEntry(const QString& serial, const QString& name,
                                        const QIcon& icon)
{
    QAction* entry = ui.comboBox_Phones->menu()->actionByData(serial);
    if (!entry)
        return false;
    // Elided first and escaped after, so the doubled signs neither count in the width nor get cut
    // apart. A single & would mark a shortcut key: Work & Home is stored as Work && Home and shown
    // with one sign.
    entry->setText(ui.comboBox_Phones->fontMetrics()
                       .elidedText(name, Qt::ElideRight, kEntryTextWidth)
                       .replace("&", "&&"));
    entry->setToolTip(literalToolTip(name));
    entry->setIcon(icon);
    return true;
}

bool CContextSwitcher::selectChosenPhone(bool refreshImage)
{
    const QString serial = chosenSerial();
    if (serial.isEmpty())
        return false;
    const bool changed = serial != m_selectedPhone;
    if (changed) {
        // Set before updateSelector(), which finds the name for the tool tip through
        // m_selectedPhone.
        m_selectedPhone = serial;
        m_phoneDispatcher->setCurrentDevice(serial);
    }
    // Also for the same phone, whose stored settings may have changed.
    applySelectedPhone(serial);
    if (!changed)
        return false;

    m_mainWindow.setPhoneImage(refreshImage, m_phoneDispatcher->deviceIcon(serial));
    updateSelector();
    return true;
}

void CContextSwitcher::applySelectedPhone(const QString& serial)
{
    FileManager* files = FileManager::instance();
    DeviceInfo* device = m_phoneDispatcher->deviceInfo(serial);
    setPhoneAvailable(device != nullptr);
    // Clears the previous phone's figure, which would otherwise stay until the new phone reports
    // its own.
    ui.label_MemoryAvail->clear();
    if (device) {
        files->setSelectedPhone(serial);
        files->setPhoneFromDevice(device);
        // Until the phone has told, "0 MB" would look like a full memory.
        m_mainWindow.setPhoneFreeMemory(std::nullopt);
        // A phone that does not know its memories yet gets its figure later, through
        // onSomePhoneMemoryUpdated().
        if (device->knowsMemories()) {
            const qint64 available = device->getAvailableMemory();
            m_mainWindow.setPhoneFreeMemory(available);
            m_mainWindow.showMemoryAvailable(formatFileSize(available, /*megabytes=*/true));
        }
    } else {
        files->resetPhone();
        // 0 goes with no phone at all, while nullopt above means a phone whose figure is not known
        // yet.
        m_mainWindow.setPhoneFreeMemory(0);
        ui.phoneImage->setInactive(true);
    }
    m_mainWindow.updateMemoryTitle();
}

void CContextSwitcher::setPhoneAvailable(bool available)
{
    m_mainWindow.myCollectionView()->setPhoneConnected(available);
    m_mainWindow.scanView()->setPhoneConnected(available);
}

void CContextSwitcher::updateSelector()
{
    const DeviceInfo* device = selectedDeviceInfo();
    ui.comboBox_Phones->updateFromSelection();
    ui.comboBox_Phones->setToolTip(literalToolTip(device ? device->friendlyName() : QString()));
    m_mainWindow.setPhoneSelectorEnabled(listsPhone());
}

void CContextSwitcher::onSomePhoneMemoryUpdated(const QString& serial, qint64 available)
{
    // Figures of other phones are dropped here; applySelectedPhone() asks the device itself when
    // one of them is selected.
    if (serial != m_selectedPhone)
        return;
    if (DeviceInfo* device = selectedDeviceInfo()) {
        FileManager* files = FileManager::instance();
        if (files->memoryNames().isEmpty()) {
            // The phone was selected before its memories were read.
            files->setPhoneFromDevice(device);
            m_mainWindow.updateMemoryTitle();
        }
        // Its picture is read after its memories, so it may have been chosen between the two.
        m_mainWindow.setPhoneImage(true, m_phoneDispatcher->deviceIcon(serial));
    }
    m_mainWindow.setPhoneFreeMemory(available);
    m_mainWindow.showMemoryAvailable(formatFileSize(available, /*megabytes=*/true));
}

} // namespace flickwell
