/*
 * Expands a repeating entry into single entries and handles the keys that name them.
 * SeriesOccurrences has CvRepeat work out the start times in the window, turns each into a
 * distance from the series' start, and lets FillOccurrence copy the properties with the dated ones
 * moved by that distance. OccurrenceKey and IsOccurrenceKey agree on a key that ends in a blank
 * and eight digits, and OccurrenceChangeText relies on that ending to show a deletion.
 */
#include "syncmodel/vobject/occurrence.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/repeat.h"

#include <algorithm>

namespace syncmodel {

namespace {

/// The date-time at the start of a value, read on the local clock.
CDateTime leadingDateTime(const QString& value)
{
    // Cuts at the first semicolon, since an alarm value goes on with further fields after its
    // time.
    const QString text = value.left(value.indexOf(u';') < 0 ? value.size() : value.indexOf(u';'));
    CDateTime date;
    ParseIsoDateTime(&text, date);
    return date;
}

/// The value with its leading date-time moved by `seconds`; the rest of it, such as an alarm's
/// snooze and text, kept.
QString movedBy(const QString& value, std::int64_t seconds)
{
    const CDateTime date = leadingDateTime(value);
    // A value that does not start with a readable date-time is handed back unchanged rather than
    // lost.
    if (!date.IsValid())
        return value;
    // The rest starts at the semicolon itself, so the value keeps its separators and later fields
    // exactly.
    const qsizetype rest = value.indexOf(u';');
    return FormatLocalDateTimeText(date.AddSeconds(seconds), false)
           + (rest < 0 ? QString() : value.mid(rest));
}

} // namespace

QString OccurrenceKey(const QString& seriesKey, const CDateTime& at)
{
    // The first eight characters are the date, so two occurrences of a series on the same day
    // would get the same key.
    return seriesKey + u' ' + FormatLocalDateTimeText(at, false).left(8);
}

bool IsOccurrenceKey(const QString& key)
{
    // The last blank counts, so the series' key may contain blanks itself. In "abc 20240311" it is
    // at 3, and 12 - 3 - 1 leaves the required 8; a blank at 0 is refused because no series key
    // precedes it.
    const qsizetype blank = key.lastIndexOf(u' ');
    if (blank < 1 || key.size() - blank - 1 != 8)
        return false;
    const QStringView day = QStringView(key).mid(blank + 1);
    return std::all_of(day.begin(), day.end(), [](QChar c) { return c.isDigit(); });
}

QString OccurrenceChangeText(const CEntry& record, bool deleted)
{
    QString text;
    if (!deleted) {
        EntryToText(text, &record, nullptr, false);
        return text;
    }
    // A deletion has no properties to show, so a stand-alone entry is built with the day as its
    // DTSTART. The last eight characters of the key are that day.
    CEntry shown(record.GetAction(), record.GetType());
    const QString key = record.GetUid() ? record.GetUid()->GetValue() : QString();
    shown.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"DTSTART"_qs, u"VALUE=DATE"_qs, key.right(8)));
    EntryToText(text, &shown, nullptr, false);
    return text;
}

void FillOccurrence(const CEntry& series, const CDateTime& at,
                    const std::function<QString(const QString& value)>& move, CEntry& occurrence)
{
    const CvProperty* uid = series.GetUid();
    // A series without a UID still gives a key, made of the blank and the date, which
    // IsOccurrenceKey does not accept.
    occurrence.SetUid(std::make_unique<CvProperty>(
        uid ? uid->GetName() : u"UID"_qs, uid ? uid->GetParameters() : QString(),
        OccurrenceKey(uid ? uid->GetValue() : QString(), at)));
    const CvData* data = series.GetData();
    for (int index = 0; index < data->GetCount(); ++index) {
        const CvProperty& property = *data->GetAt(index);
        const QString& name = property.GetName();
        // Left out because the copy is one date: with the rule kept it would repeat in its turn.
        if (name == u"RRULE" || name == u"EXDATE")
            continue;
        // DALARM moves as well, so both kinds of alarm keep their distance from the start; other
        // properties are cloned as they are.
        const bool moves =
            name == u"DTSTART" || name == u"DTEND" || name == u"AALARM" || name == u"DALARM";
        occurrence.GetData()->AddProperty(
            moves ? std::make_unique<CvProperty>(name, property.GetParameters(),
                                                 move(property.GetValue()))
                  : property.Clone());
    }
}

std::vector<std::unique_ptr<CEntry>>
SeriesOccurrences(const CEntry& series, const QString& windowStart, const QString& windowEnd)
{
    const CvData* data = series.GetData();
    const CvProperty* start = data->Find(u"DTSTART"_qs);
    const CvProperty* rule = data->Find(u"RRULE"_qs);
    // Without a start there is nothing to measure from, and an empty rule counts as no repetition.
    if (!start || !rule || rule->GetValue().isEmpty())
        return {};
    CvRepeat repeat;
    repeat.Parse(rule->GetValue());
    for (int index = 0; index < data->GetCount(); ++index) {
        if (data->GetAt(index)->GetName() == u"EXDATE")
            repeat.SetExceptionDates(data->GetAt(index)->GetValue());
    }
    const CDateTime first = leadingDateTime(start->GetValue());
    std::vector<std::unique_ptr<CEntry>> occurrences;
    for (const QString& text : repeat.Occurrences(start->GetValue(), windowStart, windowEnd)) {
        CDateTime at;
        ParseIsoDateTimeAsIs(&text, at);
        // The distance that every dated value is moved by. With a series start of 20240304T090000
        // and an occurrence at 20240311T090000 it is 604800, so a DTEND of 20240304T100000 becomes
        // the same hour on 11 March.
        const std::int64_t seconds = at.SecondsSince(first);
        auto occurrence = std::make_unique<CEntry>(series.GetAction(), series.GetType());
        // The lambda refers to `seconds` of this pass, which is enough because FillOccurrence
        // calls it before returning and does not keep it.
        FillOccurrence(
            series, at, [&](const QString& value) { return movedBy(value, seconds); }, *occurrence);
        occurrences.push_back(std::move(occurrence));
    }
    return occurrences;
}

} // namespace syncmodel
