// Sizes and places of the panes and cells, and the time slots of the day and week pages.

#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/genericview.h"
#include "almery/views/graphicview.h"
#include "almery/views/separator.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

namespace {

// Computes where panes, scenes and cells go, and converts between minutes and time slots. A resize
// or a moved separator leads to layOut, which first sizes the panes and scene rectangles, then
// derives the cell sizes from those rectangles, and finally stacks the panes by their heights.
// That order matters, since each stage reads what the one before it has set. The all-day height is
// shared state: the separator changes it, and the layout limits it to the window.
constexpr int kSeparatorHeight = 12;
constexpr int kPixelsPerSlot = 25;
constexpr int kDefaultScrollBarAllowance = 11;
constexpr int kDefaultMainIndent = 5;
constexpr int kScrollMargin = 50;
constexpr int kAllDayLineHeight = 24;
constexpr int kMinutesPerTimeRow = 30;

} // namespace

// Geometry -----------------------------------------------------------------------------------

QSize CGenericView::cellSize() const
{
    if (m_rows == 0 || m_columns == 0)
        return {0, 0};
    // The fraction is cut off: 706 pixels over 7 columns give cells of 100, and 6 pixels stay
    // unused.
    return QSize(int((m_mainScene->width() - m_rowHeaderWidth) / m_columns),
                 int(m_mainScene->height() / m_rows));
}

QSize CGenericView::rowHeaderCellSize() const
{
    if (m_rowHeaderCount == 0)
        return {0, 0};
    // Built from the rounded cell height and not from the scene, so the labels stay in line with
    // the rows. 48 rows of 25 pixels shared by 24 labels give 50 each.
    return QSize(m_rowHeaderWidth, cellSize().height() * m_rows / m_rowHeaderCount);
}

QSize CGenericView::columnHeaderCellSize() const
{
    if (m_headerCount == 0)
        return {0, 0};
    return QSize(cellSize().width() * m_columns / m_headerCount, m_headerHeight);
}

double CGenericView::allDayContentHeight() const
{
    // Until every place in the band is filled, the content counts as having no height. After that
    // the fullest cell decides: 3 entries at 24 pixels a line need 72.
    if (!m_allDayGrid
        || m_allDayGrid->itemCount() < m_allDayGrid->rowCount() * m_allDayGrid->columnCount())
        return 0;
    int most = 0;
    for (const CCellItem* cell : m_allDayGrid->items())
        most = std::max(most, cell->entryCount());
    return double(most) * m_allDayLineHeight;
}

QSize CGenericView::allDayCellSize() const
{
    // Before the main grid has columns there is nothing to divide.
    if (!m_allDayGrid || m_columns == 0)
        return {0, 0};
    // A cell fills the band but never gets lower than the content. With 72 pixels of content, a
    // band of 40 gives cells of 72 and a band of 100 gives cells of 100.
    return QSize(int((m_allDayScene->width() - m_rowHeaderWidth) / m_columns),
                 std::max(int(allDayContentHeight()), m_allDayHeight));
}

// Right to left, the row header sits on the right, so the columns are mirrored and start at 0
// without its width. With 7 columns of 100 and a header of 60, column 2 lies at 260, or at 400
// when mirrored.
QPointF CGenericView::besideRowHeader(int column, int row, int columns, QSize size) const
{
    if (QApplication::isRightToLeft())
        return QPointF((columns - column - 1) * size.width(), row * size.height());
    return QPointF(column * size.width() + m_rowHeaderWidth, row * size.height());
}

QPointF CGenericView::cellPosition(int column, int row) const
{
    return besideRowHeader(column, row, m_columns, cellSize());
}

QPointF CGenericView::rowHeaderPosition(int column, int row) const
{
    const QSize size = rowHeaderCellSize();
    // The mirror formula is written for a single column: column 0 ends exactly at the right edge
    // of the scene.
    if (QApplication::isRightToLeft())
        return QPointF(m_mainScene->width() - m_rowHeaderWidth + (1 - column - 1) * size.width(),
                       row * size.height());
    return QPointF(column * size.width(), row * size.height());
}

QPointF CGenericView::columnHeaderPosition(int column, int row) const
{
    return besideRowHeader(column, row, m_headerCount, columnHeaderCellSize());
}

QPointF CGenericView::allDayPosition(int column, int row) const
{
    const int columns = m_allDayGrid ? m_allDayGrid->columnCount() : 0;
    return besideRowHeader(column, row, columns, allDayCellSize());
}

// Layout -------------------------------------------------------------------------------------

void CGenericView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The size is worked out once for the whole grid and the position for each cell. Both come in as
// member pointers, so one loop serves all four grids. Places without a cell are skipped.
void CGenericView::placeCells(CCellGrid* grid, QSize (CGenericView::*size)() const,
                              QPointF (CGenericView::*position)(int, int) const, bool allDay)
{
    if (!grid || grid->itemCount() == 0)
        return;
    const QSize cell = (this->*size)();
    for (int column = 0; column < grid->columnCount(); ++column) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            CCellItem* item = grid->cellAt(column, row);
            if (!item)
                continue;
            // Passed on ahead of setRect, so the flag already holds when the cell changes size.
            if (allDay)
                item->setResizeEntries(m_resizeEntries);
            item->setRect(QRectF(0, 0, cell.width(), cell.height()));
            item->setPos((this->*position)(column, row));
        }
    }
}

void CGenericView::layOut()
{
    if (!m_mainScene)
        return;
    // The separator is settled first because both the all-day pane and the main pane subtract its
    // height.
    showSeparator(bool(m_allDayGrid));
    const ScrollBarRoom room = scrollBarRoom();
    m_headerPane->resize(width(), m_headerHeight);
    layOutAllDayPane(room);
    layOutMainAndHeader(room);
    placeCells(m_mainGrid.get(), &CGenericView::cellSize, &CGenericView::cellPosition, false);
    placeCells(m_headerGrid.get(), &CGenericView::columnHeaderCellSize,
               &CGenericView::columnHeaderPosition, false);
    placeCells(m_allDayGrid.get(), &CGenericView::allDayCellSize, &CGenericView::allDayPosition,
               true);
    placeCells(m_rowHeaderGrid.get(), &CGenericView::rowHeaderCellSize,
               &CGenericView::rowHeaderPosition, false);
    stackPanes();

    m_mainScene->update(m_mainScene->sceneRect());
    if (m_allDayGrid)
        m_allDayScene->update(m_allDayScene->sceneRect());
}

void CGenericView::showSeparator(bool shown)
{
    if (shown) {
        m_separator->show();
        m_separator->resize(width(), kSeparatorHeight);
    } else {
        // A hidden widget still reports its old height, which the other panes would go on
        // subtracting, so it is shrunk to nothing as well.
        m_separator->resize(0, 0);
        m_separator->hide();
    }
}

// Finds the width that all scenes give up so that their columns line up, whichever pane has a
// scroll bar. If only the main bar shows and is 16 wide, the allowance is 16, the all-day indent 8
// and the main indent 0. QGraphicsView centres a smaller scene by default, and starting the scene
// rectangle at half the allowance cancels that shift.
CGenericView::ScrollBarRoom CGenericView::scrollBarRoom() const
{
    const QScrollBar* allDayBar = m_allDayPane->verticalScrollBar();
    const QScrollBar* mainBar = m_mainPane->verticalScrollBar();
    ScrollBarRoom room;
    room.allDayBarShown = allDayBar->isVisible();
    const bool mainBarShown = mainBar->isVisible();
    room.allowance = room.allDayBarShown ? allDayBar->width() : 0;
    if (mainBarShown && mainBar->width() > room.allowance)
        room.allowance = mainBar->width();
    room.allDayIndent = room.allDayBarShown ? 0 : room.allowance / 2;
    room.mainIndent = mainBarShown ? 0 : room.allowance / 2;
    // The time rows are taller than the pane: their bar comes and goes, and the grid keeps its
    // width for it.
    if (room.allowance == 0 && isTimeView()) {
        room.allowance = kDefaultScrollBarAllowance;
        room.mainIndent = kDefaultMainIndent;
    }
    return room;
}

void CGenericView::layOutAllDayPane(const ScrollBarRoom& room)
{
    if (!m_allDayGrid) {
        // The main pane and stackPanes use this pane's height, so it has to become 0 when there is
        // no band.
        m_allDayPane->resize(0, 0);
        return;
    }
    const int separatorHeight = m_separator->height();
    // The limited value is stored, so a band squeezed by a small window does not grow back by
    // itself. With a window height of 600, a separator of 12 and a header of 40, the limit is 548.
    // The outer max covers windows too low for even those two.
    m_allDayHeight =
        std::max(0, std::min(m_allDayHeight, height() - separatorHeight - m_headerHeight));
    const double content = allDayContentHeight();
    // Content taller than the band needs a scroll bar, which takes up the allowance, so no indent
    // is wanted.
    const int indent = m_allDayHeight < content ? 0 : room.allDayIndent;
    m_allDayPane->resize(width(), std::max(0, m_allDayHeight));
    // This is the vertical counterpart of the indent. A band of 100 with 72 of content leaves 28,
    // and the scene rectangle starts at 14.
    const int spare = std::max(0, m_allDayHeight - int(content));
    const int left =
        QApplication::isRightToLeft() && !room.allDayBarShown ? indent - room.allowance : indent;
    m_allDayScene->setSceneRect(left, spare / 2, m_allDayPane->width() - room.allowance, content);
}

void CGenericView::layOutMainAndHeader(const ScrollBarRoom& room)
{
    // Takes whatever height the other three leave, so they must have their sizes by now.
    m_mainPane->resize(width(), std::max(0, height() - m_headerPane->height()
                                                - m_allDayPane->height() - m_separator->height()));
    // Time pages have a fixed height and scroll: 48 slots of 25 pixels make 1200. Other pages fit
    // the pane.
    const int mainHeight = isTimeView() ? slotsPerDay() * kPixelsPerSlot : m_mainPane->height();
    m_mainScene->setSceneRect(room.mainIndent, 0, m_mainPane->width() - room.allowance, mainHeight);
    // Written as a difference because halving rounds down: an allowance of 11 gives 5 from left to
    // right and -6 from right to left.
    const int headerLeft =
        QApplication::isRightToLeft() ? room.allowance / 2 - room.allowance : room.allowance / 2;
    m_headerScene->setSceneRect(headerLeft, 0, m_headerPane->width() - room.allowance,
                                m_headerPane->height());
}

void CGenericView::stackPanes()
{
    m_headerPane->move(0, 0);
    m_allDayPane->move(0, m_headerPane->height());
    m_separator->move(0, m_headerPane->height() + m_allDayPane->height());
    m_mainPane->move(0, m_headerPane->height() + m_allDayPane->height() + m_separator->height());
}

// Each pass reads the scroll bars before it resizes the panes, so a bar that appears or vanishes
// in one pass is only counted in the next.
void CGenericView::settleLayout()
{
    // Boxes that share rows take their common width from the rows laid out before them.
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses; ++pass)
        layOut();
}

// A QWidget subclass has to draw PE_Widget itself for a style sheet background to appear.
void CGenericView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CGenericView::onSeparatorMoved(int dy)
{
    if (!m_allDayGrid)
        return;
    // Only the lower bound is kept here; layOutAllDayPane applies the upper one during the layout
    // that follows.
    m_allDayHeight = std::max(0, m_allDayHeight + dy);
    // The cells see this flag as false during these passes only. It must be set back afterwards,
    // or later layouts would pass on false too.
    m_resizeEntries = false;
    settleLayout();
    m_resizeEntries = true;
}

// Time slots ---------------------------------------------------------------------------------

void CGenericView::setMinutes(int minutes)
{
    // The value becomes a divisor in slotsPerDay and slotsSpanned, so it must not be 0. Callers
    // have to keep to the range themselves, because the check is compiled out when assertions are
    // off.
    Q_ASSERT_X(minutes >= 1 && minutes <= 60, "CGenericView::setMinutes(int min)",
               "Min is not a valid or accepted fraction of an hour in minutes");
    m_minutes = minutes;
}

int CGenericView::slotsPerDay() const
{
    constexpr int kMinutesPerDay = 1440;
    const int count = kMinutesPerDay / m_minutes;
    // A last, shorter slot counts as a whole one: 30 minutes give 48 slots, while 50 minutes give
    // 28 and a remainder, so 29.
    return count * m_minutes < kMinutesPerDay ? count + 1 : count;
}

int CGenericView::slotsSpanned(const QDateTime& start, const QDateTime& end) const
{
    qint64 seconds = start.secsTo(end);
    const int minute = start.time().minute();
    // Extends the span back to the start of the slot. With 30-minute slots, 10:15 to 11:00 grows
    // from 45 to 60 minutes and covers 2 slots.
    if (minute > 0 && minute < m_minutes)
        seconds += minute * 60;
    const qint64 slotSeconds = m_minutes * 60;
    const qint64 count = seconds / slotSeconds;
    // Rounds up, so 40 minutes from 10:00 take 2 slots. Equal times on a slot boundary take none.
    return int(count * slotSeconds < seconds ? count + 1 : count);
}

// Expects 0 to 1439: 90 gives 01:30, while 1440 would give hour 24, which is an invalid QTime.
QTime CGenericView::timeFromMinutes(int minutes)
{
    return QTime(minutes / 60, minutes % 60, 0, 0);
}

void CGenericView::scrollToDefaultHour()
{
    if (!m_rowHeaderGrid || !m_scrollToHourAllowed || !isTimeView())
        return;
    // The rectangle is as large as the pane, so a full page from the default position down is
    // asked for, not just a single line.
    m_mainPane->ensureVisible(
        QRectF(0, m_defaultScrollPosition, m_mainPane->width(), m_mainPane->height()),
        kScrollMargin, kScrollMargin);
}

// Sets values without laying anything out, so the new row height and the closed band show only
// after the next layOut.
void CGenericView::useTimeRows()
{
    m_allDayLineHeight = kAllDayLineHeight;
    m_allDayHeight = 0;
    setMinutes(kMinutesPerTimeRow);
    m_mainPane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool CGenericView::isTimeView() const
{
    // Type 0 is the one that moveSelectionByKey steps by date; like the month page, it has no time
    // rows.
    return viewType() != MonthView && viewType() != 0;
}
