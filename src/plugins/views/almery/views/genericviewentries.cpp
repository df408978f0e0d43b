// The entries of the shown days, in display order, and the cells and boxes that show them.

#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/entryplacement.h"
#include "almery/views/eventitem.h"
#include "almery/views/genericview.h"

#include <QApplication>

#include <algorithm>

namespace {

constexpr int kCellZStep = 2000;
// The number of all-day entries for which growAllDayBand still adds a line.
constexpr int kMaxGrowingAllDayEntries = 5;

/// What the display order compares, worked out once for each entry: local times are costly to
/// compare again and again.
struct OrderKey
{
    bool allDay;
    // Filled for all-day entries only; timed ones leave it 0.
    qint64 duration;
    // Milliseconds since the epoch for timed entries, 0 for all-day ones.
    qint64 effectiveStart;
};

OrderKey orderKeyOf(const CDefaultCalendarItem& entry)
{
    if (entry.isAllDay())
        return {true, entry.durationSecs(), 0};
    // An entry with an occurrence date-time sorts by it, and any other by its own start.
    const QDateTime occurrence = entry.occurrenceDateTime();
    const QDateTime start = occurrence.isNull() ? entry.startDateTime() : occurrence;
    return {false, 0, start.toMSecsSinceEpoch()};
}

/// Longer all-day entries first, then all-day before timed, then timed by their occurrence.
bool entryLessThan(const OrderKey& a, const OrderKey& b)
{
    // The operands are swapped to sort in descending order: 172800 seconds comes before 86400.
    if (a.allDay && b.allDay)
        return b.duration < a.duration;
    if (a.allDay != b.allDay)
        return a.allDay;
    return a.effectiveStart < b.effectiveStart;
}

/// Sorts the entries stably in display order.
void sortForDisplay(QList<CDefaultCalendarItem>* entries)
{
    // Each key carries the index of its entry, so the sort moves small pairs instead of whole
    // entries.
    QList<std::pair<OrderKey, qsizetype>> keys;
    keys.reserve(entries->size());
    for (qsizetype i = 0; i < entries->size(); ++i)
        keys.append({orderKeyOf(entries->at(i)), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return entryLessThan(a.first, b.first); });
    // Each index occurs once among the keys, so no entry is moved from twice.
    QList<CDefaultCalendarItem> sorted;
    sorted.reserve(entries->size());
    for (const auto& key : keys)
        sorted.append(std::move((*entries)[key.second]));
    *entries = std::move(sorted);
}

} // namespace

// The whole output list is sorted, including what it held before, but only the new entries are
// counted: with 2 entries present and 3 for the day, it sorts 5 and returns 3.
int CGenericView::entriesForDay(const QDateTime& day, QList<CDefaultCalendarItem>* out) const
{
    if (!out)
        return 0;
    // The map is keyed by Julian day number; a day without a key gives an empty list, and 0 is
    // returned.
    const QList<CDefaultCalendarItem> entries = m_dayEntries.value(int(day.date().toJulianDay()));
    out->append(entries);
    sortForDisplay(out);
    return int(entries.size());
}

// Timed entries ----------------------------------------------------------------------------

void CGenericView::prepareTimeCells(int column, QDate day, bool inCurrentMonth)
{
    for (int row = 0; row < m_rows; ++row) {
        CCellItem* cell = m_mainGrid->cellAt(column, row);
        cell->setBottomSeparator(true);
        cell->setAlternateSeparator(row % 2 == 1);
        // Earlier rows lie above later ones, so a box reaching down from its first row is not
        // covered by the cells below. With 48 rows, row 0 gets 96000 and row 47 gets 2000.
        cell->setZValue((m_rows - row) * kCellZStep);
        cell->setVerticalStacking(false);
        cell->setText(QString(), 0);
        cell->setEntryList(&m_entryList);
        // With 30-minute rows, row 19 stands for minute 570, which is 09:30.
        cell->setDateTime(QDateTime(day, timeFromMinutes(m_minutes * row)));
        cell->setEnabled(true);
        cell->setFlag(QGraphicsItem::ItemIsSelectable, true);
        cell->setFlag(QGraphicsItem::ItemIsFocusable, true);
        cell->setInCurrentMonth(inCurrentMonth);
    }
}

void CGenericView::prepareAllDayCell(int column, QDate day, qreal z, bool inCurrentMonth)
{
    CCellItem* band = m_allDayGrid->cellAt(column, 0);
    band->setZValue(z);
    band->setVerticalStacking(true);
    band->setText(QString(), 0);
    band->setEntryList(&m_entryList);
    band->setDateTime(midnight(day));
    band->setEnabled(true);
    band->setFlag(QGraphicsItem::ItemIsSelectable, false);
    band->setFlag(QGraphicsItem::ItemIsFocusable, false);
    band->setInCurrentMonth(inCurrentMonth);
}

void CGenericView::placeTimedEntries(int column, QDate day,
                                     const QList<CDefaultCalendarItem>& entries,
                                     const EntryItemMaker& make)
{
    struct Placed
    {
        int row;
        int span;
        // Points into the caller's list, which has to stay unchanged until the boxes are made.
        const CDefaultCalendarItem* entry;
    };
    QList<Placed> placed;
    for (const CDefaultCalendarItem& entry : entries) {
        if (entry.isAllDay())
            continue;
        const almery::TimedPlacement placement = almery::timedPlacement(entry, day);
        int span = slotsSpanned(placement.from, placement.to);
        // A span of more slots than a day has is measured again, from the entry's start to the
        // last second of that start's date.
        if (span > slotsPerDay()) {
            const QDateTime start = almery::occurrenceStart(entry);
            span = slotsSpanned(start, QDateTime(start.date(), QTime(23, 59, 59)));
        }
        placed.append({almery::slotOf(placement.start, m_minutes), span, &entry});
    }
    // Rows are filled from the top, so that a box keeps the slot it took in its first row.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.row < b.row; });
    for (const Placed& box : placed) {
        CCellItem* cell = m_mainGrid->cellAt(column, box.row);
        // An entry whose row lies outside the grid gets no box.
        if (!cell)
            continue;
        CEventItem* item = make(*box.entry, cell);
        item->setSizeFactors(1.0, box.span);
        const int slot = cell->addEntry(item);
        // The first cell chooses the slot and the later rows reuse it, so the box keeps one lane.
        // A box at row 4 with span 3 continues in rows 5 and 6; one that would run past the last
        // row stops there.
        for (int next = box.row + 1; next <= box.row + box.span - 1 && next < m_rows; ++next)
            m_mainGrid->cellAt(column, next)->addContinuation(item, slot);
    }
}

// Boxes ---------------------------------------------------------------------------------------

CEventItem* CGenericView::makeEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell,
                                        int mode, const QString& text)
{
    auto* item = new CEventItem(QRectF(0, 0, cell.rect().width(), entryLineHeight()), nullptr);
    connectEntryItem(item);
    item->setEntry(entry);
    item->setDisplayMode(mode);
    item->setText(text, entryLineHeight());
    item->setDisplayDateTime(cell.getDateTime());
    item->setRounded(true);
    item->setGradient(true);
    // The cells hold a pointer to this same list, given to them by prepareTimeCells and
    // prepareAllDayCell.
    m_entryList.append(item);
    return item;
}

// The span must end inside the row, since the cells are used without a null check. From column 2
// with span 3 the box continues in columns 3 and 4, or in 1 and 0 when right to left.
int CGenericView::addSpanningEntry(CCellGrid& grid, int column, int row, CEventItem* item, int span)
{
    const int slot = grid.cellAt(column, row)->addEntry(item);
    const int direction = QApplication::isRightToLeft() ? -1 : 1;
    for (int i = 1; i < span; ++i)
        grid.cellAt(column + direction * i, row)->addContinuation(item, slot);
    return slot;
}

qreal CGenericView::spanningZ(int column, int columns)
{
    // For 7 columns, left to right gives 14000 for column 0 down to 2000 for column 6; right to
    // left gives 2000 up to 14000, because spans then run towards lower columns.
    return QApplication::isRightToLeft() ? column * kCellZStep + kCellZStep
                                         : (columns - column) * kCellZStep;
}

// Expects one call per entry with a count starting at 1: the fifth entry still adds a line, the
// sixth leaves the height as it is.
void CGenericView::growAllDayBand(int entries)
{
    if (entries <= kMaxGrowingAllDayEntries)
        m_allDayHeight += m_allDayLineHeight;
}

// Rebuilding ----------------------------------------------------------------------------------

QPoint CGenericView::selectedCellPosition() const
{
    // Stays (-1, -1) when nothing is selected or the main grid does not exist yet. A position,
    // unlike a cell pointer, remains usable after the grid is rebuilt.
    QPoint selected = kUnset;
    if (const QList<CCellItem*> cells = selectedCells(); !cells.isEmpty() && m_mainGrid)
        m_mainGrid->findCell(cells.first(), selected.rx(), selected.ry());
    return selected;
}

void CGenericView::reselectOrScrollToDefaultHour(QPoint position)
{
    // A position that the rebuilt grid no longer has also gives null, and so ends in the scroll to
    // the default hour.
    CCellItem* cell = position.x() >= 0 ? m_mainGrid->cellAt(position.x(), position.y()) : nullptr;
    if (cell) {
        cell->setSelected(true);
        cell->setFocus(Qt::OtherFocusReason);
    } else {
        scrollToDefaultHour();
    }
}

void CGenericView::writeEntryBack(CDefaultCalendarItem entry, const QDateTime& newStart,
                                  const QDateTime& newEnd, int offset, bool byDate)
{
    if (!m_model)
        return;
    if (byDate) {
        // Only dates are compared here, so a move within the same day counts as no change and the
        // model is not called.
        if (entry.startDateTime().date() == newStart.date()
            && entry.endDateTime().date() == newEnd.date())
            return;
        // An entry from 09:00 to 10:00 on the 1st, moved to the 3rd, still runs from 09:00 to
        // 10:00, whatever times the new date-times carry.
        entry.setStartDateTime(QDateTime(newStart.date(), entry.startDateTime().time()));
        entry.setEndDateTime(QDateTime(newEnd.date(), entry.endDateTime().time()));
    } else {
        if (entry.startDateTime() == newStart && entry.endDateTime() == newEnd)
            return;
        entry.setStartDateTime(newStart);
        entry.setEndDateTime(newEnd);
    }
    m_model->updateItem(entry, offset);
}
