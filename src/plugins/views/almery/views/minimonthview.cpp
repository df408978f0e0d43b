/*
 * Shows six weeks around a month as day cells and turns clicks and keys on them into date signals.
 * populateView() starts collecting entries for the days shown, and handleEventsEnumerated()
 * rebuilds the grid and gives each cell its date and marks; in selector mode the first calls the
 * second directly and nothing is collected. m_currentDate decides which month is shown and
 * m_selectedDate which day is marked. A click takes effect only once the double-click interval has
 * passed without a second one.
 */
#include "almery/views/minimonthview.h"

#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/graphicview.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTimer>

// Shared by all instances: doViewChanged() on one of them changes what announcedView() returns for
// the whole program.
int CMiniMonthView::s_announcedView = 0;

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 7;
constexpr int kWeekNumberWidth = 15;
constexpr int kDayLabelHeight = 16;

/// The kinds of the navigator's and of the selector's cells.
struct FormKinds
{
    int cell;
    int header;
    int weekNumbers;
};
constexpr FormKinds kNavigatorKinds{1, 6, 7};
constexpr FormKinds kSelectorKinds{2, 8, 9};

int headerHeight()
{
    return CGenericView::usesTallText() ? 22 : 20;
}

} // namespace

CMiniMonthView::CMiniMonthView(QWidget* parent)
    : CGenericView(parent)
{
    m_currentDate = m_selectedDate = QDate::currentDate();
    for (QWidget* pane : {static_cast<QWidget*>(mainPane()), static_cast<QWidget*>(headerPane()),
                          static_cast<QWidget*>(allDayPane())})
        pane->setProperty(corvix::kThemeRole, QStringLiteral("almery.subnavigation"));
    connect(this, &CGenericView::Sig_CellSelectedByKeyboard, this,
            &CMiniMonthView::doCellActivatedByKeyBoard);
    m_clickTimer = new QTimer(this);
    connect(m_clickTimer, &QTimer::timeout, this, &CMiniMonthView::doDoubleClickTimeout,
            Qt::DirectConnection);
}

CMiniMonthView::~CMiniMonthView()
{
    m_clickTimer->stop();
    delete m_clickTimer;
}

int CMiniMonthView::announcedView()
{
    return s_announcedView;
}

int CMiniMonthView::cellKind() const
{
    return (m_selectorMode ? kSelectorKinds : kNavigatorKinds).cell;
}

void CMiniMonthView::buildHeaders(const CDateGrid& dates)
{
    const FormKinds& kinds = m_selectorMode ? kSelectorKinds : kNavigatorKinds;
    QStringList letters;
    model()->dayLetters(&letters);
    buildColumnHeader(headerHeight(), kColumns, letters, kinds.header, CDateGrid(0, 0));
    if (!m_showWeekNumbers)
        return;
    QList<QString> weeks;
    // Each week takes its number from the date in column 0 of its row.
    for (int row = 0; row < kRows; ++row)
        weeks.append(QString::number(CGraphicModel::weekNumber(dates.dateAt(0, row))));
    buildRowHeader(kWeekNumberWidth, kRows, weeks, kinds.weekNumbers);
}

void CMiniMonthView::populateView()
{
    if (!model())
        return;
    if (m_selectorMode) {
        handleEventsEnumerated();
        return;
    }
    QMutexLocker locker(&m_collectorLock);
    if (deferPopulate())
        return;
    // The grid is built here only when there is none, so that headers and layout have something to
    // work on while entries are collected. The cells get their dates later, in
    // handleEventsEnumerated().
    if (!mainGrid() || m_rows == 0 || m_columns == 0) {
        clearScenes();
        buildCellGrid(kRows, kColumns, cellKind());
    }
    CDateGrid dates(kRows, kColumns);
    model()->fillMonthGrid(&dates, m_currentDate);
    // The range runs from the first to the last cell, 42 days including those of the neighbouring
    // months. One entry a day is enough, since a cell shows only whether it has any.
    startCollector(midnight(dates.dateAt(0, 0)), midnight(dates.dateAt(kColumns - 1, kRows - 1)), 1,
                   true);
    buildHeaders(dates);
    layOut();
}

void CMiniMonthView::handleEventsEnumerated()
{
    if (!model()) {
        m_busy = false;
        return;
    }
    clearScenes();
    buildCellGrid(kRows, kColumns, cellKind());
    CDateGrid dates(kRows, kColumns);
    model()->fillMonthGrid(&dates, m_currentDate);
    buildHeaders(dates);
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row)
            prepareCell(mainGrid()->cellAt(column, row), dates.dateAt(column, row), row);
    }
    layOut();
    // In selector mode the mark set by prepareCell() stands alone. Otherwise it is replaced here
    // by the day or the whole week, which needs every cell to have its date already.
    if (!m_selectorMode)
        highlight(m_selectedDate, weekViewActive());
    m_busy = false;
}

void CMiniMonthView::prepareCell(CCellItem* cell, QDate date, int row)
{
    const QDateTime day = midnight(date);
    // The mark is only ever switched on, never off. That works because handleEventsEnumerated()
    // builds new cells before each pass.
    if (model()->hasEventsForDay(day))
        cell->setHasEntries(true);
    cell->setDateTime(day);
    cell->setEnabled(true);
    cell->setFlag(QGraphicsItem::ItemIsSelectable, true);
    cell->setFlag(QGraphicsItem::ItemIsFocusable, true);
    cell->setInCurrentMonth(date.month() == m_currentDate.month());
    if (date == m_selectedDate)
        cell->setSelected(true);
    cell->setText(QString::number(date.day()), kDayLabelHeight);
    cell->setBottomEdge(row == kRows - 1);
    cell->setUnderlined(date == QDate::currentDate());
}

void CMiniMonthView::highlight(QDate date, bool week)
{
    if (week)
        highlightWeek(date);
    else
        highlightDay(date);
}

void CMiniMonthView::highlightDay(QDate date)
{
    if (!mainGrid() || !model())
        return;
    CDateGrid dates(kRows, kColumns);
    model()->fillIntervalGrid(&dates, m_currentDate, m_currentDate);
    int column = -1;
    int row = -1;
    // The old selection is cleared only once the date is found, so a date outside the grid leaves
    // the present mark alone. Unlike highlightWeek(), this does not change m_selectedDate.
    if (dates.findDate(date, &column, &row)) {
        mainScene()->clearSelection();
        if (CCellItem* cell = mainGrid()->cellAt(column, row))
            cell->setSelected(true);
    }
    update();
}

void CMiniMonthView::highlightWeek(QDate date)
{
    if (!mainGrid())
        return;
    m_selectedDate = date;
    const QDate first = weekStart(date);
    const QDate last = first.addDays(kColumns - 1);
    // Each cell is set or unset by its own date, so no clearing is needed first, and a week that
    // crosses the end of a month is marked on both sides. For a week starting on the 6th, the
    // cells of the 6th to the 12th are selected.
    for (CCellItem* cell : mainGrid()->items()) {
        const QDate day = cell->getDateTime().date();
        cell->setSelected(day >= first && day <= last);
    }
    update();
}

void CMiniMonthView::doScrollView(bool) {}

void CMiniMonthView::handleOtherViewScrolled(GraphicViews view)
{
    emit Sig_autoPopulated(midnight(m_currentDate));
    populateView();
    highlight(m_currentDate, view == WeekView);
}

void CMiniMonthView::doViewChanged(GraphicViews view)
{
    s_announcedView = view;
}

void CMiniMonthView::doMonthChanged(int month, int year)
{
    // Within the month already shown nothing happens, which keeps the current day. Another month
    // starts at its first day.
    if (month != m_currentDate.month() || year != m_currentDate.year())
        doDateChanged(QDate(year, month, 1));
}

void CMiniMonthView::doCellActivatedByKeyBoard(QDateTime dt)
{
    const QDate date = dt.date();
    emit Sig_dayChanged(date);
    if (weekViewActive()) {
        highlightWeek(date);
        CDateGrid dates(kRows, kColumns);
        // The row sent out counts in the grid of the new date's month, which need not be the month
        // still on display.
        model()->fillMonthGrid(&dates, date);
        int column = -1;
        int row = -1;
        if (dates.findDate(date, &column, &row))
            emit Sig_weekChanged(row);
    } else {
        highlightDay(date);
    }
    emit Sig_autoPopulated(dt);
}

void CMiniMonthView::doActivatedWithDate(GraphicViews view, QDateTime dt)
{
    highlight(dt.date(), view == WeekView);
}

void CMiniMonthView::doDateTimeSelectectedFromCell(GraphicViews view, QDateTime dt)
{
    // Stored before highlighting, because highlightDay() does not store it and the next rebuild
    // marks the day from this field.
    m_selectedDate = dt.date();
    highlight(dt.date(), view == WeekView);
    emit Sig_silentDateChanged(dt);
}

void CMiniMonthView::mouseReleaseEvent(QMouseEvent* event)
{
    CGenericView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A second left release within the interval cancels the pending click, so a double click sends
    // none of the signals of doDoubleClickTimeout(). The first release only starts the timer.
    if (m_clickPending) {
        m_clickTimer->stop();
        m_clickPending = false;
        return;
    }
    m_clickPending = true;
    m_clickTimer->start(QApplication::doubleClickInterval());
}

void CMiniMonthView::doDoubleClickTimeout()
{
    // The timer is not a single-shot one and would fire again after every interval unless stopped
    // here.
    m_clickTimer->stop();
    m_clickPending = false;
    // The selection is read when the interval ends, not when the button was released, so it is the
    // state at this moment that counts.
    const QList<CCellItem*> cells = selectedCells();
    if (cells.isEmpty())
        return;
    CCellItem* cell = cells.first();
    const QDateTime dt = cell->getDateTime();
    if (cell->isInCurrentMonth()) {
        if (weekViewActive()) {
            highlightWeek(dt.date());
            int column = -1;
            int row = -1;
            if (mainGrid()->findCell(cell, column, row) && row >= 0 && row <= 6)
                emit Sig_weekChanged(row);
        } else {
            highlightDay(dt.date());
            emit Sig_dayChanged(dt.date());
        }
    } else {
        // For a day of a neighbouring month the day is announced first and the week after it,
        // because the row from weekRowOf() refers to the grid of that day's month and not to the
        // one shown here.
        emit Sig_dayChanged(dt.date());
        if (weekViewActive())
            emit Sig_weekChanged(weekRowOf(dt.date()));
    }
    emit Sig_autoPopulated(dt);
    emit Sig_silentDateChanged(dt);
}
