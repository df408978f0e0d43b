#pragma once

#include "almery/views/alldayspans.h"
#include "almery/views/genericview.h"

class CDateGrid;

/// Seven days side by side, each in half-hour rows under the all-day band. Which week it shows is
/// a row of the date grid of its range, numbered as the mini month numbers its weeks.
class CWeekView : public CGenericView
{
    Q_OBJECT

public:
    explicit CWeekView(QWidget* parent);

    void populateView() override;
    int viewType() const override { return WeekView; }
    int entryLineHeight() const override;
    void doScrollView(bool up) override;
    void handleOtherViewScrolled(GraphicViews view) override;
    void handleEventsEnumerated() override;
    void updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                    QDateTime newEnd, int offset) override;
    /// The row of `from` in the date grid from `from` to `to`; -1 when it is not there.
    int weekRowInRange(QDate from, QDate to) const;

public slots:
    void doWeekChanged(int new_week);
    void doSilentWeekChanged(int new_week);
    void doSilentDateChanged(QDateTime dt) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepCurrentDateInRange();
    /// Shows row `row` of the month grid of the current date.
    void showWeekOfMonth(int row);
    CDateGrid rangeGrid() const;
    QDate shownDay(const CDateGrid& dates, int column) const;
    void buildHeaderAndLabels(const CDateGrid& dates);
    void prepareColumn(int column, QDate day);
    void placeAllDayEntry(const CDefaultCalendarItem& entry, int column, QDate day);
    CEventItem* newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell);
    void fitHeaderLabels();

    int m_weekRow = 0;
    int m_previousStepCount = 0;
    int m_stepCount = 0;
    int m_stepDelta = 0;
    QDate m_rangeStart;
    QDate m_rangeEnd;
    int m_allDayCount = 0;
    CAllDaySpans m_spans;
};
