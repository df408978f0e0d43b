/*
 * Holds the table of the SyncML settings that a phone can be given, and turns stored values into
 * ClientSettings. settingValue checks a name and value against the table, and
 * describeClientSettings prints it as help. ClientSettings::of reads the phone's stored strings by
 * name without consulting the table, and falls back on a default for what is missing. A new
 * setting therefore needs both a row in the table and a line in ClientSettings::of.
 */
#include "virtualphone/syncml/client/settings.h"

namespace virtualphone::syncml {
namespace {

// One row of the table. The synopsis appears in the help and in the message about a refused value,
// so it should agree with what accepts takes.
struct Setting
{
    QStringView name;
    QStringView synopsis;
    QStringView description;
    /// Whether `value` is one the setting takes.
    bool (*accepts)(const QString& value);
};

bool isNumber(const QString& value)
{
    bool isValid = false;
    // toInt gives 0 for text that is no number, so the flag has to be tested too, after the call
    // that sets it. "abc" and 3000000000, which overflows an int, fail by the flag, and "-1" by
    // the comparison.
    return value.toInt(&isValid) >= 0 && isValid;
}

bool isSwitch(const QString& value)
{
    return value == u"on" || value == u"off";
}

// The order of the rows is the order in the help and in the list of names that an unknown setting
// brings up.
constexpr Setting kSettings[] = {
    {u"version", u"1.1|1.2", u"the SyncML version of the sessions it starts",
     [](const QString& value) { return value == u"1.1" || value == u"1.2"; }},
    {u"encoding", u"xml|wbxml", u"how its messages are written",
     [](const QString& value) { return value == u"xml" || value == u"wbxml"; }},
    {u"max-message-size", u"BYTES", u"the largest message it takes; 0 takes none", isNumber},
    {u"max-object-size", u"BYTES", u"the largest item it takes (65536)", isNumber},
    {u"login", u"USER:PASSWORD", u"what it answers a server that asks who it is; empty for none",
     [](const QString&) { return true; }},
    {u"capabilities", u"on|off|small",
     u"whether its device information lists what it keeps (on); off: it lists nothing; small: "
     u"few contact properties, short and seldom, and over 1.1 a note's text, or a vNote's summary "
     u"and body, of 40 characters each; it sends no other property and cuts what a server sends "
     u"beyond them",
     [](const QString& value) { return isSwitch(value) || value == u"small"; }},
    {u"notes", u"plain|vnote",
     u"how its notes travel: as plain text, whose first line is the subject (plain), or as vNotes "
     u"of a summary and a body",
     [](const QString& value) { return value == u"plain" || value == u"vnote"; }},
    {u"device-full", u"on|off", u"whether it refuses every item it is sent", isSwitch},
    {u"drop-after", u"N", u"the link fails after its Nth message; 0 never", isNumber},
    {u"map-after-final", u"on|off",
     u"whether it sends the ids of what the server added only once the server's package ends",
     isSwitch},
    {u"utc", u"on|off",
     u"whether it takes times in UTC and sends them so (on), or on its own clock (off)", isSwitch},
    {u"slow-after-cut", u"on|off",
     u"whether a two-way sync after a session that it did not see end is a slow one (off)",
     isSwitch},
    {u"pair-after-cut", u"on|off",
     u"whether a two-way sync, or a one-way sync from the server, after a session that it did "
     u"not see end holds back the new items that it sent in that session and takes the copies "
     u"that the server sends back for them (off)",
     isSwitch},
};

int numberOr(const QMap<QString, QString>& values, QStringView name, int fallback)
{
    bool isValid = false;
    // A missing setting reads as an empty string, which is no number and gives the fallback. A
    // stored 0 is valid and is kept.
    const int number = values.value(name.toString()).toInt(&isValid);
    return isValid && number >= 0 ? number : fallback;
}

} // namespace

ClientSettings ClientSettings::of(const PhoneState& phone)
{
    const QMap<QString, QString>& values = phone.syncml;
    ClientSettings settings;
    // Only the value that departs from the default is looked for, so a missing setting leaves the
    // member as ClientSettings initialises it.
    if (values.value(u"version"_qs) == u"1.1")
        settings.version = Version::V11;
    if (values.value(u"encoding"_qs) == u"wbxml")
        settings.encoding = Encoding::Wbxml;
    settings.maxMessageSize = numberOr(values, u"max-message-size", settings.maxMessageSize);
    settings.maxObjectSize = numberOr(values, u"max-object-size", settings.maxObjectSize);
    const QString login = values.value(u"login"_qs);
    // The login is split at its first colon, so a password may contain more of them: "user:a:b"
    // gives "user" and "a:b". Without a colon everything is the user and the password is empty.
    settings.user = login.section(u':', 0, 0);
    settings.password = login.section(u':', 1);
    // "small" sets both members, since the phone then still declares capabilities, only with tight
    // limits. A missing value declares them in full.
    settings.declaresSmallLimits = values.value(u"capabilities"_qs) == u"small";
    settings.declaresCapabilities = values.value(u"capabilities"_qs) != u"off";
    if (values.value(u"notes"_qs) == u"vnote")
        settings.notes = NoteForm::VNote;
    settings.isFull = values.value(u"device-full"_qs) == u"on";
    settings.dropAfter = numberOr(values, u"drop-after", 0);
    settings.mapsAfterFinal = values.value(u"map-after-final"_qs) == u"on";
    // Compared with "off" because this one is on when missing; the switches compared with "on" are
    // off when missing.
    settings.takesUtc = values.value(u"utc"_qs) != u"off";
    settings.slowAfterCut = values.value(u"slow-after-cut"_qs) == u"on";
    settings.pairsAfterCut = values.value(u"pair-after-cut"_qs) == u"on";
    return settings;
}

std::optional<QString> settingValue(const QString& name, const QString& value, QString& error)
{
    for (const Setting& setting : kSettings) {
        if (setting.name != name)
            continue;
        if (setting.accepts(value))
            return value;
        // The error text is written only on failure; an accepted value leaves it untouched.
        error = u"%1 takes %2, not \"%3\""_qs.arg(name, setting.synopsis, value);
        return std::nullopt;
    }
    // Reached only when no row has the name, so the message lists all the names there are.
    QStringList names;
    for (const Setting& setting : kSettings)
        names.append(setting.name.toString());
    error = u"unknown SyncML setting \"%1\"; choose from %2"_qs.arg(name, names.join(u", "));
    return std::nullopt;
}

QString describeClientSettings()
{
    QStringList lines;
    // The inner text is padded on the right to 30 characters to line up the descriptions:
    // "drop-after N" has 12 and gets 18 blanks. A longer one is not cut but pushes its description
    // to the right.
    for (const Setting& setting : kSettings)
        lines.append(u"    %1  %2"_qs.arg(u"%1 %2"_qs.arg(setting.name, setting.synopsis), -30)
                         .arg(setting.description));
    return lines.join(u'\n');
}

} // namespace virtualphone::syncml
