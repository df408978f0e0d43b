#pragma once

#include "phone/api/codes.h"
#include "phone/api/usbpersonality.h"
#include "virtualphone/core/model.h"

#include <QJsonObject>
#include <QMap>

#include <optional>
#include <vector>

namespace virtualphone {

struct Memory
{
    QString drive; ///< "C:"
    QString type;  ///< "DEV"
    QString label;
    QString folder;      ///< Absolute, or relative to the phone's folder.
    qint64 capacity = 0; ///< 0: as much as the disk that holds the folder has free.
};

struct Connection
{
    std::uint32_t id = 0;
    std::uint32_t media = 0;
    std::uint32_t state = 0;

    bool operator==(const Connection&) const = default;
};

struct Service
{
    QString name;
    std::uint32_t type = 0;
    std::uint32_t status = 0;
};

/// An application that the PC installed on the phone.
struct Application
{
    QString name;
    std::uint32_t type = 0; ///< Of SARVInstallApplication.
    QString folder;         ///< The phone folder that holds its package, such as "C:\Installs".

    bool operator==(const Application&) const = default;
};

/// A function that answers with a code in place of working.
struct CallFault
{
    QString function;
    phone::Code code = 0;
    int callsLeft = 0; ///< Strikes once, when counted down to 0; with 0 from the start, always.
};

/// A function that begins to hang at its Nth call from now, for as long as `hanging` holds it.
struct PendingHang
{
    QString function;
    int callsLeft = 0; ///< Counted down by each call; at 0 the function joins `hanging`.
};

/// An item of the next commit that fails.
struct ItemFault
{
    int position = 0; ///< From 1; 0 is every item of every commit.
    phone::Code code = 0;
};

/// Keys are the names of functions; the empty name stands for every call that reaches the phone.
struct Faults
{
    QMap<QString, int> delays; ///< In milliseconds.
    QStringList hanging;
    std::vector<PendingHang> pendingHangs;
    bool busy = false; ///< Nothing can be opened.
    bool full = false; ///< Nothing can be added, neither file nor item.
    std::vector<CallFault> calls;
    std::vector<ItemFault> items;
};

/// What the phone tells of its battery.
struct Battery
{
    std::uint32_t level = 80;      ///< From 0 to 100.
    std::uint32_t powerStatus = 2; ///< 1 on battery, 2 charging.

    bool operator==(const Battery&) const = default;
};

/// The call that rings or rang last; its id grows with each new one.
struct PhoneCall
{
    std::uint32_t id = 0;
    std::uint32_t state = 0;
    QString number;
    QString name;

    bool operator==(const PhoneCall&) const = default;
};

/// The most items that a phone keeps; 0 is no limit.
struct Limits
{
    int contacts = 0;
    int groups = 0;
    int calendarEntries = 0;
    int messages = 0;
    int pictureBytes = 0; ///< Of one contact's picture.
};

/// Everything about one phone but its files and items.
struct PhoneState
{
    QString serial;
    QString name;
    const Model* model = &models().front();
    std::uint32_t features = AllFeatures;
    bool plugged = false;
    /// Differs for each time that the phone is plugged in; handles of an earlier time are dead.
    qint64 plugId = 0;
    bool hasNewSoftware = false;
    /// The role in which it offers itself on the USB; in most, the PC cannot reach it.
    std::uint32_t usbPersonality = phone::kUsbPersonalitySuite;
    Battery battery;
    PhoneCall call;
    std::vector<Connection> connections;
    std::vector<Memory> memories;
    std::vector<Service> services;
    std::vector<Application> applications;
    QMap<QString, QString> properties;
    /// Capability documents that replace the model's own, by kind: "calendar" or "contacts".
    QMap<QString, QString> capabilities;
    Limits limits;
    Faults faults;
    /// The settings of its SyncML client, by name; a missing one has its default.
    QMap<QString, QString> syncml;
    /// Counts the times that the phone's user asked for a sync with the PC.
    int syncRequests = 0;
    /// Counts the times that the phone was pressed into its desk stand.
    int dockPresses = 0;
    /// What the PC answered when it refused the phone's last request for a session; 0 when it
    /// took the last one.
    std::int32_t sessionRefusal = 0;

    bool has(Feature feature) const { return features & feature; }
    /// A length that the phone keeps, from its property `name`, or `fallback` where that holds
    /// no size.
    int sizeProperty(const QString& name, int fallback) const;
    /// Plugged by USB in a role in which the PC sees only that it is there.
    bool isInWrongUsbMode() const;
    /// Kills the handles of the time before, as unplugging and plugging in again does.
    void renewPlugId();

    QJsonObject toJson() const;
    static std::optional<PhoneState> fromJson(const QJsonObject& json);
};

} // namespace virtualphone
