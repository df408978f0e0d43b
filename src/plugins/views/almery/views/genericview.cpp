#include "almery/views/genericview.h"

#include "almery/model/layout/dategrid.h"
#include "almery/model/layout/eventcollector.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/views/cellgrid.h"
#include "almery/views/cellitem.h"
#include "almery/views/entryplacement.h"
#include "almery/views/eventitem.h"
#include "almery/views/graphicview.h"
#include "almery/views/languagesetting.h"
#include "almery/views/resizeitem.h"
#include "almery/views/separator.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

int CGenericView::s_activeView = 0;

namespace {

constexpr int kSeparatorHeight = 12;
constexpr int kDeselectDelayMs = 100;
constexpr int kPixelsPerSlot = 25;
constexpr int kHeaderLabelHeight = 20;
constexpr int kAllDayCellKind = 10;
constexpr qreal kHeaderZ = 100000;
constexpr int kDefaultScrollBarAllowance = 11;
constexpr int kDefaultMainIndent = 5;
constexpr int kScrollMargin = 50;

/// What the display order compares, worked out once for each entry: local times are costly to
/// compare again and again.
struct OrderKey
{
    bool allDay;
    qint64 duration;
    qint64 effectiveStart;
};

OrderKey orderKeyOf(const CDefaultCalendarItem& entry)
{
    if (entry.isAllDay())
        return {true, entry.durationSecs(), 0};
    const QDateTime occurrence = entry.occurrenceDateTime();
    const QDateTime start = occurrence.isNull() ? entry.startDateTime() : occurrence;
    return {false, 0, start.toMSecsSinceEpoch()};
}

/// Longer all-day entries first, then all-day before timed, then timed by their occurrence.
bool entryLessThan(const OrderKey& a, const OrderKey& b)
{
    if (a.allDay && b.allDay)
        return b.duration < a.duration;
    if (a.allDay != b.allDay)
        return a.allDay;
    return a.effectiveStart < b.effectiveStart;
}

/// Sorts the entries stably in display order.
void sortForDisplay(QList<CDefaultCalendarItem>* entries)
{
    QList<std::pair<OrderKey, qsizetype>> keys;
    keys.reserve(entries->size());
    for (qsizetype i = 0; i < entries->size(); ++i)
        keys.append({orderKeyOf(entries->at(i)), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return entryLessThan(a.first, b.first); });
    QList<CDefaultCalendarItem> sorted;
    sorted.reserve(entries->size());
    for (const auto& key : keys)
        sorted.append(std::move((*entries)[key.second]));
    *entries = std::move(sorted);
}

bool isTimeView(int type)
{
    return type != MonthView && type != 0;
}

} // namespace

CGenericView::CGenericView(QWidget* parent)
    : QWidget(parent)
    , m_pendingTimer(std::make_unique<QTimer>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setProperty(corvix::kThemeRole, QStringLiteral("almeryPane"));
    createPanes();

    m_deselectTimer = new QTimer(this);
    connect(m_deselectTimer, &QTimer::timeout, this, &CGenericView::doDeselectedTuimeout);
    connect(m_separator, &CSeparator::Sig_separatorMoved, this, &CGenericView::onSeparatorMoved);
    connect(this, &CGenericView::Sig_ScrollView, this, &CGenericView::onScrollView);
    connect(m_mainScene, &QGraphicsScene::selectionChanged, this,
            &CGenericView::doGlobalSelectionChanged);
    connect(m_allDayScene, &QGraphicsScene::selectionChanged, this,
            &CGenericView::doGlobalSelectionChanged);
}

void CGenericView::createPanes()
{
    m_mainPane = new CGraphicView(this);
    m_headerPane = new CGraphicView(this);
    m_allDayPane = new CGraphicView(this);
    m_separator = new CSeparator(this);
    m_mainPane->setFocusPolicy(Qt::StrongFocus);
    for (CGraphicView* pane : {m_headerPane, m_allDayPane, m_mainPane}) {
        pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pane->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The handles of the entry boxes follow the pointer through hover moves.
        pane->setAttribute(Qt::WA_Hover);
        pane->viewport()->setAttribute(Qt::WA_Hover);
        pane->viewport()->installEventFilter(this);
        auto* scene = new QGraphicsScene(QRectF(0, 0, 0, 0), pane);
        pane->setScene(scene);
    }
    m_allDayPane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mainScene = m_mainPane->scene();
    m_headerScene = m_headerPane->scene();
    m_allDayScene = m_allDayPane->scene();
}

CGenericView::~CGenericView()
{
    m_pendingTimer.reset();
    m_deselectTimer->stop();
    stopCollector();
    m_dayEntries.clear();
    m_dayFlags.clear();
    m_entryList.clear();
    clearScenes();
    if (m_model)
        disconnect(m_model, &CGraphicModel::Sig_dataChanged, this, &CGenericView::doDataChanged);
}

void CGenericView::stopCollector()
{
    QMutexLocker locker(&m_collectorLock);
    if (!m_collector)
        return;
    m_collector->stop();
    m_collector->wait();
    delete m_collector.data();
    m_collector.clear();
}

void CGenericView::setModel(CGraphicModel* model)
{
    m_model = model;
    connect(model, &CGraphicModel::Sig_dataChanged, this, &CGenericView::doDataChanged);
    connect(model, &CGraphicModel::Sig_firstDayOfTheWeekChanged, this,
            &CGenericView::doFirstDayOftheWeekChanged);
    connect(this, &CGenericView::Sig_graphicItemActivated, model, &CGraphicModel::doItemActivated);
    connect(this, &CGenericView::Sig_newEventForDates, model, &CGraphicModel::newEvent);
    populateView();
}

void CGenericView::connectEntryItem(CEventItem* item)
{
    connect(item, &CEventItem::Sig_ItemActivated, this, &CGenericView::doItemActivated);
    connect(item, &CEventItem::Sig_ItemSelected, this, &CGenericView::doSelectionChanged);
    connect(item, &CEventItem::Sig_ItemDeselected, this, &CGenericView::doDeselected);
}

void CGenericView::updateItemFromSpecificView(CDefaultCalendarItem, QDateTime, QDateTime, int) {}

// Grids --------------------------------------------------------------------------------------

void CGenericView::resetGrid(std::unique_ptr<CCellGrid>& grid, QMutex& lock, int rows, int columns)
{
    QMutexLocker locker(&lock);
    grid = std::make_unique<CCellGrid>(rows, columns);
}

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

void CGenericView::disconnectCells(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items()) {
        if (auto* cell = dynamic_cast<CCellItem*>(item))
            cell->disconnect(this);
    }
}

void CGenericView::clearScenes()
{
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
        disconnectCells(scene);
        scene->clear();
    }
}

// Geometry -----------------------------------------------------------------------------------

QSize CGenericView::cellSize() const
{
    if (m_rows == 0 || m_columns == 0)
        return {0, 0};
    return QSize(int((m_mainScene->width() - m_rowHeaderWidth) / m_columns),
                 int(m_mainScene->height() / m_rows));
}

QSize CGenericView::rowHeaderCellSize() const
{
    if (m_rowHeaderCount == 0)
        return {0, 0};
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
    return QSize(int((m_allDayScene->width() - m_rowHeaderWidth) / m_columns),
                 std::max(int(allDayContentHeight()), m_allDayHeight));
}

QPointF CGenericView::cellPosition(int column, int row) const
{
    const QSize size = cellSize();
    if (QApplication::isRightToLeft())
        return QPointF((m_columns - column - 1) * size.width(), row * size.height());
    return QPointF(column * size.width() + m_rowHeaderWidth, row * size.height());
}

QPointF CGenericView::rowHeaderPosition(int column, int row) const
{
    const QSize size = rowHeaderCellSize();
    if (QApplication::isRightToLeft())
        return QPointF(m_mainScene->width() - m_rowHeaderWidth + (1 - column - 1) * size.width(),
                       row * size.height());
    return QPointF(column * size.width(), row * size.height());
}

QPointF CGenericView::columnHeaderPosition(int column, int row) const
{
    const QSize size = columnHeaderCellSize();
    if (QApplication::isRightToLeft())
        return QPointF((m_headerCount - column - 1) * size.width(), row * size.height());
    return QPointF(column * size.width() + m_rowHeaderWidth, row * size.height());
}

QPointF CGenericView::allDayPosition(int column, int row) const
{
    const QSize size = allDayCellSize();
    const int columns = m_allDayGrid ? m_allDayGrid->columnCount() : 0;
    if (QApplication::isRightToLeft())
        return QPointF((columns - column - 1) * size.width(), row * size.height());
    return QPointF(column * size.width() + m_rowHeaderWidth, row * size.height());
}

// Layout -------------------------------------------------------------------------------------

void CGenericView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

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
    const bool rightToLeft = QApplication::isRightToLeft();
    const bool hasAllDay = bool(m_allDayGrid);
    if (hasAllDay) {
        m_separator->show();
        m_separator->resize(width(), kSeparatorHeight);
    } else {
        m_separator->resize(0, 0);
        m_separator->hide();
    }

    const QScrollBar* allDayBar = m_allDayPane->verticalScrollBar();
    const QScrollBar* mainBar = m_mainPane->verticalScrollBar();
    const bool allDayBarShown = allDayBar->isVisible();
    const bool mainBarShown = mainBar->isVisible();
    int allowance = allDayBarShown ? allDayBar->width() : 0;
    if (mainBarShown && mainBar->width() > allowance)
        allowance = mainBar->width();
    int allDayIndent = allDayBarShown ? 0 : allowance / 2;
    int mainIndent = mainBarShown ? 0 : allowance / 2;
    if (allowance == 0 && isTimeView(viewType())) {
        allowance = kDefaultScrollBarAllowance;
        mainIndent = kDefaultMainIndent;
    }

    m_headerPane->resize(width(), m_headerHeight);
    const int separatorHeight = m_separator->height();
    if (hasAllDay) {
        m_allDayHeight =
            std::max(0, std::min(m_allDayHeight, height() - separatorHeight - m_headerHeight));
        const double content = allDayContentHeight();
        if (m_allDayHeight < content)
            allDayIndent = 0;
        m_allDayPane->resize(width(), std::max(0, m_allDayHeight));
        const int spare = std::max(0, m_allDayHeight - int(content));
        const int left = rightToLeft && !allDayBarShown ? allDayIndent - allowance : allDayIndent;
        m_allDayScene->setSceneRect(left, spare / 2, m_allDayPane->width() - allowance, content);
    } else {
        m_allDayPane->resize(0, 0);
    }

    m_mainPane->resize(width(), std::max(0, height() - m_headerPane->height()
                                                - m_allDayPane->height() - separatorHeight));
    const int mainHeight =
        isTimeView(viewType()) ? slotsPerDay() * kPixelsPerSlot : m_mainPane->height();
    m_mainScene->setSceneRect(mainIndent, 0, m_mainPane->width() - allowance, mainHeight);
    const int headerLeft = rightToLeft ? allowance / 2 - allowance : allowance / 2;
    m_headerScene->setSceneRect(headerLeft, 0, m_headerPane->width() - allowance,
                                m_headerPane->height());

    placeCells(m_mainGrid.get(), &CGenericView::cellSize, &CGenericView::cellPosition, false);
    placeCells(m_headerGrid.get(), &CGenericView::columnHeaderCellSize,
               &CGenericView::columnHeaderPosition, false);
    placeCells(m_allDayGrid.get(), &CGenericView::allDayCellSize, &CGenericView::allDayPosition,
               true);
    placeCells(m_rowHeaderGrid.get(), &CGenericView::rowHeaderCellSize,
               &CGenericView::rowHeaderPosition, false);

    m_headerPane->move(0, 0);
    m_allDayPane->move(0, m_headerPane->height());
    m_separator->move(0, m_headerPane->height() + m_allDayPane->height());
    m_mainPane->move(0, m_headerPane->height() + m_allDayPane->height() + separatorHeight);

    m_mainScene->update(m_mainScene->sceneRect());
    if (hasAllDay)
        m_allDayScene->update(m_allDayScene->sceneRect());
}

void CGenericView::settleLayout()
{
    // Boxes that share rows take their common width from the rows laid out before them.
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses; ++pass)
        layOut();
}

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
    m_allDayHeight = std::max(0, m_allDayHeight + dy);
    m_resizeEntries = false;
    settleLayout();
    m_resizeEntries = true;
}

// Queries ------------------------------------------------------------------------------------

QList<CCellItem*> CGenericView::selectedCells() const
{
    QList<CCellItem*> cells;
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        for (QGraphicsItem* item : scene->selectedItems()) {
            if (auto* cell = dynamic_cast<CCellItem*>(item))
                cells.append(cell);
        }
    }
    return cells;
}

QList<CDefaultCalendarItem> CGenericView::selectedEntries() const
{
    QList<CDefaultCalendarItem> entries;
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        if (scene == m_allDayScene && !m_allDayGrid)
            break;
        for (QGraphicsItem* item : scene->selectedItems()) {
            if (auto* entry = dynamic_cast<CEventItem*>(item))
                entries.append(entry->entry());
        }
    }
    return entries;
}

CCellItem* CGenericView::hoveredCell() const
{
    for (QGraphicsScene* scene : {m_allDayScene, m_mainScene}) {
        for (QGraphicsItem* item : scene->items()) {
            auto* cell = dynamic_cast<CCellItem*>(item);
            if (cell && cell->isUnderMouse())
                return cell;
        }
    }
    return nullptr;
}

CGenericItem* CGenericView::itemUnderCursor() const
{
    for (CEventItem* entry : m_entryList) {
        if (entry->isVisible() && entry->isUnderMouse())
            return entry;
    }
    for (QGraphicsScene* scene : {m_mainScene, m_allDayScene}) {
        for (QGraphicsItem* item : scene->items()) {
            auto* generic = dynamic_cast<CGenericItem*>(item);
            if (generic && generic->isUnderMouse())
                return generic;
        }
    }
    return nullptr;
}

QList<CCellItem*> CGenericView::cellsInRect(const QRectF& rect, bool main) const
{
    QList<CCellItem*> cells;
    const auto collect = [&](QGraphicsScene* scene) {
        for (QGraphicsItem* item : scene->items(rect, Qt::IntersectsItemShape)) {
            if (auto* cell = dynamic_cast<CCellItem*>(item))
                cells.append(cell);
        }
    };
    if (main)
        collect(m_mainScene);
    if (cells.isEmpty() && !main)
        collect(m_allDayScene);
    return cells;
}

void CGenericView::clearSelections()
{
    m_mainScene->clearSelection();
    m_allDayScene->clearSelection();
}

int CGenericView::weekRowOf(QDate date) const
{
    CDateGrid grid(6, 7);
    m_model->fillMonthGrid(&grid, date);
    int column = -1;
    int row = -1;
    return grid.findDate(date, &column, &row) ? row : -1;
}

int CGenericView::entriesForDay(const QDateTime& day, QList<CDefaultCalendarItem>* out) const
{
    if (!out)
        return 0;
    const QList<CDefaultCalendarItem> entries = m_dayEntries.value(int(day.date().toJulianDay()));
    out->append(entries);
    sortForDisplay(out);
    return int(entries.size());
}

// Time slots ---------------------------------------------------------------------------------

void CGenericView::setMinutes(int minutes)
{
    Q_ASSERT_X(minutes >= 1 && minutes <= 60, "CGenericView::setMinutes(int min)",
               "Min is not a valid or accepted fraction of an hour in minutes");
    m_minutes = minutes;
}

int CGenericView::slotsPerDay() const
{
    constexpr int kMinutesPerDay = 1440;
    const int count = kMinutesPerDay / m_minutes;
    return count * m_minutes < kMinutesPerDay ? count + 1 : count;
}

int CGenericView::slotsSpanned(const QDateTime& start, const QDateTime& end) const
{
    qint64 seconds = start.secsTo(end);
    const int minute = start.time().minute();
    if (minute > 0 && minute < m_minutes)
        seconds += minute * 60;
    const qint64 slotSeconds = m_minutes * 60;
    const qint64 count = seconds / slotSeconds;
    return int(count * slotSeconds < seconds ? count + 1 : count);
}

QTime CGenericView::timeFromMinutes(int minutes)
{
    return QTime(minutes / 60, minutes % 60, 0, 0);
}

void CGenericView::scrollToDefaultHour()
{
    if (!m_rowHeaderGrid || !m_scrollToHourAllowed || !isTimeView(viewType()))
        return;
    m_mainPane->ensureVisible(
        QRectF(0, m_defaultScrollPosition, m_mainPane->width(), m_mainPane->height()),
        kScrollMargin, kScrollMargin);
}

bool CGenericView::usesTallText()
{
    if (QApplication::isRightToLeft())
        return true;
    const QString language = languageSetting();
    return language.startsWith(u"chi") || language.startsWith(u"tha");
}

QString CGenericView::languageSetting()
{
    static std::unique_ptr<CLanguageSetting> setting;
    const QString path = CLanguageSetting::installationKey();
    if (!setting || setting->path() != path)
        setting = std::make_unique<CLanguageSetting>(path);
    return setting->value();
}

int CGenericView::textHeight()
{
    constexpr int kTextHeight = 20;
    constexpr int kTallTextHeight = 30;
    return usesTallText() ? kTallTextHeight : kTextHeight;
}

QDateTime CGenericView::midnight(QDate date)
{
    return QDateTime(date, QTime(0, 0));
}

QDate CGenericView::weekStart(QDate date)
{
    const int first = CGraphicModel::firstDayOfTheWeek();
    return date.addDays(-((date.dayOfWeek() - first + 7) % 7));
}

int CGenericView::activeView()
{
    return s_activeView;
}

// Timed entries ----------------------------------------------------------------------------

void CGenericView::prepareTimeCells(int column, QDate day, bool inCurrentMonth)
{
    constexpr int kCellZStep = 2000;
    for (int row = 0; row < m_rows; ++row) {
        CCellItem* cell = m_mainGrid->cellAt(column, row);
        cell->setBottomSeparator(true);
        cell->setAlternateSeparator(row % 2 == 1);
        cell->setZValue((m_rows - row) * kCellZStep);
        cell->setVerticalStacking(false);
        cell->setText(QString(), 0);
        cell->setEntryList(&m_entryList);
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
        const CDefaultCalendarItem* entry;
    };
    QList<Placed> placed;
    for (const CDefaultCalendarItem& entry : entries) {
        if (entry.isAllDay())
            continue;
        const almery::TimedPlacement placement = almery::timedPlacement(entry, day);
        int span = slotsSpanned(placement.from, placement.to);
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
        if (!cell)
            continue;
        CEventItem* item = make(*box.entry, cell);
        item->setSizeFactors(1.0, box.span);
        const int slot = cell->addEntry(item);
        for (int next = box.row + 1; next <= box.row + box.span - 1 && next < m_rows; ++next)
            m_mainGrid->cellAt(column, next)->addContinuation(item, slot);
    }
}

// Collector ----------------------------------------------------------------------------------

bool CGenericView::deferPopulate()
{
    if (!m_collector)
        return false;
    QMutexLocker locker(&m_pendingLock);
    m_pendingPopulate = true;
    m_pendingTimer->stop();
    disconnect(m_pendingTimer.get(), &QTimer::timeout, this, &CGenericView::doPendingEventsTimer);
    connect(m_pendingTimer.get(), &QTimer::timeout, this, &CGenericView::doPendingEventsTimer);
    m_pendingTimer->start();
    return true;
}

void CGenericView::startCollector(const QDateTime& from, const QDateTime& to, int maxPerDay,
                                  bool busyOnly)
{
    m_busy = true;
    auto* collector = new CEventCollector(from, to, maxPerDay, m_model, &m_dayEntries, &m_dayFlags,
                                          this, busyOnly);
    m_collector = collector;
    connect(collector, &CEventCollector::Sig_eventsEnumeratingDone, this,
            &CGenericView::doEventsEnumerated);
    collector->start(QThread::InheritPriority);
}

void CGenericView::doPendingEventsTimer()
{
    if (m_collector || !m_pendingTimer)
        return;
    bool pending = false;
    {
        QMutexLocker locker(&m_pendingLock);
        m_pendingTimer->stop();
        pending = std::exchange(m_pendingPopulate, false);
    }
    if (pending)
        populateView();
}

void CGenericView::doEventsEnumerated()
{
    QMutexLocker locker(&m_collectorLock);
    if (m_collector) {
        m_collector->wait();
        delete m_collector.data();
        m_collector.clear();
    }
    handleEventsEnumerated();
    if (isVisible())
        m_shownBefore = true;
    bool pending = false;
    {
        QMutexLocker pendingLocker(&m_pendingLock);
        pending = m_pendingPopulate;
    }
    if (!pending)
        restoreKeptScrollValue();
}

// Slots --------------------------------------------------------------------------------------

void CGenericView::doDateChanged(QDate new_date)
{
    m_currentDate = m_selectedDate = new_date;
    populateView();
}

void CGenericView::doActivated(GraphicViews view)
{
    s_activeView = view;
    if (view != viewType())
        return;
    populateView();
    emit Sig_viewActivatedWithDate(view, midnight(m_selectedDate));
}

void CGenericView::onOtherViewScrolled(GraphicViews view, QDateTime dt)
{
    m_currentDate = m_selectedDate = dt.date();
    if (view != viewType())
        handleOtherViewScrolled(view);
}

void CGenericView::doSilentDateChanged(QDateTime dt)
{
    m_currentDate = m_selectedDate = dt.date();
}

void CGenericView::doDataChanged()
{
    if (isVisible() && m_shownBefore) {
        m_keptScrollValue = m_mainPane->verticalScrollBar()->value();
        m_scrollToHourAllowed = false;
    }
    populateView();
    // The entries are placed when the collection ends; until then the user's scroll position
    // waits, or the placing would scroll to the default hour.
    if (!m_collector)
        restoreKeptScrollValue();
    if (isVisible())
        m_shownBefore = true;
}

void CGenericView::restoreKeptScrollValue()
{
    m_scrollToHourAllowed = true;
    const std::optional<int> value = std::exchange(m_keptScrollValue, std::nullopt);
    if (value && isTimeView(viewType()))
        m_mainPane->verticalScrollBar()->setValue(*value);
}

void CGenericView::doFirstDayOftheWeekChanged()
{
    if (viewType() != MonthView && !m_selectorMode) {
        const QList<CCellItem*> cells = selectedCells();
        if (!cells.isEmpty())
            m_selectedDate = cells.first()->getDateTime().date();
    }
    doDataChanged();
}

void CGenericView::doItemActivated(CDefaultCalendarItem item)
{
    emit Sig_graphicItemActivated(item);
}

void CGenericView::doSelectionChanged(CDefaultCalendarItem)
{
    emit Sig_graphicSelectionChanged();
}

void CGenericView::doDeselected(CDefaultCalendarItem)
{
    if (m_deselectTimer)
        m_deselectTimer->start(kDeselectDelayMs);
}

void CGenericView::doDeselectedTuimeout()
{
    m_deselectTimer->stop();
    if (selectedEntries().isEmpty())
        emit Sig_graphicSelectionChanged();
}

void CGenericView::doGlobalSelectionChanged()
{
    const QList<CCellItem*> cells = selectedCells();
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier;
    if (!cells.isEmpty() && plain) {
        const bool announce = viewType() == s_activeView || m_selectorMode;
        if (CCellItem* last = cells.last(); last && announce)
            emit Sig_cellDatetimeSelected(GraphicViews(viewType()), last->getDateTime());
    }
    emit Sig_graphicSelectionChanged();
}

void CGenericView::onScrollView(bool up)
{
    doScrollView(up);
}

void CGenericView::onMoreActivated(QDateTime dt)
{
    emit Sig_ShowView(dt, DayView);
}
