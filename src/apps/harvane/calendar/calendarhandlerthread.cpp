#include "harvane/calendar/calendarhandlerthread.h"

#include "harvane/calendar/dayaction.h"
#include "phone/api/conversions.h"
#include "phone/capability.h"
#include "phone/contentconnection.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <string>

namespace harvane {
namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds g_firstQueryWait = 15s;
constexpr std::chrono::milliseconds kCancelCheck = 1s;
const QDateTime kNoMoment(QDate(1601, 1, 1), QTime(0, 0), Qt::LocalTime);

struct Word
{
    std::uint32_t value;
    const char16_t* text;
};

constexpr Word kEntryTypes[] = {{1, u"Meeting"},  {2, u"Call"}, {3, u"Birthday"}, {4, u"Memo"},
                                {5, u"Reminder"}, {6, u"Note"}, {7, u"To do"}};
/// The entry types as the user reads them; only "To-do" differs from the stored word.
struct TranslatedWord
{
    std::uint32_t value;
    struct
    {
        const char* source;
        const char* comment;
    } text;
};

constexpr char kTypeTextContext[] = "QellCalendarHandler";
constexpr TranslatedWord kEntryTypeTexts[] = {
    {phone::kEntryMeeting,
     QT_TRANSLATE_NOOP3("QellCalendarHandler", "Meeting", "Calendar actions")},
    {phone::kEntryCall, QT_TRANSLATE_NOOP3("QellCalendarHandler", "Call", "Calendar actions")},
    {phone::kEntryBirthday,
     QT_TRANSLATE_NOOP3("QellCalendarHandler", "Birthday", "Calendar actions")},
    {phone::kEntryMemo, QT_TRANSLATE_NOOP3("QellCalendarHandler", "Memo", "Calendar actions")},
    {phone::kEntryReminder,
     QT_TRANSLATE_NOOP3("QellCalendarHandler", "Reminder", "Calendar actions")},
    {phone::kEntryNote, QT_TRANSLATE_NOOP3("QellCalendarHandler", "Note", "Calendar actions")},
    {phone::kEntryTodo, QT_TRANSLATE_NOOP3("QellCalendarHandler", "To-do", "Calendar actions")}};
constexpr TranslatedWord kUnknownTypeText = {
    0, QT_TRANSLATE_NOOP3("QellCalendarHandler", "Unknown", "Calendar actions")};
constexpr Word kAlarmStates[] = {{1, u"Not set"}, {2, u"Silent"}, {3, u"With tone"}};
constexpr Word kRecurrences[] = {
    {0, u"None"}, {1, u"Daily"}, {2, u"Weekly"}, {3, u"Monthly"}, {4, u"Yearly"}};
constexpr Word kPriorities[] = {{1, u"High"}, {2, u"Normal"}, {3, u"Low"}};
constexpr Word kTodoStates[] = {{1, u"Needs action"}, {2, u"Completed"}};

constexpr Word kFieldPrefixes[] = {
    {1, u"PI"}, {2, u"Number"}, {3, u"Address"}, {4, u""}, {16, u""}};
constexpr Word kSubTypeNames[] = {{1, u"name"},
                                  {2, u"first name"},
                                  {3, u"middle name"},
                                  {4, u"last name"},
                                  {5, u"title"},
                                  {6, u"suffix"},
                                  {7, u"company"},
                                  {8, u"job title"},
                                  {9, u"birthday"},
                                  {10, u"picture"},
                                  {11, u"nickname"},
                                  {12, u"formal name"},
                                  {13, u"given name pronunciation"},
                                  {14, u"family name pronunciation"},
                                  {15, u"company name pronunciation"},
                                  {16, u"spouse"},
                                  {17, u"children"},
                                  {18, u"assistant"},
                                  {19, u"anniversary"},
                                  {20, u"department"},
                                  {32, u"telephone"},
                                  {33, u"home phone"},
                                  {34, u"work phone"},
                                  {35, u"preferred"},
                                  {36, u"car"},
                                  {37, u"data"},
                                  {48, u"pager"},
                                  {64, u"mobile"},
                                  {65, u"home mobile"},
                                  {66, u"work mobile"},
                                  {80, u"fax"},
                                  {81, u"home fax"},
                                  {82, u"work fax"},
                                  {96, u"video"},
                                  {97, u"home video"},
                                  {98, u"work video"},
                                  {112, u"VOIP"},
                                  {113, u"home VOIP"},
                                  {114, u"work VOIP"},
                                  {115, u"assistant telephone"},
                                  {0x100, u"postal"},
                                  {0x101, u"postal, business"},
                                  {0x102, u"postal, private"},
                                  {0x103, u"email"},
                                  {0x104, u"home email"},
                                  {0x105, u"work email"},
                                  {0x110, u"web"},
                                  {0x111, u"home web"},
                                  {0x112, u"work web"},
                                  {0x120, u"PTT"},
                                  {0x121, u"SIP"},
                                  {0x130, u"SWIS"},
                                  {0x200, u"Note"},
                                  {0x201, u"DTMF"},
                                  {0x202, u"UID"},
                                  {0x203, u"wireless village"},
                                  {0x300, u"Subject"},
                                  {0x301, u"Location"},
                                  {0x303, u"Priority"},
                                  {0x304, u"Status"}};
/// The description's name depends on the field type.
constexpr Word kDescriptionNames[] = {{1, u"Details"}, {2, u"Phone number"}, {3, u"Birth year"}};
/// A field whose text the pane drops.
constexpr std::uint32_t kDroppedField = 0x204;

/// The words are static, so a word handed out shares their characters and costs no allocation,
/// however many entries carry it.
QString staticWord(const char16_t* text)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

template<std::size_t Size>
QString wordOf(const Word (&table)[Size], std::uint32_t value, const char16_t* otherwise)
{
    const auto found = std::ranges::find(table, value, &Word::value);
    return staticWord(found != std::end(table) ? found->text : otherwise);
}

/// The decimal text of an interval. Below 256, one text made once for each value, which every
/// entry of that interval shares.
QString intervalText(std::uint32_t interval)
{
    static const auto kShortIntervals = [] {
        std::array<QString, 256> texts;
        for (std::size_t value = 0; value < texts.size(); ++value)
            texts[value] = QString::number(value);
        return texts;
    }();
    return interval < kShortIntervals.size() ? kShortIntervals[interval]
                                             : QString::number(interval);
}

/// Each entry type's source text, made once, and the unknown type's last.
const QString& sourceTypeText(std::size_t index)
{
    static const auto kSources = [] {
        std::array<QString, std::size(kEntryTypeTexts) + 1> texts;
        for (std::size_t i = 0; i < std::size(kEntryTypeTexts); ++i)
            texts[i] = QString::fromLatin1(kEntryTypeTexts[i].text.source);
        texts.back() = QString::fromLatin1(kUnknownTypeText.text.source);
        return texts;
    }();
    return kSources[index];
}

template<std::size_t Size>
bool hasWord(const Word (&table)[Size], std::uint32_t value)
{
    return std::ranges::find(table, value, &Word::value) != std::end(table);
}

bool isBirthdayType(std::uint32_t type)
{
    return type == phone::kEntryBirthday || type == phone::kEntryAnniversary;
}

/// The phone keeps a birthday's and a memo's start and end as local time.
bool keepsLocalTime(std::uint32_t type)
{
    return isBirthdayType(type) || type == phone::kEntryMemo;
}

QDateTime validOrNoMoment(const QDateTime& moment)
{
    return moment.isValid() ? moment : kNoMoment;
}

/// A UTC record as the PC's local time; one without a valid date and time gives 1601-01-01.
QDateTime toLocalTime(const phone::CA_DATE_RECORD& record)
{
    return validOrNoMoment(phone::fromDateRecord(record, Qt::UTC).toLocalTime());
}

QDateTime asStored(const phone::CA_DATE_RECORD& record)
{
    return validOrNoMoment(phone::fromDateRecord(record, Qt::LocalTime));
}

QDateTime entryMoment(const phone::CA_DATE_RECORD& record, std::uint32_t type)
{
    return keepsLocalTime(type) ? asStored(record) : toLocalTime(record);
}

std::uint32_t recurrenceKind(const phone::CA_CALENDAR_ENTRY& record)
{
    return record.recurrenceWord & 0xFF;
}

QString intervalOf(const phone::CA_CALENDAR_ENTRY& record)
{
    if (record.recurrence.size == 0)
        return intervalText(record.recurrenceWord >> 8 & 0xFF);
    return intervalText(record.recurrence.interval);
}

void setTimes(QellDayAction& entry, const phone::CA_CALENDAR_ENTRY& record)
{
    const QDateTime start = entryMoment(record.start, record.type);
    entry.setStartDate(start.date());
    entry.setStartTime(start.time());
    entry.setOriginalStartTime(start.time());
    const QDateTime end = entryMoment(record.end, record.type);
    entry.setEndDate(end.date());
    entry.setEndTime(end.time());
    entry.setOriginalEndTime(end.time());
    // A birthday stored to midnight after its day ends on its day, at its start time.
    if (isBirthdayType(record.type) && entry.endTime() == QTime(0, 0)) {
        entry.setEndDate(entry.endDate().addDays(-1));
        entry.setEndTime(entry.startTime());
    }
}

void setAlarm(QellDayAction& entry, const phone::CA_CALENDAR_ENTRY& record)
{
    entry.setAlarmText(QellCalendarHandlerThread::alarmStateName(record.alarmState));
    const QDateTime alarm = toLocalTime(record.alarm);
    entry.setAlarmDate(alarm.date());
    entry.setAlarmTime(alarm.time());
}

/// The days that the entry spans after its start.
qint64 spanDays(const QellDayAction& entry)
{
    return entry.startDate().daysTo(entry.endDate());
}

void setRecurrence(QellDayAction& entry, const phone::CA_CALENDAR_ENTRY& record)
{
    const std::uint32_t kind = recurrenceKind(record);
    entry.setRecurrenceText(QellCalendarHandlerThread::recurrenceName(kind));
    entry.setRecurring(kind > 0);
    entry.setIntervalText(intervalOf(record));
    if (record.recurrence.size == 0)
        entry.setRule(record.recurrenceWord, 0);
    else
        entry.setRule(record.recurrence.toWord(), int(record.recurrence.interval));

    QDate end = toLocalTime(record.recurrenceEnd).date();
    if (entry.startDate() != entry.endDate()) {
        const qint64 span = spanDays(entry);
        const QDate moved = end.addDays(span);
        if (moved.isValid() && end.daysTo(moved) == span)
            end = moved;
    }
    entry.setRecurrenceEnd(end);
    if (record.type == phone::kEntryMemo)
        entry.setRecurrenceEnd(entry.recurrenceEnd().addDays(-1));
}

/// Each exception takes out every day that the occurrence starting on it covers. They are kept
/// as their first days and the span, for an entry may claim to last for thousands of years.
void addExceptions(QellDayAction& entry, const phone::CA_CALENDAR_ENTRY& record)
{
    entry.setExceptionSpan(std::max<qint64>(spanDays(entry), 0));
    for (std::uint8_t i = 0; record.exceptions && i < record.exceptionCount; ++i) {
        const QDate day = toLocalTime(record.exceptions[i]).date();
        if (!entry.exceptionDates().contains(day))
            entry.addExceptionDate(day);
    }
}

/// A memo covers whole days: its end is the midnight after its last day.
void adjustMemo(QellDayAction& entry)
{
    if (entry.typeName().trimmed().compare(QLatin1String("memo"), Qt::CaseInsensitive) != 0)
        return;
    entry.setEndDate(entry.endDate().addDays(-1));
    const QTime midnight(0, 0);
    entry.setStartTime(midnight);
    entry.setEndTime(midnight);
    entry.setOriginalStartTime(midnight);
    entry.setOriginalEndTime(midnight);
}

/// An entry over several days without a rule shows on each of them, as a daily one would.
void spreadOverDays(QellDayAction& entry)
{
    const QString rule = entry.recurrenceText().trimmed();
    const bool noRule =
        rule.isEmpty() || rule.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
    if (!noRule || entry.startDate() >= entry.endDate())
        return;
    entry.setRecurrenceText(QStringLiteral("Daily"));
    entry.setRecurrenceEnd(entry.endDate());
    entry.setIntervalText(QStringLiteral("1"));
    entry.setRule(phone::kRepeatDaily, 1);
}

QString fieldText(const phone::CA_CALENDAR_ENTRY& record, const phone::CA_FIELD_RECORD& field)
{
    const auto number = std::uint32_t(field.value.number);
    if (isBirthdayType(record.type) && field.subType == phone::field::kDescription)
        return QString::number(number);
    if (record.type == phone::kEntryTodo && field.subType == phone::field::kPriority)
        return QellCalendarHandlerThread::priorityName(number);
    if (record.type == phone::kEntryTodo && field.subType == phone::field::kTodoStatus)
        return QellCalendarHandlerThread::todoStatusName(number);
    if (field.subType == kDroppedField)
        return {};
    if (phone::calendarValueKind(record.type, field.subType) == phone::ValueKind::Number)
        return QString::number(number);
    return phone::fromWide(field.value.text);
}

void addFields(QellDayAction& entry, const phone::CA_CALENDAR_ENTRY& record)
{
    entry.reserveFields(record.fields ? record.fieldCount : 0);
    for (std::uint8_t i = 0; record.fields && i < record.fieldCount; ++i) {
        const phone::CA_FIELD_RECORD& field = record.fields[i];
        entry.addField(QellCalendarHandlerThread::fieldLabel(field), fieldText(record, field));
    }
}

} // namespace

QellCalendarHandlerThread::QellCalendarHandlerThread(QObject* parent, const QString& serial,
                                                     bool waitBeforeReading)
    : QThread(parent)
    , serial(serial)
    , waitBeforeReading(waitBeforeReading)
{
    qRegisterMetaType<QList<QellDayAction*>>("QList<QellDayAction*>");
    qRegisterMetaType<DWORD>("DWORD");
}

QellCalendarHandlerThread::~QellCalendarHandlerThread()
{
    qDeleteAll(m_undelivered);
}

void QellCalendarHandlerThread::resultsTaken()
{
    m_undelivered.clear();
}

void QellCalendarHandlerThread::setFirstQueryWait(std::chrono::milliseconds wait)
{
    g_firstQueryWait = wait;
}

std::chrono::milliseconds QellCalendarHandlerThread::firstQueryWait()
{
    return g_firstQueryWait;
}

void QellCalendarHandlerThread::setCanceled(bool c)
{
    if (c)
        m_canceled.store(true);
}

QString QellCalendarHandlerThread::entryTypeName(std::uint32_t type)
{
    return wordOf(kEntryTypes, type, u"Unknown");
}

QString QellCalendarHandlerThread::entryTypeText(std::uint32_t type)
{
    const auto found = std::ranges::find(kEntryTypeTexts, type, &TranslatedWord::value);
    const TranslatedWord& word = found != std::end(kEntryTypeTexts) ? *found : kUnknownTypeText;
    const QString text =
        QCoreApplication::translate(kTypeTextContext, word.text.source, word.text.comment);
    // A word that reads as its source is handed out as the one text that all entries of the
    // type share, and the translation's own copy goes at once.
    const QString& source = sourceTypeText(std::size_t(found - std::begin(kEntryTypeTexts)));
    return text == source ? source : text;
}

QString QellCalendarHandlerThread::alarmStateName(std::uint32_t state)
{
    return wordOf(kAlarmStates, state, u"Unknown");
}

QString QellCalendarHandlerThread::recurrenceName(std::uint32_t kind)
{
    return wordOf(kRecurrences, kind & 0xFF, u"None");
}

QString QellCalendarHandlerThread::priorityName(std::uint32_t value)
{
    return wordOf(kPriorities, value, u"Unknown");
}

QString QellCalendarHandlerThread::todoStatusName(std::uint32_t value)
{
    return wordOf(kTodoStates, value, u"Unknown");
}

QString QellCalendarHandlerThread::fieldLabel(const phone::CA_FIELD_RECORD& field)
{
    const QString prefix = hasWord(kFieldPrefixes, field.category)
                               ? wordOf(kFieldPrefixes, field.category, u"")
                               : QStringLiteral("Unknown field type");
    const QString name = field.subType == phone::field::kDescription
                             ? wordOf(kDescriptionNames, field.category, u"Item data")
                             : wordOf(kSubTypeNames, field.subType, u"unknown field sub type");
    return prefix.isEmpty() ? name : prefix + QStringLiteral(", ") + name;
}

QellDayAction* QellCalendarHandlerThread::convertItem(const phone::CA_ITEM_ID& id,
                                                      const phone::CA_CALENDAR_ENTRY& record)
{
    auto* entry = new QellDayAction();
    entry->setUniqueId(id.uid, int(id.uidLength));
    entry->setItemId(id.temporaryId);
    entry->setTypeName(entryTypeName(record.type));
    entry->setTypeText(entryTypeText(record.type));
    setTimes(*entry, record);
    setAlarm(*entry, record);
    setRecurrence(*entry, record);
    addExceptions(*entry, record);
    adjustMemo(*entry);
    spreadOverDays(*entry);
    addFields(*entry, record);
    return entry;
}

bool QellCalendarHandlerThread::parseFieldLengths(const QString& text)
{
    const auto lengths = phone::fieldLengths(text, phone::CapabilityPick::FirstElement);
    for (const phone::CapabilityValue& length : lengths)
        emit Sig_fieldFound(DWORD(length.id), length.value);
    return !lengths.empty();
}

void QellCalendarHandlerThread::run()
{
    m_results.clear();
    emit Sig_setStatusText(tr("Updating...", "Updating calendar"));
    const auto connection = openCalendar();
    if (connection && !isCanceled())
        readCalendar(*connection);
    else
        dropResults();
    finish();
}

phone::Result<phone::ContentConnection> QellCalendarHandlerThread::openCalendar()
{
    auto connection = phone::ContentConnection::open(serial, phone::Target::Calendar);
    if (connection || !waitBeforeReading)
        return connection;
    for (auto waited = std::chrono::milliseconds(0); waited < g_firstQueryWait;
         waited += kCancelCheck) {
        if (isCanceled())
            return connection;
        QThread::msleep(std::min(kCancelCheck, g_firstQueryWait - waited).count());
        if (isCanceled())
            return connection;
        connection = phone::ContentConnection::open(serial, phone::Target::Calendar);
        if (connection)
            return connection;
    }
    return connection;
}

void QellCalendarHandlerThread::readCalendar(const phone::ContentConnection& connection)
{
    const auto capability = connection.capability();
    if (!capability || capability->isEmpty() || !parseFieldLengths(*capability))
        return;
    const auto folder = connection.rootFolder();
    if (!folder)
        return;
    const auto ids = connection.list(folder->id);
    if (!ids)
        return;
    const auto operation = connection.begin();
    if (!operation)
        return;
    m_results.reserve(qsizetype(ids->ids().size()));
    for (const phone::CA_ITEM_ID& id : ids->ids()) {
        if (isCanceled())
            break;
        if (!operation->read<phone::CA_CALENDAR_ENTRY>(id, phone::kReadCached))
            continue;
        // The item is converted from a read of its own operation.
        const auto own = connection.begin();
        if (!own)
            continue;
        const auto item = own->read<phone::CA_CALENDAR_ENTRY>(id, phone::kReadCached);
        if (item)
            m_results.append(convertItem(id, **item));
    }
    if (isCanceled())
        dropResults();
}

void QellCalendarHandlerThread::dropResults()
{
    qDeleteAll(m_results);
    m_results.clear();
}

void QellCalendarHandlerThread::finish()
{
    if (isCanceled())
        dropResults();
    // Written before the signal and never touched again on this thread: the receiver's call of
    // resultsTaken comes after the queued delivery.
    m_undelivered = m_results;
    emit Sig_queryFinished(m_results);
    // Let go rather than cleared: clearing the list that the signal shares would allocate an
    // empty block of its size.
    m_results = {};
    emit Sig_setStatusText(QString());
}

} // namespace harvane
