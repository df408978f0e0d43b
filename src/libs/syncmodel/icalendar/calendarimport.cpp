#include "syncmodel/icalendar/calendarimport.h"

#include "syncmodel/icalendar/icalhelper.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/repeat.h"

#include <QRegularExpression>
#include <QStringList>

namespace syncmodel {

namespace {

const QString kJournal = u"VJOURNAL"_qs;

/// The properties that carry a moment, each of which may name a zone.
const QStringList kTimeProperties = {u"DTSTART"_qs, u"DTEND"_qs,         u"DUE"_qs,
                                     u"EXDATE"_qs,  u"RECURRENCE-ID"_qs, u"COMPLETED"_qs};
/// Properties of the phone's entries whose values are moments.
const QStringList kPhoneTimes = {u"DTSTART"_qs, u"DTEND"_qs, u"DUE"_qs, u"COMPLETED"_qs};
/// The properties whose values are free text.
const QStringList kTextProperties = {u"SUMMARY"_qs, u"DESCRIPTION"_qs, u"LOCATION"_qs};
/// Parts of a rule that a phone's repetition has no room for. A BYSETPOS on one weekday names
/// that weekday's week, which the conversion keeps; among several days it names none, and the
/// conversion then gives no rule, as for a week that the phone does not have (the fifth, or one
/// counted from the end but the last).
const QStringList kUnkeptRuleParts = {u"BYSECOND"_qs, u"BYMINUTE"_qs, u"BYHOUR"_qs, u"BYYEARDAY"_qs,
                                      u"BYWEEKNO"_qs};
/// The parts of a rule that a phone keeps one value of at most; a weekly rule may have several
/// days of the week, and a monthly one several weekdays of one week of the month.
const QStringList kSingleRuleParts = {u"BYDAY"_qs, u"BYMONTHDAY"_qs, u"BYMONTH"_qs};
const QStringList kKeptFrequencies = {u"DAILY"_qs, u"WEEKLY"_qs, u"MONTHLY"_qs, u"YEARLY"_qs};

/// Thrown by the steps below to refuse the calendar; caught at the top.
struct Refusal
{
    QString reason;
};

/// Whether a BYDAY list names weekdays of one week of the month, each with the same position, as
/// `1MO,1TU`: the phone repeats on the weekdays of one week. Without positions the list means
/// every such weekday of the month, and with several it means several weeks.
bool isOneWeekOfWeekdays(const QString& days)
{
    static const QRegularExpression positioned(u"^([-+]?\\d{1,2})(MO|TU|WE|TH|FR|SA|SU)$"_qs);
    QString week;
    for (const QString& day : days.split(u',')) {
        const QRegularExpressionMatch match = positioned.match(day.trimmed());
        if (!match.hasMatch())
            return false;
        const QString position = QString::number(match.captured(1).toInt());
        if (!week.isEmpty() && position != week)
            return false;
        week = position;
    }
    return true;
}

ImportedKind kindOf(int dataType)
{
    switch (dataType) {
    case kEvents:
        return ImportedKind::AllDayEvent;
    case kAnniversaries:
        return ImportedKind::Anniversary;
    case kToDos:
        return ImportedKind::Todo;
    default:
        return ImportedKind::Appointment;
    }
}

bool isAllDay(ImportedKind kind)
{
    return kind == ImportedKind::AllDayEvent || kind == ImportedKind::Anniversary;
}

QString textOf(const CEntry* component, const QString& name)
{
    const CvProperty* property = FirstProperty(component, name);
    return property ? property->GetValue() : QString();
}

/// How a refusal names a component: its kind and summary.
QString describe(const CEntry* component)
{
    const QString summary = textOf(component, u"SUMMARY"_qs);
    const QString kind = component->GetType() == kVTodo ? u"the to-do"_qs : u"the event"_qs;
    return summary.isEmpty() ? kind + u" without a summary"_qs : u"%1 \"%2\""_qs.arg(kind, summary);
}

class Importer
{
public:
    explicit Importer(CICalHelper& calendar)
        : m_calendar(calendar)
    {}

    std::vector<CImportedItem> run();

private:
    void checkOtherComponents();
    void checkZones(const CEntry* component);
    void checkRule(const CEntry* component);
    void takeComponent(const CEntry* component, int dataType);
    CImportedItem convert(const CEntry* component, int dataType);
    CImportedItem journal(const CEntry* component);
    void keepWhatThePhoneHolds(CEntry& entry, const CEntry* component, ImportedKind kind);
    void setTimes(CEntry& entry, const CEntry* component, ImportedKind kind);
    void setExceptions(CEntry& entry, const CEntry* component, ImportedKind kind,
                       const QString& pcLocalStart);
    QString phoneException(const QString& exception, const QString& pcLocalStart,
                           ImportedKind kind);
    static void setWholeDayEnd(CEntry& entry);
    void followUtcStartDay(CEntry& entry, const QString& pcLocalStart, ImportedKind kind);
    QString phoneTime(const QString& pcLocal, ImportedKind kind);

    CICalHelper& m_calendar;
    std::vector<CImportedItem> m_items;
};

std::vector<CImportedItem> Importer::run()
{
    checkOtherComponents();
    for (int dataType = kAppointments; dataType <= kToDos; ++dataType) {
        for (const auto& component : m_calendar.Collection(dataType))
            takeComponent(component.get(), dataType);
    }
    for (const auto& component : m_calendar.Collection(kOtherComponents)) {
        if (component->GetType() == kOtherObject && component->GetObjectName() == kJournal)
            m_items.push_back(journal(component.get()));
    }
    return std::move(m_items);
}

void Importer::checkOtherComponents()
{
    for (const auto& component : m_calendar.Collection(kOtherComponents)) {
        if (component->GetType() == kVTimeZone)
            continue;
        const QString name = component->GetObjectName();
        if (component->GetType() != kOtherObject || name != kJournal)
            throw Refusal{u"it holds a %1, which a phone does not keep"_qs.arg(
                name.isEmpty() ? u"component of an unknown kind"_qs : name)};
    }
}

void Importer::checkZones(const CEntry* component)
{
    for (const auto& property : component->GetData()->Properties()) {
        // A time in UTC needs no zone, whatever TZID stands beside it.
        if (!kTimeProperties.contains(property->GetName()) || IsUtcValue(property.get()))
            continue;
        const QString tzid = CleanTzid(ParameterValue(property->GetParameters(), u"TZID"_qs));
        if (!tzid.isEmpty() && !m_calendar.GetTimeZone(tzid))
            throw Refusal{u"%1 is in the zone \"%2\", which neither the file nor the system "
                          u"defines"_qs.arg(describe(component), tzid)};
    }
}

void Importer::checkRule(const CEntry* component)
{
    for (const char16_t* name : {u"RDATE", u"EXRULE"}) {
        if (FirstProperty(component, QString::fromUtf16(name)))
            throw Refusal{u"%1 repeats on extra dates or by an exclusion rule (%2), which a phone "
                          u"cannot follow"_qs.arg(describe(component), QString::fromUtf16(name))};
    }
    if (const CvProperty* recurrenceId = FirstProperty(component, u"RECURRENCE-ID"_qs)) {
        if (!ParameterValue(recurrenceId->GetParameters(), u"RANGE"_qs).isEmpty())
            throw Refusal{u"%1 changes a whole range of occurrences, which a phone cannot "
                          u"follow"_qs.arg(describe(component))};
    }
    int rules = 0;
    for (const auto& property : component->GetData()->Properties())
        rules += property->GetName() == u"RRULE" ? 1 : 0;
    const QString rule = textOf(component, u"RRULE"_qs);
    if (rules == 0)
        return;
    const auto refuse = [&] {
        throw Refusal{u"%1 repeats by the rule \"%2\", which a phone cannot follow"_qs.arg(
            describe(component), rule)};
    };
    if (rules > 1)
        refuse();
    const bool weekly = rule.toUpper().contains(u"FREQ=WEEKLY"_qs);
    const bool monthly = rule.toUpper().contains(u"FREQ=MONTHLY"_qs);
    for (const QString& part : rule.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.section(u'=', 0, 0).toUpper();
        const QString value = part.section(u'=', 1).toUpper();
        const bool manyDays =
            name == u"BYDAY" && (weekly || (monthly && isOneWeekOfWeekdays(value)));
        if (kUnkeptRuleParts.contains(name)
            || (kSingleRuleParts.contains(name) && value.contains(u',') && !manyDays)
            || (name == u"FREQ" && !kKeptFrequencies.contains(value)))
            refuse();
    }
}

void Importer::takeComponent(const CEntry* component, int dataType)
{
    checkZones(component);
    checkRule(component);
    m_items.push_back(convert(component, dataType));
}

CImportedItem Importer::convert(const CEntry* component, int dataType)
{
    const ImportedKind kind = kindOf(dataType);
    std::unique_ptr<CEntry> converted = dataType == kToDos
                                            ? m_calendar.TodoToVCal(component)
                                            : m_calendar.EventToVCal(component, dataType);
    const bool needsStart = dataType != kToDos;
    if (!converted || (needsStart && !FirstProperty(converted.get(), u"DTSTART"_qs)))
        throw Refusal{u"%1 has no start that can be read"_qs.arg(describe(component))};
    if (FirstProperty(component, u"RRULE"_qs) && !FirstProperty(converted.get(), u"RRULE"_qs))
        throw Refusal{u"%1 repeats by the rule \"%2\", which a phone cannot follow"_qs.arg(
            describe(component), textOf(component, u"RRULE"_qs))};

    CImportedItem item{.kind = kind, .entry = std::make_unique<CEntry>(0, component->GetType())};
    for (const auto& property : converted->GetData()->Properties()) {
        const QString& name = property->GetName();
        if (name != u"EXDATE" && name != u"TZ" && name != u"DAYLIGHT")
            item.entry->GetData()->AddProperty(CopyProperty(*property));
    }
    keepWhatThePhoneHolds(*item.entry, component, kind);
    const QString pcLocalStart = textOf(item.entry.get(), u"DTSTART"_qs);
    setTimes(*item.entry, component, kind);
    if (isAllDay(kind))
        setWholeDayEnd(*item.entry);
    setExceptions(*item.entry, component, kind, pcLocalStart);
    return item;
}

CImportedItem Importer::journal(const CEntry* component)
{
    auto entry = std::make_unique<CEntry>(0, kVNote);
    QStringList descriptions;
    for (const auto& property : component->GetData()->Properties()) {
        if (property->GetName() == u"DESCRIPTION" && !property->GetValue().isEmpty())
            descriptions << property->GetValue();
    }
    const QString summary = textOf(component, u"SUMMARY"_qs);
    if (summary.isEmpty() && descriptions.isEmpty())
        throw Refusal{u"it holds a journal entry without any text"_qs};
    entry->GetData()->AddProperty(NewProperty(u"SUMMARY"_qs, summary));
    entry->GetData()->AddProperty(NewProperty(u"DESCRIPTION"_qs, descriptions.join(u'\n')));
    if (const CvProperty* modified = FirstProperty(component, u"LAST-MODIFIED"_qs)) {
        CDateTime utc;
        if (succeeded(m_calendar.GetUtcValue(modified, utc)))
            entry->GetData()->AddProperty(NewProperty(u"LAST-MODIFIED"_qs, FormatUtc(utc)));
    }
    return {.kind = ImportedKind::Journal, .entry = std::move(entry)};
}

/// A display alarm as its DALARM alone, the phone's one alarm, and an event's priority, which a
/// phone's entry holds as a to-do's does.
void Importer::keepWhatThePhoneHolds(CEntry& entry, const CEntry* component, ImportedKind kind)
{
    DropSoundTwin(*entry.GetData());
    if (kind == ImportedKind::Todo)
        return;
    const CvProperty* priority = FirstProperty(component, u"PRIORITY"_qs);
    if (priority && !FirstProperty(&entry, u"PRIORITY"_qs))
        entry.GetData()->AddProperty(NewProperty(u"PRIORITY"_qs, priority->GetValue()));
}

/// The conversion leaves every moment in the PC's local time, which is what a phone's own
/// calendar shows; a phone's record keeps the moment itself, in UTC.
QString Importer::phoneTime(const QString& pcLocal, ImportedKind kind)
{
    if (pcLocal.endsWith(u'Z'))
        return pcLocal;
    const CDateTime local = ReadDateTimeAsIs(pcLocal);
    if (isAllDay(kind))
        return FormatLocal(local.GetDate());
    CDateTime utc;
    if (!local.IsValid() || failed(m_calendar.ZoneLocalToUtc(local, utc, nullptr)))
        return pcLocal;
    return FormatUtc(utc);
}

void Importer::setTimes(CEntry& entry, const CEntry* component, ImportedKind kind)
{
    const CvProperty* start = FirstProperty(&entry, u"DTSTART"_qs);
    const QString pcLocalStart = start ? start->GetValue() : QString();
    for (const auto& property : entry.GetData()->Properties()) {
        const QString& name = property->GetName();
        if (kPhoneTimes.contains(name)) {
            property->SetValue(phoneTime(property->GetValue(), kind));
        } else if (name == u"AALARM" || name == u"DALARM") {
            const QString runTime = property->GetValue().section(u';', 0, 0);
            property->SetValue(phoneTime(runTime, ImportedKind::Appointment));
        }
    }
    followUtcStartDay(entry, pcLocalStart, kind);
    const bool done = FirstProperty(component, u"COMPLETED"_qs)
                      || textOf(component, u"STATUS"_qs).toUpper() == u"COMPLETED";
    if (kind == ImportedKind::Todo && done)
        entry.GetData()->AddProperty(NewProperty(u"STATUS"_qs, u"COMPLETED"_qs));
}

/// A rule's days are those of its start as the record writes it, in UTC: where the start lies on
/// another day in UTC than on the PC's clock, the days move with it, as a sync to the phone
/// moves them.
void Importer::followUtcStartDay(CEntry& entry, const QString& pcLocalStart, ImportedKind kind)
{
    CvProperty* rule = FirstProperty(&entry, u"RRULE"_qs);
    if (!rule || rule->GetValue().isEmpty() || isAllDay(kind))
        return;
    rule->SetValue(RuleFollowingStartDay(rule->GetValue(), ReadDateTime(pcLocalStart),
                                         ReadDateTimeAsIs(phoneTime(pcLocalStart, kind))));
}

/// The conversion names an all-day entry's last day; a phone keeps the day after it.
void Importer::setWholeDayEnd(CEntry& entry)
{
    CvProperty* end = FirstProperty(&entry, u"DTEND"_qs);
    const CDateTime last = end ? ReadDateTimeAsIs(end->GetValue()) : CDateTime();
    if (last.IsValid())
        end->SetValue(FormatLocal(last.GetDate().AddDays(1)));
}

/// The phone's occurrence that an exception, on the PC's clock or in UTC, leaves out, in the
/// phone's time: a phone repeats a series at its start's time of day on the PC's clock, where the
/// exceptions of a series in UTC or in a zone of its own name the occurrences of that zone.
QString Importer::phoneException(const QString& exception, const QString& pcLocalStart,
                                 ImportedKind kind)
{
    if (isAllDay(kind) || pcLocalStart.endsWith(u'Z'))
        return phoneTime(exception, kind);
    const CDateTime written = ReadDateTimeAsIs(exception);
    CDateTime pcLocal = written;
    if (exception.endsWith(u'Z') && failed(m_calendar.UtcToZoneLocal(written, pcLocal, nullptr)))
        return exception;
    const CDateTime occurrence = OccurrenceNamedBy(pcLocal, ReadDateTimeAsIs(pcLocalStart));
    return occurrence.IsValid() ? phoneTime(FormatLocal(occurrence), kind) : exception;
}

/// Every EXDATE of the component, one date or many each, and the occurrences that its changed
/// ones stand for.
void Importer::setExceptions(CEntry& entry, const CEntry* component, ImportedKind kind,
                             const QString& pcLocalStart)
{
    const CvProperty* start = FirstProperty(component, u"DTSTART"_qs);
    QStringList dates;
    for (const auto& property : component->GetData()->Properties()) {
        if (property->GetName() != u"EXDATE")
            continue;
        // A day given alone names no moment that the series' zone could have moved.
        const bool isDay =
            ParameterValue(property->GetParameters(), u"VALUE"_qs).toUpper() == u"DATE";
        if (const auto converted = m_calendar.ExDateToVCal(property.get(), start)) {
            for (const QString& date : converted->GetValue().split(u';', Qt::SkipEmptyParts))
                dates << (isDay ? phoneTime(date, kind) : phoneException(date, pcLocalStart, kind));
        }
    }
    if (FirstProperty(component, u"RRULE"_qs) && !CICalHelper::FindRecurrenceId(component)) {
        for (const QString& key : m_calendar.ChangedOccurrences(component))
            dates << phoneException(key, pcLocalStart, kind);
    }
    if (!dates.isEmpty())
        entry.GetData()->AddProperty(NewProperty(u"EXDATE"_qs, dates.join(u';')));
}

/// The phone's own mark of an entry's type. An anniversary of the phone keeps a birth year where
/// other entries keep a description, so one with a description is kept as a yearly all-day
/// entry.
QByteArray entryTypeOf(const CImportedItem& item)
{
    switch (item.kind) {
    case ImportedKind::AllDayEvent:
        return "EVENT";
    case ImportedKind::Anniversary:
        return FirstProperty(item.entry.get(), u"DESCRIPTION"_qs) ? "EVENT" : "ANNIVERSARY";
    case ImportedKind::Todo:
        return "TODO";
    default:
        return "APPOINTMENT";
    }
}

/// A text value of vCalendar 1.0, quoted-printable UTF-8: backslashes, semicolons and commas
/// escaped, as inside a plain value, and lines that end in a line feed alone, as a phone's texts
/// do.
QByteArray quotedPrintable(QString text)
{
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    text.replace(u'\\', u"\\\\"_qs).replace(u';', u"\\;"_qs).replace(u',', u"\\,"_qs);
    QByteArray encoded;
    for (const char byte : text.toUtf8()) {
        const auto code = std::uint8_t(byte);
        if (code >= 0x20 && code < 0x7F && code != '=')
            encoded += byte;
        else
            encoded += '=' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return encoded;
}

QByteArray line(const QByteArray& name, const QByteArray& value)
{
    return name + ':' + value + "\r\n";
}

} // namespace

QByteArray PhoneCalendarText(const CImportedItem& item)
{
    if (item.kind == ImportedKind::Journal || !item.entry)
        return {};
    const QByteArray component = item.kind == ImportedKind::Todo ? "VTODO" : "VEVENT";
    QByteArray text = line("BEGIN", "VCALENDAR") + line("VERSION", "1.0") + line("BEGIN", component)
                      + line("X-VELOAGENDAENTRYTYPE", entryTypeOf(item));
    for (const auto& property : item.entry->GetData()->Properties()) {
        const QByteArray name = property->GetName().toLatin1();
        if (kTextProperties.contains(property->GetName()))
            text += line(name + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE",
                         quotedPrintable(property->GetValue()));
        else
            text += line(name, property->GetValue().toLatin1());
    }
    return text + line("END", component) + line("END", "VCALENDAR");
}

bool IsICalendarText(QByteArrayView text)
{
    static const QRegularExpression version(u"^VERSION:\\s*2\\.0\\s*$"_qs,
                                            QRegularExpression::MultilineOption
                                                | QRegularExpression::CaseInsensitiveOption);
    const QString unfolded = QString::fromUtf8(text).replace(u"\r\n"_qs, u"\n"_qs);
    return unfolded.contains(u"BEGIN:VCALENDAR"_qs, Qt::CaseInsensitive)
           && version.match(unfolded).hasMatch();
}

CCalendarImport ImportICalendar(const QByteArray& text)
{
    CICalHelper calendar;
    const HRESULT read = calendar.ReadCalendarText(text);
    if (read == S_FALSE)
        return {.refusal = u"it holds no calendar"_qs};
    if (read == kOtherCalendarVersion)
        return {.refusal = u"it is not an iCalendar 2.0 calendar"_qs};
    if (failed(read))
        return {.refusal = u"it is not a whole calendar: it is damaged or cut short"_qs};
    calendar.LoadTimeZones();
    try {
        return {.items = Importer(calendar).run()};
    } catch (const Refusal& refusal) {
        return {.refusal = refusal.reason};
    }
}

} // namespace syncmodel
