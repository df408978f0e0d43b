#include "palisadehosts/phone/phoneselection.h"

#include "platform/registrywatcher.h"

#include <QCoreApplication>

#include <algorithm>

namespace hosts {
namespace {

const QString kSelectedPhone = u"selectedPhone"_qs;

QString selectionKey()
{
    return uR"(Software\%1\Portmoot)"_qs.arg(QCoreApplication::organizationName());
}

bool isReachable(const phone::Device& device)
{
    return std::ranges::any_of(device.connections, [](const phone::DeviceConnection& connection) {
        return connection.state != phone::kConnectionWrongUsbMode;
    });
}

} // namespace

PhoneSelection::PhoneSelection()
    : m_manager(phone::DeviceManager::open())
{
    connect(&m_deviceWatch, &phone::DeviceWatch::pluggingChanged, this,
            &PhoneSelection::followPlugging);
    connect(&m_deviceWatch, &phone::DeviceWatch::phonesChanged, this, [this] { refresh(); });
    watchSelectedPhone();
    refresh();
}

const phone::Device* PhoneSelection::current() const
{
    return find(m_currentSerial);
}

void PhoneSelection::select(const QString& serial)
{
    platform::Registry::user().setString(selectionKey(), kSelectedPhone, serial);
    m_currentSerial = serial;
    refresh();
}

void PhoneSelection::watchSelectedPhone()
{
    auto watcher =
        std::make_unique<platform::RegistryWatcher>(platform::Registry::user(), selectionKey());
    m_watcher = std::jthread([this, watcher = std::move(watcher)](std::stop_token stop) {
        while (watcher->waitForChange(stop))
            refreshSoon();
    });
}

// Even if the phone is back by now, the views must hear that their sessions with it have ended.
void PhoneSelection::followPlugging(const QString& serial, bool pluggedIn)
{
    if (pluggedIn)
        refresh();
    else
        refresh(serial);
}

void PhoneSelection::refreshSoon()
{
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void PhoneSelection::refresh(const QString& removedSerial)
{
    if (m_manager)
        m_phones = m_manager->devices().valueOr(m_phones);
    std::erase_if(m_phones, [&](const phone::Device& device) {
        return device.serial == removedSerial || !isReachable(device);
    });

    const auto selected = platform::Registry::user().string(selectionKey(), kSelectedPhone);
    if (selected && find(*selected))
        m_currentSerial = *selected;
    else if (!current())
        m_currentSerial = m_phones.empty() ? QString() : m_phones.front().serial;
    emit changed();
}

const phone::Device* PhoneSelection::find(const QString& serial) const
{
    const auto found = std::ranges::find(m_phones, serial, &phone::Device::serial);
    return found == m_phones.end() ? nullptr : &*found;
}

} // namespace hosts
