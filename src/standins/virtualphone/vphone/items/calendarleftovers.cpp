#include "virtualphone/vphone/items/calendarleftovers.h"

#include "virtualphone/pellucar/versit/calendarproperties.h"
#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/pellucar/versit/document.h"
#include "virtualphone/pellucar/versit/times.h"

#include <QRegularExpression>

namespace virtualphone {
namespace {

/// What the phone keeps of each kind of component, besides what describes the record itself.
const QByteArrayList kBookkeeping = {"UID", "DTSTAMP", "CREATED", "LAST-MODIFIED", "SEQUENCE"};
const QByteArrayList kKeptOfEvents = {"SUMMARY",  "DESCRIPTION",  "LOCATION", "DTSTART",
                                      "DTEND",    "DURATION",     "RRULE",    "EXDATE",
                                      "PRIORITY", "RECURRENCE-ID"};
/// The time of a to-do's COMPLETED is named by the phone's own reader, which it reaches.
const QByteArrayList kKeptOfTodos = {"SUMMARY",       "DESCRIPTION", "LOCATION", "DTSTART",
                                     "DUE",           "DURATION",    "RRULE",    "EXDATE",
                                     "RECURRENCE-ID", "STATUS",      "PRIORITY", "COMPLETED"};
const QByteArrayList kKeptOfJournals = {"SUMMARY", "DESCRIPTION"};
/// An alarm is kept as the moment that it rings.
const QByteArrayList kKeptOfAlarms = {"ACTION", "TRIGGER"};
/// It sounds or shows the entry; one that sends an e-mail or runs a program does one of the two.
const QStringList kKeptActions = {u"AUDIO"_qs, u"DISPLAY"_qs};
/// The furthest from its entry that an alarm is read to ring.
constexpr qint64 kLongestAlarmLead = 100LL * 366 * 24 * 3600;

QString nameOf(const versit::Property& property)
{
    return QString::fromLatin1(property.name);
}

/// A moment, or a time before or after the entry that lies within a century of it.
bool isReadableTrigger(const versit::Property& trigger)
{
    if (trigger.parameters.value("VALUE").toUpper() == "DATE-TIME")
        return versit::parseTime(trigger.text()).isValid();
    const std::optional<versit::Duration> lead = versit::parseDuration(trigger.text().trimmed());
    return lead && std::abs(lead->nominalSeconds()) <= kLongestAlarmLead;
}

void nameUnkeptOfAlarms(const versit::Component& component, versit::Leftovers& leftovers)
{
    bool isFirst = true;
    for (const versit::Component& alarm : component.children) {
        if (alarm.name != "VALARM")
            continue;
        if (!std::exchange(isFirst, false)) {
            leftovers.add(u"an alarm after the first"_qs);
            continue;
        }
        for (const versit::Property& property : alarm.properties) {
            if (!kKeptOfAlarms.contains(property.name))
                leftovers.add(u"%1 of an alarm"_qs.arg(nameOf(property)));
            else if (property.name == "ACTION"
                     && !kKeptActions.contains(property.text().trimmed().toUpper()))
                leftovers.add(u"ACTION %1 of an alarm"_qs.arg(property.text().trimmed().toUpper()));
            else if (property.name == "TRIGGER" && !isReadableTrigger(property))
                leftovers.add(u"an unreadable TRIGGER"_qs);
        }
    }
}

/// The dates that a series leaves out which cannot be read: the phone's series takes place on
/// them, as the calendar's conversion drops them.
void nameUnreadableDates(const versit::Property& exceptions, versit::Leftovers& leftovers)
{
    for (const QString& text : exceptions.text().split(u',')) {
        if (!text.trimmed().isEmpty()
            && !versit::parseTime(text, {}, versit::Clock::utc()).isValid())
            leftovers.add(u"an unreadable EXDATE"_qs);
    }
}

/// What the phone has no place for in an event, a to-do or a journal.
void nameUnkept(const versit::Component& component, versit::Leftovers& leftovers)
{
    const bool isTodo = component.name == "VTODO";
    const QByteArrayList& kept = isTodo                         ? kKeptOfTodos
                                 : component.name == "VJOURNAL" ? kKeptOfJournals
                                                                : kKeptOfEvents;
    const QString kind = isTodo                         ? u"a to-do"_qs
                         : component.name == "VJOURNAL" ? u"a journal entry"_qs
                                                        : u"an event"_qs;
    for (const versit::Property& property : component.properties) {
        if (!kept.contains(property.name) && !kBookkeeping.contains(property.name))
            leftovers.add(u"%1 of %2"_qs.arg(nameOf(property), kind));
        else if (isTodo && property.name == "STATUS" && !versit::keepsTodoStatus(property.text()))
            leftovers.add(u"STATUS %1 of a to-do"_qs.arg(property.text().trimmed().toUpper()));
        if (kept.contains(property.name))
            versit::nameUnkeptParameters(property, leftovers);
        if (property.name == "EXDATE")
            nameUnreadableDates(property, leftovers);
    }
    nameUnkeptOfAlarms(component, leftovers);
}

} // namespace

void nameUnkeptOfCalendar(const QByteArray& bytes, versit::Leftovers& leftovers)
{
    const std::optional<versit::Component> root = versit::parseDocument(bytes);
    if (!root)
        return;
    for (const versit::Component& calendar : root->children) {
        for (const versit::Component& component : calendar.children) {
            if (component.name == "VEVENT" || component.name == "VTODO"
                || component.name == "VJOURNAL")
                nameUnkept(component, leftovers);
        }
    }
}

namespace {

/// "+0100", "-0530" or "+013045": within a day, and minutes and seconds as a clock has them.
bool isClockOffset(const QString& text)
{
    static const QRegularExpression offset(u"^[+-]([01]\\d|2[0-3])[0-5]\\d([0-5]\\d)?$"_qs);
    return offset.match(text.trimmed()).hasMatch();
}

} // namespace

QString unreadableOffset(const QByteArray& bytes)
{
    const std::optional<versit::Component> root = versit::parseDocument(bytes);
    if (!root)
        return {};
    for (const versit::Component& calendar : root->children) {
        for (const versit::Component& zone : calendar.children) {
            if (zone.name != "VTIMEZONE")
                continue;
            for (const versit::Component& rule : zone.children) {
                for (const char* name : {"TZOFFSETFROM", "TZOFFSETTO"}) {
                    const QString offset = rule.text(name);
                    if (!offset.isEmpty() && !isClockOffset(offset))
                        return u"the zone \"%1\" has the offset %2, which no clock has"_qs.arg(
                            zone.text("TZID"), offset);
                }
            }
        }
    }
    return {};
}

namespace {

enum DaylightPart { Flag = 0, Offset, Start, End };

/// Whether a TZ line, or a DAYLIGHT line that says that daylight time is kept, gives a zone that
/// the phone can read: an offset that a clock has, and a period of daylight time.
bool isReadableZone(const versit::Property& property)
{
    const QStringList parts = property.components();
    if (property.name == "TZ")
        return versit::Clock::isClockOffset(parts.first());
    if (parts.first().trimmed().toUpper() != u"TRUE")
        return true;
    const auto isTime = [&](DaylightPart part) {
        return versit::parseTime(parts.value(part), {}, versit::Clock::utc()).isValid();
    };
    return versit::Clock::isClockOffset(parts.value(Offset)) && isTime(Start) && isTime(End);
}

void nameUnreadableZone(const versit::Component& component, versit::Leftovers& leftovers)
{
    for (const versit::Property& property : component.properties) {
        if ((property.name == "TZ" || property.name == "DAYLIGHT") && !property.isBlank()
            && !isReadableZone(property))
            leftovers.add(u"an unreadable "_qs + QString::fromLatin1(property.name));
    }
}

} // namespace

QString unfollowedDates(const QByteArray& bytes)
{
    const std::optional<versit::Component> root = versit::parseDocument(bytes);
    if (!root)
        return {};
    for (const versit::Component& calendar : root->children) {
        for (const versit::Component& entry : calendar.children) {
            for (const char* name : {"RDATE", "EXRULE"}) {
                if (entry.property(name))
                    return u"\"%1\" repeats on extra dates or by an exclusion rule (%2)"_qs.arg(
                        entry.text("SUMMARY"), QString::fromLatin1(name));
            }
        }
    }
    return {};
}

void nameUnreadableZones(const QByteArray& bytes, versit::Leftovers& leftovers)
{
    const std::optional<versit::Component> root = versit::parseDocument(bytes);
    if (!root)
        return;
    for (const versit::Component& calendar : root->children) {
        nameUnreadableZone(calendar, leftovers);
        for (const versit::Component& entry : calendar.children)
            nameUnreadableZone(entry, leftovers);
    }
}

} // namespace virtualphone
