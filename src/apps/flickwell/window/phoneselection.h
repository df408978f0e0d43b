#pragma once

#include "flickwell/core/phone/phonedispatcher.h"

namespace flickwell {

namespace Ui {
class TrevikClass;
}

/// Keeps the phone selector, the phone's picture and the memory box in step with the phones that
/// come and go, and makes the chosen one the FileManager's current phone.
class PhoneSelection : public QObject
{
    Q_OBJECT

public:
    explicit PhoneSelection(Ui::TrevikClass& form);

    /// Lists the connected phones anew, and chooses the launcher's or else the first.
    void refreshPhoneList();
    /// Takes up the selected phone's stored settings again.
    void applySelectedPhone();
    /// While My collection is being rebuilt, no other phone can be chosen and nothing dropped.
    void setBusy(bool busy);

    PhoneDispatcher* phoneDispatcher() { return &m_dispatcher; }
    /// Null unless a phone is selected and connected.
    DeviceInfo* selectedDeviceInfo() const { return m_dispatcher.deviceInfo(m_selectedPhone); }
    bool selectedPhoneReady() const { return selectedDeviceInfo() != nullptr; }
    bool listsPhone() const;
    /// None while the selected phone has yet to tell it.
    std::optional<qint64> freeMemory() const { return m_freeMemory; }

signals:
    /// Another phone is selected, or none any more, or the list was read again.
    void selectionChanged();

private:
    void on_comboBox_Phones_triggered();
    void PhoneAddSlot(const QString& serial);
    void PhoneRemoveSlot(const QString& serial);
    void PhoneUpdateSlot(const QString& serial);
    void PhoneListUpdateSlot();
    void updatePhoneEntry(const QString& serial);
    void selectChosenPhone();
    QString chosenSerial() const;

    void setPhoneImage(const QIcon& icon);
    /// Only the selected phone's figure is kept and shown.
    void onSomePhoneMemoryUpdated(const QString& serial, qint64 available);
    void showMemoryAvailable(qint64 available);
    /// The name of the memory in use.
    void updateMemoryTitle();
    void updateControls();

    Ui::TrevikClass& ui;
    PhoneDispatcher m_dispatcher;
    QString m_selectedPhone;
    std::optional<qint64> m_freeMemory = 0;
    bool m_busy = false;
};

} // namespace flickwell
