#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

/// A calendar entry as the graphics views see it: what an entry box shows, the keys by which the
/// models find the entry again, and its tool tip. A plain value.
class CDefaultCalendarItem
{
public:
    /// Display categories.
    enum Category {
        OtherCategory = 0,
        MeetingCategory = 1,
        MemoCategory = 2,
        BirthdayCategory = 3,
        ReminderCategory = 4
    };

    CDefaultCalendarItem();

    int itemNumber() const { return m_itemNumber; }
    void setItemNumber(int number) { m_itemNumber = number; }
    QDateTime startDateTime() const { return m_start; }
    void setStartDateTime(const QDateTime& start) { m_start = start; }
    QDateTime endDateTime() const { return m_end; }
    void setEndDateTime(const QDateTime& end) { m_end = end; }
    /// The day on which an entry box shows the record; set by the box.
    QDateTime displayDateTime() const { return m_display; }
    void setDisplayDateTime(const QDateTime& display) { m_display = display; }
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    QString location() const { return m_location; }
    void setLocation(const QString& location) { m_location = location; }
    /// For a Birthday, the year of birth.
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    QString typeName() const { return m_typeName; }
    void setTypeName(const QString& name) { m_typeName = name; }
    bool isAllDay() const { return m_allDay; }
    void setAllDay(bool allDay) { m_allDay = allDay; }
    QString shortText() const { return m_shortText; }
    void setShortText(const QString& text) { m_shortText = text; }
    bool isRecurring() const { return m_recurring; }
    void setRecurring(bool recurring) { m_recurring = recurring; }
    bool hasAlarm() const { return m_hasAlarm; }
    void setHasAlarm(bool hasAlarm) { m_hasAlarm = hasAlarm; }
    int category() const { return m_category; }
    void setCategory(int category) { m_category = category; }
    /// For a recurring entry, the occurrence that this record stands for.
    QDateTime occurrenceDateTime() const { return m_occurrence; }
    void setOccurrenceDateTime(const QDateTime& occurrence) { m_occurrence = occurrence; }

    /// Empty for a length of 0 or less or no bytes.
    void setUid(int length, const uchar* bytes);
    /// A new buffer with a copy of the bytes goes to `out`, which the caller frees with delete[];
    /// null and 0 without a uid.
    int copyUid(uchar** out) const;
    QByteArray uidBytes() const { return m_uid; }
    /// Two records without uid are never the same.
    bool hasSameUid(const CDefaultCalendarItem& other) const;
    bool hasSameItemNumber(const CDefaultCalendarItem& other) const
    {
        return m_itemNumber == other.m_itemNumber;
    }
    QString uidHex() const { return QString::fromLatin1(m_uid.toHex()); }

    /// The uid in hexadecimal while `uidKeys` is on, else the item number.
    QString key() const;
    static void setUidKeys(bool on);
    static bool uidKeys();

    qint64 durationSecs() const { return m_start.secsTo(m_end); }
    bool spansDays() const { return m_start.date() != m_end.date(); }
    /// For the GUI thread: it reads the user's date and time formats.
    QString toolTipText() const;

private:
    int m_itemNumber = 0;
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_display;
    QString m_subject;
    QString m_location;
    QString m_description;
    QString m_typeName;
    bool m_allDay = false;
    QString m_shortText;
    bool m_recurring = false;
    bool m_hasAlarm = false;
    int m_category = OtherCategory;
    QByteArray m_uid;
    QDateTime m_occurrence;
};

Q_DECLARE_METATYPE(CDefaultCalendarItem)
