/*
 * Turns a PhoneState into JSON and back, and answers a few questions about it. For each record a
 * members() overload names its members once; encode() and decode() pass it a visitor and recurse
 * through records, lists and maps down to bools, texts and integers. The model is left out of this
 * walk, since the state holds only a pointer into the model table: toJson() and fromJson() handle
 * it by name.
 */
#include "virtualphone/core/phonestate.h"

#include <QDateTime>
#include <QJsonArray>

namespace virtualphone {
namespace {

// Each record lists its members once, for both directions.

template<typename Record, typename Like>
concept Is = std::same_as<std::remove_const_t<Record>, Like>;

// The constraint accepts the record both const and not, so one overload serves encode(), which
// reads, and decode(), which writes. The names are the JSON keys: after a renaming, values saved
// under the old key are no longer read.
void members(Is<Memory> auto& memory, auto visit)
{
    visit("drive", memory.drive);
    visit("type", memory.type);
    visit("label", memory.label);
    visit("folder", memory.folder);
    visit("capacity", memory.capacity);
}

void members(Is<Connection> auto& connection, auto visit)
{
    visit("id", connection.id);
    visit("media", connection.media);
    visit("state", connection.state);
}

void members(Is<Service> auto& service, auto visit)
{
    visit("name", service.name);
    visit("type", service.type);
    visit("status", service.status);
}

void members(Is<Application> auto& application, auto visit)
{
    visit("name", application.name);
    visit("type", application.type);
    visit("folder", application.folder);
}

void members(Is<CallFault> auto& fault, auto visit)
{
    visit("function", fault.function);
    visit("code", fault.code);
    visit("callsLeft", fault.callsLeft);
}

void members(Is<PendingHang> auto& hang, auto visit)
{
    visit("function", hang.function);
    visit("callsLeft", hang.callsLeft);
}

// Position 0 means every item, other positions count from 1.
void members(Is<ItemFault> auto& fault, auto visit)
{
    visit("position", fault.position);
    visit("code", fault.code);
}

// Faults are stored with the phone, so a countdown goes on across calls and links that load the
// same phone.
void members(Is<Faults> auto& faults, auto visit)
{
    visit("delays", faults.delays);
    visit("hanging", faults.hanging);
    visit("pendingHangs", faults.pendingHangs);
    visit("busy", faults.busy);
    visit("full", faults.full);
    visit("calls", faults.calls);
    visit("items", faults.items);
}

void members(Is<Battery> auto& battery, auto visit)
{
    visit("level", battery.level);
    visit("powerStatus", battery.powerStatus);
}

void members(Is<PhoneCall> auto& call, auto visit)
{
    visit("id", call.id);
    visit("state", call.state);
    visit("number", call.number);
    visit("name", call.name);
}

void members(Is<Limits> auto& limits, auto visit)
{
    visit("contacts", limits.contacts);
    visit("groups", limits.groups);
    visit("calendarEntries", limits.calendarEntries);
    visit("messages", limits.messages);
    visit("pictureBytes", limits.pictureBytes);
}

// A member that is missing here is neither saved nor loaded. PhoneLink loads its state anew after
// changes, so such a member would fall back to its default there.
void members(Is<PhoneState> auto& state, auto visit)
{
    visit("serial", state.serial);
    visit("name", state.name);
    visit("features", state.features);
    visit("plugged", state.plugged);
    visit("plugId", state.plugId);
    visit("hasNewSoftware", state.hasNewSoftware);
    visit("usbPersonality", state.usbPersonality);
    visit("battery", state.battery);
    visit("call", state.call);
    visit("connections", state.connections);
    visit("memories", state.memories);
    visit("services", state.services);
    visit("applications", state.applications);
    visit("properties", state.properties);
    visit("capabilities", state.capabilities);
    visit("limits", state.limits);
    visit("faults", state.faults);
    visit("syncml", state.syncml);
    visit("syncRequests", state.syncRequests);
    visit("dockPresses", state.dockPresses);
    visit("sessionRefusal", state.sessionRefusal);
}

// Tells maps from lists by their mapped_type. encode() and decode() also need iterators with key()
// and value(), as the Qt containers have them.
template<typename Value>
concept Map = requires
{
    typename Value::mapped_type;
};

template<typename Value>
QJsonValue encode(const Value& value)
{
    // The order of the branches matters: bool is also integral, and texts and maps are also
    // ranges, so each must be caught before the more general case.
    if constexpr (std::same_as<Value, bool> || std::same_as<Value, QString>) {
        return value;
    } else if constexpr (std::integral<Value>) {
        return qint64(value);
    } else if constexpr (Map<Value>) {
        QJsonObject object;
        for (auto entry = value.begin(); entry != value.end(); ++entry)
            object.insert(entry.key(), encode(entry.value()));
        return object;
    } else if constexpr (std::ranges::range<Value>) {
        QJsonArray array;
        for (const auto& element : value)
            array.append(encode(element));
        return array;
    } else {
        QJsonObject object;
        members(value, [&](const char* name, const auto& member) {
            object.insert(QLatin1String(name), encode(member));
        });
        return object;
    }
}

// Whatever is absent or of the wrong type reads as false, 0 or an empty text and overwrites the
// member's earlier value. Keys that no record lists are ignored.
template<typename Value>
void decode(const QJsonValue& json, Value& value)
{
    if constexpr (std::same_as<Value, bool>) {
        value = json.toBool();
    } else if constexpr (std::same_as<Value, QString>) {
        value = json.toString();
    } else if constexpr (std::integral<Value>) {
        value = Value(json.toInteger());
    } else if constexpr (Map<Value>) {
        const QJsonObject object = json.toObject();
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            decode(entry.value(), value[entry.key()]);
    } else if constexpr (std::ranges::range<Value>) {
        // Elements are appended, so the list must be empty beforehand; fromJson() therefore
        // decodes into a fresh state.
        for (const QJsonValue element : json.toArray())
            decode(element, value.emplace_back());
    } else {
        members(value,
                [&](const char* name, auto& member) { decode(json[QLatin1String(name)], member); });
    }
}

} // namespace

int PhoneState::sizeProperty(const QString& name, int fallback) const
{
    bool isNumber = false;
    const int size = properties.value(name).toInt(&isNumber);
    // A missing, malformed, too large or negative value gives the fallback, while "0" is accepted
    // as a size.
    return isNumber && size >= 0 ? size : fallback;
}

bool PhoneState::isInWrongUsbMode() const
{
    const bool usable = usbPersonality == phone::kUsbPersonalitySuite
                        || usbPersonality == phone::kUsbPersonalityDefault;
    // The mode matters only where USB is among the connections; an unplugged phone is not in a
    // wrong mode either.
    return plugged && !usable && std::ranges::any_of(connections, [](const Connection& connection) {
               return connection.media == phone::kMediaUsb;
           });
}

void PhoneState::renewPlugId()
{
    // Strictly grows even when the clock was set back: with plugId 1000 and a clock at 990 it
    // becomes 1001, with a clock at 5000 it becomes 5000. PhoneLink relies on the new value to
    // tell a phone that was plugged in again.
    plugId = std::max(plugId + 1, QDateTime::currentMSecsSinceEpoch());
}

QJsonObject PhoneState::toJson() const
{
    QJsonObject json = encode(*this).toObject();
    // Needs a model that is set; fromJson() gives back no state without one.
    json.insert(u"model", model->name.toString());
    return json;
}

std::optional<PhoneState> PhoneState::fromJson(const QJsonObject& json)
{
    PhoneState state;
    // Looked up first, so that a phone of an unknown model is refused before anything is decoded.
    state.model = findModel(json[u"model"].toString());
    if (!state.model)
        return std::nullopt;
    decode(json, state);
    return state;
}

} // namespace virtualphone
