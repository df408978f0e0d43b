/*
 * Lays out months and intervals as grids of dates, numbers the weeks and passes the views' queries
 * and requests on to the item model, whose change signals it sends on in turn. The week settings
 * are atomic statics shared by all models of the process, and the layout functions read them anew
 * at each call. The day queries are also called from the thread of CEventCollector, so they must
 * not rely on running in the GUI thread.
 */
#include "almery/model/layout/graphicmodel.h"

#include "almery/model/abstractcalendarmodel.h"
#include "almery/model/layout/weekdaycycler.h"

#include <atomic>

namespace {

constexpr int kDaysPerWeek = 7;
// 41 days from first to last make 42 with both ends counted, which is six weeks.
constexpr qint64 kMaxIntervalDays = 41;

std::atomic<int> firstDay{Qt::Monday};
std::atomic<int> weekRule{0};

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

/// The first day of the week on or before `date`.
QDate weekStart(QDate date)
{
    // Adding 7 keeps the remainder from going negative: with Sunday (7) first, a Wednesday (3)
    // gives 3 and goes back three days.
    return date.addDays(
        -((date.dayOfWeek() - CGraphicModel::firstDayOfTheWeek() + kDaysPerWeek) % kDaysPerWeek));
}

} // namespace

CGraphicModel::CGraphicModel(CAbstractCalendarModel* itemModel)
    : m_itemModel(itemModel)
{
    if (!itemModel)
        return;
    connect(itemModel, &QAbstractItemModel::layoutChanged, this, &CGraphicModel::doLayoutChanged);
    // The item model announces changes of the week settings under its own name.
    connect(itemModel, SIGNAL(Sig_FirstDayOftheWeekChanged()), this,
            SIGNAL(Sig_firstDayOfTheWeekChanged()));
}

CGraphicModel::~CGraphicModel() = default;

void CGraphicModel::fillMonthGrid(CDateGrid* grid, QDate monthDate)
{
    const QDate first = firstOfMonth(monthDate);
    const int lastDay = first.daysInMonth();
    CWeekdayCycler cycler(firstDayOfTheWeek());
    int day = 1;
    // The last column before the 1st, or -1 when the month starts in column 0 and needs no days in
    // front.
    int lead = -1;
    int trailing = 0;
    for (int row = 0; row < grid->rows(); ++row) {
        for (int column = 0; column < grid->columns(); ++column) {
            const int weekday = cycler.current();
            cycler.next();
            if (day <= lastDay && QDate(first.year(), first.month(), day).dayOfWeek() == weekday) {
                grid->setDate(column, row, QDate(first.year(), first.month(), day));
                ++day;
                continue;
            }
            if (day == 1)
                lead = column;
            if (day == lastDay + 1) {
                ++trailing;
                grid->setDate(column, row, first.addDays(lastDay - 1 + trailing));
            }
        }
    }
    // June 2024 starts on a Saturday: with Monday first, `lead` is 4, so column 4 gets 31 May and
    // column 0 gets 27 May.
    for (int column = lead; column >= 0; --column)
        grid->setDate(column, 0, first.addDays(-(lead - column + 1)));
}

void CGraphicModel::fillIntervalGrid(CDateGrid* grid, QDate from, QDate to)
{
    if (from > to || from.daysTo(to) > kMaxIntervalDays)
        return;
    if (from.year() == to.year() && from.month() == to.month()) {
        fillMonthGrid(grid, from);
        return;
    }
    CDateGrid combined(grid->rows(), grid->columns());
    fillMonthGrid(&combined, from);
    const QDate nextMonth = firstOfMonth(from).addMonths(1);
    // Even this short an interval can touch three months, as 31 January to 5 March does.
    if (nextMonth != firstOfMonth(to)) {
        CDateGrid middle(grid->rows(), grid->columns());
        fillMonthGrid(&middle, nextMonth);
        // The first grid already ends with days of this month; passing over them lets the weeks
        // run on without a repeated row.
        combined.appendRows(middle, true);
    }
    CDateGrid last(grid->rows(), grid->columns());
    fillMonthGrid(&last, to);
    combined.appendRows(last, true);

    int fromColumn = -1;
    int fromRow = -1;
    // The result starts with the week that holds `from`, not with the first week of its month.
    combined.findDate(from, &fromColumn, &fromRow);
    for (int column = 0; column < grid->columns(); ++column) {
        for (int row = 0; row < grid->rows(); ++row)
            grid->setDate(column, row, combined.dateAt(column, fromRow + row));
    }
}

void CGraphicModel::updateItem(CDefaultCalendarItem item, int shiftSeconds)
{
    if (m_itemModel)
        m_itemModel->updateItemFromView(item, shiftSeconds);
}

QMimeData* CGraphicModel::mimeDataForItems(QList<CDefaultCalendarItem> items)
{
    if (!m_itemModel || items.isEmpty())
        return nullptr;
    return m_itemModel->mimeDataForItems(items);
}

int CGraphicModel::getEventListForDay(QDateTime day, QList<CDefaultCalendarItem>* list,
                                      int maxCount)
{
    if (!list)
        return 0;
    // Cleared before the model is checked, so a list used again for the next day, as the collector
    // does, keeps no entries of the day before.
    list->clear();
    if (!m_itemModel)
        return 0;
    return m_itemModel->getFirstItemsForDate(day, list, maxCount);
}

bool CGraphicModel::hasEventsForDay(QDateTime day)
{
    return m_itemModel && m_itemModel->hasItemsForDate(day);
}

void CGraphicModel::setFirstDayOfTheWeek(int day)
{
    if (day >= Qt::Monday && day <= Qt::Sunday)
        firstDay = day;
}

int CGraphicModel::firstDayOfTheWeek()
{
    return firstDay;
}

void CGraphicModel::setFirstWeekOfTheYear(int rule)
{
    weekRule = rule;
}

int CGraphicModel::firstWeekOfTheYear()
{
    return weekRule;
}

QDate CGraphicModel::firstDayOfWeekOne(int year)
{
    const QDate newYear(year, 1, 1);
    const QDate start = weekStart(newYear);
    const int rule = firstWeekOfTheYear();
    if (rule == 0)
        return start;
    if (rule != 1 && rule != 2)
        return newYear;
    // With Monday first, the week of 1 January 2020, a Wednesday, has 5 days in the year: rule 2
    // needs 4 and takes it, from 30 December 2019, while rule 1 needs all 7 and moves on to 6
    // January.
    const qint64 daysInYear = kDaysPerWeek - start.daysTo(newYear);
    const int threshold = rule == 1 ? kDaysPerWeek : 4;
    return daysInYear < threshold ? start.addDays(kDaysPerWeek) : start;
}

int CGraphicModel::weekNumber(QDate date)
{
    // The last days of December can lie in week 1 of the next year: with rule 0 and Monday first,
    // 30 December 2024 does.
    if (date.month() == 12 && weekStart(date) == firstDayOfWeekOne(date.year() + 1))
        return 1;
    const QDate weekOne = firstDayOfWeekOne(date.year());
    // The days before week 1 belong to the last week of the year before.
    if (date < weekOne)
        return weekNumber(QDate(date.year() - 1, 12, 31));
    return CWeekdayCycler::weeksSpanned(weekOne, date);
}

QDate CGraphicModel::displayDateForWeek(QDate from, QDate to)
{
    Q_UNUSED(to);
    if (from.addDays(kDaysPerWeek).month() == from.month())
        return from;
    return firstOfMonth(from).addMonths(1);
}

void CGraphicModel::doLayoutChanged()
{
    emit Sig_dataChanged();
}

void CGraphicModel::doItemActivated(CDefaultCalendarItem item)
{
    if (m_itemModel)
        m_itemModel->activateGraphicItem(item);
}

void CGraphicModel::newEvent(QDateTime startDate, QDateTime endDate)
{
    if (m_itemModel)
        m_itemModel->requestNewEvent(startDate, endDate);
}

void CGraphicModel::appendDayTexts(QStringList* list, int startDay, QString (*name)(int))
{
    // The names are appended, so whatever the list already holds stays in front of them.
    CWeekdayCycler cycler(startDay);
    for (int i = 0; i < kDaysPerWeek; ++i) {
        list->append(name(cycler.current()));
        cycler.next();
    }
}
