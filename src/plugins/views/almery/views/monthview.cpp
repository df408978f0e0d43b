/*
 * Shows six weeks of days with their entries and scrolls through them week by week. m_rangeStart
 * and m_rangeEnd choose the weeks, and m_currentDate gives the month of the title and is kept
 * within that range. populateView() starts collecting entries for those weeks, while
 * handleEventsEnumerated() rebuilds the cells, places the entries and restores the selection. Each
 * unit of the scroll bar is one week: its change is measured against m_lastScrollValue, so that
 * field has to be recorded before the bar moves.
 */
#include "almery/views/monthview.h"

#include "almery/model/calendartexts.h"
#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "corbane/services/systemdatetime.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 7;
constexpr int kDayCellKind = 0;
constexpr int kHeaderKind = 5;
constexpr int kEntryLineHeight = 20;
constexpr int kMaxEntriesPerDay = 10;
constexpr int kAdoptedScrollValue = 49;
constexpr int kLabelMargin = 4;

bool isMonthEdge(QDate date)
{
    return date.day() == 1 || date.day() == date.daysInMonth();
}

} // namespace

CMonthView::CMonthView(QWidget* parent)
    : CGenericView(parent)
    , m_rangeStart(QDate::currentDate())
    , m_rangeEnd(QDate::currentDate())
{
    m_currentDate = m_selectedDate = QDate::currentDate();
}

int CMonthView::entryLineHeight() const
{
    return kEntryLineHeight;
}

void CMonthView::setScrollBar(QScrollBar* bar)
{
    m_scrollBar = bar;
    // Set before the connections are made, so that this first value does not count as scrolling.
    bar->setValue(kAdoptedScrollValue);
    // Qt emits actionTriggered before the bar takes its new value. The direct connection lets
    // onScrollAction() record the old value in time for onScrollValueChanged() to take the
    // difference.
    connect(bar, &QScrollBar::actionTriggered, this, &CMonthView::onScrollAction,
            Qt::DirectConnection);
    connect(bar, &QScrollBar::valueChanged, this, &CMonthView::onScrollValueChanged);
}

void CMonthView::keepCurrentDateInRange()
{
    // Both ends count as inside. A date outside collapses the range to that single day, and
    // rangeGrid() then fills the six weeks from it.
    if (m_currentDate < m_rangeStart || m_currentDate > m_rangeEnd)
        m_rangeStart = m_rangeEnd = m_currentDate;
}

CDateGrid CMonthView::rangeGrid() const
{
    return intervalGrid(m_rangeStart, m_rangeEnd);
}

void CMonthView::buildMonth(const CDateGrid& dates)
{
    QStringList names;
    model()->longDayNames(&names);
    CDateGrid header(1, kColumns);
    for (int column = 0; column < kColumns; ++column)
        header.setDate(column, 0, dates.dateAt(column, 0));
    buildColumnHeader(textHeight(), kColumns, names, kHeaderKind, header);
}

void CMonthView::populateView()
{
    // While another view is active nothing is collected for this one.
    if (activeView() != MonthView || !model())
        return;
    QMutexLocker locker(&m_collectorLock);
    if (deferPopulate())
        return;
    // Set only once the call is not deferred. handleEventsEnumerated() clears it again on each of
    // its ways out.
    m_busy = true;
    keepCurrentDateInRange();
    if (!mainGrid() || m_rows == 0 || m_columns == 0) {
        clearScenes();
        buildCellGrid(kRows, kColumns, kDayCellKind);
    }
    const CDateGrid dates = rangeGrid();
    startCollector(midnight(dates.dateAt(0, 0)), midnight(dates.dateAt(kColumns - 1, kRows - 1)),
                   kMaxEntriesPerDay, false);
    buildMonth(dates);
    layOut();
    fitLabels();
}

QString CMonthView::monthTitle() const
{
    QString pattern = CSystemDateTime::Instance()->getLongDateFormat();
    // Removing the day leaves a gap in the pattern: "MMMM d, yyyy" becomes "MMMM , yyyy". The
    // stray " , " is cut to one space after the values are filled in.
    pattern.remove(QLatin1Char('d'));
    QString title = almery::composeDate(QString::number(m_currentDate.year()),
                                        almery::longMonthName(m_currentDate.month()),
                                        QString::number(m_currentDate.month()), {}, {}, pattern);
    return title.replace(QStringLiteral(" , "), QStringLiteral(" "));
}

void CMonthView::handleEventsEnumerated()
{
    // Emptied before the scenes are cleared, so that a search such as itemUnderCursor() does not
    // go through the items of the old grid.
    m_entryList.clear();
    if (!model()) {
        m_busy = false;
        return;
    }
    emit Sig_setTitleText(monthTitle());
    clearScenes();
    buildCellGrid(kRows, kColumns, kDayCellKind);
    keepCurrentDateInRange();
    const CDateGrid dates = rangeGrid();
    buildMonth(dates);
    layOut();

    const bool rightToLeft = QApplication::isRightToLeft();
    // All cells get their dates in a pass of their own, because the pass that places entries reads
    // the date back from the cell and a spanning entry reaches into cells further along the row.
    for (int step = 0; step < kColumns; ++step) {
        const int column = rightToLeft ? kColumns - 1 - step : step;
        for (int row = 0; row < kRows; ++row) {
            const QDate date = dates.dateAt(column, row);
            prepareCell(mainGrid()->cellAt(column, row), date);
        }
    }
    // Spans run along a row in the reading order of its days.
    for (int row = 0; row < kRows; ++row) {
        for (int step = 0; step < kColumns; ++step) {
            const int column = rightToLeft ? kColumns - 1 - step : step;
            const QDateTime day = mainGrid()->cellAt(column, row)->getDateTime();
            QList<CDefaultCalendarItem> entries;
            entriesForDay(day, &entries);
            for (const CDefaultCalendarItem& entry : entries)
                placeEntry(entry, column, row, day.date());
        }
    }
    // The record of spans serves one pass only. Left in place, it would carry over into the next
    // rebuild.
    m_spans.clear();
    settleLayout();
    fitLabels();
    // Comes last because the cells are new and carry no selection. The date survives the rebuild
    // in m_selectedDate, not in the cells.
    selectDate(m_selectedDate);
    m_busy = false;
}

void CMonthView::prepareCell(CCellItem* cell, QDate date)
{
    // The cells share the view's own list by pointer, so the list must outlive them.
    cell->setEntryList(&m_entryList);
    const QString day = QString::number(date.day());
    // The first and last day of a month carry its name, so March has it on the 1st and the 31st.
    // fitMonthNames() may shorten it afterwards.
    cell->setText(isMonthEdge(date) ? almery::longMonthName(date.month()) + u' ' + day : day,
                  textHeight());
    cell->setDateTime(midnight(date));
    cell->setEnabled(true);
    cell->setFlag(QGraphicsItem::ItemIsSelectable, true);
    cell->setFlag(QGraphicsItem::ItemIsFocusable, true);
    cell->setInCurrentMonth(date.month() == m_currentDate.month());
    cell->setShowMoreMarker(true);
}

CEventItem* CMonthView::newEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell)
{
    return makeEntryItem(entry, cell, CEventItem::OneLine, entry.subject());
}

void CMonthView::placeEntry(const CDefaultCalendarItem& entry, int column, int row, QDate date)
{
    CCellItem* cell = mainGrid()->cellAt(column, row);
    if (entry.isAllDay()) {
        // One item stands for several days of a row: a span of 3 gives an item three columns wide.
        // A span of 0 means that nothing is to be drawn for this day.
        const int span = m_spans.spanAt(entry, date, column, row, kColumns);
        if (span == 0)
            return;
        CEventItem* item = newEntryItem(entry, *cell);
        item->setSizeFactors(span, 1);
        cell->setZValue(spanningZ(column, kColumns));
        addSpanningEntry(*mainGrid(), column, row, item, span);
        return;
    }
    CEventItem* item = newEntryItem(entry, *cell);
    item->setSizeFactors(1, 1);
    cell->addEntry(item);
}

void CMonthView::selectDate(QDate date)
{
    if (!mainGrid())
        return;
    for (int column = 0; column < m_columns; ++column) {
        for (int row = 0; row < m_rows; ++row) {
            CCellItem* cell = mainGrid()->cellAt(column, row);
            // Focus goes along with the selection, so the keyboard continues from this day. An
            // existing selection is not cleared here, which is why doDateChanged() does that
            // first. A date that is not shown changes nothing.
            if (cell && cell->getDateTime().date() == date) {
                cell->setSelected(true);
                cell->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
}

// Labels -------------------------------------------------------------------------------------

void CMonthView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, since the labels are fitted to the cell size that results from
    // the new size.
    CGenericView::resizeEvent(event);
    fitLabels();
}

void CMonthView::fitLabels()
{
    fitHeaderLabels();
    fitMonthNames();
    mainScene()->update(mainScene()->sceneRect());
    headerScene()->update(headerScene()->sceneRect());
    if (allDayGrid())
        allDayScene()->update(allDayScene()->sceneRect());
}

void CMonthView::fitHeaderLabels()
{
    constexpr int kLetterForm = 2;
    fitHeaderTexts(kLetterForm, &almery::dayNameOf);
}

void CMonthView::fitMonthNames()
{
    CCellGrid* grid = mainGrid();
    if (!grid)
        return;
    QList<CCellItem*> edges;
    int widest = 0;
    for (CCellItem* cell : grid->items()) {
        const QDate date = cell->getDateTime().date();
        if (!isMonthEdge(date))
            continue;
        edges.append(cell);
        const QString label =
            almery::longMonthName(date.month()) + u' ' + QString::number(date.day());
        widest = std::max(widest, QFontMetrics(cell->font()).horizontalAdvance(label));
    }
    // One decision for all labels, made from the widest one, so long and short names never mix in
    // a grid. In cells 100 wide, a widest label of 95 keeps the long names and one of 96 shortens
    // them all.
    const bool longNames = widest < cellSize().width() - kLabelMargin;
    for (CCellItem* cell : edges) {
        const QDate date = cell->getDateTime().date();
        const QString name =
            longNames ? almery::longMonthName(date.month()) : almery::shortMonthName(date.month());
        cell->setText(name + u' ' + QString::number(date.day()), textHeight());
    }
}

// Scrolling ----------------------------------------------------------------------------------

void CMonthView::onScrollAction(int action)
{
    m_lastScrollValue = m_scrollBar->value();
    // The result is not needed here, because the bar carries out its own step after this signal.
    extendScrollRange(action);
}

bool CMonthView::extendScrollRange(int action)
{
    if (!m_scrollBar)
        return false;
    const int value = m_scrollBar->value();
    // At an end of the bar the range grows by one and the value follows, so scrolling never stops.
    // A step back at minimum 0 makes both the minimum and the value -1. False tells the caller
    // that the step is already done; doScrollView() must not add another.
    if (value == m_scrollBar->minimum() && action == QAbstractSlider::SliderSingleStepSub) {
        m_scrollBar->setMinimum(m_scrollBar->minimum() - 1);
        m_scrollBar->setValue(m_scrollBar->minimum());
        return false;
    }
    if (value == m_scrollBar->maximum() && action == QAbstractSlider::SliderSingleStepAdd) {
        m_scrollBar->setMaximum(m_scrollBar->maximum() + 1);
        m_scrollBar->setValue(m_scrollBar->maximum());
        return false;
    }
    return true;
}

void CMonthView::doScrollView(bool up)
{
    if (!m_scrollBar)
        return;
    // Recorded before either branch can change the value, since setValue() leads to
    // onScrollValueChanged(), which subtracts it.
    m_lastScrollValue = m_scrollBar->value();
    const int action =
        up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    if (extendScrollRange(action))
        m_scrollBar->setValue(m_scrollBar->value() + (up ? -1 : 1));
}

void CMonthView::wheelEvent(QWheelEvent* event)
{
    // Only the direction counts: each wheel event moves one week, however large its angle.
    doScrollView(event->angleDelta().y() > 0);
}

void CMonthView::onScrollValueChanged(int value)
{
    // The difference is in weeks: going from 49 to 51 gives 2, which moves the range on by 14
    // days.
    m_weekDelta = value - m_lastScrollValue;
    if (m_weekDelta == 0 || !mainGrid())
        return;
    const QDate monthBefore(m_currentDate.year(), m_currentDate.month(), 1);
    // The new range starts from the dates in the cells, not from m_rangeStart and m_rangeEnd,
    // because these may hold a single day while the grid shows six weeks.
    m_rangeStart = mainGrid()->cellAt(0, 0)->getDateTime().date().addDays(7 * m_weekDelta);
    m_rangeEnd =
        mainGrid()->cellAt(kColumns - 1, kRows - 1)->getDateTime().date().addDays(7 * m_weekDelta);
    m_currentDate = m_selectedDate = CGraphicModel::displayDateForWeek(m_rangeStart, m_rangeEnd);
    m_lastScrollValue = value;
    populateView();
    // Other views hear of scrolling only when the month changes, and the year is compared too.
    // Steps within a month stay silent.
    if (QDate(m_currentDate.year(), m_currentDate.month(), 1) != monthBefore)
        emit Sig_viewScrolled(MonthView, midnight(m_currentDate));
}

// Dates --------------------------------------------------------------------------------------

void CMonthView::doDateChanged(QDate new_date)
{
    m_weekDelta = 0;
    m_currentDate = m_selectedDate = new_date;
    // The range is the first of the month alone, so the grid is laid out from the month and not
    // from the chosen day.
    m_rangeStart = m_rangeEnd = QDate(new_date.year(), new_date.month(), 1);
    populateView();
    if (mainGrid()) {
        // The cells on display are marked at once. handleEventsEnumerated() selects the same date
        // again after its rebuild, from m_selectedDate.
        mainScene()->clearSelection();
        selectDate(new_date);
    }
}

void CMonthView::doSilentDateChanged(QDateTime dt)
{
    takeDateKeepingRange(dt.date(), m_rangeStart, m_rangeEnd);
}

void CMonthView::handleOtherViewScrolled(GraphicViews)
{
    // Only the range is moved to the current date; nothing is drawn until populateView() next
    // runs.
    m_rangeStart = m_rangeEnd = m_currentDate;
}

void CMonthView::updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                            QDateTime newEnd, int offset)
{
    writeEntryBack(entry, newStart, newEnd, offset, true);
}
