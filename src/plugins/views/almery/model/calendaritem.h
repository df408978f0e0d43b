#pragma once

#include "almery/model/itemuid.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace phone {
struct CA_CALENDAR_ENTRY;
struct CA_DATE_RECORD;
} // namespace phone

/// One calendar entry of a phone, a plain value. Every date-time in it is local time.
///
/// The recurrence word packs the rule: bits 0-7 the type (0 none, 1 daily, 2 weekly, 3 monthly,
/// 4 yearly), bits 8-15 the step, bits 16-22 the weekdays (bit 16 Monday), bits 24-27 the week of
/// the month. A daily rule steps by `interval` days.
class CCalendarItem
{
public:
    enum Type { Meeting = 1, Call = 2, Birthday = 3, Memo = 4, Reminder = 5, Note = 6, ToDo = 7 };
    enum AlarmState { AlarmNotSet = 1, AlarmSilent = 2, AlarmWithTone = 3 };

    CCalendarItem();
    CCalendarItem(const CCalendarItem& other);
    CCalendarItem& operator=(const CCalendarItem& other);
    ~CCalendarItem() = default;

    CItemUid uid() const { return m_uid; }
    void setUid(int length, const uchar* bytes) { m_uid.assign(length, bytes); }
    void setUid(const CItemUid& uid) { m_uid = uid; }
    void clearUid() { m_uid.clear(); }

    QString subject() const { return m_subject; }
    void setSubject(const QString& text) { m_subject = text; }
    /// For a Birthday, the year of birth in decimal.
    QString description() const { return m_Description; }
    void setDescription(const QString& text) { m_Description = text; }
    QString location() const { return m_location; }
    void setLocation(const QString& text) { m_location = text; }

    QDateTime startDateTime() const { return m_start; }
    void setStartDateTime(const QDateTime& start) { m_start = start; }
    QDateTime endDateTime() const { return m_end; }
    void setEndDateTime(const QDateTime& end) { m_end = end; }

    QDateTime alarmDateTime() const { return m_alarm; }
    int alarmState() const { return m_alarmState; }
    void setAlarm(int state, const QDateTime& time);

    std::uint32_t recurrence() const { return m_recurrence; }
    void setRecurrence(std::uint32_t word) { m_recurrence = word; }
    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }
    QDateTime recurrenceEndDate() const { return m_recurrenceEnd; }
    void setRecurrenceEndDate(const QDateTime& end) { m_recurrenceEnd = end; }

    /// The number that the phone's id list gave the entry; 0 for one not read from the phone.
    int itemNumber() const { return m_itemNumber; }
    void setItemNumber(int number) { m_itemNumber = number; }
    int type() const { return m_type; }
    /// Takes only 1 to 6.
    void setType(int type);
    /// The phone's code for the last failed write of this entry; 0 otherwise.
    std::uint32_t writeError() const { return m_writeError; }
    void setWriteError(std::uint32_t code) { m_writeError = code; }

    /// Only their dates count.
    QList<QDateTime>& exceptionDates() { return m_exceptions; }
    const QList<QDateTime>& exceptionDates() const { return m_exceptions; }
    void addExceptionDate(const QDateTime& date) { m_exceptions.append(date); }
    /// Removes the first exception on the same date, whatever its time.
    void removeExceptionDate(const QDateTime& date);
    void clearExceptionDates() { m_exceptions.clear(); }

    /// On a copy that stands for one occurrence of a series: that occurrence's start.
    QDateTime occurrenceDateTime() const { return m_occurrence; }
    void setOccurrenceDateTime(const QDateTime& occurrence) { m_occurrence = occurrence; }

    bool isRecurring() const { return (m_recurrence & 0xFF) != 0; }
    bool hasAlarm() const { return m_alarmState != AlarmNotSet; }
    bool isAllDay() const;
    /// Whether an imported entry can be kept.
    bool isValid() const;
    QString typeName() const { return typeNameOf(m_type); }
    static QString typeNameOf(int type);

    bool operator==(const CItemUid& uid) const { return m_uid == uid; }
    /// Every field but the write error and the occurrence; entries without uid are never equal.
    bool equals(const CCalendarItem& other) const { return isEqual(other, false); }
    bool operator==(const CCalendarItem& other) const { return equals(other); }
    bool isEqual(const CCalendarItem& other, bool ignoreUid) const;

    /// Fills a record that the caller cleared; a recurring entry's end becomes its last
    /// occurrence. False when the record cannot hold the entry (more than 255 exception dates).
    bool toStruct(phone::CA_CALENDAR_ENTRY* record);
    /// False for a null record and for types other than Meeting, Birthday, Memo and Reminder.
    bool fromStruct(int itemNumber, phone::CA_CALENDAR_ENTRY* record);
    /// Releases what `toStruct` put into the record.
    static void freeStruct(phone::CA_CALENDAR_ENTRY* record);

    /// Through the phone layer's converter, which must be initialised.
    bool toVCalendar(QByteArray& out);
    bool fromVCalendar(const QByteArray& text);

    /// A Meeting without recurrence from the ten columns of an import row; true when it has a
    /// start. The map is keyed by the column titles and needs "Start Date".
    bool fromCsvFields(const QMap<QString, QString>& values);
    bool fromCsvColumns(const QStringList& values);
    QString toCsvLine() const;
    QString toTxtLine() const;

    QString shortText() const;
    QString toText() const;
    /// Writes uid, type, start, end and, for a repeating entry, its rule to the calendar's log.
    void dump() const;

private:
    /// A record that holds a UTC moment, such as an alarm, as the machine's local time.
    static QDateTime recordToLocalTime(const phone::CA_DATE_RECORD& record);

    CItemUid m_uid;
    QString m_subject;
    QString m_Description;
    QString m_location;
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_alarm;
    int m_alarmState = 0;
    std::uint32_t m_recurrence = 0;
    int m_interval = 0;
    QDateTime m_recurrenceEnd;
    int m_itemNumber = 0;
    int m_type = 0;
    std::uint32_t m_writeError = 0;
    QList<QDateTime> m_exceptions;
    QDateTime m_occurrence;
};

Q_DECLARE_METATYPE(CCalendarItem)
