/*
 * Mirrors the dispatcher's phones in the combo box menu, one action per phone with the serial as
 * its data. The dispatcher's signals and the user's picks change the menu's choice, and
 * selectChosenPhone turns that choice into m_selectedPhone and passes it on to the dispatcher, the
 * FileManager, the picture and the labels. A connected phone without a name gets no entry until an
 * update brings one. m_freeMemory has no value while a phone's figure is awaited, and is 0 with no
 * phone.
 */
#include "flickwell/window/phoneselection.h"

#include "flickwell/core/base/formats.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/deviceinfo.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/window/trevikform.h"
#include "platform/settings.h"

#include <QAction>

namespace flickwell {
namespace {

constexpr int kEntryTextWidth = 100;
constexpr QSize kPictureSize(200, 200);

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

/// A tool tip takes whatever looks like markup for markup.
QString literalToolTip(const QString& text)
{
    // Empty text must stay empty: with tags around it, Qt would no longer treat the tip as absent.
    return text.isEmpty() ? text : "<nobr>" + text.toHtmlEscaped() + "</nobr>";
}

QString currentMemoryName()
{
    const FileManager* files = FileManager::instance();
    if (files->currentPhoneProfileIndex() < 0)
        return {};
    // Index 0 has a fixed, translated title; the others come from the list, where value() gives an
    // empty string for an index out of range.
    if (files->memoryIndex() == 0)
        return QCoreApplication::translate("CTrevikWindow", "Phone memory");
    return files->memoryNames().value(files->memoryIndex());
}

} // namespace

PhoneSelection::PhoneSelection(Ui::TrevikClass& form)
    : ui(form)
{
    // The connections follow init(), so a signal sent during it reaches no slot here;
    // refreshPhoneList picks up the phones already connected.
    m_dispatcher.init();
    FileManager::instance()->setPhoneDispatcher(&m_dispatcher);

    connect(&m_dispatcher, &PhoneDispatcher::sig_deviceAdded, this, &PhoneSelection::PhoneAddSlot);
    connect(&m_dispatcher, &PhoneDispatcher::Sig_deviceUpdated, this,
            &PhoneSelection::PhoneUpdateSlot);
    connect(&m_dispatcher, &PhoneDispatcher::sig_deviceRemoved, this,
            &PhoneSelection::PhoneRemoveSlot);
    connect(&m_dispatcher, &PhoneDispatcher::Sig_deviceListUpdated, this,
            &PhoneSelection::PhoneListUpdateSlot);
    connect(&m_dispatcher, &PhoneDispatcher::sig_MemoryUpdated, this,
            &PhoneSelection::onSomePhoneMemoryUpdated);
    connect(ui.comboBox_Phones, &CComboBoxButton::triggered, this,
            &PhoneSelection::on_comboBox_Phones_triggered);
}

void PhoneSelection::on_comboBox_Phones_triggered()
{
    // Picking the current phone again does nothing, which spares listeners a selectionChanged.
    if (chosenSerial() != m_selectedPhone)
        selectChosenPhone();
}

bool PhoneSelection::listsPhone() const
{
    return !ui.comboBox_Phones->menu()->isEmpty();
}

void PhoneSelection::refreshPhoneList()
{
    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    menu->clear();
    for (const QString& serial : m_dispatcher.connectedSerials())
        updatePhoneEntry(serial);

    // A stored phone that has no entry falls back to the first one. The selection is then taken up
    // even if the serial is unchanged.
    if (!menu->selectByData(
            platform::Settings("Kavrel", "Portmoot").value("selectedPhone").toString()))
        menu->setCurrentIndex(0);
    selectChosenPhone();
}

void PhoneSelection::PhoneAddSlot(const QString& serial)
{
    updatePhoneEntry(serial);
    // A new phone is taken only when no connected one is selected, so plugging in a second phone
    // does not take the first one's place.
    if (!selectedPhoneReady() && ui.comboBox_Phones->menu()->selectByData(serial))
        selectChosenPhone();
    updateControls();
}

void PhoneSelection::PhoneUpdateSlot(const QString& serial)
{
    if (m_dispatcher.deviceInfo(serial))
        PhoneAddSlot(serial);
}

void PhoneSelection::PhoneListUpdateSlot()
{
    refreshPhoneList();
}

void PhoneSelection::PhoneRemoveSlot(const QString& serial)
{
    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    // Deleting a QAction also takes it out of its menu; for a phone that was never listed the
    // pointer is null and delete does nothing.
    delete menu->actionByData(serial);
    if (serial != m_selectedPhone)
        return;
    menu->setCurrentIndex(0);
    selectChosenPhone();
}

void PhoneSelection::updatePhoneEntry(const QString& serial)
{
    const DeviceInfo* device = m_dispatcher.deviceInfo(serial);
    if (!device || device->friendlyName().isEmpty())
        return;

    CComboBoxMenu* menu = ui.comboBox_Phones->menu();
    QAction* entry = menu->actionByData(serial);
    if (!entry) {
        entry = new QAction(menu);
        entry->setData(serial);
        menu->addAction(entry);
    }
    const QString name = device->friendlyName();
    // The name is cut before the ampersands are doubled: a pair draws as one character, so
    // doubling first would measure it twice, and a cut could split it. A&B becomes A&&B.
    entry->setText(ui.comboBox_Phones->fontMetrics()
                       .elidedText(name, Qt::ElideRight, kEntryTextWidth)
                       .replace("&", "&&"));
    entry->setToolTip(literalToolTip(name));
    entry->setIcon(mediaIcon(*device));
}

QString PhoneSelection::chosenSerial() const
{
    const QAction* chosen = ui.comboBox_Phones->menu()->selectedAction();
    return chosen ? chosen->data().toString() : QString();
}

void PhoneSelection::selectChosenPhone()
{
    // This comes first because selectedDeviceInfo looks up m_selectedPhone; the signal goes last
    // so that listeners find the dispatcher, the FileManager and the widgets already changed.
    m_selectedPhone = chosenSerial();
    m_dispatcher.setCurrentDevice(m_selectedPhone);
    applySelectedPhone();
    setPhoneImage(m_dispatcher.deviceIcon(m_selectedPhone));
    updateControls();
    emit selectionChanged();
}

void PhoneSelection::applySelectedPhone()
{
    FileManager* files = FileManager::instance();
    if (DeviceInfo* device = selectedDeviceInfo()) {
        files->setSelectedPhone(m_selectedPhone);
        files->setPhoneFromDevice(device);
        // Until the phone has told, "0 MB" would look like a full memory.
        m_freeMemory.reset();
        ui.label_MemoryAvail->clear();
        if (device->knowsMemories()) {
            m_freeMemory = device->getAvailableMemory();
            showMemoryAvailable(*m_freeMemory);
        }
    } else {
        files->resetPhone();
        // Zero means that no phone is there, unlike the empty optional above, which means that the
        // figure is still to come.
        m_freeMemory = 0;
        ui.label_MemoryAvail->clear();
    }
    updateMemoryTitle();
}

void PhoneSelection::setBusy(bool busy)
{
    m_busy = busy;
    updateControls();
}

void PhoneSelection::updateControls()
{
    const DeviceInfo* device = selectedDeviceInfo();
    ui.comboBox_Phones->updateFromSelection();
    ui.comboBox_Phones->setToolTip(literalToolTip(device ? device->friendlyName() : QString()));
    ui.comboBox_Phones->setEnabled(!m_busy && listsPhone());
    ui.phoneImage->setInactive(m_busy || !device);
}

void PhoneSelection::setPhoneImage(const QIcon& icon)
{
    const auto picture = [&](QIcon::Mode mode) {
        // An icon may give a smaller pixmap than asked for. At a pixel ratio of 1, a full 200 by
        // 200 one is cropped to its top 162 rows, the height that createPhonePanel fixes.
        const QPixmap whole = icon.pixmap(kPictureSize, mode, QIcon::On);
        return whole.copy(0, 0, whole.width(), ui.phoneImage->minimumHeight());
    };
    ui.phoneImage->setPhonePixmap(picture(QIcon::Normal));
    ui.phoneImage->setPhoneDisabledPixmap(picture(QIcon::Disabled));
    ui.phoneImage->setUseDefault(icon.actualSize(kPictureSize, QIcon::Normal, QIcon::On).isEmpty());
}

void PhoneSelection::onSomePhoneMemoryUpdated(const QString& serial, qint64 available)
{
    if (serial != m_selectedPhone)
        return;
    FileManager* files = FileManager::instance();
    // Once names are there, later reports skip this and change only the figure.
    if (DeviceInfo* device = selectedDeviceInfo(); device && files->memoryNames().isEmpty()) {
        // The phone was selected before its memories, and perhaps its picture, were read.
        files->setPhoneFromDevice(device);
        updateMemoryTitle();
        setPhoneImage(m_dispatcher.deviceIcon(serial));
    }
    m_freeMemory = available;
    showMemoryAvailable(available);
}

void PhoneSelection::showMemoryAvailable(qint64 available)
{
    ui.label_MemoryAvail->setText(formatFileSize(available, /*megabytes=*/true));
}

void PhoneSelection::updateMemoryTitle()
{
    QLabel* label = ui.label_MemoryCard;
    const QString name = currentMemoryName();
    // The maximum width is the 80 pixels set in createMemoryBox. A tool tip follows only if the
    // name was cut.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->maximumWidth()));
    label->setToolTip(literalToolTip(label->text() == name ? QString() : name));
}

} // namespace flickwell
