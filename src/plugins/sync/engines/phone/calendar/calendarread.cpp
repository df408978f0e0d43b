// Phone calendar entries of both servers as vCalendar entries.

#include "sync/engines/phone/calendar/calendartext.h"
#include "sync/engines/phone/calendar/repeats.h"
#include "sync/engines/phone/engine/dates.h"
#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"
#include "sync/engines/phone/records/fieldreads.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/data.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

// Tested against the phone's data options in ReadCalendarItem: when set, the place is a field of
// its own and brackets in the text are left alone.
constexpr std::uint16_t kUseNewLocation = 0x200;
// A start in this year means a birthday whose year is not known. The readers move it to a real
// year before writing any date.
constexpr std::int32_t kUnknownYear = 9996;
// Ids from here up count as absent. A usable id therefore stays below the sign bit and survives
// the casts between std::uint32_t and std::int32_t.
constexpr std::uint32_t kNoId = 0x80000000;

void add(CEntry& entry, const QString& name, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
}

// Leaves the property out when there is no value. This matters for the readers' result, since they
// return S_FALSE for an entry that ends up without properties.
void addIfAny(CEntry& entry, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        add(entry, name, value);
}

// Only the run time is set; CvAAlarm lays out the rest of the value. KeepAlarmAfterStart uses the
// same function, so a replaced alarm has the same form as an added one.
QString alarmValue(const CDateTime& ring)
{
    CvAAlarm alarm;
    alarm.runTime = DateText(ring);
    QString value;
    alarm.Format(value);
    return value;
}

void addAlarm(CEntry& entry, const CDateTime& ring)
{
    add(entry, u"AALARM"_qs, alarmValue(ring));
}

CDateTime withoutSeconds(const CDateTime& date)
{
    return AtTime(date, date.GetHour(), date.GetMinute(), 0);
}

CDateTime today()
{
    CDateTime now;
    GetCurrentDateTime(now, false);
    return now.GetDate();
}

/// A birthday's alarm in the year before its day, or on it.
CDateTime birthdayAlarm(const CDateTime& ring, const CDateTime& day)
{
    // The year of `ring` is ignored and only whole days are compared, so an alarm later on the
    // birthday itself keeps the birthday's year. For a birthday on 5 January 2024 and a ring on 29
    // December, 29 December 2024 is after the day, so the alarm goes to 29 December 2023.
    const CDateTime start = day.GetDate();
    CDateTime date = Clamped(start.GetYear(), ring.GetMonth(), ring.GetDay(), 0, 0, 0);
    if (date > start)
        date = Clamped(start.GetYear() - 1, ring.GetMonth(), ring.GetDay(), 0, 0, 0);
    // The time of day comes back only now, after the comparison that needed midnight on both
    // sides.
    return Clamped(date.GetYear(), date.GetMonth(), date.GetDay(), ring.GetHour(), ring.GetMinute(),
                   ring.GetSecond());
}

void setUid(CEntry& entry, std::uint32_t id)
{
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), IdText(id)));
}

} // namespace

// Fills `entry` from a record that has a start but no end of its own here. Fields that cannot be
// read are skipped and the rest still goes in; S_FALSE means that the entry holds no property at
// all. `*repeat` is written only when the start is valid, otherwise the caller's value stays.
HRESULT CSynchApp::ReadCalendarRecord(std::uint32_t entryType,
                                      phone::IPhoneCalendarEntry* phoneEntry, CEntry* entry,
                                      std::uint32_t* id, std::int32_t* repeat, bool* incomplete)
{
    FieldReads reads(incomplete);
    if (!phoneEntry)
        return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
    // An id given by the caller wins. Without one the record is asked, and its id is also handed
    // back through `*id`; if that fails too, the entry goes without UID.
    if (*id < kNoId) {
        setUid(*entry, *id);
    } else if (std::int32_t read = 0; phone::succeeded(phoneEntry->recordId(read))) {
        *id = std::uint32_t(read);
        setUid(*entry, *id);
    }
    QString text;
    const bool hasText = reads.got(phoneEntry->text(text));
    CCalendarText parts(phoneLimits().GetCalTextSize());
    if (hasText)
        parts.Parse(text);
    // Only a meeting is split: "Review (Room 4)" gives the summary "Review" and, further down, the
    // location "Room 4". Other types keep their brackets in the summary.
    addIfAny(*entry, u"SUMMARY"_qs, entryType == kMeetingEntry ? parts.GetText() : text);

    QDateTime phoneStart;
    CDateTime start;
    if (reads.got(phoneEntry->start(phoneStart)) && phoneStart.isValid()) {
        start = LocalOf(phoneStart);
        if (entryType == kBirthdayEntry) {
            // Picks the next occurrence, today included. If today is 10 June 2024, a birthday on 3
            // March first becomes 3 March 2024, which has passed, and then 3 March 2025; one on 10
            // June stays in 2024.
            if (start.GetYear() == kUnknownYear) {
                start = Clamped(today().GetYear(), start.GetMonth(), start.GetDay(),
                                start.GetHour(), start.GetMinute(), start.GetSecond());
                if (start.GetDate() < today())
                    start = Clamped(start.GetYear() + 1, start.GetMonth(), start.GetDay(),
                                    start.GetHour(), start.GetMinute(), start.GetSecond());
            }
            add(*entry, u"DTSTART"_qs, DateText(start));
            add(*entry, u"DTEND"_qs, DateText(start));
            *repeat = 4;
            add(*entry, u"RRULE"_qs, BirthdayRule(start));
        } else {
            add(*entry, u"DTSTART"_qs, ExchangeText(phoneStart));
            // The end is made up: a meeting gets a fixed length, turned from minutes into the
            // seconds that addSecs takes, and the other types end when they start.
            add(*entry, u"DTEND"_qs,
                ExchangeText(entryType == kMeetingEntry
                                 ? phoneStart.addSecs(kCalendarServerMeetingMinutes * 60)
                                 : phoneStart));
            std::int32_t code = 0;
            const bool read = reads.gotRepeat(phoneEntry->repeat(code));
            // `*repeat` and RRULE go together: a code that cannot be read or has no rule yields 0
            // and no RRULE, so the entry is then a single event.
            const std::optional<QString> rule =
                read ? RuleOfCalendarCode(code, start) : std::nullopt;
            *repeat = rule ? code : 0;
            if (rule)
                add(*entry, u"RRULE"_qs, *rule);
        }
    }
    if (entryType != kMemoEntry) {
        QDateTime ring;
        // A ring up to this date is taken as no alarm, even though the phone returned a valid
        // time.
        const CDateTime earliest(1899, 12, 31);
        if (reads.got(phoneEntry->alarm(ring)) && ring.isValid() && LocalOf(ring) > earliest) {
            const CDateTime alarm = withoutSeconds(LocalOf(ring));
            // The shift to the birthday's year needs a start. When none was read, the alarm keeps
            // the date that the phone gave.
            addAlarm(*entry, entryType == kBirthdayEntry && start.IsValid()
                                 ? birthdayAlarm(alarm, start)
                                 : alarm);
        }
    }
    if (entryType == kMeetingEntry)
        addIfAny(*entry, u"LOCATION"_qs, parts.GetDetail());
    if (entryType == kCallEntry) {
        QString number;
        if (reads.got(phoneEntry->phoneNumber(number)))
            addIfAny(*entry, u"DESCRIPTION"_qs, number);
    }
    return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
}

// Sets AALARM to the phone's own ring time when that lies after the start of a meeting or call. In
// all other cases, unreadable or invalid times included, the entry is left as it is.
void CSynchApp::KeepAlarmAfterStart(std::uint32_t entryType, phone::IPhoneCalendarEntry& phoneEntry,
                                    CEntry& entry)
{
    if (entryType != kMeetingEntry && entryType != kCallEntry)
        return;
    QDateTime phoneStart;
    QDateTime ring;
    if (!phone::succeeded(phoneEntry.start(phoneStart)) || !phone::succeeded(phoneEntry.alarm(ring))
        || !phoneStart.isValid() || !ring.isValid())
        return;
    const CDateTime rings = withoutSeconds(LocalOf(ring));
    // The ring has lost its seconds but the start has not, so a ring in the same minute as the
    // start never counts as later.
    if (!(rings > LocalOf(phoneStart)))
        return;
    CvData& data = *entry.GetData();
    if (CvProperty* alarm = data.Find(u"AALARM"_qs)) {
        alarm->SetValue(alarmValue(rings));
        // The value was changed in place, behind the data's back, so the hash has to be brought up
        // to date here.
        data.UpdateHash();
    } else {
        addAlarm(entry, rings);
    }
}

// Adds to a memo the place that ReadCalendarRecord does not supply, by fetching the same id from
// the item server. The first failed call ends it with that call's result and leaves the entry
// unchanged; an empty place is still a success.
HRESULT CSynchApp::ReadMemoPlace(std::uint32_t id, CEntry& entry)
{
    platform::ComponentPtr<phone::IPhoneCalendarItem> item;
    if (const HRESULT fetched = m_pCalendarItemServer->fetch(std::int32_t(id), item); fetched < 0)
        return fetched;
    QString location;
    if (const HRESULT read = item->location(location); read < 0)
        return read;
    addIfAny(entry, u"LOCATION"_qs, location);
    return S_OK;
}

// Counterpart of ReadCalendarRecord for the item server, whose items carry an end, an alarm lead
// and an occurrence count. `*id` must already be valid, as it is used for the UID without a check.
HRESULT CSynchApp::ReadCalendarItem(std::uint32_t entryType, phone::IPhoneCalendarItem* item,
                                    CEntry* entry, const std::uint32_t* id, std::int32_t* repeat,
                                    std::int32_t* count, bool* incomplete)
{
    FieldReads reads(incomplete);
    if (!item)
        return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
    setUid(*entry, *id);
    const bool ownLocation = phoneLimits().GetDataOptions() & kUseNewLocation;
    QString text;
    CCalendarText parts(phoneLimits().GetCalTextSize());
    if (reads.got(item->text(text))) {
        // With a separate location field, a closing bracket is part of the title and must not be
        // cut off.
        if (entryType == kMeetingEntry && !ownLocation)
            parts.Parse(text);
        else
            parts.SetText(text);
        addIfAny(*entry, u"SUMMARY"_qs, parts.GetText());
    }

    QDateTime phoneStart;
    if (reads.got(item->start(phoneStart)) && phoneStart.isValid()) {
        CDateTime start = LocalOf(phoneStart);
        // Shared by all types but birthdays. Values outside 24 to 65535 mean no repetition:
        // `*repeat` becomes 0, no RRULE is added and `*count` is not touched.
        const auto readRepeat = [&](const CDateTime& ruleStart) {
            std::int32_t value = 0;
            if (!reads.gotRepeat(item->repeat(value)) || value < 24 || value > 65535) {
                *repeat = 0;
                return;
            }
            *repeat = value;
            std::int32_t occurrences = 0;
            item->occurrences(occurrences);
            *count = occurrences;
            add(*entry, u"RRULE"_qs,
                RuleOfItemValue(value, occurrences, ruleStart).value_or(QString()));
        };
        std::int32_t mode = 0;
        std::int32_t lead = 0;
        // The mode only tells whether there is an alarm; when it rings is worked out for each type
        // below.
        const bool alarmOn = reads.got(item->alarmMode(mode)) && mode != 0;
        switch (entryType) {
        case kMeetingEntry:
        case kCallEntry: {
            add(*entry, u"DTSTART"_qs, ExchangeText(phoneStart));
            QDateTime end;
            if (entryType == kCallEntry)
                add(*entry, u"DTEND"_qs, ExchangeText(phoneStart));
            else if (reads.got(item->end(end)) && end.isValid())
                add(*entry, u"DTEND"_qs, ExchangeText(end));
            // The lead is in minutes before the start: 15 with a start at 10:00 rings at 09:45.
            if (alarmOn && reads.got(item->alarmLead(lead)))
                addAlarm(*entry, LocalMinutesBefore(phoneStart, lead));
            readRepeat(start);
            break;
        }
        case kMemoEntry: {
            // A memo starts on a day without a time, while its end keeps the time that the phone
            // holds.
            add(*entry, u"DTSTART"_qs, DateText(start.GetDate()));
            QDateTime end;
            if (reads.got(item->end(end)) && end.isValid())
                add(*entry, u"DTEND"_qs, ExchangeText(end));
            // The alarm can be on and still have no lead; such a memo gets no AALARM.
            if (alarmOn && reads.got(item->alarmLead(lead)) && lead != phone::kNoAlarmLead)
                addAlarm(*entry, LocalMinutesBefore(phoneStart, lead));
            readRepeat(start);
            break;
        }
        case kReminderEntry: {
            // A reminder is an appointment at its time, or the day of an event where the phone
            // holds the PC's events as reminders.
            const bool atItsTime =
                SyncTypeOf(kReminderEntry, phoneLimits().GetDataOptions()) == kAppointments;
            const QString at = atItsTime ? ExchangeText(phoneStart) : DateText(start.GetDate());
            add(*entry, u"DTSTART"_qs, at);
            add(*entry, u"DTEND"_qs, at);
            // A reminder rings at its own start, so no lead is read.
            if (alarmOn)
                addAlarm(*entry, start);
            readRepeat(start);
            break;
        }
        case kBirthdayEntry: {
            std::int32_t year = start.GetYear();
            const bool known = phone::succeeded(item->yearOfBirth(year));
            // A year given by the phone replaces the one in the start. If the call fails, the year
            // of the start stands, unless it is the unknown one.
            if (known && year != phone::kUnknownBirthYear)
                start = Clamped(year, start.GetMonth(), start.GetDay(), start.GetHour(),
                                start.GetMinute(), start.GetSecond());
            // A year of birth of 9996 is the one that a birthday later than its write gets:
            // the phone knows no year for it either.
            const bool unknown = year == phone::kUnknownBirthYear || year == kUnknownYear;
            if ((!known && start.GetYear() == kUnknownYear) || (known && unknown)) {
                const CDateTime windowEnd =
                    ParseDate(mainSettings().GetEndTimeText(kAnniversaries));
                start = Clamped(windowEnd.GetYear(), start.GetMonth(), start.GetDay(),
                                start.GetHour(), start.GetMinute(), start.GetSecond());
                // Without a year, the last birthday before the window's end is taken. With an end
                // of 1 June 2025, 3 March becomes 3 March 2025, but 10 August 2025 is too late and
                // becomes 10 August 2024.
                if (!(start < windowEnd))
                    start = Clamped(start.GetYear() - 1, start.GetMonth(), start.GetDay(),
                                    start.GetHour(), start.GetMinute(), start.GetSecond());
            }
            add(*entry, u"DTSTART"_qs, DateText(start.GetDate()));
            add(*entry, u"DTEND"_qs, DateText(start.GetDate()));
            *repeat = 65535;
            *count = 0;
            // Birthdays get fixed repeat values and a rule built from the start; the phone's
            // repeat is not asked. The start must have its final year by now.
            add(*entry, u"RRULE"_qs, BirthdayRule(start));
            // The lead is counted from the corrected start, not from `phoneStart`, which may still
            // carry the unknown year.
            if (alarmOn && reads.got(item->alarmLead(lead)) && lead != phone::kNoAlarmLead)
                addAlarm(*entry,
                         birthdayAlarm(withoutSeconds(LocalMinutesBefore(PhoneDateOf(start), lead)),
                                       start));
            break;
        }
        default:
            break;
        }
    }
    // A memo has a place only on a phone that keeps one apart from the text.
    if (entryType == kMeetingEntry || (entryType == kMemoEntry && ownLocation)) {
        QString location;
        // A failed read leaves `location` empty, and then no LOCATION is added.
        if (ownLocation)
            reads.got(item->location(location));
        else
            location = parts.GetDetail();
        addIfAny(*entry, u"LOCATION"_qs, location);
    }
    if (entryType == kCallEntry) {
        QString number;
        if (reads.got(item->phoneNumber(number)))
            addIfAny(*entry, u"DESCRIPTION"_qs, number);
    }
    return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
}

} // namespace phoneengine
