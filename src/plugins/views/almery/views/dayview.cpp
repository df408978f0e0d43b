#include "almery/views/dayview.h"

#include "almery/model/calendartexts.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/eventitem.h"
#include "almery/views/graphicview.h"

namespace {

constexpr int kAllDayLineHeight = 24;
constexpr int kMinutesPerSlot = 30;
constexpr int kRowLabelWidth = 40;
constexpr int kEntryLineHeight = 20;
constexpr int kMaxEntriesPerDay = 20;
constexpr int kMaxGrowingAllDayEntries = 5;
constexpr int kTimeCellKind = 0;
constexpr int kRowLabelKind = 4;
constexpr int kCellZStep = 2000;

} // namespace

CDayView::CDayView(QWidget* parent)
    : CGenericView(parent)
{
    m_allDayLineHeight = kAllDayLineHeight;
    m_allDayHeight = 0;
    m_currentDate = m_selectedDate = QDate::currentDate();
    setMinutes(kMinutesPerSlot);
    mainPane()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CDayView::entryLineHeight() const
{
    return kEntryLineHeight;
}

void CDayView::buildDay()
{
    clearScenes();
    m_allDayHeight = 0;
    buildAllDayRow(1);
    buildCellGrid(slotsPerDay(), 1, kTimeCellKind);
}

void CDayView::buildRowLabels()
{
    QList<QString> labels;
    for (int row = 0; row < slotsPerDay(); ++row) {
        const QTime time = timeFromMinutes(minutes() * row);
        labels.append(time.minute() == 0 ? time.toString(QStringLiteral("hh:mm")) : QString());
    }
    buildRowHeader(kRowLabelWidth, int(labels.size()), labels, kRowLabelKind);
}

void CDayView::populateView()
{
    if (activeView() != DayView)
        return;
    QMutexLocker locker(&m_collectorLock);
    if (deferPopulate())
        return;
    m_busy = true;
    if (!mainGrid() || m_rows == 0 || m_columns == 0)
        buildDay();
    if (!model()) {
        m_busy = false;
        return;
    }
    emit Sig_setTitleText(almery::localDateText(m_currentDate, false));
    buildRowLabels();
    layOut();
    const QDateTime day = midnight(m_currentDate);
    startCollector(day, day, kMaxEntriesPerDay, false);
}

void CDayView::handleEventsEnumerated()
{
    QPoint selected(-1, -1);
    if (const QList<CCellItem*> cells = selectedCells(); !cells.isEmpty() && mainGrid())
        mainGrid()->findCell(cells.first(), selected.rx(), selected.ry());
    m_entryList.clear();
    if (!model()) {
        m_busy = false;
        return;
    }
    emit Sig_setTitleText(almery::localDateText(m_currentDate, false));
    buildDay();
    buildRowLabels();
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
                              return newEntryItem(entry, cell->rect().width(), cell->getDateTime());
                          });
    }
    settleLayout();

    if (CCellItem* cell = mainGrid()->cellAt(selected.x(), selected.y());
        cell && selected.x() >= 0) {
        cell->setSelected(true);
        cell->setFocus(Qt::OtherFocusReason);
    } else {
        scrollToDefaultHour();
    }
    m_busy = false;
}

void CDayView::prepareCells(int column)
{
    prepareAllDayCell(column, m_currentDate, (m_columns - column) * kCellZStep, true);
    prepareTimeCells(column, m_currentDate, true);
}

CEventItem* CDayView::newEntryItem(const CDefaultCalendarItem& entry, qreal width,
                                   const QDateTime& display)
{
    auto* item = new CEventItem(QRectF(0, 0, width, kEntryLineHeight), nullptr);
    connectEntryItem(item);
    item->setEntry(entry);
    item->setDisplayMode(CEventItem::DayBox);
    item->setText(entry.shortText(), kEntryLineHeight);
    item->setDisplayDateTime(display);
    item->setRounded(true);
    item->setGradient(true);
    m_entryList.append(item);
    return item;
}

void CDayView::placeAllDayEntry(const CDefaultCalendarItem& entry, int column, int* allDayCount)
{
    ++*allDayCount;
    if (*allDayCount <= kMaxGrowingAllDayEntries)
        m_allDayHeight += m_allDayLineHeight;
    CCellItem* band = allDayGrid()->cellAt(column, 0);
    CEventItem* item = newEntryItem(entry, band->rect().width(), band->getDateTime());
    item->setSizeFactors(1.0, 1.0);
    band->addEntry(item);
}

void CDayView::doScrollView(bool up)
{
    const QDate previous = m_currentDate;
    const CCellItem* first = mainGrid() ? mainGrid()->cellAt(0, 0) : nullptr;
    const QDate shown = first ? first->getDateTime().date() : m_currentDate;
    m_currentDate = m_selectedDate = shown.addDays(up ? -1 : 1);
    populateView();
    if (m_currentDate != previous)
        emit Sig_viewScrolled(DayView, midnight(m_currentDate));
}

void CDayView::handleOtherViewScrolled(GraphicViews) {}

void CDayView::updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                          QDateTime newEnd, int offsetSecs)
{
    if (!model())
        return;
    if (!entry.isAllDay()) {
        if (entry.startDateTime() == newStart && entry.endDateTime() == newEnd)
            return;
        entry.setStartDateTime(newStart);
        entry.setEndDateTime(newEnd);
        model()->updateItem(entry, offsetSecs);
        return;
    }
    if (entry.startDateTime().date() == newStart.date()
        && entry.endDateTime().date() == newEnd.date())
        return;
    entry.setStartDateTime(QDateTime(newStart.date(), entry.startDateTime().time()));
    entry.setEndDateTime(QDateTime(newEnd.date(), entry.endDateTime().time()));
    model()->updateItem(entry, offsetSecs);
}
