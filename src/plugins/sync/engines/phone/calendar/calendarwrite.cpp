// vCalendar entries written into entries of both calendar servers. Only the fields that the
// entry's properties name change; what the phone cannot hold is fitted or left out and reported
// in the write-loss flags.

#include "sync/engines/phone/calendar/calendartext.h"
#include "sync/engines/phone/calendar/repeats.h"
#include "sync/engines/phone/engine/dates.h"
#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "phone/dialcharacters.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/objectcodes.h"

#include <algorithm>
#include <limits>

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr std::uint16_t kAlarmMoved = 1;
constexpr std::uint16_t kRepeatLost = 2;
constexpr std::uint16_t kExceptionsLost = 4;
constexpr std::uint16_t kEndMoved = 8;
constexpr std::uint16_t kAlarmLost = 16;
constexpr std::uint16_t kTextCut = 32;
/// An alarm that shows a text on the PC, which the phone's calendar servers keep as one that
/// sounds.
constexpr std::uint16_t kAlarmSounds = 64;

constexpr std::uint16_t kNoMeetingRepeats = 0x2;
constexpr std::uint16_t kNoCallRepeats = 0x4;
constexpr std::uint16_t kNoMessageRepeats = 0x8;
constexpr std::uint16_t kFutureAnniversaries = 0x10;
constexpr std::uint16_t kUseNewLocation = 0x200;

constexpr std::int32_t kUnknownYear = 9996;
constexpr std::int32_t kLongestLead = std::numeric_limits<std::int32_t>::max();
const QString kBirthdayBound = u"10000101T000000"_qs;

CDateTime today()
{
    CDateTime now;
    GetCurrentDateTime(now, false);
    return now.GetDate();
}

CDateTime withDateOf(const CDateTime& day, const CDateTime& time)
{
    return CDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(),
                     time.GetSecond());
}

bool isMidnight(const CDateTime& date)
{
    return IsTimeOfDay(date, 0, 0, 0);
}

/// Whether the meeting's end is the one that the calendar server gives it; an entry that does
/// not say when it starts keeps the phone's start, which the end is then not compared with.
bool endsAsServerMeeting(const CEntry& entry, const QString& end)
{
    const CvProperty* start = FindProperty(entry, u"DTSTART"_qs);
    if (!start || end.isEmpty())
        return true;
    return PhoneMomentOf(end)
           == PhoneMomentOf(start->GetValue()).addSecs(kCalendarServerMeetingMinutes * 60);
}

/// Whether the memo's end is one that the calendar server keeps, which holds a memo on its
/// start's day alone: an end on that day or at the midnight after it.
bool endsAsServerMemo(const CEntry& entry, const QString& end)
{
    const CvProperty* start = FindProperty(entry, u"DTSTART"_qs);
    if (!start || end.isEmpty())
        return true;
    return ParseDate(end) <= ParseDate(start->GetValue()).GetDate().AddDays(1);
}

/// The occurrences of a rule on the calendar item server: its count, or those up to its end
/// date. A rule that ended before the start keeps one occurrence, since none means for ever.
std::int32_t OccurrenceCount(phone::IPhoneCalendarItem& item, std::int32_t repeat,
                             const CvRepeat& rule)
{
    const std::int32_t counted = std::max(rule.count, 0);
    if (rule.endDate.isEmpty())
        return counted;
    QDateTime present;
    if (phone::failed(item.start(present)) || !present.isValid())
        return counted;
    const CDateTime start = LocalOf(present).GetDate();
    const CDateTime until = ParseDate(rule.endDate);
    if (until < start)
        return 1;
    auto entry = std::make_unique<CEntry>(0, kVEvent);
    entry->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"DTSTART"_qs, QString(), DateText(start)));
    const CalEntryInfo series(0, kMeetingEntry, std::move(entry), 0, std::uint32_t(repeat), 0);
    const QString from = DateText(start);
    const QString to = DateText(until.GetDate().AddDays(1));
    std::int32_t count = 0;
    for (int index = -1; series.NextInstance(from, to, index, nullptr) && count < 0xFFFF;)
        ++count;
    return count;
}

/// The value within `size`; one that the phone cannot hold whole is named in `*flags`.
QString cutToFit(const QString& value, int size, std::uint16_t* flags)
{
    QString kept = CutText(value, size);
    if (kept.size() != value.size())
        *flags |= kTextCut;
    return kept;
}

/// What one write of a calendar entry shares between its properties.
class CalendarWrite
{
public:
    CalendarWrite(const CKavrelSetup& limits, const CSynchSetup& setup,
                  const DateSpanFunction& shiftOf, const CEntry& entry, std::uint16_t* flags)
        : limits(limits)
        , setup(setup)
        , shiftOf(shiftOf)
        , flags(flags)
        , text(limits.GetCalTextSize())
    {
        if (const CvProperty* rule = FindProperty(entry, u"RRULE"_qs))
            firstRule = rule->GetValue();
    }

    const CKavrelSetup& limits;
    const CSynchSetup& setup;
    const DateSpanFunction& shiftOf;
    std::uint16_t* flags;
    CCalendarText text;
    QString firstRule;
    DateSpan shift;
    HRESULT running = S_OK;

    bool options(std::uint16_t bits) const { return (limits.GetDataOptions() & bits) != 0; }
    bool expanded(int dataType) const { return (setup.GetExpandRepeatMask() >> dataType) & 1; }

    void put(HRESULT code) { running = code; }

    /// The start of the value, moved into the window when it lies before `bound`.
    CDateTime start(const QString& value, const QString& bound)
    {
        CDateTime date = ParseDate(value);
        if (value < bound) {
            shift = shiftOf(value, bound, firstRule);
            if (shift.valid)
                date = date.AddSeconds(shift.seconds);
        }
        return date;
    }

    CDateTime shifted(const CDateTime& date) const
    {
        return shift.valid ? date.AddSeconds(shift.seconds) : date;
    }

    CDateTime alarmTime(const QString& value) const
    {
        const CvAAlarm alarm(&value);
        return shifted(ParseDate(alarm.runTime));
    }

    /// Not before the start's day, nor after the start.
    CDateTime alarmOnStartDay(CDateTime ring, const CDateTime& begins)
    {
        if (ring.GetDate() < begins.GetDate()) {
            ring = begins.GetDate();
            *flags |= kAlarmMoved;
        } else if (ring > begins) {
            ring = begins;
            *flags |= kAlarmMoved;
        }
        return ring;
    }

    /// Puts the lead from the alarm to `begins`, in the real minutes that the phone counts back
    /// from the start; one that the phone refuses is shortened to the longest that it takes.
    void putLead(phone::IPhoneCalendarItem& item, const CDateTime& ring, const CDateTime& begins)
    {
        const std::int64_t minutes = MinutesBetween(ring, begins);
        const auto lead = std::int32_t(std::clamp<std::int64_t>(minutes, 0, kLongestLead));
        HRESULT set = item.setAlarmLead(lead);
        if (set < 0 && lead > 0) {
            *flags |= kAlarmMoved;
            set = putLongestLeadBelow(item, lead);
        }
        put(set);
    }

    /// The phone took none of the leads of `refused` minutes and more. Shorter ones are tried,
    /// first one minute shorter and then twice as much shorter each time, and the gap between
    /// the longest taken and the shortest refused is halved until they meet: as many tries as
    /// the lead has bits, where a minute at a time could take millions. The result is that of
    /// putting the longest lead taken, or the refusal of none.
    static HRESULT putLongestLeadBelow(phone::IPhoneCalendarItem& item, std::int32_t refused)
    {
        std::int32_t taken = -1;
        std::int32_t tried = refused;
        HRESULT set = E_FAIL;
        for (std::int64_t step = 1; taken < 0 && tried > 0; step *= 2) {
            tried = std::int32_t(std::max<std::int64_t>(refused - step, 0));
            set = item.setAlarmLead(tried);
            if (set >= 0)
                taken = tried;
            else
                refused = tried;
        }
        if (taken < 0)
            return set;
        while (refused - taken > 1) {
            tried = taken + (refused - taken) / 2;
            set = item.setAlarmLead(tried);
            if (set >= 0)
                taken = tried;
            else
                refused = tried;
        }
        return tried == taken ? set : item.setAlarmLead(taken);
    }

    QString cut(const QString& value, int size) const { return cutToFit(value, size, flags); }

    /// A meeting's text as it stands after its summary or place; what the last of them leaves
    /// counts.
    QString composed()
    {
        composedCut = !text.Fits();
        return text.Compose();
    }

    /// The result of the write, with the flag of a meeting text that holds its summary or place
    /// in part.
    HRESULT finish() const
    {
        if (composedCut)
            *flags |= kTextCut;
        return running;
    }

    bool composedCut = false;
};

} // namespace

bool CSynchApp::UsesCalendarItemServer(std::uint32_t entryType) const
{
    return m_pCalendarItemServer
           && (const_cast<CSynchApp*>(this)->phoneLimits().GetDataOptions()
               & EntryTypeOf(entryType).itemServerBit);
}

bool CSynchApp::KeepsMemoPlace(std::uint32_t entryType)
{
    return entryType == kMemoEntry && (phoneLimits().GetDataOptions() & kUseNewLocation)
           && OpenCalendarItemServer();
}

HRESULT CSynchApp::WriteMemoPlace(std::uint32_t id, const CEntry& record, std::uint16_t* flags)
{
    const CvProperty* location = record.GetData()->Find(u"LOCATION"_qs);
    if (!location)
        return S_OK;
    platform::ComponentPtr<phone::IPhoneCalendarItem> item;
    if (const HRESULT fetched = m_pCalendarItemServer->fetch(std::int32_t(id), item); fetched < 0)
        return fetched;
    const QString value = ReplaceLineBreaks(location->GetValue(), u' ');
    const QString kept = cutToFit(value, phoneLimits().GetLocationSize(), flags);
    if (const HRESULT set = item->setLocation(kept); set < 0)
        return set;
    return m_pCalendarItemServer->store(std::int32_t(id), item.get());
}

HRESULT CSynchApp::WriteCalendarRecord(std::uint32_t entryType, CEntry* entry,
                                       phone::IPhoneCalendarEntry* phone, bool isNew,
                                       std::uint16_t* flags)
{
    if (!phone)
        return E_FAIL;
    if (entryType == kReminderEntry)
        return S_OK;
    const DateSpanFunction shiftOf = [this](const QString& start, const QString& bound,
                                            const QString& rule) {
        return GetWindowShift(start, bound, rule);
    };
    CalendarWrite write(phoneLimits(), mainSettings(), shiftOf, *entry, flags);
    if (isNew && entryType != kBirthdayEntry)
        write.put(phone->setRepeat(0));
    const QString minStart = mainSettings().GetMinStartTime();
    const int calSize = phoneLimits().GetCalTextSize();
    const CvData* data = entry->GetData();
    for (int at = 0; at < data->GetCount() && write.running == S_OK; ++at) {
        const QString& name = data->GetAt(at)->GetName();
        const QString value = ReplaceLineBreaks(data->GetAt(at)->GetValue(), u' ');
        if (name == u"EXDATE") {
            *flags |= kExceptionsLost;
        } else if (name == u"DTEND" && entryType == kMeetingEntry) {
            if (!endsAsServerMeeting(*entry, value))
                *flags |= kEndMoved;
        } else if (name == u"DTEND" && entryType == kMemoEntry) {
            if (!endsAsServerMemo(*entry, value))
                *flags |= kEndMoved;
        } else if (name == u"SUMMARY" || (name == u"LOCATION" && entryType == kMeetingEntry)) {
            if (entryType != kMeetingEntry) {
                write.put(phone->setText(write.cut(value, calSize)));
                continue;
            }
            QString present;
            if (phone::succeeded(phone->text(present)))
                write.text.Parse(present);
            // The phone keeps a meeting's place up to a length of its own, in the text or
            // apart from it: a longer one is cut there and named as a text too long for it.
            if (name == u"SUMMARY")
                write.text.SetText(value);
            else
                write.text.SetDetail(write.cut(value, phoneLimits().GetLocationSize()));
            write.put(phone->setText(write.composed()));
        } else if (name == u"DESCRIPTION" && entryType == kCallEntry) {
            QString number = value;
            phone::KeepOnly(number, phone::kPhoneNumberCharacters);
            write.put(phone->setPhoneNumber(write.cut(number, phoneLimits().GetCalNumberSize())));
        } else if (name == u"DTSTART") {
            const bool birthday = entryType == kBirthdayEntry;
            CDateTime begins = write.start(value, birthday ? kBirthdayBound : minStart);
            if (birthday || entryType == kMemoEntry)
                begins = begins.GetDate();
            if (birthday && !write.options(kFutureAnniversaries) && begins > today())
                begins = Clamped(kUnknownYear, begins.GetMonth(), begins.GetDay(), 0, 0, 0);
            write.put(phone->setStart(PhoneDateOf(begins, value)));
        } else if (name == u"AALARM" && entryType == kMemoEntry) {
            // The calendar server keeps no alarm of a memo.
            if (!CvAAlarm(&value).runTime.isEmpty())
                *flags |= kAlarmLost;
        } else if (name == u"AALARM") {
            if (value.isEmpty()) {
                write.put(phone->setAlarm(QDateTime()));
                continue;
            }
            if (IsDisplayAlarm(*entry->GetData()))
                *flags |= kAlarmSounds;
            CDateTime ring = write.alarmTime(value);
            QDateTime present;
            const bool started = phone::succeeded(phone->start(present)) && present.isValid();
            if (entryType == kBirthdayEntry) {
                CDateTime latest = ring;
                if (started) {
                    const CDateTime day = LocalOf(present);
                    latest = Clamped(today().GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
                }
                ring = Clamped(latest.GetYear(), ring.GetMonth(), ring.GetDay(), ring.GetHour(),
                               ring.GetMinute(), ring.GetSecond());
                if (ring > latest)
                    ring = Clamped(latest.GetYear() - 1, ring.GetMonth(), ring.GetDay(),
                                   ring.GetHour(), ring.GetMinute(), ring.GetSecond());
                write.put(phone->setAlarmHasTime(!isMidnight(ring)));
                if (write.running != S_OK)
                    continue;
            } else if (started) {
                ring = write.alarmOnStartDay(ring, LocalOf(present));
            }
            write.put(phone->setAlarm(PhoneDateOf(ring)));
        } else if (name == u"RRULE") {
            if (entryType == kBirthdayEntry) {
                CvRepeat rule;
                rule.Parse(value);
                if (rule.frequency != CvRepeat::kYearlyByMonth)
                    *flags |= kRepeatLost;
                continue;
            }
            if (entryType != kMemoEntry && write.expanded(0))
                continue;
            if (value.isEmpty()) {
                write.put(phone->setRepeat(0));
                continue;
            }
            const std::uint16_t forbidden = entryType == kMeetingEntry ? kNoMeetingRepeats
                                            : entryType == kCallEntry  ? kNoCallRepeats
                                                                       : kNoMessageRepeats;
            if (write.options(forbidden)) {
                *flags |= kRepeatLost;
                continue;
            }
            CvRepeat rule;
            rule.Parse(value);
            // The calendar server keeps no end: a rule that ends would repeat there for ever.
            const bool ends = rule.count > 0 || !rule.endDate.isEmpty();
            const std::optional<std::int32_t> code =
                ends ? std::nullopt : CalendarCodeOfRule(rule, entryType == kMeetingEntry);
            // A rule that the phone cannot keep leaves no earlier repeat there, on other dates.
            write.put(phone->setRepeat(code.value_or(phone::kCalendarRepeatNone)));
            if (!code)
                *flags |= kRepeatLost;
        }
    }
    return write.finish();
}

namespace {

// The properties of an entry written into an item of the calendar item server. Each stops at
// the first call that fails, which `write.running` then holds.

/// The item's start as it stands, on the PC's clock and as the phone's moment. Reading it counts
/// as a call: a failed one ends the walk.
bool readItemStart(CalendarWrite& write, phone::IPhoneCalendarItem& item, CDateTime& begins,
                   QDateTime& moment)
{
    write.put(item.start(moment));
    begins = LocalOf(moment);
    return write.running == S_OK && begins.IsValid();
}

/// Whether the item keeps a LOCATION: a meeting's, and a memo's on a phone that keeps one apart
/// from the text.
bool hasPlace(const CalendarWrite& write, std::uint32_t entryType)
{
    return entryType == kMeetingEntry
           || (entryType == kMemoEntry && write.options(kUseNewLocation));
}

/// SUMMARY, and a meeting's or memo's LOCATION: a meeting keeps both in its text unless the phone
/// has a location of its own.
void writeItemText(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                   bool summary, const QString& value)
{
    if (entryType != kMeetingEntry || write.options(kUseNewLocation)) {
        write.put(summary ? item.setText(write.cut(value, write.limits.GetCalTextSize()))
                          : item.setLocation(write.cut(value, write.limits.GetLocationSize())));
        return;
    }
    QString present;
    if (phone::succeeded(item.text(present)))
        write.text.Parse(present);
    if (summary)
        write.text.SetText(value);
    else
        write.text.SetDetail(value);
    write.put(item.setText(write.composed()));
}

/// DTSTART: memos start at noon, and reminders that are the PC's events at nine; a reminder that
/// is an appointment keeps its time. A birthday also keeps its year of birth.
void writeItemStart(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                    const QString& value)
{
    CDateTime begins = write.start(value, write.setup.GetMinStartTime());
    if (entryType == kMemoEntry)
        begins = AtTime(begins, 12, 0, 0);
    else if (entryType == kReminderEntry
             && SyncTypeOf(kReminderEntry, write.limits.GetDataOptions()) != kAppointments)
        begins = AtTime(begins, 9, 0, 0);
    if (entryType != kBirthdayEntry) {
        write.put(item.setStart(PhoneDateOf(begins, value)));
        return;
    }
    // The year of birth is the value's own, before any shift into the window.
    std::int32_t year = ParseDate(value).GetYear();
    begins = AtTime(begins, 12, 0, 0);
    if (!write.options(kFutureAnniversaries) && begins > AtTime(today(), 12, 0, 0)) {
        begins = Clamped(kUnknownYear, begins.GetMonth(), begins.GetDay(), 12, 0, 0);
        year = kUnknownYear;
    }
    write.put(item.setStart(PhoneDateOf(begins)));
    if (write.running == S_OK)
        write.put(item.setYearOfBirth(year));
}

/// The latest end of a meeting that starts at `begins`: its day's last minute, or its start when
/// it starts within that minute, since the phone refuses an end before the start.
CDateTime latestMeetingEnd(const CDateTime& begins)
{
    const CDateTime lastMinute = AtTime(begins, 23, 59, 0);
    return begins > lastMinute ? begins : lastMinute;
}

/// DTEND of a meeting or memo: not before the start, and a meeting ends on its start's day; an
/// end moved to that day's last minute is named.
void writeItemEnd(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                  const QString& value)
{
    CDateTime ends = ParseDate(value);
    if (entryType == kMemoEntry)
        ends = AtTime(ends, 12, 0, 0);
    CDateTime begins;
    QDateTime startMoment;
    if (!readItemStart(write, item, begins, startMoment))
        return;
    // An end in the hour that the PC's clock passes twice may read earlier than a start there.
    if (PhoneDateOf(ends, value) < startMoment) {
        ends = write.shifted(ends);
        if (ends < begins)
            ends = begins;
    } else if (entryType == kMeetingEntry && ends > latestMeetingEnd(begins)) {
        ends = latestMeetingEnd(begins);
        *write.flags |= kEndMoved;
    }
    write.put(item.setEnd(PhoneDateOf(ends, value)));
}

/// A meeting or call rings on its start's day, at most at its start, a lead before it.
void writeLeadAlarm(CalendarWrite& write, phone::IPhoneCalendarItem& item, CDateTime ring,
                    const CDateTime& begins)
{
    ring = write.alarmOnStartDay(ring, begins);
    std::int32_t mode = 0;
    if (phone::succeeded(item.alarmMode(mode)) && mode == phone::kItemAlarmNone)
        write.put(item.setAlarmMode(phone::kItemAlarmAtTime));
    if (write.running == S_OK)
        write.putLead(item, ring, begins);
}

/// A reminder rings at its start, which moves to the alarm's time; an alarm before the start's
/// day rings at nine on it.
void writeReminderAlarm(CalendarWrite& write, phone::IPhoneCalendarItem& item, CDateTime ring,
                        const CDateTime& begins)
{
    if (ring < begins.GetDate()) {
        ring = AtTime(begins, 9, 0, 0);
        *write.flags |= kAlarmMoved;
    }
    const CDateTime rings = withDateOf(begins, ring);
    if (!(rings == begins))
        write.put(item.setStart(PhoneDateOf(rings)));
    if (write.running == S_OK)
        write.put(item.setAlarmMode(phone::kItemAlarmAtTime));
}

/// Memos and birthdays ring on their day, at the alarm's time when it has one.
void writeDayAlarm(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                   CDateTime ring, const CDateTime& begins)
{
    const CDateTime day =
        entryType == kBirthdayEntry ? AtTime(begins, 23, 59, 0) : withDateOf(begins, ring);
    if (!(day == begins))
        write.put(item.setStart(PhoneDateOf(day)));
    if (write.running != S_OK)
        return;
    if (ring > day) {
        if (entryType == kBirthdayEntry) {
            ring = Clamped(day.GetYear(), ring.GetMonth(), ring.GetDay(), ring.GetHour(),
                           ring.GetMinute(), ring.GetSecond());
            if (ring > day)
                ring = Clamped(day.GetYear() - 1, ring.GetMonth(), ring.GetDay(), ring.GetHour(),
                               ring.GetMinute(), ring.GetSecond());
        } else {
            ring = day;
            *write.flags |= kAlarmMoved;
        }
    }
    std::int32_t mode = 0;
    if (phone::succeeded(item.alarmMode(mode)) && mode != phone::kItemAlarmOnDay)
        write.put(item.setAlarmMode(phone::kItemAlarmOnDay));
    if (write.running == S_OK)
        write.putLead(item, ring, day);
    if (write.running == S_OK && !isMidnight(ring))
        write.put(item.setAlarmMode(phone::kItemAlarmAtTime));
}

/// AALARM; an empty one switches the alarm off.
void writeItemAlarm(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                    const QString& value)
{
    if (value.isEmpty()) {
        write.put(item.setAlarmMode(phone::kItemAlarmNone));
        return;
    }
    CDateTime begins;
    QDateTime startMoment;
    if (!readItemStart(write, item, begins, startMoment))
        return;
    const CDateTime ring = write.alarmTime(value);
    if (entryType == kMeetingEntry || entryType == kCallEntry)
        writeLeadAlarm(write, item, ring, begins);
    else if (entryType == kReminderEntry)
        writeReminderAlarm(write, item, ring, begins);
    else
        writeDayAlarm(write, item, entryType, ring, begins);
}

/// RRULE, unless the run expands the entry's repeats; what the phone cannot repeat is lost.
void writeItemRepeat(CalendarWrite& write, phone::IPhoneCalendarItem& item, std::uint32_t entryType,
                     const QString& value)
{
    CvRepeat rule;
    rule.Parse(value);
    if (entryType == kBirthdayEntry) {
        if (rule.frequency != CvRepeat::kYearlyByMonth)
            *write.flags |= kRepeatLost;
        return;
    }
    const bool meetingOrCall = entryType == kMeetingEntry || entryType == kCallEntry;
    if (write.expanded(meetingOrCall ? 0 : 1))
        return;
    if (value.isEmpty()) {
        write.put(item.setRepeat(phone::kItemRepeatNone));
        return;
    }
    const std::uint16_t forbidden = entryType == kMeetingEntry ? kNoMeetingRepeats
                                    : entryType == kCallEntry  ? kNoCallRepeats
                                                               : kNoMessageRepeats;
    if (write.options(forbidden)) {
        *write.flags |= kRepeatLost;
        return;
    }
    const std::optional<std::int32_t> repeat = ItemValueOfRule(rule);
    // A rule that the phone cannot keep leaves no earlier repeat there, on other dates.
    write.put(item.setRepeat(repeat.value_or(phone::kItemRepeatNone)));
    if (!repeat) {
        *write.flags |= kRepeatLost;
        return;
    }
    if (write.running == S_OK)
        item.setOccurrences(OccurrenceCount(item, *repeat, rule));
}

} // namespace

HRESULT CSynchApp::WriteCalendarItem(std::uint32_t entryType, CEntry* entry,
                                     phone::IPhoneCalendarItem* item, std::uint16_t* flags)
{
    if (!item)
        return E_FAIL;
    const DateSpanFunction shiftOf = [this](const QString& start, const QString& bound,
                                            const QString& rule) {
        return GetWindowShift(start, bound, rule);
    };
    CalendarWrite write(phoneLimits(), mainSettings(), shiftOf, *entry, flags);
    const CvData* data = entry->GetData();
    for (int at = 0; at < data->GetCount() && write.running == S_OK; ++at) {
        const QString& name = data->GetAt(at)->GetName();
        const QString value = ReplaceLineBreaks(data->GetAt(at)->GetValue(), u' ');
        if (name == u"EXDATE") {
            *flags |= kExceptionsLost;
        } else if (name == u"SUMMARY" || (name == u"LOCATION" && hasPlace(write, entryType))) {
            writeItemText(write, *item, entryType, name == u"SUMMARY", value);
        } else if (name == u"DESCRIPTION" && entryType == kCallEntry) {
            QString number = value;
            phone::KeepOnly(number, phone::kPhoneNumberCharacters);
            write.put(item->setPhoneNumber(write.cut(number, phoneLimits().GetCalNumberSize())));
        } else if (name == u"DTSTART") {
            writeItemStart(write, *item, entryType, value);
        } else if (name == u"DTEND" && (entryType == kMeetingEntry || entryType == kMemoEntry)) {
            writeItemEnd(write, *item, entryType, value);
        } else if (name == u"AALARM") {
            if (!value.isEmpty() && IsDisplayAlarm(*data))
                *flags |= kAlarmSounds;
            writeItemAlarm(write, *item, entryType, value);
        } else if (name == u"RRULE") {
            writeItemRepeat(write, *item, entryType, value);
        }
    }
    return write.finish();
}

} // namespace phoneengine
