#pragma once

#include "phone/api/content.h"

#include <QThread>

#include <atomic>

namespace harvane {

/// Finds out, for each kind of connection of one phone, whether call, message and battery
/// notifications can be opened, and reports each answer, three for each medium: call, messages,
/// battery.
class SupportsNotificationsThread : public QThread, public phone::ICANotify
{
    Q_OBJECT

public:
    /// `media` is the or of the media of the phone's connections.
    SupportsNotificationsThread(QString serial, quint32 media);
    ~SupportsNotificationsThread() override;

    /// Ends the check at its next step.
    void requestStop() { m_stopRequested = true; }

    phone::Code OnCANotify(std::uint32_t, std::uint32_t, const phone::CA_ITEM_ID*) override
    {
        return 0;
    }

signals:
    void supportCheck(bool supported);

protected:
    void run() override;

private:
    struct Tests
    {
        bool calls = true;
        bool messages = true;
        bool battery = true;
    };

    void probeEachMedium(bool canReadMessages);
    Tests enabledTests() const;
    bool pause(int milliseconds) const;
    /// Tries up to three times while the phone is busy.
    bool retryWhileBusy(const std::function<phone::Code()>& attempt) const;
    bool probeCalls(std::uint32_t medium) const;
    bool probeMessages(std::uint32_t medium);
    bool probeBattery(std::uint32_t medium) const;

    const QString m_serial;
    const quint32 m_media;
    std::atomic_bool m_stopRequested = false;
};

} // namespace harvane
