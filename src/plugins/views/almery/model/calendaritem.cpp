/*
 * Converts a calendar entry between the item's own members, the phone layer's record, vCalendar
 * text and the CSV and TXT columns. toStruct and fromStruct are the core: toVCalendar and
 * fromVCalendar wrap them around the phone's converter and release the record afterwards. What
 * toStruct allocates belongs to the record until freeStruct. The item holds local time; a record
 * holds UTC, except for the start and end of birthdays and memos. The text columns carry no
 * series, so a row read back is a single meeting.
 */
#include "almery/model/calendaritem.h"

#include "almery/model/calendarfiles.h"
#include "almery/model/calendarlog.h"
#include "almery/model/recurrence.h"
#include "phone/api/calendar.h"
#include "phone/api/conversions.h"
#include "phone/api/versit.h"
#include "phone/calendarrecords.h"
#include "platform/taskmemory.h"

#include <QCoreApplication>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// The record counts its exceptions in eight bits, so 255 is the most it can state.
constexpr int kMaxExceptionDates = 255;
/// The years of birth that a phone's number may stand for.
constexpr int kFirstBirthYear = 1;
constexpr int kLastBirthYear = 2499;

// Day first, as parseDate reads a date where both orders are possible: 5 March 2024 is written as
// 5/3/2024 and comes back as the same day.
const char kExportDateFormat[] = "d/M/yyyy";
const char kExportTimeFormat[] = "hh:mm:ss";
const char kTextDateTimeFormat[] = "dd/MM/yyyy hh:mm:ss";

bool registerTypes()
{
    qRegisterMetaType<CCalendarItem>("CCalendarItem");
    qRegisterMetaType<QList<CCalendarItem>>("QList<CCalendarItem>");
    return true;
}

void ensureRegistered()
{
    // A static local is initialized once, even with several threads, so the first item constructed
    // registers the types and later ones pay nothing.
    static const bool registered = registerTypes();
    Q_UNUSED(registered);
}

// These entries belong to a day, not to a moment. Taken through UTC, a birthday at 00:00 on 5
// March in a zone two hours ahead would be stored as 22:00 on 4 March, and could show another day
// after a change of zone.
bool keepsLocalTime(int type)
{
    return type == CCalendarItem::Birthday || type == CCalendarItem::Memo;
}

QDateTime fromRecord(const phone::CA_DATE_RECORD& record, bool local)
{
    if (record.isEmpty())
        return {};
    if (local)
        return phone::fromDateRecord(record, Qt::LocalTime);
    return phone::fromDateRecord(record, Qt::UTC).toLocalTime();
}

// The description of a birthday holds the year of birth as a number, not a text. fromStruct must
// not read it as a string, and freeStruct must not free it as one.
bool isBirthdayYear(const phone::CA_CALENDAR_ENTRY& record, const phone::CA_FIELD_RECORD& field)
{
    return record.type == CCalendarItem::Birthday && field.subType == phone::field::kDescription;
}

QString dateText(const QDateTime& moment)
{
    // A missing moment becomes an empty column, which parseDateTime turns back into a null one.
    return moment.isValid() ? moment.date().toString(QLatin1StringView(kExportDateFormat))
                            : QString();
}

QString timeText(const QDateTime& moment)
{
    return moment.isValid() ? moment.time().toString(QLatin1StringView(kExportTimeFormat))
                            : QString();
}

/// In a CSV row every value is quoted.
QString csvValue(const QString& value)
{
    // A quote inside the value is doubled, so say "hi" is written as "say ""hi""" and the reader
    // can tell it from the closing one.
    return u'"' + QString(value).replace(u'"', QLatin1StringView("\"\"")) + u'"';
}

/// In a TXT row only a value that would break the row is quoted.
QString txtValue(const QString& value)
{
    // A quote counts as breaking the row because the reader counts each one: a single bare quote
    // would make it take the following tabs and lines into the value.
    const bool breaksRow = value.contains(u'"') || value.contains(u'\t') || value.contains(u'\n')
                           || value.contains(u'\r');
    return breaksRow ? csvValue(value) : value;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

/// "False", "false" and nothing mean no alarm, as the export writes it.
int alarmStateOf(const QString& reminder)
{
    // Any other text, "True" or not, turns the alarm on with a tone.
    const bool off = reminder.isEmpty() || reminder == u"False" || reminder == u"false";
    return off ? CCalendarItem::AlarmNotSet : CCalendarItem::AlarmWithTone;
}

// Indexes into the values that fromCsvColumns gets, in the order of almery::columnTitles.
enum Column {
    Subject,
    StartDate,
    StartTime,
    EndDate,
    EndTime,
    Reminder,
    ReminderDate,
    ReminderTime,
    Description,
    Location,
    ColumnCount
};

} // namespace

CCalendarItem::CCalendarItem()
    : m_subject(QLatin1StringView(""))
    , m_Description(QLatin1StringView(""))
    , m_location(QLatin1StringView(""))
{
    ensureRegistered();
}

CCalendarItem::CCalendarItem(const CCalendarItem& other) = default;

CCalendarItem& CCalendarItem::operator=(const CCalendarItem& other) = default;

void CCalendarItem::setAlarm(int state, const QDateTime& time)
{
    m_alarmState = state;
    m_alarm = time;
}

void CCalendarItem::setType(int type)
{
    // A number outside the range leaves the type as it was, and the caller is not told.
    if (unsigned(type) >= unsigned(Meeting) && unsigned(type) <= unsigned(Note))
        m_type = type;
}

void CCalendarItem::removeExceptionDate(const QDateTime& date)
{
    // Exceptions are matched by day, whatever their time. One match is removed per call, and
    // without a match nothing happens.
    const auto found = std::ranges::find_if(
        m_exceptions, [&](const QDateTime& exception) { return exception.date() == date.date(); });
    if (found != m_exceptions.end())
        m_exceptions.erase(found);
}

bool CCalendarItem::isAllDay() const
{
    // Exactly 24 hours does not count: Monday 09:00 to Tuesday 09:00 is a timed entry, and one
    // second more makes it all-day. With no valid end, secsTo gives 0, so the type alone decides.
    return m_type == Birthday || m_type == Memo || m_start.secsTo(m_end) > kSecondsPerDay;
}

bool CCalendarItem::isValid() const
{
    // Without a start, the length is 0, so just birthdays and memos get past this test.
    if (!m_start.isValid() && !isAllDay())
        return false;
    // An entry may lack an end, but may not end before it starts.
    if (m_end.isValid() && m_start > m_end)
        return false;
    // An alarm that is on needs a time, at the start at the latest.
    if (m_alarmState != AlarmNotSet && (!m_alarm.isValid() || m_alarm > m_start))
        return false;
    // A series must have an end, and one that does not lie before its start.
    if (m_recurrence != 0 && (!m_recurrenceEnd.isValid() || m_recurrenceEnd < m_start))
        return false;
    return true;
}

QString CCalendarItem::typeNameOf(int type)
{
    // The texts in each call are the key under which Qt finds the translation; after a change to
    // one of them, the source text is shown until the translations follow.
    switch (type) {
    case Meeting:
        return QCoreApplication::translate("Calendar Item Type", "Meeting",
                                           "Calendar Item Type: Meeting");
    case Call:
        return QCoreApplication::translate("Calendar Item Type", "Call",
                                           "Calendar Item Type: Call");
    case Birthday:
        return QCoreApplication::translate("Calendar Item Type", "Birthday",
                                           "Calendar Item Type: Birthday");
    case Memo:
        return QCoreApplication::translate("Calendar Item Type", "Memo",
                                           "Calendar Item Type: Memo");
    case Reminder:
        return QCoreApplication::translate("Calendar Item Type", "Reminder",
                                           "Calendar Item Type: Reminder");
    case Note:
        return QCoreApplication::translate("Calendar Item Type", "Note",
                                           "Calendar Item Type: Note");
    case ToDo:
        return QCoreApplication::translate("Calendar Item Type", "To do",
                                           "Calendar Item Type: To do");
    default:
        return QCoreApplication::translate("Calendar Item Type", "Unknown",
                                           "Calendar Item Type: Unknown");
    }
}

bool CCalendarItem::isEqual(const CCalendarItem& other, bool ignoreUid) const
{
    const auto sameDates = [](const QList<QDateTime>& a, const QList<QDateTime>& b) {
        // Exceptions count by day, as elsewhere in this class, but the lists must have the same
        // length and order.
        return std::ranges::equal(
            a, b, [](const QDateTime& x, const QDateTime& y) { return x.date() == y.date(); });
    };
    return m_subject == other.m_subject && m_Description == other.m_Description
           && m_location == other.m_location && m_start == other.m_start && m_end == other.m_end
           && m_alarm == other.m_alarm && m_alarmState == other.m_alarmState
           && m_recurrence == other.m_recurrence && m_interval == other.m_interval
           && m_recurrenceEnd == other.m_recurrenceEnd && m_itemNumber == other.m_itemNumber
           && m_type == other.m_type && sameDates(m_exceptions, other.m_exceptions)
           && (ignoreUid || m_uid == other.m_uid);
}

// Expects a fresh record: its pointers are overwritten without being freed, and fields with
// nothing to store are not touched. Not const, since the end of a series may be moved. A false
// result comes before anything is allocated.
bool CCalendarItem::toStruct(phone::CA_CALENDAR_ENTRY* record)
{
    if (!record || m_exceptions.size() > kMaxExceptionDates)
        return false;

    record->type = std::uint32_t(m_type);
    record->alarmState = std::uint32_t(m_alarmState);
    record->alarm =
        hasAlarm() ? phone::calendarDateRecord(m_alarm, false) : phone::CA_DATE_RECORD{};
    record->recurrenceWord = m_recurrence;
    // The word packs the rule: the type in the lowest eight bits, the weekdays in bits 16 to 23
    // and the week of the month in bits 24 to 27. 0x01040003 gives type 3, weekdays 4 and week 1.
    // The interval is not in the word and has its own member.
    record->recurrence = {.type = m_recurrence & 0xFF,
                          .interval = std::uint32_t(m_interval),
                          .weekdays = m_recurrence >> 16 & 0xFF,
                          .weekOfMonth = m_recurrence >> 24 & 0xF};
    if (isRecurring()) {
        // The item's own end moves to the last occurrence as well, so item and record agree. Where
        // none is found, the end that was set is kept.
        if (const QDateTime last = almery::lastOccurrence(*this); last.isValid())
            m_recurrenceEnd = last;
        record->recurrenceEnd = m_recurrenceEnd.isValid()
                                    ? phone::calendarDateRecord(m_recurrenceEnd, false)
                                    : phone::CA_DATE_RECORD{};
    }
    record->start = phone::calendarDateRecord(m_start, keepsLocalTime(m_type));
    record->end = phone::calendarDateRecord(m_end, keepsLocalTime(m_type));

    if (isRecurring() && !m_exceptions.isEmpty()) {
        record->exceptions =
            phone::allocateTaskArray<phone::CA_DATE_RECORD>(std::size_t(m_exceptions.size()));
        for (qsizetype i = 0; i < m_exceptions.size(); ++i)
            record->exceptions[i] = phone::calendarDateRecord(m_exceptions[i], false);
        // The cast cannot lose anything, thanks to the size test at the top.
        record->exceptionCount = std::uint8_t(m_exceptions.size());
    }

    QList<phone::CA_FIELD_RECORD> fields;
    if (!m_subject.isEmpty())
        fields.append(phone::calendarTextField(phone::field::kSubject, m_subject));
    if (!m_location.isEmpty())
        fields.append(phone::calendarTextField(phone::field::kLocation, m_location));
    if (m_type == Birthday) {
        // The text goes out as a number. One that is not a number becomes 0, which lies outside
        // the years that fromStruct takes.
        if (!m_Description.trimmed().isEmpty())
            fields.append(phone::calendarNumberField(
                phone::field::kDescription, std::uintptr_t(m_Description.trimmed().toUInt())));
    } else if (!m_Description.isEmpty()) {
        fields.append(phone::calendarTextField(phone::field::kDescription, m_Description));
    }
    if (!fields.isEmpty()) {
        record->fields =
            phone::allocateTaskArray<phone::CA_FIELD_RECORD>(std::size_t(fields.size()));
        // Copies the field records with their text pointers; from here on the record owns the
        // strings, and freeStruct releases them.
        std::ranges::copy(fields, record->fields);
    }
    record->fieldCount = std::uint8_t(fields.size());
    return true;
}

void CCalendarItem::freeStruct(phone::CA_CALENDAR_ENTRY* record)
{
    if (!record)
        return;
    // The strings go first, as they are reached through the array. The type must still be the one
    // that toStruct wrote, because isBirthdayYear decides by it what is a string.
    for (int i = 0; record->fields && i < record->fieldCount; ++i) {
        phone::CA_FIELD_RECORD& field = record->fields[i];
        if (!isBirthdayYear(*record, field) && field.value.text) {
            phone::SARVFreeString(field.value.text);
            field.value.text = nullptr;
        }
    }
    platform::taskFree(record->fields);
    record->fields = nullptr;
    platform::taskFree(record->exceptions);
    record->exceptions = nullptr;
}

QDateTime CCalendarItem::recordToLocalTime(const phone::CA_DATE_RECORD& record)
{
    return phone::fromDateRecord(record, Qt::UTC).toLocalTime();
}

// Meant for a new item: what the record leaves empty keeps its old value, and exceptions are added
// to those already there. After a false result the item number is set all the same.
bool CCalendarItem::fromStruct(int itemNumber, phone::CA_CALENDAR_ENTRY* record)
{
    if (!record)
        return false;
    // Changed in the record itself, so that isBirthdayYear below treats the description of an
    // anniversary as a year too.
    if (record->type == phone::kEntryAnniversary)
        record->type = phone::kEntryBirthday;
    m_itemNumber = itemNumber;
    const int type = int(record->type);
    // Calls, notes and to-dos are refused, though the item has names for them.
    if (type != Meeting && type != Birthday && type != Memo && type != Reminder)
        return false;

    m_type = type;
    m_alarmState = int(record->alarmState);
    // The state is kept even when the record has no alarm time; isValid then turns the entry away
    // unless the item had a time before.
    if (m_alarmState != AlarmNotSet && !record->alarm.isEmpty())
        m_alarm = recordToLocalTime(record->alarm);
    m_recurrence = record->recurrenceWord;
    if (isRecurring() && !record->recurrenceEnd.isEmpty())
        m_recurrenceEnd = fromRecord(record->recurrenceEnd, false);
    m_interval = int(record->recurrence.interval);
    if (!record->start.isEmpty())
        m_start = fromRecord(record->start, keepsLocalTime(type));
    if (!record->end.isEmpty())
        m_end = fromRecord(record->end, keepsLocalTime(type));

    for (int i = 0; record->fields && i < record->fieldCount; ++i) {
        const phone::CA_FIELD_RECORD& field = record->fields[i];
        if (isBirthdayYear(*record, field)) {
            const auto year = field.value.number;
            // A number that is no plausible year leaves the description alone; 1 and 2499 are
            // still taken.
            if (year >= kFirstBirthYear && year <= kLastBirthYear)
                m_Description = QString::number(year);
        } else if (field.subType == phone::field::kSubject) {
            m_subject = phone::fromWide(field.value.text);
        } else if (field.subType == phone::field::kLocation) {
            m_location = phone::fromWide(field.value.text);
        } else if (field.subType == phone::field::kDescription) {
            m_Description = phone::fromWide(field.value.text);
        }
    }

    if (isRecurring() && record->exceptions) {
        for (int i = 0; i < record->exceptionCount; ++i)
            m_exceptions.append(fromRecord(record->exceptions[i], false));
    }
    return true;
}

bool CCalendarItem::toVCalendar(QByteArray& out)
{
    out.clear();
    phone::CA_CALENDAR_ENTRY record;
    if (!toStruct(&record)) {
        // freeStruct copes with a record that was not filled, so both ways out of this method
        // release it the same way.
        freeStruct(&record);
        return false;
    }
    phone::VersitRecord text;
    const phone::Code code = phone::ConvertToVersit(phone::kVersitCalendar, &record, &text);
    // The text has to be taken before FreeVersitData releases the converter's buffer.
    if (phone::succeeded(code))
        out = phone::fromBytes(text.data, text.dataLength);
    phone::FreeVersitData(&text);
    freeStruct(&record);
    // A conversion that reports success but gives no text counts as failed, so callers need not
    // test for empty output.
    return phone::succeeded(code) && !out.isEmpty();
}

bool CCalendarItem::fromVCalendar(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    const phone::VersitRecord versit{.dataLength = std::uint32_t(text.size()),
                                     .data = phone::bytesOf(text)};
    phone::CA_CALENDAR_ENTRY record;
    const phone::Code code = phone::ConvertFromVersit(phone::kVersitCalendar, &versit, &record);
    // The record is read once the converter has succeeded. The 0 is the item number, as an entry
    // from a text has none on a phone.
    const bool taken = phone::succeeded(code) && fromStruct(0, &record);
    // Runs after a failure too. The converter filled this record, so its own function releases it,
    // not freeStruct.
    phone::FreeConverterData(phone::kVersitCalendar, &record);
    return taken;
}

bool CCalendarItem::fromCsvFields(const QMap<QString, QString>& values)
{
    // Tells a missing column from an empty one; other missing titles simply become empty values
    // below.
    if (!values.contains(QStringLiteral("Start Date")))
        return false;
    const QStringList titles = almery::columnTitles(false);
    QStringList columns;
    for (const QString& title : titles)
        columns.append(values.value(title));
    // The values now stand in title order, so both text formats share one conversion.
    return fromCsvColumns(columns);
}

bool CCalendarItem::fromCsvColumns(const QStringList& values)
{
    const auto value = [&](int column) { return values.value(column); };
    m_subject = value(Subject);
    m_Description = value(Description);
    m_location = value(Location);
    // The columns say nothing of a series, an item number or a type, so these are reset and a row
    // becomes a single meeting.
    m_recurrence = 0;
    m_interval = 0;
    m_recurrenceEnd = QDateTime();
    m_itemNumber = 0;
    m_type = Meeting;
    m_start = almery::parseDateTime(value(StartDate), value(StartTime));
    m_end = almery::parseDateTime(value(EndDate), value(EndTime));
    m_alarmState = alarmStateOf(value(Reminder));
    m_alarm = almery::parseDateTime(value(ReminderDate), value(ReminderTime));
    // Just the start decides here, and the members are already changed when it is missing. A wrong
    // end or alarm is left to isValid.
    return m_start.isValid();
}

QString CCalendarItem::toCsvLine() const
{
    QStringList values;
    // The order must match columnTitles, since the header is written from there. The line end is
    // added by csvDocument.
    values << m_subject << dateText(m_start) << timeText(m_start) << dateText(m_end)
           << timeText(m_end) << boolText(hasAlarm()) << dateText(m_alarm) << timeText(m_alarm)
           << m_Description << m_location;
    QStringList quoted;
    for (const QString& value : values)
        quoted.append(csvValue(value));
    return quoted.join(u',');
}

QString CCalendarItem::toTxtLine() const
{
    QStringList values;
    // The same values in the same order as in toCsvLine; the two formats differ in quoting and
    // separator.
    values << m_subject << dateText(m_start) << timeText(m_start) << dateText(m_end)
           << timeText(m_end) << boolText(hasAlarm()) << dateText(m_alarm) << timeText(m_alarm)
           << m_Description << m_location;
    QStringList written;
    for (const QString& value : values)
        written.append(txtValue(value));
    return written.join(u'\t');
}

QString CCalendarItem::shortText() const
{
    // Empty parts are joined too, so an entry without a location ends in a space.
    return QStringList{m_start.toString(QStringLiteral("hh:mm")), typeName(), m_subject, m_location}
        .join(u' ');
}

void CCalendarItem::dump() const
{
    const auto when = [](const QDateTime& moment) {
        return moment.toString(u"dd/MM/yyyy - hh:mm:ss");
    };
    const auto hex = [](std::uint32_t value) { return QString::number(value, 16); };
    QString text = QStringLiteral("\n********************EVENT************************");
    text += QStringLiteral("\nUID: ") + m_uid.toHexString();
    text += QStringLiteral("\nType: 0x") + hex(std::uint32_t(m_type));
    text += QStringLiteral("\nStart: ") + when(m_start);
    text += QStringLiteral("\nEnd: ") + when(m_end);
    // The end means something for a series alone. Subject, description and location stay out of
    // the log in any case.
    if (m_recurrence != 0) {
        text += QStringLiteral("\nRecurrence: 0x") + hex(m_recurrence);
        text += QStringLiteral("\nRecurrence end: ") + when(m_recurrenceEnd);
    }
    text += u'\n' + QString(49, u'*');
    almery::writeCalendarLog(text);
}

QString CCalendarItem::toText() const
{
    const QString format = QLatin1StringView(kTextDateTimeFormat);
    QStringList parts{m_subject,
                      typeName(),
                      m_start.toString(format),
                      m_end.toString(format),
                      QString::number(m_alarmState),
                      m_alarm.toString(format),
                      QString::number(m_itemNumber),
                      m_recurrenceEnd.toString(format),
                      m_Description,
                      m_location};
    // A missing date becomes an empty text but keeps its separator, so two spaces in a row mark a
    // gap.
    return parts.join(u' ') + QStringLiteral("\n\r") + m_uid.toHexString() + QStringLiteral("\n\r");
}
