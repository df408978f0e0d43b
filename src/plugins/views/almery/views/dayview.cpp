/*
 * Shows a single day as one column of time rows with an all-day band, in two steps. populateView
 * draws the empty grid and starts the collector; handleEventsEnumerated then rebuilds the grid and
 * fills it with the day's entries. m_busy is set in the first step and cleared at the end of the
 * second, or at once without a model. Scrolling changes the date and goes through populateView
 * again.
 */
#include "almery/views/dayview.h"

#include "almery/model/calendartexts.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/graphicview.h"

namespace {

constexpr int kEntryLineHeight = 20;
constexpr int kMaxEntriesPerDay = 20;

} // namespace

CDayView::CDayView(QWidget* parent)
    : CGenericView(parent)
{
    m_currentDate = m_selectedDate = QDate::currentDate();
    useTimeRows();
}

int CDayView::entryLineHeight() const
{
    return kEntryLineHeight;
}

void CDayView::populateView()
{
    if (activeView() != DayView)
        return;
    // Held until the method returns, so the deferral check, the busy flag and the collector's
    // start form one step for other users of this lock.
    QMutexLocker locker(&m_collectorLock);
    if (deferPopulate())
        return;
    m_busy = true;
    if (!mainGrid() || m_rows == 0 || m_columns == 0)
        buildTimeGrid(1);
    if (!model()) {
        m_busy = false;
        return;
    }
    emit Sig_setTitleText(almery::localDateText(m_currentDate, false));
    buildTimeLabels();
    layOut();
    // Both bounds are the same midnight because the view covers one day.
    const QDateTime day = midnight(m_currentDate);
    startCollector(day, day, kMaxEntriesPerDay, false);
}

void CDayView::handleEventsEnumerated()
{
    // Taken before the grid is rebuilt, as the selected cell may not outlast it.
    const QPoint selected = selectedCellPosition();
    // Drops just the pointers; the boxes are deleted by the cells they start in.
    m_entryList.clear();
    if (!model()) {
        m_busy = false;
        return;
    }
    emit Sig_setTitleText(almery::localDateText(m_currentDate, false));
    buildTimeGrid(1);
    buildTimeLabels();
    // Cells need their size before the boxes are made to fit them.
    layOut();

    for (int column = 0; column < m_columns; ++column) {
        QList<CDefaultCalendarItem> entries;
        entriesForDay(midnight(m_currentDate), &entries);
        prepareCells(column);
        int allDayCount = 0;
        for (const CDefaultCalendarItem& entry : entries) {
            if (entry.isAllDay())
                placeAllDayEntry(entry, column, &allDayCount);
        }
        placeTimedEntries(column, m_currentDate, entries,
                          [&](const CDefaultCalendarItem& entry, CCellItem* cell) {
                              return newEntryItem(entry, *cell);
                          });
    }
    settleLayout();
    reselectOrScrollToDefaultHour(selected);
    m_busy = false;
}

void CDayView::prepareCells(int column)
{
    prepareAllDayCell(column, m_currentDate, spanningZ(column, m_columns), true);
    prepareTimeCells(column, m_currentDate, true);
}

CEventItem* CDayView::newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell)
{
    return makeEntryItem(entry, cell, CEventItem::DayBox, entry.shortText());
}

void CDayView::placeAllDayEntry(const CDefaultCalendarItem& entry, int column, int* allDayCount)
{
    // The band grows first, with this entry counted, because addEntry lays the boxes out in the
    // height the band has at that moment.
    growAllDayBand(++*allDayCount);
    CCellItem* band = allDayGrid()->cellAt(column, 0);
    CEventItem* item = newEntryItem(entry, *band);
    item->setSizeFactors(1.0, 1.0);
    band->addEntry(item);
}

void CDayView::doScrollView(bool up)
{
    const QDate previous = m_currentDate;
    const CCellItem* first = mainGrid() ? mainGrid()->cellAt(0, 0) : nullptr;
    // The step starts from the day on screen, which can differ from m_currentDate.
    const QDate shown = first ? first->getDateTime().date() : m_currentDate;
    m_currentDate = m_selectedDate = shown.addDays(up ? -1 : 1);
    populateView();
    // If the grid still shows the 10th while the current date is already the 11th, scrolling down
    // lands on the 11th and sends no signal.
    if (m_currentDate != previous)
        emit Sig_viewScrolled(DayView, midnight(m_currentDate));
}

void CDayView::handleOtherViewScrolled(GraphicViews) {}

void CDayView::updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                          QDateTime newEnd, int offsetSecs)
{
    // The entry keeps its all-day state, so a change made in this view cannot turn a timed entry
    // into an all-day one.
    writeEntryBack(entry, newStart, newEnd, offsetSecs, entry.isAllDay());
}
