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
    /// What an entry box shows the entry as.
    enum DisplayKind {
        OtherKind = 0,
        MeetingKind = 1,
        MemoKind = 2,
        BirthdayKind = 3,
        ReminderKind = 4
    };

    CDefaultCalendarItem();

    int itemId() const { return m_itemId; }
    void setItemId(int number) { m_itemId = number; }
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
    QString summaryText() const { return m_summaryText; }
    void setSummaryText(const QString& text) { m_summaryText = text; }
    bool isRecurring() const { return m_recurring; }
    void setRecurring(bool recurring) { m_recurring = recurring; }
    bool hasAlarm() const { return m_hasAlarm; }
    void setHasAlarm(bool hasAlarm) { m_hasAlarm = hasAlarm; }
    int displayKind() const { return m_displayKind; }
    void setDisplayKind(int kind) { m_displayKind = kind; }
    /// For a recurring entry, the occurrence that this record stands for.
    QDateTime occurrenceDateTime() const { return m_occurrence; }
    void setOccurrenceDateTime(const QDateTime& occurrence) { m_occurrence = occurrence; }

    /// Empty for a length of 0 or less or no bytes.
    void setUidBytes(int length, const uchar* bytes);
    /// A new buffer with a copy of the bytes goes to `out`, which the caller frees with delete[];
    /// null and 0 without a uid.
    int uidBytes(uchar** out) const;
    QByteArray uidBytes() const { return m_uid; }
    /// Two records without uid are never the same.
    bool hasSameUid(const CDefaultCalendarItem& other) const;
    bool hasSameItemId(const CDefaultCalendarItem& other) const
    {
        return m_itemId == other.m_itemId;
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
    int m_itemId = 0;
    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_display;
    QString m_subject;
    QString m_location;
    QString m_description;
    QString m_typeName;
    bool m_allDay = false;
    QString m_summaryText;
    bool m_recurring = false;
    bool m_hasAlarm = false;
    int m_displayKind = OtherKind;
    QByteArray m_uid;
    QDateTime m_occurrence;
};

Q_DECLARE_METATYPE(CDefaultCalendarItem)
