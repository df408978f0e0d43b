#include "syncmodel/vobject/seriesfit.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/valuetext.h"

namespace syncmodel {

namespace {

/// The years looked through for a series' first occurrence at a time, and at most: one on
/// 29 February may lie eight years on.
constexpr int kFirstYears = 1;
constexpr int kMostYears = 8;

/// The last property of that name with ordinal 1, which the writer takes.
CvProperty* lastOfName(CEntry& entry, const QString& name)
{
    CvProperty* found = nullptr;
    for (int index = 0; index < entry.GetData()->GetCount(); ++index) {
        CvProperty* property = entry.GetData()->GetAt(index);
        if (property->GetName() == name && GetPositionIndex(*property) == 1)
            found = property;
    }
    return found;
}

CDateTime dateOfText(const QString& text)
{
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

/// The text of `moved`, the time of `text` moved on the local clock: a time in the second pass
/// of the hour that the clock repeats stays in that pass where the clock shows the moved time
/// twice too, in UTC, since the clock's time alone names the first.
QString movedTimeText(const QString& text, const CDateTime& moved)
{
    CDateTime moment;
    ParseIsoDateTimeAsUtc(&text, moment);
    if (IsSecondPassOnSystemClock(moment)) {
        if (const CDateTime second = SecondPassOnSystemClock(moved); second.IsValid())
            return FormatExchangeDateTime(moved, second, true);
    }
    return moved.Format();
}

/// Moves the time that leads the property's value by `seconds` on the local clock, where the
/// rule's days count, keeping what follows the time.
void shiftLeadingTime(CvProperty* property, std::int64_t seconds)
{
    if (!property || seconds == 0)
        return;
    const QString value = property->GetValue();
    const qsizetype end = value.indexOf(u';');
    const QString time = end < 0 ? value : value.left(end);
    const CDateTime moment = dateOfText(time);
    if (moment.IsValid())
        property->SetValue(movedTimeText(time, moment.AddSeconds(seconds))
                           + (end < 0 ? QString() : value.mid(end)));
}

void removeAll(CEntry& entry, const QString& name)
{
    CvPropertyArray& properties = entry.GetData()->Properties();
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        if (properties.GetAt(index)->GetName() == name)
            properties.RemoveAt(index);
    }
}

/// The first start of the series in the years after `start`; empty when it has none there.
QString firstOccurrence(const CvRepeat& repeat, const CDateTime& start)
{
    const QString from = start.Format();
    for (int years = kFirstYears; years <= kMostYears; years *= 2) {
        const CDateTime end(start.GetYear() + years, start.GetMonth(), 1);
        const QStringList found = repeat.Occurrences(from, from, end.Format());
        if (!found.isEmpty())
            return found.front();
    }
    return {};
}

} // namespace

void ShiftEntryTimes(CEntry& entry, std::int64_t seconds)
{
    for (const QString& name : {u"DTSTART"_qs, u"DTEND"_qs, u"DUE"_qs, u"AALARM"_qs, u"DALARM"_qs})
        shiftLeadingTime(lastOfName(entry, name), seconds);
}

SeriesFit FitSeries(CEntry& entry, const HoldsRule& holds, bool startAtFirst)
{
    CvProperty* rule = lastOfName(entry, u"RRULE"_qs);
    CvProperty* startProperty = lastOfName(entry, u"DTSTART"_qs);
    if (!rule || rule->GetValue().isEmpty() || !startProperty)
        return SeriesFit::Kept;
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    // The rule's days count on the local clock.
    const CDateTime localStart = dateOfText(startProperty->GetValue());
    if (repeat.frequency == CvRepeat::kNone || repeat.interval < 1 || !localStart.IsValid())
        return SeriesFit::Kept;
    const QString planned = firstOccurrence(repeat, localStart);
    if (planned.isEmpty())
        return SeriesFit::Kept;
    const CDateTime first = dateOfText(planned);
    if (holds(repeat, first)) {
        if (startAtFirst)
            ShiftEntryTimes(entry, first.SecondsSince(localStart));
        return SeriesFit::Kept;
    }
    if (const CvProperty* exceptions = lastOfName(entry, u"EXDATE"_qs))
        repeat.SetExceptionDates(exceptions->GetValue());
    const QString takingPlace = firstOccurrence(repeat, localStart);
    const CDateTime single = takingPlace.isEmpty() ? first : dateOfText(takingPlace);
    ShiftEntryTimes(entry, single.SecondsSince(localStart));
    rule->SetValue(QString());
    removeAll(entry, u"EXDATE"_qs);
    entry.GetData()->UpdateHash();
    return SeriesFit::FirstOccurrence;
}

} // namespace syncmodel
