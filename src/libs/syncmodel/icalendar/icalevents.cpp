// Appointments, all-day events and anniversaries between the calendar and the phone.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <QStringList>

#include <algorithm>

namespace syncmodel {

namespace {

// The merge in EventToICal treats the first stored property of each of these names itself. A
// repeat, such as a second DESCRIPTION, is carried over untouched, except for EXDATE, whose lines
// are handled together.
const QStringList kTakenFromStored = {u"DTSTART"_qs,     u"DTEND"_qs,    u"SUMMARY"_qs,
                                      u"DESCRIPTION"_qs, u"LOCATION"_qs, u"RRULE"_qs,
                                      u"EXDATE"_qs,      u"DURATION"_qs, u"PRIORITY"_qs};

// Decides two things for the converters below: whether times are written as bare dates, and
// whether the end shifts by a day, because the calendar's all-day end is the day after the last
// one while the phone's is the last day itself.
bool isAllDayType(int dataType)
{
    return dataType == kEvents || dataType == kAnniversaries;
}

/// A series may list its cancelled dates on several EXDATE lines: the phone's one list stands
/// for all of them.
bool isExceptionList(const QString& name)
{
    return name == u"EXDATE";
}

// EventToICal passes a null stored entry here when the phone's entry is new, so FirstProperty has
// to accept null and answer with null.
CvProperty* first(const CEntry* entry, const char16_t* name)
{
    return FirstProperty(entry, QString::fromUtf16(name));
}

/// The phone's text, the stored property when the phone has none, nothing for an empty one.
void addText(CvData& data, const CEntry& phone, const CEntry* stored, const char16_t* name)
{
    const CvProperty* fromPhone = first(&phone, name);
    if (fromPhone) {
        // An empty text is the phone's way of deleting it. The return below must also run in this
        // case, or the stored text would come back.
        if (!fromPhone->GetValue().isEmpty())
            data.AddProperty(NewProperty(fromPhone->GetName(), fromPhone->GetValue()));
        return;
    }
    if (const CvProperty* kept = first(stored, name))
        data.AddProperty(CopyProperty(*kept));
}

/// A vCalendar time moved by that many seconds.
void moveTime(CvProperty* time, std::int64_t seconds)
{
    if (!time)
        return;
    const QString& value = time->GetValue();
    // The value keeps its form: one ending in Z is read and written as UTC, any other as local
    // time. An offset of 604800 turns nine o'clock on 1 May into nine o'clock on 8 May.
    time->SetValue(value.endsWith(u'Z') ? FormatUtc(ReadDateTimeAsIs(value).AddSeconds(seconds))
                                        : FormatLocal(ReadDateTime(value).AddSeconds(seconds)));
}

/// The phone's time of a series that it holds as one of its occurrences, taken back to the
/// series' start; null when the phone has none.
std::unique_ptr<CvProperty> movedBack(const CvProperty* phoneTime, std::int64_t offset)
{
    if (!phoneTime)
        return nullptr;
    // A copy is made even when the offset is 0, so the phone's entry is never altered and the
    // caller always owns the result.
    auto moved = CopyProperty(*phoneTime);
    // An empty value asks for the time to be removed and holds nothing to shift, so it passes
    // through empty for EventToICal to recognise.
    if (!moved->GetValue().isEmpty())
        moveTime(moved.get(), -offset);
    return moved;
}

} // namespace

// Converts the start first, derives the end and the zone fields from it, shifts both times if the
// phone shows a later occurrence, and only then adds times, texts, alarm and rule. Returns null
// for a missing or empty component.
std::unique_ptr<CEntry> CICalHelper::EventToVCal(const CEntry* component, int dataType)
{
    if (!component || component->GetData()->GetCount() == 0)
        return nullptr;
    auto entry = std::make_unique<CEntry>(0, component->GetType());
    CvData& data = *entry->GetData();
    const CvProperty* start = first(component, u"DTSTART");
    const CvProperty* end = first(component, u"DTEND");
    const CvProperty* rule = first(component, u"RRULE");
    const CvProperty* duration = first(component, u"DURATION");
    const CvProperty* recurrenceId = FindRecurrenceId(component);

    const QString uid = component->GetUid() ? component->GetUid()->GetValue() : QString();
    if (!uid.isEmpty()) {
        // A changed occurrence shares its UID with the series, so its key is appended to keep the
        // two apart on the phone: UID "abc" becomes "abc:REP:" followed by the key.
        const QString value =
            recurrenceId ? u"%1:REP:%2"_qs.arg(uid, OccurrenceKey(recurrenceId)) : uid;
        entry->SetUid(NewProperty(u"UID"_qs, value));
    }

    std::unique_ptr<CvProperty> vcalStart = DateToVCal(start, false);
    if (vcalStart) {
        // The zone is taken from the calendar's own start, since the converted one no longer
        // carries a TZID. TZ and DAYLIGHT go out only as a pair, because EventToICal looks up a
        // zone only when it gets both.
        if (const CICalTimeZone* zone = GetPropertyTimeZone(start)) {
            const QString tz = zone->GetVCalTZ();
            const QString daylight = zone->GetVCalDaylight(vcalStart->GetValue());
            if (!tz.isEmpty() && !daylight.isEmpty()) {
                data.AddProperty(NewProperty(u"TZ"_qs, tz));
                data.AddProperty(NewProperty(u"DAYLIGHT"_qs, daylight));
            }
        }
    }
    std::unique_ptr<CvProperty> vcalEnd;
    if (end) {
        // For all-day types a day is taken off: an event on 1 May alone has a calendar end of 2
        // May and goes to the phone ending on 1 May.
        vcalEnd = DateToVCal(end, isAllDayType(dataType));
    } else if (duration && start) {
        // The length is first turned into a calendar DTEND, so that it passes through the same
        // conversion and the same all-day shift as a written end. If that fails, the null result
        // leads to the fallback below.
        const std::unique_ptr<CvProperty> made = DurationToEnd(duration, start, u"DTEND"_qs);
        vcalEnd = DateToVCal(made.get(), isAllDayType(dataType));
    }
    // With no usable end the event ends when it starts. For an all-day event that already means
    // one day in the phone's form, so no day is taken off here.
    if (!vcalEnd && vcalStart)
        vcalEnd = NewProperty(u"DTEND"_qs, vcalStart->GetValue(), vcalStart->GetParameters());
    // Zero means that the phone's start is the series' own. Otherwise start and end move by the
    // same amount, which keeps the length, and EventToICal takes the same offset off again.
    if (const std::int64_t offset = phoneOccurrenceOffset(component)) {
        moveTime(vcalStart.get(), offset);
        moveTime(vcalEnd.get(), offset);
    }
    // The values are copied out before the properties are moved into the entry, because both
    // pointers are null afterwards and the alarm still needs the shifted times.
    const QString startText = vcalStart ? vcalStart->GetValue() : QString();
    const CvProperty convertedEnd(u"DTEND"_qs, {}, vcalEnd ? vcalEnd->GetValue() : QString());
    if (vcalStart)
        data.AddProperty(std::move(vcalStart));
    if (vcalEnd)
        data.AddProperty(std::move(vcalEnd));
    for (const char16_t* name : {u"SUMMARY", u"DESCRIPTION", u"LOCATION"}) {
        if (const CvProperty* text = first(component, name))
            data.AddProperty(NewProperty(text->GetName(), text->GetValue()));
    }
    const CvProperty converted(u"DTSTART"_qs, {}, startText);
    AddAlarmToVCal(data, component, startText.isEmpty() ? nullptr : &converted, &convertedEnd);
    // A series that the phone cannot repeat goes as its first occurrence that takes place; the
    // calendar keeps its rule, since the phone gives back no rule for it.
    auto vcalRule = RRuleToVCal(rule, start);
    if (vcalRule && !phoneHoldsRule(*vcalRule))
        vcalRule.reset();
    if (vcalRule) {
        data.AddProperty(std::move(vcalRule));
        // Cancelled dates go along only with a rule that is sent, and not for a single changed
        // occurrence.
        if (!recurrenceId) {
            if (auto vcalExdate = exDateOfMaster(component, start))
                data.AddProperty(std::move(vcalExdate));
        }
    }
    // The phone keeps an event's priority as the calendar gives it.
    if (const CvProperty* priority = first(component, u"PRIORITY"))
        data.AddProperty(NewProperty(priority->GetName(), priority->GetValue()));
    if (data.GetCount() == 0)
        return nullptr;
    return entry;
}

// Returns a copy of the stored DTEND or DURATION if the phone's end still means the same time, so
// an unedited end keeps its exact form. Null tells the caller to build a new DTEND.
std::unique_ptr<CvProperty> CICalHelper::storedEndAt(const CvProperty& phoneEnd,
                                                     const CEntry* stored, bool startKept,
                                                     bool allDay)
{
    if (const CvProperty* end = first(stored, u"DTEND"))
        return isStoredTime(phoneEnd, end, allDay) ? CopyProperty(*end) : nullptr;
    const CvProperty* duration = first(stored, u"DURATION");
    // A duration counts from the start, so it is kept only with an unchanged start. Take 9:00 with
    // PT1H: if the phone moves the start to 9:30 and leaves the end at 10:00, the stored end still
    // matches, yet the kept duration would now give 10:30.
    if (!duration || !startKept)
        return nullptr;
    const std::unique_ptr<CvProperty> end =
        DurationToEnd(duration, first(stored, u"DTSTART"), u"DTEND"_qs);
    return end && isStoredTime(phoneEnd, end.get(), allDay) ? CopyProperty(*duration) : nullptr;
}

// Merges the phone's entry into the stored one. For times, texts, rule and cancelled dates, a
// property the phone leaves out keeps its stored value, an empty one is removed, and a filled one
// replaces it.
std::unique_ptr<CEntry> CICalHelper::EventToICal(const CEntry* entry, const CEntry* stored,
                                                 int dataType)
{
    if (!entry || entry->GetData()->GetCount() == 0)
        return nullptr;
    auto component = std::make_unique<CEntry>(0, entry->GetType());
    CvData& data = *component->GetData();
    const QString storedUid = stored && stored->GetUid() ? stored->GetUid()->GetValue() : QString();
    // The stored UID wins and a new one is generated otherwise; the UID in the phone's entry is
    // not used.
    component->SetUid(NewProperty(u"UID"_qs, storedUid.isEmpty() ? NewGuidText() : storedUid));

    // These pointers borrow from the stored entry, which must therefore outlive the call to
    // FinishComponent.
    std::vector<const CvProperty*> carried;
    if (stored) {
        std::vector<QString> taken;
        for (const auto& property : stored->GetData()->Properties()) {
            const QString& name = property->GetName();
            const bool firstOfItsName =
                kTakenFromStored.contains(name)
                && std::find(taken.begin(), taken.end(), name) == taken.end();
            // What is neither taken here nor carried is dropped: the old DTSTAMP, which is written
            // anew below, and further EXDATE lines, which are copied or replaced as a group.
            if (firstOfItsName)
                taken.push_back(name);
            else if (name != u"DTSTAMP" && !isExceptionList(name))
                carried.push_back(property.get());
        }
    }
    const CvProperty* storedStart = first(stored, u"DTSTART");
    const CvProperty* storedEnd = first(stored, u"DTEND");
    const CvProperty* storedDuration = first(stored, u"DURATION");
    const CvProperty* phoneRule = first(entry, u"RRULE");
    // A series that the phone holds as one of its occurrences keeps its start: a change of that
    // occurrence's time on the phone moves the series as much.
    const std::int64_t offset = stored && !phoneRule ? phoneOccurrenceOffset(stored) : 0;
    const std::unique_ptr<CvProperty> seriesStart = movedBack(first(entry, u"DTSTART"), offset);
    const std::unique_ptr<CvProperty> seriesEnd = movedBack(first(entry, u"DTEND"), offset);
    const CvProperty* phoneStart = seriesStart.get();
    const CvProperty* phoneEnd = seriesEnd.get();
    const CvProperty* phoneExdate = first(entry, u"EXDATE");
    const CvProperty* tz = first(entry, u"TZ");
    const CvProperty* daylight = first(entry, u"DAYLIGHT");
    // Without a match this stays null, and DateToICal falls back to the current zone. A TZID on
    // the stored property passed to it takes precedence over both.
    const CTimeZoneInfo* phoneZone =
        tz && daylight ? m_TimeZoneTable.FindZone(tz->GetValue(), daylight->GetValue()) : nullptr;
    const bool allDay = isAllDayType(dataType);
    // The entry repeats where the phone gives it a rule, or gives none and the calendar holds one.
    const bool repeats =
        phoneRule ? !phoneRule->GetValue().isEmpty() : first(stored, u"RRULE") != nullptr;

    data.AddProperty(NewProperty(u"DTSTAMP"_qs, UtcStamp()));

    const CvProperty* eventStart = nullptr;
    bool startKept = !phoneStart;
    if (phoneStart) {
        if (!phoneStart->GetValue().isEmpty()) {
            // The stored start is converted as it would be for the phone and compared. If equal,
            // it is copied as it stands, so a synchronisation without edits does not rewrite its
            // zone or form.
            startKept = storedStart && isStoredTime(*phoneStart, storedStart);
            auto made =
                startKept ? CopyProperty(*storedStart)
                          : DateToICal(phoneStart, storedStart, phoneZone, allDay, false, repeats);
            if (made) {
                // The pointer is taken before ownership moves into the data, and the end, rule,
                // cancelled dates and alarm below rely on it. It stays null if no start is
                // written.
                eventStart = made.get();
                data.AddProperty(std::move(made));
            }
        }
    } else if (storedStart) {
        auto kept = CopyProperty(*storedStart);
        eventStart = kept.get();
        data.AddProperty(std::move(kept));
    }

    if (!phoneEnd) {
        if (storedEnd)
            data.AddProperty(CopyProperty(*storedEnd));
        else if (storedDuration)
            data.AddProperty(CopyProperty(*storedDuration));
    } else if (!phoneEnd->GetValue().isEmpty()) {
        if (auto kept = storedEndAt(*phoneEnd, stored, startKept, allDay)) {
            data.AddProperty(std::move(kept));
        } else {
            // An event stored with a duration has its new end written in the zone of the start
            // just added; otherwise the stored end supplies the zone.
            const CvProperty* zoneOf = storedDuration ? eventStart : storedEnd;
            // The second allDay adds the day that EventToVCal took off: a last day of 1 May is
            // written as an end of 2 May.
            if (auto made = DateToICal(phoneEnd, zoneOf, phoneZone, allDay, allDay, repeats))
                data.AddProperty(std::move(made));
        }
    }

    for (const char16_t* name : {u"LOCATION", u"SUMMARY", u"DESCRIPTION", u"PRIORITY"})
        addText(data, *entry, stored, name);

    // Only a property that is present but empty counts as cleared; a missing one leaves the series
    // alone.
    const bool seriesCleared = (phoneRule && phoneRule->GetValue().isEmpty())
                               || (phoneExdate && phoneExdate->GetValue().isEmpty());
    if (seriesCleared) {
        RemoveInstances(storedUid);
        carried.erase(std::remove_if(carried.begin(), carried.end(),
                                     [](const CvProperty* property) {
                                         return property->GetName() == u"SEQUENCE";
                                     }),
                      carried.end());
    }
    if (phoneRule) {
        if (!phoneRule->GetValue().isEmpty()) {
            if (auto rule = RRuleToICal(phoneRule, eventStart))
                data.AddProperty(std::move(rule));
        }
    } else if (const CvProperty* storedRule = first(stored, u"RRULE")) {
        // This also preserves the rule of a series that the phone received as a single occurrence,
        // since no rule comes back for it.
        data.AddProperty(CopyProperty(*storedRule));
    }
    if (phoneExdate) {
        if (!phoneExdate->GetValue().isEmpty()) {
            if (auto exdate = exDateFromPhone(phoneExdate, eventStart, stored))
                data.AddProperty(std::move(exdate));
        }
    } else if (stored) {
        // Every stored EXDATE line is copied, not just the first, or some cancelled occurrences
        // would reappear.
        for (const auto& property : stored->GetData()->Properties()) {
            if (isExceptionList(property->GetName()))
                data.AddProperty(CopyProperty(*property));
        }
    }

    // The alarm's lead is counted from the start that the phone shows.
    auto alarm = MergeAlarm(*entry, FirstSubComponent(stored, kVAlarm), first(entry, u"DTSTART"),
                            eventStart);
    return FinishComponent(std::move(component), std::move(alarm), stored, carried);
}

} // namespace syncmodel
