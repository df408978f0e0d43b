#pragma once

#include "almery/model/defaultcalendaritem.h"
#include "almery/model/layout/dategrid.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

class CAbstractCalendarModel;
class QMimeData;

/// Stands between one graphics view and the item model: lays dates out into the view's grid,
/// gives the column headers, lists the entries of a day and hands the user's actions on entries
/// back. It keeps no entries itself.
///
/// Also keeps the two week settings of the process. The settings are set on the GUI thread and read
/// from any; `getEventListForDay` and `hasEventsForDay` may be called from any thread.
class CGraphicModel : public QObject
{
    Q_OBJECT

public:
    /// `itemModel` is not owned and may be null, when every query answers empty.
    explicit CGraphicModel(CAbstractCalendarModel* itemModel);
    ~CGraphicModel() override;

    /// Consecutive weeks from the week of `from`; the month layout when both lie in one month.
    /// Nothing happens when `from` is after `to` or more than 41 days before it.
    virtual void fillIntervalGrid(CDateGrid* grid, QDate from, QDate to);
    /// The month of `monthDate`, framed by the end of the month before and the start of the next.
    virtual void fillMonthGrid(CDateGrid* grid, QDate monthDate);
    virtual void longDayNames(QStringList* list) = 0;
    virtual void dayLetters(QStringList* list) = 0;
    virtual void updateItem(CDefaultCalendarItem item, int shiftSeconds);
    /// Null for no entries or no item model; the caller owns the result.
    virtual QMimeData* mimeDataForItems(QList<CDefaultCalendarItem> items);

    /// Copies at most `maxCount` of the day's entries (all for a negative count) and returns how
    /// many the day has.
    int getEventListForDay(QDateTime day, QList<CDefaultCalendarItem>* list, int maxCount);
    bool hasEventsForDay(QDateTime day);

    /// 1 (Monday) to 7 (Sunday); another value is refused.
    static void setFirstDayOfTheWeek(int day);
    static int firstDayOfTheWeek();
    /// Week 1 is: 0, the week that holds 1 January; 1, the first week wholly in the year; 2, the
    /// first week with four days in the year; with any other value it begins on 1 January.
    static void setFirstWeekOfTheYear(int rule);
    static int firstWeekOfTheYear();
    static QDate firstDayOfWeekOne(int year);
    static int weekNumber(QDate date);
    /// `from` when a week on it is still in its month, else the first of the next month.
    static QDate displayDateForWeek(QDate from, QDate to);

signals:
    void Sig_dataChanged();
    void Sig_firstDayOfTheWeekChanged();

public slots:
    void doLayoutChanged();
    void doItemActivated(CDefaultCalendarItem item);
    void newEvent(QDateTime startDate, QDateTime endDate);

protected:
    /// Appends the names that `name` gives for seven days from `startDay` on.
    static void appendDayTexts(QStringList* list, int startDay, QString (*name)(int));

private:
    CAbstractCalendarModel* m_itemModel;
};
