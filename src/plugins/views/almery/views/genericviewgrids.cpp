// The grids of cells that the pages build: the main grid, the row and column headers and the
// all-day row, each in its scene.

#include "almery/model/layout/dategrid.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/genericview.h"

#include <QFontMetrics>
#include <QGraphicsScene>

namespace {

// Fills the scenes with cells and records each cell in a grid, so that other code can find it by
// column and row. A rebuild starts with clearScenes(), which empties the grids before it deletes
// the cells they point to; the build methods then make a new grid and add cells to the scene and
// the grid together. The main cells and the row header share the main scene, while the column
// header and the all-day row have their own. A count of zero makes no new grid and no cells.
constexpr int kHeaderLabelHeight = 20;
constexpr int kAllDayCellKind = 10;
constexpr qreal kHeaderZ = 100000;
constexpr int kTimeCellKind = 0;
constexpr int kTimeLabelWidth = 40;
constexpr int kTimeLabelKind = 4;
constexpr int kLabelMargin = 4;

} // namespace

// The lock covers the replacement alone; the callers put the cells in after it has been released.
// Rows come first here, whereas setItem() takes the column first, so a header of seven columns is
// made with 1, 7 and filled with i, 0.
void CGenericView::resetGrid(std::unique_ptr<CCellGrid>& grid, QMutex& lock, int rows, int columns)
{
    QMutexLocker locker(&lock);
    grid = std::make_unique<CCellGrid>(rows, columns);
}

// Both signals are tied to the same activation, and Qt calls connections in the order they were
// made, so the new-event signal goes out before the double-click signal.
void CGenericView::connectCell(CCellItem* cell, bool withMore)
{
    connect(cell, &CCellItem::Sig_cellActivated, this, &CGenericView::Sig_newEventTriggered);
    connect(cell, &CCellItem::Sig_cellActivated, this, &CGenericView::Sig_cellDoubleClicked);
    if (withMore)
        connect(cell, &CCellItem::Sig_showMoreClicked, this, &CGenericView::onMoreActivated);
}

void CGenericView::buildCellGrid(int rows, int columns, int kind)
{
    m_rows = rows;
    m_columns = columns;
    if (rows > 0 && columns > 0)
        resetGrid(m_mainGrid, m_mainGridLock, rows, columns);
    if (!m_mainGrid)
        return;
    const QSize size = cellSize();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            auto* cell = new CCellItem(QRectF(0, 0, size.width(), size.height()), nullptr);
            connectCell(cell, true);
            cell->setPos(cellPosition(column, row));
            cell->setKind(kind);
            m_mainScene->addItem(cell);
            m_mainGrid->setItem(column, row, cell);
        }
    }
}

void CGenericView::buildRowHeader(int width, int count, const QList<QString>& labels, int kind)
{
    m_rowHeaderWidth = width;
    m_rowHeaderCount = count;
    if (count > 0)
        resetGrid(m_rowHeaderGrid, m_rowHeaderGridLock, count, 1);
    if (!m_rowHeaderGrid)
        return;
    const QSize size = rowHeaderCellSize();
    for (int i = 0; i < count; ++i) {
        auto* cell = new CCellItem(QRectF(0, 0, size.width(), size.height()), nullptr);
        cell->setPos(rowHeaderPosition(0, i));
        // Rows without a label get their number: with three labels for five rows, the last two
        // show 4 and 5. A label that is present but blank stays blank, which buildTimeLabels()
        // relies on.
        cell->setText(i < labels.size() ? labels[i] : QString::number(i + 1), width);
        cell->setKind(kind);
        m_mainScene->addItem(cell);
        m_rowHeaderGrid->setItem(0, i, cell);
    }
}

void CGenericView::buildColumnHeader(int height, int count, const QList<QString>& labels, int kind,
                                     const CDateGrid& dates)
{
    m_headerHeight = height;
    m_headerCount = count;
    if (count > 0)
        resetGrid(m_headerGrid, m_headerGridLock, 1, count);
    if (!m_headerGrid)
        return;
    const QSize size = columnHeaderCellSize();
    // The dates are used only if they form one row with a column for each header cell. Otherwise
    // the cells carry an invalid date-time, and fitHeaderTexts() then passes a null date to its
    // callback.
    const bool dated = dates.columns() == count && dates.rows() == 1;
    for (int i = 0; i < count; ++i) {
        auto* cell = new CCellItem(QRectF(0, 0, size.width(), size.height()), nullptr);
        cell->setPos(columnHeaderPosition(i, 0));
        cell->setText(QString::number(i + 1), kHeaderLabelHeight);
        cell->setKind(kind);
        cell->setDateTime(dated ? midnight(dates.dateAt(i, 0)) : QDateTime());
        if (i < labels.size())
            cell->setText(labels[i], height);
        cell->setZValue(kHeaderZ);
        m_headerScene->addItem(cell);
        m_headerGrid->setItem(i, 0, cell);
        cell->setFlag(QGraphicsItem::ItemIsSelectable, false);
        cell->setFlag(QGraphicsItem::ItemIsFocusable, false);
    }
}

void CGenericView::buildAllDayRow(int count)
{
    if (count > 0)
        resetGrid(m_allDayGrid, m_allDayGridLock, 1, count);
    if (!m_allDayGrid)
        return;
    const QSize size = allDayCellSize();
    for (int i = 0; i < count; ++i) {
        auto* cell = new CCellItem(QRectF(0, 0, size.width(), size.height()), nullptr);
        connectCell(cell, false);
        cell->setPos(allDayPosition(i, 0));
        cell->setKind(kAllDayCellKind);
        cell->setText(QStringLiteral("0"), 0);
        cell->setKeepOverflowingEntries(true);
        m_allDayScene->addItem(cell);
        m_allDayGrid->setItem(i, 0, cell);
    }
}

void CGenericView::buildTimeGrid(int days)
{
    // Clearing comes first because it deletes whatever the scenes hold, new cells included.
    clearScenes();
    m_allDayHeight = 0;
    buildAllDayRow(days);
    buildCellGrid(slotsPerDay(), days, kTimeCellKind);
}

void CGenericView::buildTimeLabels()
{
    QList<QString> labels;
    for (int row = 0; row < slotsPerDay(); ++row) {
        const QTime time = timeFromMinutes(minutes() * row);
        // Times off the full hour still add an entry, which keeps label and row index in step.
        // With slots of 30 minutes, row 18 reads 09:00 and row 19 is blank.
        labels.append(time.minute() == 0 ? time.toString(QStringLiteral("hh:mm")) : QString());
    }
    buildRowHeader(kTimeLabelWidth, int(labels.size()), labels, kTimeLabelKind);
}

// Tries the text forms from 0 upwards and stops at the first whose widest text fits, so the
// columns share one form. With a column width of 100 the limit is 96: a widest text of 120 in form
// 0 fails and 80 in form 1 ends the search. If none fits, the last form stays.
void CGenericView::fitHeaderTexts(int lastForm, const std::function<QString(QDate, int)>& textOf)
{
    if (!m_headerGrid)
        return;
    for (int form = 0; form <= lastForm; ++form) {
        int widest = 0;
        for (CCellItem* cell : m_headerGrid->items()) {
            const QString text = textOf(cell->getDateTime().date(), form);
            cell->setText(text, cell->labelHeight());
            widest = std::max(widest, QFontMetrics(cell->font()).horizontalAdvance(text));
        }
        if (widest <= columnHeaderCellSize().width() - kLabelMargin)
            break;
    }
}

void CGenericView::disconnectCells(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items()) {
        if (auto* cell = dynamic_cast<CCellItem*>(item))
            cell->disconnect(this);
    }
}

void CGenericView::clearScenes()
{
    // The ghost may sit in one of these scenes, and scene->clear() would delete it and leave
    // m_ghost pointing at freed memory.
    removeGhost();
    m_lastHoveredCell = nullptr;
    // The grids would point at deleted cells, and a scene reports each deselection as it goes.
    for (auto [grid, lock] : {std::pair(&m_mainGrid, &m_mainGridLock),
                              std::pair(&m_rowHeaderGrid, &m_rowHeaderGridLock),
                              std::pair(&m_headerGrid, &m_headerGridLock),
                              std::pair(&m_allDayGrid, &m_allDayGridLock)}) {
        QMutexLocker locker(lock);
        grid->reset();
    }
    m_entryList.clear();
    for (QGraphicsScene* scene : {m_mainScene, m_headerScene, m_allDayScene}) {
        const QSignalBlocker blocker(scene);
        // Disconnecting first keeps signals sent by a cell during its destruction from reaching
        // this view.
        disconnectCells(scene);
        scene->clear();
    }
}
