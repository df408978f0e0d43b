/*
 * Carries out the command that changes one setting of a virtual phone, and describes the settings
 * for its help. runSet() finds the setting by name in kSettings and calls its function inside
 * changePhone(); that function takes its remaining words from the arguments, in order, and alters
 * the state it is given. Small tables turn words such as "on" or "usb" into values. Bad input is
 * reported by throwing CommandError. Afterwards the configuration files are written anew from the
 * stored phone.
 */
#include "phone/api/deviceinfo.h"
#include "phone/api/devices.h"
#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/settings.h"
#include "virtualphone/vphone/configurationfiles.h"
#include "virtualphone/vphone/phonecommands.h"
#include "virtualphone/vphone/phonesetup.h"

#include <QFile>

#include <algorithm>

namespace virtualphone {
namespace {

template<typename Value>
struct Named
{
    QStringView name;
    Value value;
};

constexpr Named<bool> kSwitches[] = {{u"on", true}, {u"off", false}};

constexpr Named<std::uint32_t> kMedia[] = {
    {u"usb", phone::kMediaUsb},
    {u"bluetooth", phone::kMediaBluetooth},
    {u"serial", phone::kMediaSerial},
    {u"infrared", phone::kMediaInfrared},
};

constexpr Named<Feature> kFeatures[] = {
    {u"contacts", Contacts},   {u"pictures", ContactPictures},
    {u"groups", Groups},       {u"calendar", Calendar},
    {u"sms", TextMessages},    {u"mms", MultimediaMessages},
    {u"folders", UserFolders}, {u"calls", Calls},
    {u"notes", Notes},         {u"bookmarks", Bookmarks},
    {u"email", Mail},
};

// Pointers to members let one function write any of the limits: "events 500" sets calendarEntries
// to 500.
constexpr Named<int Limits::*> kLimits[] = {
    {u"contacts", &Limits::contacts},          {u"groups", &Limits::groups},
    {u"events", &Limits::calendarEntries},     {u"messages", &Limits::messages},
    {u"picture-bytes", &Limits::pictureBytes},
};

constexpr Named<std::uint32_t> kServiceStatuses[] = {
    {u"current", phone::kServiceCurrent},
    {u"unavailable", phone::kServiceUnavailable},
    {u"missing", phone::kServiceNeedsInstall},
    {u"outdated", phone::kServiceNeedsUpdate},
};

// Takes one word and gives the value paired with it in `table`; the type of the result follows
// from the table.
template<typename Table>
auto nextOf(Arguments& arguments, const Table& table, const QString& what)
{
    return choose(table, arguments.next(what), what).value;
}

bool nextSwitch(Arguments& arguments)
{
    return nextOf(arguments, kSwitches, u"switch"_qs);
}

void setName(Arguments& arguments, PhoneState& state)
{
    state.name = arguments.next(u"NAME"_qs);
    // The name is already replaced when this throws. Other functions here also check after
    // changing, so they count on changePhone() to store nothing when its function throws.
    if (state.name.trimmed().isEmpty())
        throw CommandError(u"a phone's name cannot be empty"_qs);
}

void setConnection(Arguments& arguments, PhoneState& state)
{
    const std::uint32_t media = nextOf(arguments, kMedia, u"medium"_qs);
    const auto found = std::ranges::find(state.connections, media, &Connection::media);
    const bool wanted = nextSwitch(arguments);
    // Switching on what is there, or off what is not, changes nothing. `found` is still valid
    // here, as reading the switch leaves the connections alone.
    if (wanted && found == state.connections.end())
        state.connections.push_back(newConnection(media));
    else if (!wanted && found != state.connections.end())
        state.connections.erase(found);
    // Checked after the change, so that it catches the removal of the only connection while one of
    // several can go.
    if (state.connections.empty())
        throw CommandError(u"that is the phone's last connection; unplug it instead"_qs);
}

void setCapacity(Arguments& arguments, PhoneState& state)
{
    // "e", "E" and "e:" all become "E:", the form in which the drives are compared.
    const QString drive = arguments.next(u"LETTER"_qs).toUpper().remove(u':') + u':';
    const auto memory = std::ranges::find(state.memories, drive, &Memory::drive);
    if (memory == state.memories.end())
        throw CommandError(u"the phone has no memory %1"_qs.arg(drive));
    // toLongLong() gives 0 for text that is no number, and 0 is a valid capacity, so only the flag
    // tells them apart.
    bool isNumber = false;
    memory->capacity = arguments.next(u"BYTES"_qs).toLongLong(&isNumber);
    if (!isNumber || memory->capacity < 0)
        throw CommandError(u"BYTES must be a whole number"_qs);
}

void setFeature(Arguments& arguments, PhoneState& state)
{
    const Feature feature = nextOf(arguments, kFeatures, u"feature"_qs);
    // Each feature is a bit of its own; the others keep their state.
    state.features = nextSwitch(arguments) ? state.features | feature : state.features & ~feature;
}

void setLimit(Arguments& arguments, PhoneState& state)
{
    const auto limit = nextOf(arguments, kLimits, u"limit"_qs);
    state.limits.*limit = parseNumber(arguments.next(u"N"_qs), u"N"_qs);
}

void setService(Arguments& arguments, PhoneState& state)
{
    // Only the name is kept from choose(), and the service is then looked up again in `state` to
    // be written to. The result needs no check against the end, since the name came from the same
    // list.
    const QString name = choose(state.services, arguments.next(u"service"_qs), u"service"_qs).name;
    std::ranges::find(state.services, name, &Service::name)->status =
        nextOf(arguments, kServiceStatuses, u"status"_qs);
}

void setProperty(Arguments& arguments, PhoneState& state)
{
    // Read in a statement of its own because C++ leaves the order of evaluating function arguments
    // open; with both next() calls inside insert(), name and value could change places. Names are
    // not checked, and an existing value is replaced.
    const QString name = arguments.next(u"NAME"_qs);
    state.properties.insert(name, arguments.next(u"VALUE"_qs));
}

/// "default" gives the model's own document back.
void setCapability(Arguments& arguments, PhoneState& state)
{
    const QString kind = arguments.next(u"kind"_qs);
    if (kind != u"calendar" && kind != u"contacts")
        throw CommandError(u"the kind is calendar or contacts"_qs);
    const QString path = arguments.next(u"FILE"_qs);
    // The word is taken before any look at the disk, so a file of that name has to be given as
    // "./default".
    if (path == u"default") {
        state.capabilities.remove(kind);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError(u"cannot read %1"_qs.arg(path));
    // The text itself is stored, not the path, so later edits to the file count only once it is
    // set again.
    state.capabilities.insert(kind, QString::fromUtf8(file.readAll()));
}

constexpr Named<std::uint32_t> kPowerStatuses[] = {
    {u"on-battery", phone::kOnBattery},
    {u"charging", phone::kCharging},
};

void setBattery(Arguments& arguments, PhoneState& state)
{
    const int level = parseNumber(arguments.next(u"LEVEL"_qs), u"LEVEL"_qs);
    if (level > 100)
        throw CommandError(u"LEVEL runs from 0 to 100"_qs);
    // The battery is assigned as a whole, after both words have been read.
    state.battery = {std::uint32_t(level), nextOf(arguments, kPowerStatuses, u"power status"_qs)};
}

/// The phone leaves the USB and comes back in its new role, as when its user chose it.
void setUsbMode(Arguments& arguments, PhoneState& state)
{
    const int personality = parseNumber(arguments.next(u"PERSONALITY"_qs), u"PERSONALITY"_qs);
    if (personality < 1 || personality > 5)
        throw CommandError(u"PERSONALITY runs from 1 to 5"_qs);
    // Choosing the current role keeps the plug ID, so the phone does not seem to have been plugged
    // in again.
    if (std::uint32_t(personality) == state.usbPersonality)
        return;
    state.usbPersonality = std::uint32_t(personality);
    state.renewPlugId();
}

void setNewSoftware(Arguments& arguments, PhoneState& state)
{
    state.hasNewSoftware = nextSwitch(arguments);
}

void setSyncML(Arguments& arguments, PhoneState& state)
{
    const QString name = arguments.next(u"SETTING"_qs);
    QString error;
    // Yields either the value to store, which may differ from the word typed, or nothing and the
    // reason in `error`. The name is read beforehand to keep the order of the two words certain.
    const std::optional<QString> value =
        syncml::settingValue(name, arguments.next(u"VALUE"_qs), error);
    if (!value)
        throw CommandError(error);
    state.syncml.insert(name, *value);
}

struct Setting
{
    QStringView name;
    QStringView synopsis;
    void (*apply)(Arguments& arguments, PhoneState& state);
};

// A new setting needs a function and a row here; the lookup and the help both follow the table.
// The words in a synopsis are typed by hand, not drawn from kMedia, kFeatures and the like, so an
// addition there has to be repeated here.
constexpr Setting kSettings[] = {
    {u"name", u"NAME", setName},
    {u"connection", u"usb|bluetooth|serial|infrared on|off", setConnection},
    {u"capacity", u"LETTER BYTES  (0: as much as the disk has)", setCapacity},
    {u"feature",
     u"contacts|pictures|groups|calendar|sms|mms|folders|calls|notes|bookmarks|email on|off",
     setFeature},
    {u"limit", u"contacts|groups|events|messages|picture-bytes N  (0: none)", setLimit},
    {u"service", u"Contacts|Messages|Calendar|Calls|Status current|unavailable|missing|outdated",
     setService},
    {u"property", u"NAME VALUE", setProperty},
    {u"capability", u"calendar|contacts FILE|default  (the XML that the phone gives)",
     setCapability},
    {u"new-software", u"on|off", setNewSoftware},
    {u"syncml", u"SETTING VALUE  (of its SyncML client, see the end)", setSyncML},
    {u"battery", u"LEVEL on-battery|charging  (LEVEL from 0 to 100)", setBattery},
    {u"usb-mode", u"PERSONALITY  (5 the suite's, 1 the default; 2-4 hide the phone)", setUsbMode},
};

} // namespace

void runSet(Arguments& arguments)
{
    // This copy predates the change and serves only for its serial. The function below works on
    // the state that changePhone() hands it, and the phone is loaded again for the configuration
    // files; if it cannot be loaded, none are written.
    const PhoneState phone = arguments.nextPhone();
    const Setting& setting = choose(kSettings, arguments.next(u"SETTING"_qs), u"setting"_qs);
    changePhone(phone.serial, [&](PhoneState& state) {
        // finish() comes after the setting has taken its words and still inside the change, so an
        // error from it counts like one from the setting.
        setting.apply(arguments, state);
        arguments.finish();
    });
    // The configuration server's files describe the phone as it is now.
    if (const std::optional<PhoneState> changed = loadPhone(phone.serial))
        writeConfigurationFiles(*changed);
}

QString describeSettings()
{
    QStringList lines;
    // Both texts go in with one arg() call, so a percent sign in the first could not be taken for
    // a placeholder of the second.
    for (const Setting& setting : kSettings)
        lines.append(u"  %1 %2"_qs.arg(setting.name, setting.synopsis));
    lines.append(u"  The settings of its SyncML client:"_qs);
    lines.append(syncml::describeClientSettings());
    return lines.join(u'\n');
}

} // namespace virtualphone
