#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace harvane {

/// One calendar entry of a phone as the calendar pane knows it, in local time. The reader
/// fills it once; the handler and the pane hand out copies, which share nothing.
class QellDayAction : public QObject
{
    Q_OBJECT

public:
    using Field = QPair<QString, QString>;

    QellDayAction();
    /// A copy of `other`; a null `other` gives null dates and times and empty texts.
    explicit QellDayAction(const QellDayAction* other);
    ~QellDayAction() override;

    /// A phone's entries are many and are replaced whole by every query: they take their memory
    /// from slots of their own, which the next query's entries reuse.
    static void* operator new(std::size_t size);
    static void operator delete(void* entry, std::size_t size) noexcept;
    /// In place, as the meta-type system constructs.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    QDate startDate() const { return m_startDate; }
    void setStartDate(QDate date) { m_startDate = date; }
    QTime startTime() const { return m_startTime; }
    void setStartTime(QTime time) { m_startTime = time; }
    QDate endDate() const { return m_endDate; }
    void setEndDate(QDate date) { m_endDate = date; }
    QTime endTime() const { return m_endTime; }
    void setEndTime(QTime time) { m_endTime = time; }
    QTime originalStartTime() const { return m_originalStartTime; }
    void setOriginalStartTime(QTime time) { m_originalStartTime = time; }
    QTime originalEndTime() const { return m_originalEndTime; }
    void setOriginalEndTime(QTime time) { m_originalEndTime = time; }
    QString typeName() const { return m_typeName; }
    void setTypeName(QString text) { m_typeName = text; }
    QString typeText() const { return m_typeText; }
    void setTypeText(QString text) { m_typeText = text; }
    QString alarmText() const { return m_alarmText; }
    void setAlarmText(QString text) { m_alarmText = text; }
    QTime alarmTime() const { return m_alarmTime; }
    void setAlarmTime(QTime time) { m_alarmTime = time; }
    QDate alarmDate() const { return m_alarmDate; }
    void setAlarmDate(QDate date) { m_alarmDate = date; }
    QString intervalText() const { return m_intervalText; }
    void setIntervalText(QString text) { m_intervalText = text; }
    QDate recurrenceEnd() const { return m_recurrenceEnd; }
    /// A date before the start (or null) becomes 2100-01-01; a birthday loses its midnight end.
    void setRecurrenceEnd(QDate date);
    QString recurrenceText() const { return m_recurrenceText; }
    void setRecurrenceText(QString text) { m_recurrenceText = text; }
    /// The phone's rule: its recurrence word and the record's interval, from which the days on
    /// which the entry recurs are computed.
    std::uint32_t recurrenceWord() const { return m_recurrenceWord; }
    int recordInterval() const { return m_recordInterval; }
    void setRule(std::uint32_t word, int interval)
    {
        m_recurrenceWord = word;
        m_recordInterval = interval;
    }
    const QList<Field>& fields() const { return m_fields; }
    /// Room for `count` fields, so that an entry's fields take one block of their own size.
    void reserveFields(qsizetype count) { m_fields.reserve(count); }
    std::uint32_t itemId() const { return m_itemId; }
    void setItemId(std::uint32_t id) { m_itemId = id; }
    bool recurring() const { return m_recurring; }
    void setRecurring(bool value) { m_recurring = value; }
    /// The days on which an occurrence that the entry's rule gives is left out.
    const QList<QDate>& exceptionDates() const { return m_exceptionDates; }
    void setExceptionSpan(qint64 days) { m_exceptionSpan = days; }

    const unsigned char* uniqueId() const { return m_uniqueId.get(); }
    int uniqueIdLength() const { return m_uniqueIdLength; }
    void setUniqueId(const unsigned char* data, int length);

    bool hasExceptionDate(QDate date) const;
    void addExceptionDate(QDate date);

    /// Appended only while every earlier field of that name (any case) is empty.
    void addField(QString name, QString value);
    /// The first field of that name, trimmed; empty when there is none.
    QString field(QString name, bool caseSensitive) const;

    /// The entry's line in the day-actions tip.
    static QString tipText(const QellDayAction* entry);
    static QString locationLabel();

private:
    // What the day rules read of every entry for every day laid out comes first, together.
    QDate m_startDate;
    QDate m_endDate;
    QDate m_recurrenceEnd;
    QTime m_startTime;
    QTime m_endTime;
    QString m_recurrenceText;
    QString m_intervalText;
    QString m_typeName;
    QList<QDate> m_exceptionDates;
    qint64 m_exceptionSpan = 0;
    std::uint32_t m_recurrenceWord = 0;
    int m_recordInterval = 0;

    QDate m_alarmDate;
    QTime m_originalStartTime;
    QTime m_originalEndTime;
    QTime m_alarmTime;
    std::uint32_t m_itemId = 0;
    int m_uniqueIdLength = 0;
    bool m_recurring = false;
    QString m_typeText;
    QString m_alarmText;
    QList<Field> m_fields;
    std::unique_ptr<unsigned char[]> m_uniqueId;
};

} // namespace harvane
