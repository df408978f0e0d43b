#include "harvane/calendar/dayaction.h"

#include "harvane/calendar/slotpool.h"

#include <QCoreApplication>

#include <cstring>

namespace harvane {
namespace {

const QDate kNoDate(1900, 1, 1);
const QTime kMidnight(0, 0);
const QDate kOpenEnd(2100, 1, 1);
const QTime kJustAfterMidnight(0, 0, 1);

constexpr int kLongestMainText = 300;
constexpr int kLongestLocationLine = 200;
constexpr int kBreakEvery = 50;
const QString kLineBreak = QStringLiteral("\n\t");
const QString kTimeFormat = QStringLiteral("hh:mm");

bool isOneOf(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text == QLatin1String(word))
            return true;
    }
    return false;
}

/// Breaks after the 50th character, and after the 100th for a longer text.
QString withMainTextBreaks(QString text)
{
    const qsizetype length = text.size();
    if (length > kBreakEvery)
        text.insert(kBreakEvery, kLineBreak);
    if (length > 2 * kBreakEvery)
        text.insert(2 * kBreakEvery, kLineBreak);
    return text;
}

QString mainText(const QellDayAction* entry, bool isMeeting)
{
    QString text = entry->field(QStringLiteral("Subject"), true) + u' ';
    if (isMeeting && text.trimmed().isEmpty())
        text = entry->field(QStringLiteral("Details"), true) + u' ';
    if (isMeeting && text.trimmed().isEmpty())
        text = entry->field(QStringLiteral("Item data"), true) + u' ';
    return withMainTextBreaks(text.left(kLongestMainText));
}

bool hasMainText(const QellDayAction* entry, bool isMeeting)
{
    if (!entry->field(QStringLiteral("Subject"), true).isEmpty())
        return true;
    return isMeeting
           && (!entry->field(QStringLiteral("Details"), true).isEmpty()
               || !entry->field(QStringLiteral("Item data"), true).isEmpty());
}

QString locationLine(const QellDayAction* entry)
{
    const QString location = entry->field(QStringLiteral("Location"), true);
    if (location.isEmpty())
        return {};
    QString line = (QellDayAction::locationLabel() + QStringLiteral(": ") + location)
                       .left(kLongestLocationLine);
    if (line.size() > kBreakEvery)
        line.insert(kBreakEvery, kLineBreak);
    return kLineBreak + line + u' ';
}

/// Under AddressSanitizer every entry has memory of its own, so that an entry used after its
/// deletion, or never deleted, is reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

/// 64 KB a block: below the size at which the heap maps memory of its own for a request.
constexpr std::size_t kEntriesPerBlock = 256;

SlotPool& entrySlots()
{
    // Never destroyed: an entry may still be deleted while the program's statics go.
    static auto* pool = new SlotPool(sizeof(QellDayAction), kEntriesPerBlock);
    return *pool;
}

bool isPooled(std::size_t size)
{
    return kPooled && size == sizeof(QellDayAction);
}

} // namespace

void* QellDayAction::operator new(std::size_t size)
{
    return isPooled(size) ? entrySlots().take() : ::operator new(size);
}

void QellDayAction::operator delete(void* entry, std::size_t size) noexcept
{
    if (isPooled(size))
        entrySlots().give(entry);
    else
        ::operator delete(entry);
}

QellDayAction::QellDayAction()
    : m_startDate(kNoDate)
    , m_endDate(kNoDate)
    , m_recurrenceEnd(kNoDate)
    , m_startTime(kMidnight)
    , m_endTime(kMidnight)
    , m_alarmDate(kNoDate)
    , m_originalStartTime(kMidnight)
    , m_originalEndTime(kMidnight)
    , m_alarmTime(kMidnight)
{}

QellDayAction::QellDayAction(const QellDayAction* other)
{
    if (!other)
        return;
    m_startDate = other->m_startDate;
    m_startTime = other->m_startTime;
    m_endDate = other->m_endDate;
    m_endTime = other->m_endTime;
    m_originalStartTime = other->m_originalStartTime;
    m_originalEndTime = other->m_originalEndTime;
    m_typeName = other->m_typeName;
    m_typeText = other->m_typeText;
    m_alarmText = other->m_alarmText;
    m_alarmTime = other->m_alarmTime;
    m_alarmDate = other->m_alarmDate;
    m_intervalText = other->m_intervalText;
    m_recurrenceEnd = other->m_recurrenceEnd;
    m_recurrenceText = other->m_recurrenceText;
    m_recurrenceWord = other->m_recurrenceWord;
    m_recordInterval = other->m_recordInterval;
    m_fields.reserve(other->m_fields.size());
    for (const Field& pair : other->m_fields)
        m_fields.append(Field(pair.first, pair.second));
    setUniqueId(other->uniqueId(), other->uniqueIdLength());
    m_itemId = other->m_itemId;
    m_recurring = other->m_recurring;
    m_exceptionDates.reserve(other->m_exceptionDates.size());
    for (const QDate& date : other->m_exceptionDates)
        m_exceptionDates.append(date);
    m_exceptionSpan = other->m_exceptionSpan;
}

QellDayAction::~QellDayAction() = default;

void QellDayAction::setUniqueId(const unsigned char* data, int length)
{
    m_uniqueId.reset();
    m_uniqueIdLength = 0;
    if (length <= 0 || !data)
        return;
    m_uniqueId = std::make_unique<unsigned char[]>(std::size_t(length));
    std::memcpy(m_uniqueId.get(), data, std::size_t(length));
    m_uniqueIdLength = length;
}

void QellDayAction::setRecurrenceEnd(QDate date)
{
    const bool beforeStart = !date.isValid() || date.toJulianDay() < m_startDate.toJulianDay();
    m_recurrenceEnd = beforeStart ? kOpenEnd : date;
    if (m_typeName == QLatin1String("Birthday") && m_endTime == kMidnight)
        m_endTime = m_startTime != kMidnight ? m_startTime : kJustAfterMidnight;
}

bool QellDayAction::hasExceptionDate(QDate date) const
{
    for (auto it = m_exceptionDates.crbegin(); it != m_exceptionDates.crend(); ++it) {
        if (!it->isValid() || !date.isValid()) {
            if (it->isValid() == date.isValid())
                return true;
            continue;
        }
        const qint64 after = date.toJulianDay() - it->toJulianDay();
        if (after >= 0 && after <= m_exceptionSpan)
            return true;
    }
    return false;
}

void QellDayAction::addExceptionDate(QDate date)
{
    m_exceptionDates.append(date);
}

void QellDayAction::addField(QString name, QString value)
{
    if (field(name, false).isEmpty())
        m_fields.append(Field(name, value));
}

QString QellDayAction::field(QString name, bool caseSensitive) const
{
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString wanted = name.trimmed();
    for (const Field& pair : m_fields) {
        if (pair.first.trimmed().compare(wanted, sensitivity) == 0)
            return pair.second.trimmed();
    }
    return {};
}

QString QellDayAction::tipText(const QellDayAction* entry)
{
    if (!entry)
        return {};
    const QString type = entry->typeName().trimmed();
    const bool isMeeting = type == QLatin1String("Meeting");
    QString text;
    if (entry->startTime() != kMidnight || isMeeting)
        text += entry->startTime().toString(kTimeFormat) + u' ';
    if (entry->endTime() != kMidnight || isMeeting)
        text += QStringLiteral("- ") + entry->endTime().toString(kTimeFormat) + u'\t';
    if (isOneOf(type, {"Memo", "Reminder", "To do", "Birthday", "Unknown"}))
        text.clear();
    // A reminder is for its moment: it shows when it rings.
    if (type == QLatin1String("Reminder") && entry->startTime() != kMidnight)
        text = entry->startTime().toString(kTimeFormat) + u'\t';
    if (type == QLatin1String("Birthday"))
        text += entry->typeText().trimmed() + QStringLiteral(": ");
    if (!hasMainText(entry, isMeeting))
        return text + locationLine(entry);
    return text + mainText(entry, isMeeting) + locationLine(entry);
}

QString QellDayAction::locationLabel()
{
    return QCoreApplication::translate("QellDayAction", "Location", "Location field");
}

} // namespace harvane
