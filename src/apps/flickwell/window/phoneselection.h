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

    PhoneDispatcher* dispatcher() { return &m_dispatcher; }
    /// Null unless a phone is selected and connected.
    DeviceInfo* selectedDeviceInfo() const { return m_dispatcher.deviceInfo(m_selectedPhone); }
    bool isReady() const { return selectedDeviceInfo() != nullptr; }
    bool listsPhone() const;
    qint64 freeMemory() const { return m_freeMemory; }

signals:
    /// Another phone is selected, or none any more, or the list was read again.
    void selectionChanged();

private:
    void phoneAdded(const QString& serial);
    void phoneRemoved(const QString& serial);
    void updatePhoneEntry(const QString& serial);
    void selectChosenPhone();
    QString chosenSerial() const;

    void showPhoneImage(const QIcon& icon);
    void showFreeMemory(const QString& serial, qint64 available);
    void showMemoryName();
    void updateControls();

    Ui::TrevikClass& ui;
    PhoneDispatcher m_dispatcher;
    QString m_selectedPhone;
    qint64 m_freeMemory = 0;
    bool m_busy = false;
};

} // namespace flickwell
