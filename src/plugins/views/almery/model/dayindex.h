#pragma once

#include "almery/model/calendaritem.h"
#include "almery/model/defaultcalendaritem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>

#include <map>
#include <memory>

/// The entries of the calendar model with what finds those of one day without looking at them
/// all: each single entry under the days it touches, and the occurrences of the repeating ones
/// under their days, worked out for a stretch of days at a time when one of its days is first
/// asked for and kept for a while. So a day costs about as much as the entries on it.
///
/// The entries never change; any thread may ask.
class CDayIndex
{
public:
    CDayIndex() = default;
    explicit CDayIndex(const QList<CCalendarItem>& entries);
    Q_DISABLE_COPY_MOVE(CDayIndex)

    const QList<CCalendarItem>& entries() const { return m_entries; }

    /// The entries that occur on the date's day, in display order, as `CCalendarModel` gives them
    /// to the views.
    QList<CDefaultCalendarItem> graphicItemsForDate(const QDateTime& date) const;
    /// Only the first `maxCount` of them, all for a negative count; `count` tells how many the day
    /// has.
    QList<CDefaultCalendarItem> graphicItemsForDate(const QDateTime& date, int maxCount,
                                                    int* count) const;
    /// The same, as entries.
    QList<CCalendarItem> itemsForDate(const QDateTime& date) const;
    bool hasItemsForDate(const QDateTime& date) const;

private:
    /// What the order of a day needs, found once for each entry.
    struct Facts
    {
        bool allDay = false;
        qint64 span = 0; ///< Seconds from start to end.
        QDate startDay;
        QTime startTime;
        /// A single entry is ordered by its occurrence, or else its start.
        QDateTime key;
    };

    /// An entry on a day; for a repeating one, with the date of the occurrence that is on it.
    struct Found
    {
        int entry = 0;
        QDate occurrence;
    };

    /// The occurrences of the repeating entries on each day of one stretch, by Julian day.
    using SeriesDays = QHash<qint64, QList<Found>>;

    /// Appends what occurs on the day; with `firstOnly`, stops after the first.
    void collect(const QDateTime& date, QList<Found>* result, bool firstOnly) const;
    void collectSingles(QDate day, QList<Found>* result, bool firstOnly) const;
    /// The occurrences of the day as the query at another time than midnight finds them.
    void collectSeriesAt(const QDateTime& date, QList<Found>* result, bool firstOnly) const;
    /// The occurrences on the days of the stretch that holds `day`, worked out once.
    std::shared_ptr<const SeriesDays> seriesDaysAround(QDate day) const;
    SeriesDays makeSeriesDays(QDate first, QDate last) const;

    QList<Found> sortedForDate(const QDateTime& date) const;
    bool comesBefore(const Found& a, const Found& b) const;
    /// Whether a comes before b by the moments at which they are on the day.
    bool isEarlier(const Found& a, const Found& b) const;
    /// The start of a repeating entry's occurrence; null for a single entry.
    QDateTime occurrenceOf(const Found& found) const;
    /// The entry as it stands on the day: a repeating one with its occurrence.
    CCalendarItem itemOf(const Found& found) const;

    QList<CCalendarItem> m_entries;
    QList<Facts> m_facts;
    QHash<qint64, QList<int>> m_singlesByDay;
    QList<int> m_longSingles;
    QList<int> m_repeating;

    mutable QMutex m_seriesLock;
    /// The stretches worked out last, by their number, and the order in which they were used.
    mutable std::map<qint64, std::shared_ptr<const SeriesDays>> m_seriesDays;
    mutable QList<qint64> m_recentStretches;
};
