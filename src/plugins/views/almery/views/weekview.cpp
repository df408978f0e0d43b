/*
 * Shows one week as seven day columns, in two phases. `populateView` draws the empty frame and
 * starts the collector; `handleEventsEnumerated` then rebuilds the frame and places the entries.
 * The shown week follows from the range, which gives a date grid, and from `m_weekRow`, which
 * picks a row of it, so the two have to be changed in step. Scrolling, week changes and date
 * changes differ mainly in how they set that pair.
 */
#include "almery/views/weekview.h"

#include "almery/model/calendartexts.h"
#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/graphicview.h"
#include "almery/views/minimonthview.h"

#include <QApplication>
#include <QGraphicsScene>

namespace {

constexpr int kDays = 7;
constexpr int kGridRows = 6;
constexpr int kEntryLineHeight = 20;
constexpr int kMaxEntriesPerDay = 20;
constexpr int kHeaderKind = 5;
constexpr int kShortestDateForm = 4;

} // namespace

CWeekView::CWeekView(QWidget* parent)
    : CGenericView(parent)
    , m_rangeStart(QDate::currentDate())
    , m_rangeEnd(QDate::currentDate())
{
    // The range starts as this one day, so it already holds the current date and
    // `keepCurrentDateInRange` leaves it alone until the date moves out of it.
    m_currentDate = m_selectedDate = QDate::currentDate();
    useTimeRows();
}

int CWeekView::entryLineHeight() const
{
    return kEntryLineHeight;
}

// Both ends count as inside. Only a current date outside the range replaces it, so a range set by
// scrolling or by a week change survives repopulating as long as it holds that date.
void CWeekView::keepCurrentDateInRange()
{
    if (m_currentDate >= m_rangeStart && m_currentDate <= m_rangeEnd)
        return;
    m_rangeStart = weekStart(m_currentDate);
    m_rangeEnd = m_currentDate;
}

CDateGrid CWeekView::rangeGrid() const
{
    return intervalGrid(m_rangeStart, m_rangeEnd);
}

QDate CWeekView::shownDay(const CDateGrid& dates, int column) const
{
    // The row can be -1 when `weekRowInRange` finds nothing; clamping turns that into row 0, and a
    // row of 7 into 5.
    return dates.dateAt(column, std::clamp(m_weekRow, 0, kGridRows - 1));
}

int CWeekView::weekRowInRange(QDate from, QDate to) const
{
    int column = -1;
    int row = -1;
    return intervalGrid(from, to).findDate(from, &column, &row) ? row : -1;
}

void CWeekView::buildHeaderAndLabels(const CDateGrid& dates)
{
    QStringList names;
    model()->longDayNames(&names);
    // The grid is built as rows by columns, but cells are addressed column first.
    CDateGrid header(1, kDays);
    for (int column = 0; column < kDays; ++column) {
        const QDate day = shownDay(dates, column);
        header.setDate(column, 0, day);
        // The model's day names serve for the length of the list; each is replaced by the text of
        // its date. The size check keeps a shorter list from being indexed past its end.
        if (column < names.size())
            names[column] = almery::dateText(day, 0);
    }
    buildColumnHeader(textHeight(), kDays, names, kHeaderKind, header);
    buildTimeLabels();
}

// Does nothing unless the week view is the active one. The lock is held to the end of the method
// and is released on the early return as well.
void CWeekView::populateView()
{
    if (activeView() != WeekView || !model())
        return;
    QMutexLocker locker(&m_collectorLock);
    if (deferPopulate())
        return;
    // Stays set after this method returns; `handleEventsEnumerated` clears it, also when the model
    // has gone by then.
    m_busy = true;
    if (!mainGrid() || m_rows == 0 || m_columns == 0)
        buildTimeGrid(kDays);
    keepCurrentDateInRange();
    const CDateGrid dates = rangeGrid();
    buildHeaderAndLabels(dates);
    layOut();
    fitHeaderLabels();
    // The dates come from the corners of the whole grid, not just from the shown row.
    startCollector(midnight(dates.dateAt(0, 0)),
                   midnight(dates.dateAt(kDays - 1, dates.rows() - 1)), kMaxEntriesPerDay, false);
}

void CWeekView::handleEventsEnumerated()
{
    // Read before the grid is rebuilt, and used at the end to restore the selection or else scroll
    // to the default hour.
    const QPoint selected = selectedCellPosition();
    m_entryList.clear();
    if (!model()) {
        m_busy = false;
        return;
    }
    buildTimeGrid(kDays);
    m_spans.clear();
    m_allDayCount = 0;
    // The range must be settled before the grid is made from it, because title, header and columns
    // all take their days from that one grid.
    keepCurrentDateInRange();
    const CDateGrid dates = rangeGrid();
    emit Sig_setTitleText(almery::weekText(shownDay(dates, 0)));
    buildHeaderAndLabels(dates);
    layOut();

    const bool rightToLeft = QApplication::isRightToLeft();
    for (int step = 0; step < kDays; ++step) {
        // Right to left only reverses the order of the visits: step 0 handles column 6 and step 6
        // column 0. Column numbers keep their meaning.
        const int column = rightToLeft ? kDays - 1 - step : step;
        const QDate day = shownDay(dates, column);
        QList<CDefaultCalendarItem> entries;
        entriesForDay(midnight(day), &entries);
        // The cells get their day before any entry is placed, since the entry items are made from
        // those cells.
        prepareColumn(column, day);
        for (const CDefaultCalendarItem& entry : entries) {
            if (entry.isAllDay())
                placeAllDayEntry(entry, column, day);
        }
        placeTimedEntries(column, day, entries,
                          [&](const CDefaultCalendarItem& entry, CCellItem* cell) {
                              return newEntryItem(entry, *cell);
                          });
    }
    m_spans.clear();
    settleLayout();
    fitHeaderLabels();
    reselectOrScrollToDefaultHour(selected);
    m_busy = false;
}

void CWeekView::prepareColumn(int column, QDate day)
{
    // Judged by the month of the current date, so in a week that crosses a month end the days on
    // the other side are prepared as outside the month.
    const bool inMonth = day.month() == m_currentDate.month();
    prepareAllDayCell(column, day, spanningZ(column, kDays), inMonth);
    prepareTimeCells(column, day, inMonth);
}

CEventItem* CWeekView::newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell)
{
    return makeEntryItem(entry, cell, CEventItem::WeekBox, entry.subject());
}

void CWeekView::placeAllDayEntry(const CDefaultCalendarItem& entry, int column, QDate day)
{
    const int span = m_spans.spanAt(entry, day, column, 0, kDays);
    // A span of 0 means that nothing starts in this column. Leaving before the count is raised
    // keeps the band from growing for an item that is not made.
    if (span == 0)
        return;
    // The count runs over the whole week and is reset at the start of `handleEventsEnumerated`; an
    // item that spans three days raises it once here.
    growAllDayBand(++m_allDayCount);
    CEventItem* item = newEntryItem(entry, *allDayGrid()->cellAt(column, 0));
    item->setSizeFactors(span, 1);
    addSpanningEntry(*allDayGrid(), column, 0, item, span);
}

// Labels -------------------------------------------------------------------------------------

void CWeekView::resizeEvent(QResizeEvent* event)
{
    CGenericView::resizeEvent(event);
    // Runs after the base class has handled the new size, so that the texts are fitted to the new
    // widths.
    fitHeaderLabels();
}

void CWeekView::fitHeaderLabels()
{
    fitHeaderTexts(kShortestDateForm, &almery::dateText);
    mainScene()->update(mainScene()->sceneRect());
    headerScene()->update(headerScene()->sceneRect());
    allDayScene()->update(allDayScene()->sceneRect());
}

// Scrolling and dates ------------------------------------------------------------------------

void CWeekView::doScrollView(bool up)
{
    if (!mainGrid() || !model())
        return;
    m_previousStepCount = m_stepCount;
    m_stepCount += up ? -1 : 1;
    // Comes out as -1 for up and 1 for down. From a count of 3, up gives 2 - 3 = -1, which moves
    // the dates below by -7 days.
    m_stepDelta = m_stepCount - m_previousStepCount;
    const int weekBefore = CGraphicModel::weekNumber(m_currentDate);
    // The new range is taken from the first and last cells on screen, not from the old range,
    // which may span a whole month. It therefore shrinks to the shown week, moved by one week.
    m_rangeStart = mainGrid()->cellAt(0, 0)->getDateTime().date().addDays(7 * m_stepDelta);
    m_rangeEnd =
        mainGrid()->cellAt(kDays - 1, m_rows - 1)->getDateTime().date().addDays(7 * m_stepDelta);
    // The old row counted in the old range, so it has to be looked up again in the new one.
    m_weekRow = weekRowInRange(m_rangeStart, m_rangeEnd);
    // Set before `populateView`, which would otherwise find the old date outside the new range and
    // pull the range back to the old week.
    m_currentDate = m_selectedDate = CGraphicModel::displayDateForWeek(m_rangeStart, m_rangeEnd);
    populateView();
    // Other views are told only when the week number really changed.
    if (CGraphicModel::weekNumber(m_currentDate) != weekBefore)
        emit Sig_viewScrolled(WeekView, midnight(m_currentDate));
}

void CWeekView::handleOtherViewScrolled(GraphicViews)
{
    m_rangeStart = weekStart(m_currentDate);
    // Both ends are inclusive, so adding 6 days gives a range of seven.
    m_rangeEnd = m_rangeStart.addDays(kDays - 1);
}

void CWeekView::doWeekChanged(int new_week)
{
    showWeekOfMonth(new_week);
    // The row and range are stored in any case, but redrawing waits unless the mini month has
    // announced this view.
    if (CMiniMonthView::announcedView() == viewType())
        populateView();
}

void CWeekView::doSilentWeekChanged(int new_week)
{
    // A date that the range holds keeps the range, so that a cell picked in this view, or in the
    // days of the next month that it shows, leaves the week where it is. Any other date is the
    // current date by now, and the row counts in its month.
    int column = -1;
    int row = -1;
    if (model() && rangeGrid().findDate(m_selectedDate, &column, &row))
        m_weekRow = row;
    else
        showWeekOfMonth(new_week);
}

void CWeekView::showWeekOfMonth(int row)
{
    // The row counts in the month grid of the current date, as the mini month and the pane count
    // it. A range that scrolling left behind may span two months and count from another week.
    m_weekRow = row;
    m_rangeStart = QDate(m_currentDate.year(), m_currentDate.month(), 1);
    // The end is the last day itself: a month of 30 days ends 29 days after its first.
    m_rangeEnd = m_rangeStart.addDays(m_rangeStart.daysInMonth() - 1);
}

void CWeekView::doSilentDateChanged(QDateTime dt)
{
    takeDateKeepingRange(dt.date(), m_rangeStart, m_rangeEnd);
}

void CWeekView::updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                           QDateTime newEnd, int offset)
{
    writeEntryBack(entry, newStart, newEnd, offset, entry.isAllDay());
}
