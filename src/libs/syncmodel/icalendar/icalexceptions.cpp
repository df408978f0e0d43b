// Cancelled and changed occurrences of repeating events.

#include "syncmodel/icalendar/icalhelper.h"

#include <QStringList>

namespace syncmodel {

namespace {

/// The value of an EXDATE item as the list writes it: a date, a local time of the list's zone,
/// or a UTC time.
enum class ListForm { Date, ZoneLocal, Utc };

} // namespace

CvProperty* CICalHelper::FindRecurrenceId(const CEntry* component)
{
    if (!component)
        return nullptr;
    for (const auto& property : component->GetData()->Properties()) {
        if (property->GetName() == u"RRULE")
            return nullptr;
        if (property->GetName() == u"RECURRENCE-ID")
            return property.get();
    }
    return nullptr;
}

QString CICalHelper::OccurrenceKey(const CvProperty* recurrenceId)
{
    CDateTime utc;
    if (!recurrenceId)
        return {};
    if (failed(GetUtcValue(recurrenceId, utc)))
        return recurrenceId->GetValue();
    return FormatUtc(utc);
}

std::unique_ptr<CvProperty> CICalHelper::ExDateToVCal(const CvProperty* exdate,
                                                      const CvProperty* start)
{
    if (!exdate || exdate->GetName() != u"EXDATE" || exdate->GetValue().isEmpty())
        return nullptr;
    CDateTime startValue;
    CICalTimeZone* startZone = nullptr;
    if (start && succeeded(ParseDateValue(start, startValue)))
        startZone = GetPropertyTimeZone(start);
    const QString tzid = CleanTzid(ParameterValue(exdate->GetParameters(), u"TZID"_qs));
    CICalTimeZone* listZone = tzid.isEmpty() ? nullptr : GetTimeZone(tzid);
    const QString type = ParameterValue(exdate->GetParameters(), u"VALUE"_qs).toUpper();
    const bool pcKnown = m_TimeZoneTable.GetCurrentZone() != nullptr;

    QStringList out;
    for (QString item : exdate->GetValue().split(u',')) {
        item = item.toUpper().trimmed();
        if (item.isEmpty())
            continue;
        CDateTime value;
        if (type == u"DATE") {
            value = ReadDate(item);
        } else if (type.isEmpty() || type == u"DATE-TIME") {
            if (item.contains(u'Z')) {
                // A moment in UTC reaches the phone in the PC's time, as the start does.
                UtcToZoneLocal(ReadDateTimeAsIs(item), value, nullptr);
            } else if (listZone && pcKnown) {
                value = ReadDateTime(item);
                if (!IsPcZone(listZone)) {
                    CDateTime asUtc;
                    if (succeeded(ZoneLocalToUtc(value, asUtc, listZone)))
                        UtcToZoneLocal(asUtc, value, nullptr);
                }
            } else if (listZone && startZone) {
                value = ReadDateTime(item);
                const bool sameRules = listZone->ToRecord() == startZone->ToRecord();
                CDateTime asUtc;
                if (!sameRules && succeeded(ZoneLocalToUtc(value, asUtc, listZone)))
                    UtcToZoneLocal(asUtc, value, startZone);
            } else {
                value = ReadDateTime(item);
            }
        } else {
            continue;
        }
        if (value.IsValid())
            out << FormatLocal(value);
    }
    if (out.isEmpty())
        return nullptr;
    return NewProperty(u"EXDATE"_qs, out.join(u';'));
}

std::unique_ptr<CvProperty> CICalHelper::ExDateToICal(const CvProperty* exdate,
                                                      const CvProperty* start)
{
    if (!exdate || exdate->GetName() != u"EXDATE" || exdate->GetValue().isEmpty())
        return nullptr;
    bool dateMode = false;
    CDateTime startValue;
    bool startRead = false;
    if (start && succeeded(ParseDateValue(start, startValue))) {
        startRead = true;
        dateMode = GetValueType(start) == u"DATE";
    }
    // The phone's exceptions are days of the PC's clock, each at the start's time of day on that
    // clock: the start of another zone, or in UTC, may lie at another hour there, and on another
    // day. Each names the occurrence of the series' own clock that as many days lie from its
    // start: after a change of summer time that only one of the two clocks makes, that
    // occurrence's moment lies an hour from the phone's.
    const CDateTime startOnPcClock = startRead ? pcLocalStart(start, startValue) : startValue;
    QStringList out;
    for (const QString& raw : exdate->GetValue().split(u';')) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        CDateTime value = ReadDateTime(item);
        if (!value.IsValid())
            continue;
        if (dateMode) {
            out << FormatDate(value);
            continue;
        }
        CDateTime utc;
        if (startRead) {
            const CDateTime phoneTime(value.GetYear(), value.GetMonth(), value.GetDay(),
                                      startOnPcClock.GetHour(), startOnPcClock.GetMinute(),
                                      startOnPcClock.GetSecond());
            utc = seriesMomentOfPhoneTime(phoneTime, start, startValue);
        } else if (failed(ZoneLocalToUtc(value, utc, nullptr))) {
            continue;
        }
        if (utc.IsValid())
            out << FormatUtc(utc);
    }
    if (out.isEmpty())
        return nullptr;
    return NewProperty(u"EXDATE"_qs, out.join(u','), dateMode ? u"VALUE=DATE"_qs : QString());
}

HRESULT CICalHelper::UpdateExDate(CEntry* master, const QString& key)
{
    if (!master)
        return E_FAIL;
    CvProperty* exdate = FirstProperty(master, u"EXDATE"_qs);
    if (!exdate) {
        master->GetData()->AddProperty(NewProperty(u"EXDATE"_qs, key));
        if (!FirstProperty(master, u"SEQUENCE"_qs))
            master->GetData()->AddProperty(NewProperty(u"SEQUENCE"_qs, u"0"_qs));
        return S_OK;
    }
    const QString tzid = CleanTzid(ParameterValue(exdate->GetParameters(), u"TZID"_qs));
    CICalTimeZone* zone = tzid.isEmpty() ? nullptr : GetTimeZone(tzid);
    const bool dates = ParameterValue(exdate->GetParameters(), u"VALUE"_qs).toUpper() == u"DATE";
    const CDateTime keyValue = ReadDateTimeAsIs(key);

    QStringList items = exdate->GetValue().split(u',', Qt::SkipEmptyParts);
    int insertAt = int(items.size());
    for (int index = 0; index < items.size(); ++index) {
        const QString& item = items.at(index);
        CDateTime utc;
        if (dates) {
            utc = ReadDate(item);
        } else if (item.endsWith(u'Z')) {
            utc = ReadDateTimeAsIs(item);
        } else if (zone) {
            ZoneLocalToUtc(ReadDateTimeAsIs(item), utc, zone);
        } else {
            utc = ReadDateTimeAsIs(item);
        }
        if (!utc.IsValid())
            continue;
        const QString text = dates ? FormatDate(utc) : FormatUtc(utc);
        if (text == (dates ? key.left(8) : key))
            return S_FALSE;
        if (insertAt == int(items.size()) && utc > keyValue)
            insertAt = index;
    }
    // The key joins the list in the list's own form, so that the value stays valid. The key of
    // an occurrence by date carries that date as it stands, at midnight.
    QString entry = key;
    if (dates) {
        entry = key.left(8);
    } else if (zone) {
        CDateTime local;
        if (succeeded(UtcToZoneLocal(keyValue, local, zone)))
            entry = FormatLocal(local);
    }
    items.insert(insertAt, entry);
    exdate->SetValue(items.join(u','));
    return S_OK;
}

void CICalHelper::RemoveInstances(const QString& uid)
{
    if (uid.isEmpty())
        return;
    for (CComponentList* list : calendarCollections()) {
        const std::vector<CEntry*> same = list->WithUid(uid);
        for (CEntry* component : same) {
            if (FindRecurrenceId(component))
                list->Remove(component);
        }
    }
}

std::unique_ptr<CvProperty> CICalHelper::exDateOfMaster(const CEntry* component,
                                                        const CvProperty* start)
{
    // Every EXDATE line counts, each in its own zone: a second line is as much a list of
    // cancelled dates as the first.
    QStringList dates;
    for (const auto& property : component->GetData()->Properties()) {
        if (property->GetName() != u"EXDATE")
            continue;
        if (const std::unique_ptr<CvProperty> vcal = ExDateToVCal(property.get(), start))
            dates << vcal->GetValue();
    }
    // An occurrence that an instance replaces goes as the date of an EXDATE line does, in the
    // PC's time, which the phone takes for its occurrence of that day. The phone repeats the
    // series on the PC's clock: after a change of summer time that the series' own clock (UTC,
    // or another zone's) does not make, the occurrence's moment in UTC names none of the phone's.
    for (const QString& key : ChangedOccurrences(component)) {
        const CvProperty changed(u"EXDATE"_qs, {}, key);
        if (const std::unique_ptr<CvProperty> vcal = ExDateToVCal(&changed, start))
            dates << vcal->GetValue();
    }
    if (dates.isEmpty())
        return nullptr;
    return NewProperty(u"EXDATE"_qs, dates.join(u';'));
}

QStringList CICalHelper::ChangedOccurrences(const CEntry* master)
{
    QStringList keys;
    if (!master || !master->GetUid())
        return keys;
    for (const CComponentList* list : calendarCollections()) {
        for (CEntry* other : list->WithUid(master->GetUid()->GetValue())) {
            const CvProperty* recurrenceId = FindRecurrenceId(other);
            if (!recurrenceId || recurrenceId->GetValue().isEmpty())
                continue;
            const QString key = GetValueType(recurrenceId) == u"DATE"
                                    ? FormatLocal(ReadDate(recurrenceId->GetValue()))
                                    : OccurrenceKey(recurrenceId);
            if (!keys.contains(key))
                keys << key;
        }
    }
    return keys;
}

std::unique_ptr<CvProperty> CICalHelper::exDateFromPhone(const CvProperty* exdate,
                                                         const CvProperty* start,
                                                         const CEntry* stored)
{
    std::unique_ptr<CvProperty> ical = ExDateToICal(exdate, start);
    if (!ical || !stored || !stored->GetUid())
        return ical;
    QStringList items = ical->GetValue().split(u',', Qt::SkipEmptyParts);
    bool removed = false;
    for (const CComponentList* list : calendarCollections()) {
        for (CEntry* other : list->WithUid(stored->GetUid()->GetValue())) {
            if (items.isEmpty())
                break;
            const CvProperty* recurrenceId = FindRecurrenceId(other);
            if (!recurrenceId)
                continue;
            QString text;
            if (GetValueType(recurrenceId) == u"DATE") {
                text = recurrenceId->GetValue();
            } else {
                CDateTime utc;
                if (succeeded(GetUtcValue(recurrenceId, utc)))
                    text = FormatUtc(utc);
            }
            if (items.removeOne(text))
                removed = true;
        }
    }
    if (items.isEmpty())
        return nullptr;
    if (removed)
        ical->SetValue(items.join(u','));
    return ical;
}

} // namespace syncmodel
