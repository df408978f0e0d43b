#pragma once

// One Windows Calendar calendar in memory for the length of a synchronisation: its components,
// sorted into the synchronizer's calendar data types, its zones, and the conversions of single
// components between iCalendar 2.0 and vCalendar 1.0.

#include "syncmodel/icalendar/componentlist.h"
#include "syncmodel/icalendar/icaltimezone.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/results.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace syncmodel {

class CvRepeat;

/// The collection that holds VTIMEZONEs and every other top-level component.
inline constexpr int kOtherComponents = 8;
inline constexpr int kCalendarTypes = 4;
/// A whole calendar of another version than iCalendar 2.0, such as a vCalendar 1.0 file: the
/// system's "The data is invalid".
inline constexpr HRESULT kOtherCalendarVersion = HRESULT(0x8007000Du);

class KAVREL_EXPORT CICalHelper
{
public:
    /// Loads the system's zone table; without one the table stays empty.
    CICalHelper();

    // The file (icalhelper.cpp).

    /// Replaces the collections by the file's components: S_OK; S_FALSE for an empty file;
    /// E_INVALIDARG for an empty path; E_HANDLE when there is no such file; E_ACCESSDENIED when
    /// it cannot be opened for reading and writing; E_FAIL for a file that is not a whole
    /// calendar (no BEGIN:VCALENDAR, or no END:VCALENDAR after it), which is left as it is;
    /// kOtherCalendarVersion for a whole calendar whose VERSION is not 2.0. A UTF-8 byte-order
    /// mark at the start of the file is no part of the calendar.
    HRESULT ReadCalendar(const QString& path);
    /// The same for a calendar's bytes: S_OK, S_FALSE for no bytes, E_FAIL for a calendar that is
    /// not whole, kOtherCalendarVersion for one of another version. A UTF-8 byte-order mark at
    /// the start is no part of the text.
    HRESULT ReadCalendarText(const QByteArray& text);
    /// The VERSION that the last calendar read names, as it stands; empty when it names none.
    const QString& ReadVersion() const { return m_strReadVersion; }
    /// Writes every collection through a temporary file renamed over the calendar, after the
    /// old calendar was copied to the backup: S_OK once the new calendar is on the disk under its
    /// name, E_INVALIDARG, or with the calendar untouched the system's disk-full code,
    /// E_ACCESSDENIED for a file or folder that may not be changed, or E_FAIL. E_FAIL too where
    /// the folder could not be put on the disk after the rename: the new calendar is in place,
    /// but a power cut may still bring the old one back.
    HRESULT WriteCalendar(const QString& path);
    /// The components in memory that the calendar file at `path` does not give back as they
    /// stand, each once, in the order they are written: after a write, those that the next read
    /// would take for changed or gone. All of them when the file does not read as a calendar.
    std::vector<const CEntry*> ComponentsNotReadBack(const QString& path) const;
    /// The collection index of a component: 0 to 3, or 8.
    short ClassifyComponent(const CEntry* component);
    /// One component as the calendar file holds it; empty when it cannot be written.
    static QByteArray ComponentText(const CEntry& component);
    /// The component of such a text, as the file's reader takes it; null when it holds none.
    static std::unique_ptr<CEntry> ReadComponentText(const QByteArray& text);

    /// A calendar data type's collection (0 to 3), or the other components (8).
    CComponentList& Collection(int index);
    const CComponentList& Collection(int index) const;

    // Zones (icalzones.cpp).

    /// Rebuilds the zone cache from the calendar's VTIMEZONEs; answers 1.
    int LoadTimeZones();
    /// The cached zone of that TZID, else one built from the first system zone whose display
    /// name contains the name (and, once the file's zones are loaded, a new VTIMEZONE for it);
    /// null when none matches.
    CICalTimeZone* GetTimeZone(const QString& name);
    CICalTimeZone* GetPropertyTimeZone(const CvProperty* property);
    /// Between UTC and the zone's local time: by the zone's rules as the calendar describes it,
    /// and on the PC's clock, which follows the zone's changes of each year, for the PC's own
    /// zone or without one.
    HRESULT UtcToZoneLocal(const CDateTime& utc, CDateTime& local, const CICalTimeZone* zone);
    HRESULT ZoneLocalToUtc(const CDateTime& local, CDateTime& utc, const CICalTimeZone* zone);
    /// The same by the zone's rules as the calendar describes it, also for the PC's own zone,
    /// whose description holds its rules of today alone: as a reader of the file by its
    /// VTIMEZONE takes the time.
    HRESULT UtcToLocalByRules(const CDateTime& utc, CDateTime& local,
                              const CICalTimeZone& zone) const;
    HRESULT LocalToUtcByRules(const CDateTime& local, CDateTime& utc,
                              const CICalTimeZone& zone) const;
    /// The zone has the biases and change dates of the PC's zone.
    bool IsPcZone(const CICalTimeZone* zone) const;
    const CTimeZoneInfoHelper& TimeZoneTable() const { return m_TimeZoneTable; }
    CTimeZoneInfoHelper& TimeZoneTable() { return m_TimeZoneTable; }

    // Date and time values (icaldates.cpp).

    static QString GetValueType(const CvProperty* property);
    HRESULT ParseDateValue(const CvProperty* property, CDateTime& out);
    /// The value in UTC: converted from its zone, as it stands for a value in UTC, and as read
    /// for a floating one.
    HRESULT GetUtcValue(const CvProperty* property, CDateTime& out);
    static HRESULT ParseDuration(const CvProperty* property, std::int64_t& seconds, bool& positive);
    /// A duration as its nominal days, weeks counted as seven, which keep the time of the clock
    /// across a change of summer time, and its exact seconds of hours, minutes and seconds.
    static HRESULT ParseDuration(const CvProperty* property, std::int64_t& days,
                                 std::int64_t& seconds, bool& positive);
    std::unique_ptr<CvProperty> DurationToEnd(const CvProperty* duration, const CvProperty* start,
                                              const QString& name);
    /// A phone's date as the calendar keeps it: in the zone of `stored` or the phone's, else the
    /// PC's; a moment that the zone's clock passes a second time in UTC, but where the entry
    /// `repeats`, whose rule repeats on its zone's clock.
    std::unique_ptr<CvProperty> DateToICal(const CvProperty* vcal, const CvProperty* stored,
                                           const CTimeZoneInfo* windowsZone, bool allDay,
                                           bool addDay, bool repeats = false);
    std::unique_ptr<CvProperty> DateToVCal(const CvProperty* ical, bool subtractDay);

    // Rules (icalrules.cpp).

    std::unique_ptr<CvProperty> RRuleToICal(const CvProperty* rule, const CvProperty* start);
    std::unique_ptr<CvProperty> RRuleToVCal(const CvProperty* rule, const CvProperty* start);

    // Alarms (icalalarms.cpp).

    /// The phone's AALARM of a TRIGGER: a duration counts from the start, or from the end
    /// (`vcalEnd`, DTEND or DUE) where the trigger is RELATED=END.
    std::unique_ptr<CvProperty> TriggerToAAlarm(const CvProperty* trigger,
                                                const CvProperty* vcalStart,
                                                const CvProperty* vcalEnd = nullptr);
    std::unique_ptr<CvProperty> AAlarmToTrigger(const CvProperty* alarm,
                                                const CvProperty* vcalStart,
                                                const CvProperty* icalStart);
    /// The local time of `zone`, or of the PC's zone without one, that many seconds of real time
    /// after `local` (before, for a negative count), across a change of summer time too.
    CDateTime RealSecondsAfter(const CDateTime& local, std::int64_t seconds,
                               const CICalTimeZone* zone = nullptr);
    /// The seconds of real time from one of the PC's local times to another.
    std::int64_t RealSecondsBetween(const CDateTime& earlier, const CDateTime& later);
    /// The entry's alarm of the component's first VALARM: its AALARM of the TRIGGER, and for
    /// one that shows a text (DISPLAY) the DALARM of the same time beside it.
    void AddAlarmToVCal(CvData& data, const CEntry* component, const CvProperty* vcalStart,
                        const CvProperty* vcalEnd);
    /// The VALARM of a component written from the phone's record (null for none): a display
    /// alarm (a DALARM beside the AALARM) is a DISPLAY one, any other a sound one (AUDIO). A
    /// stored VALARM keeps what it holds, and becomes a DISPLAY one for a display alarm.
    std::unique_ptr<CEntry> MergeAlarm(const CEntry& phone, const CEntry* storedAlarm,
                                       const CvProperty* vcalStart, const CvProperty* icalStart);

    // Exceptions (icalexceptions.cpp).

    static CvProperty* FindRecurrenceId(const CEntry* component);
    /// The occurrence key of an instance's RECURRENCE-ID: its start in UTC.
    QString OccurrenceKey(const CvProperty* recurrenceId);
    /// The occurrences of a series that components of their own replace: each by its start in
    /// UTC, or by its day when the series lasts whole days. A phone shows the replacing
    /// component in their place.
    QStringList ChangedOccurrences(const CEntry* master);
    std::unique_ptr<CvProperty> ExDateToVCal(const CvProperty* exdate, const CvProperty* start);
    std::unique_ptr<CvProperty> ExDateToICal(const CvProperty* exdate, const CvProperty* start);
    HRESULT UpdateExDate(CEntry* master, const QString& key);
    /// Deletes the instances (components with a RECURRENCE-ID) of the series of that UID.
    void RemoveInstances(const QString& uid);

    // Records (icalevents.cpp, icaltodos.cpp).

    std::unique_ptr<CEntry> EventToVCal(const CEntry* component, int dataType);
    std::unique_ptr<CEntry> EventToICal(const CEntry* entry, const CEntry* stored, int dataType);
    std::unique_ptr<CEntry> TodoToVCal(const CEntry* component);
    std::unique_ptr<CEntry> TodoToICal(const CEntry* entry, const CEntry* stored);

    /// A new GUID in the form the calendar's UIDs take.
    static QString NewGuidText();
    /// Now, in UTC, "%Y%m%dT%H%M%SZ".
    QString UtcStamp();

private:
    // Dates (icaldates.cpp).
    /// Whether the phone sent back the stored time as it reads it (an all-day end a day earlier
    /// with `subtractDay`): then the time stays in the form that it was stored in, its zone and
    /// all, since it names the same moment.
    bool isStoredTime(const CvProperty& phone, const CvProperty* kept, bool subtractDay = false);
    /// The moment in UTC of an entry's time as the engines hand it over: a "Z" text as it
    /// stands, `local`, its time on the PC's clock, otherwise; a day later with `addDay`.
    CDateTime exchangedMoment(const CvProperty& vcal, const CDateTime& local, bool addDay);

    // Events (icalevents.cpp).
    /// The stored end, DTEND or DURATION, where the phone's end names the moment that it gives
    /// (a DURATION only where the start stays as it was); null otherwise.
    std::unique_ptr<CvProperty> storedEndAt(const CvProperty& phoneEnd, const CEntry* stored,
                                            bool startKept, bool allDay);

    // To-dos (icaltodos.cpp).
    QString phoneDueOf(const CEntry* entry, const CEntry* stored);
    bool isPhoneOwnStart(const CvProperty& property, const CEntry* entry, const CEntry* stored);

    CICalTimeZone* buildZone(const QString& name, const CTimeZoneInfo& windowsZone);
    void addTimeZoneComponent(const CICalTimeZone& zone);
    CDateTime pcLocalStart(const CvProperty* start, const CDateTime& startValue);
    /// The phone's end of a rule whose UNTIL is `until`, in the PC's time as the phone's start
    /// is: where the series repeats on a clock of its own, UTC's or its zone's, the time of the
    /// phone's occurrence that stands for the series' occurrence at the UNTIL's moment.
    QString phoneRuleEnd(const QString& until, const CvProperty* start,
                         const CDateTime& startValue);
    /// The moment in UTC, on the series' own clock, that a time of the phone's series, in the
    /// PC's time, stands for: the UNTIL of the phone's end of a rule, as `phoneRuleEnd` gives the
    /// one for the other, or the occurrence that a phone's exception leaves out. Invalid when it
    /// cannot be read.
    CDateTime seriesMomentOfPhoneTime(const CDateTime& phoneTime, const CvProperty* start,
                                      const CDateTime& startValue);
    static CDateTime ownClockStart(const CvProperty* start, const CDateTime& startValue);
    void followPhoneStartDay(CvRepeat& repeat, const CvProperty* start, const CDateTime& startValue,
                             bool toPhone);
    /// Whether a phone's repetition holds the vCalendar rule: false for one that it would repeat
    /// on other dates, which goes to the phone as its first occurrence.
    static bool phoneHoldsRule(const CvProperty& vcalRule);
    /// The seconds from a series' start to the occurrence that stands for it on the phone, for a
    /// series whose rule the phone cannot hold: the first that takes place, neither cancelled
    /// nor moved (a moved one reaches the phone as an instance of its own). 0 for any other
    /// component, or when no occurrence is left.
    std::int64_t phoneOccurrenceOffset(const CEntry* component);
    /// The first occurrence in the PC's time that `skipped` leaves, of a series starting at
    /// `from` by a vCalendar rule, or of one by a calendar's rule that no vCalendar rule says;
    /// invalid when there is none or the start is not one of the rule's occurrences.
    CDateTime firstTakingPlace(const CvProperty& vcalRule, const QString& from,
                               const CvProperty& skipped);
    CDateTime firstTakingPlace(const CvProperty& rule, const CvProperty* start,
                               const CvProperty& skipped);
    /// The phone's EXDATE of a series: the dates of all its EXDATE lines, and the occurrences
    /// that it keeps as instances of their own, all in the PC's time.
    std::unique_ptr<CvProperty> exDateOfMaster(const CEntry* component, const CvProperty* start);
    std::unique_ptr<CvProperty> exDateFromPhone(const CvProperty* exdate, const CvProperty* start,
                                                const CEntry* stored);
    /// The four calendar data types' collections, in data type order.
    std::array<CComponentList*, kCalendarTypes> calendarCollections();
    std::array<const CComponentList*, kCalendarTypes> calendarCollections() const;
    /// Every collection in the order the file holds them: the other components (so the zones)
    /// first.
    std::array<const CComponentList*, kCalendarTypes + 1> writtenCollections() const;

    CTimeZoneInfoHelper m_TimeZoneTable;
    CICalTimeZoneArray m_TimeZones;
    bool m_bTimeZonesLoaded = false;
    CComponentList m_Appointments;
    CComponentList m_AllDayEvents;
    CComponentList m_Anniversaries;
    CComponentList m_Todos;
    CComponentList m_OtherComponents;
    QString m_strReadVersion;
    /// The calendar's own properties that the header does not write, such as its name, as the
    /// last calendar read holds them; a write puts them after the header.
    QString m_calendarLines;
};

/// Parameter items "NAME=value" of a parameter text; names in upper case.
KAVREL_EXPORT QString ParameterValue(const QString& parameters, const QString& name);
/// A TZID as the calendar names it: backslashes removed, double quotes trimmed.
KAVREL_EXPORT QString CleanTzid(const QString& tzid);
/// The first property of that name in the component, or null.
KAVREL_EXPORT CvProperty* FirstProperty(const CEntry* component, const QString& name);
/// The first sub-component of that kind, or null.
KAVREL_EXPORT CEntry* FirstSubComponent(const CEntry* component, std::int32_t kind);
/// A new property without parameters, or with them.
KAVREL_EXPORT std::unique_ptr<CvProperty> NewProperty(const QString& name, const QString& value,
                                                      const QString& parameters = {});
KAVREL_EXPORT std::unique_ptr<CvProperty> CopyProperty(const CvProperty& property);
/// The stored properties that the phone does not carry: all but DTSTAMP and the first of each of
/// the names that the conversion takes itself, in stored order.
KAVREL_EXPORT std::vector<const CvProperty*> CarriedProperties(const CEntry* stored,
                                                               const QStringList& taken);
/// The last steps of a conversion from the phone: the alarm when there is one, the stored
/// component's further VALARMs (which the phone does not carry) and the carried properties.
/// Null when the component has no property.
KAVREL_EXPORT std::unique_ptr<CEntry>
FinishComponent(std::unique_ptr<CEntry> component, std::unique_ptr<CEntry> alarm,
                const CEntry* stored, const std::vector<const CvProperty*>& carried);

/// A vObject date-time text read as local time (a trailing Z converted from UTC); invalid for
/// fewer than eight characters.
KAVREL_EXPORT CDateTime ReadDateTime(const QString& text);
/// As it stands, a trailing Z ignored.
KAVREL_EXPORT CDateTime ReadDateTimeAsIs(const QString& text);
/// Whether the property's date-time is written in UTC, with a trailing Z: then it names its
/// moment itself, whatever TZID stands beside it.
KAVREL_EXPORT bool IsUtcValue(const CvProperty* property);
/// The first eight characters as the digits of year, month and day; invalid when one is not a
/// digit or they make no date.
KAVREL_EXPORT CDateTime ReadDate(const QString& text);
KAVREL_EXPORT QString FormatLocal(const CDateTime& value);
KAVREL_EXPORT QString FormatUtc(const CDateTime& value);
KAVREL_EXPORT QString FormatDate(const CDateTime& value);

} // namespace syncmodel
