/*
 * Declares the month page of the calendar, which fills the hooks of the generic view: one step
 * populates it, a later one takes the enumerated entries. The range dates describe the weeks it
 * works on, and private helpers turn that range into a date grid, cells and entry items. The
 * scroll bar feeds the two scroll slots.
 */
#pragma once

#include "almery/views/alldayspans.h"
#include "almery/views/genericview.h"

// A forward declaration is enough while the grid appears here only as a reference or a return
// type; an inline body that uses it needs the full header.
class CDateGrid;
class QScrollBar;

/// Six weeks by seven days, each day's entries stacked in its cell, scrolled by weeks through a
/// bar that the host places beside it.
class CMonthView : public CGenericView
{
    Q_OBJECT

public:
    explicit CMonthView(QWidget* parent);

    /// Called once, before `setModel`; the bar is not owned.
    void setScrollBar(QScrollBar* bar);

    void populateView() override;
    int viewType() const override { return MonthView; }
    int entryLineHeight() const override;
    void doScrollView(bool up) override;
    void handleEventsEnumerated() override;
    void updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                    QDateTime newEnd, int offset) override;

public slots:
    void onScrollAction(int action);
    void onScrollValueChanged(int value);
    void handleOtherViewScrolled(GraphicViews view) override;
    void doDateChanged(QDate new_date) override;
    void doSilentDateChanged(QDateTime dt) override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepCurrentDateInRange();
    CDateGrid rangeGrid() const;
    void buildMonth(const CDateGrid& dates);
    QString monthTitle() const;
    void prepareCell(CCellItem* cell, QDate date);
    void placeEntry(const CDefaultCalendarItem& entry, int column, int row, QDate date);
    CEventItem* newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell);
    bool extendScrollRange(int action);
    void selectDate(QDate date);
    void fitLabels();
    void fitHeaderLabels();
    void fitMonthNames();

    // Null until `setScrollBar`. CAlmeryClient creates the bar and deletes it after the view, so
    // it must not be deleted here.
    QScrollBar* m_scrollBar = nullptr;
    int m_lastScrollValue = 0;
    int m_weekDelta = 0;
    QDate m_rangeStart;
    QDate m_rangeEnd;
    CAllDaySpans m_spans;
};
