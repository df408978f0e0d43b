/*
 * Fetches the whole day, then hands out its first entries: with maxCount 2 and five entries, the
 * list gets two and the result is 5.
 */
#include "almery/model/abstractcalendarmodel.h"

int CAbstractCalendarModel::getFirstItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list,
                                                 int maxCount)
{
    QList<CDefaultCalendarItem> entries;
    getItemsForDate(date, &entries);
    const qsizetype count =
        maxCount < 0 ? entries.size() : std::min<qsizetype>(maxCount, entries.size());
    *list = entries.mid(0, count);
    return int(entries.size());
}
