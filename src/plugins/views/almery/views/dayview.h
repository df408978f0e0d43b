#pragma once

#include "almery/views/genericview.h"

/// One day: half-hour rows from 00:00 to 24:00 under the all-day band. Entries whose times overlap
/// stand side by side, each as tall as the rows it covers.
class CDayView : public CGenericView
{
    Q_OBJECT

public:
    explicit CDayView(QWidget* parent);

    void populateView() override;
    int viewType() const override { return DayView; }
    int entryLineHeight() const override;
    void doScrollView(bool up) override;
    void handleOtherViewScrolled(GraphicViews view) override;
    void handleEventsEnumerated() override;
    void updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                    QDateTime newEnd, int offsetSecs) override;

private:
    void prepareCells(int column);
    void placeAllDayEntry(const CDefaultCalendarItem& entry, int column, int* allDayCount);
    CEventItem* newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell);
};
