#pragma once

#include "almery/model/defaultcalendaritem.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QList>

class QMimeData;

/// What the layout models of the graphics views ask of the calendar's item model.
class CAbstractCalendarModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    /// Replaces the list's contents by the entries that occur on the day, in display order.
    /// Callable from any thread.
    virtual void getItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list) = 0;
    /// The same, but at most the first `maxCount` of them (all for a negative count); returns how
    /// many the day has. Callable from any thread.
    virtual int getFirstItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list,
                                     int maxCount);
    /// Callable from any thread.
    virtual bool hasItemsForDate(QDateTime date) = 0;
    virtual QMimeData* mimeDataForItems(QList<CDefaultCalendarItem> items) = 0;
    virtual bool queryFlag(int flag) = 0;
    virtual void activateGraphicItem(CDefaultCalendarItem item) = 0;
    virtual void requestNewEvent(QDateTime start, QDateTime end) = 0;
    /// A view moved or resized an entry; its start moved by `shiftSeconds`.
    virtual void updateItemFromView(CDefaultCalendarItem item, int shiftSeconds) = 0;
};
