#pragma once

#include "phone/devicemanager.h"
#include "phone/devicewatch.h"

#include <QObject>

#include <optional>
#include <thread>

namespace hosts {

/// Follows the connected phones and the suite's selected one. The current phone is the selected
/// phone while that is connected, and otherwise any that is.
class PhoneSelection : public QObject
{
    Q_OBJECT

public:
    PhoneSelection();

    const std::vector<phone::Device>& phones() const { return m_phones; }
    /// Null without a phone.
    const phone::Device* current() const;

    /// Selects the phone for the whole suite.
    void select(const QString& serial);

signals:
    /// The list, a name or the current phone may have changed.
    void changed();

private:
    void followPlugging(const QString& serial, bool pluggedIn);
    void watchSelectedPhone();
    void refreshSoon();
    void refresh(const QString& removedSerial = {});
    const phone::Device* find(const QString& serial) const;

    std::vector<phone::Device> m_phones;
    QString m_currentSerial;
    phone::Result<phone::DeviceManager> m_manager;
    phone::DeviceWatch m_deviceWatch;
    // Calls in from another thread, so it ends first.
    std::jthread m_watcher;
};

} // namespace hosts
