#pragma once

#include "almery/model/defaultcalendaritem.h"
#include "almery/model/graphicviews.h"

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CCellGrid;
class CCellItem;
class CDateGrid;
class CEventCollector;
class CEventItem;
class CGenericItem;
class CGraphicModel;
class CGraphicView;
class CResizeItem;
class CSeparator;
class QGraphicsScene;
class QTimer;

/// The base of the calendar pages drawn on graphics scenes: the header pane, the all-day pane,
/// the separator and the main pane stacked top to bottom, their grids of cells, the binding to the
/// layout model, the background collection of the shown days' entries, and the keyboard and mouse
/// gestures that every page shares.
///
/// A page rebuilds in two steps: `populateView` builds the grids and starts the collector; when it
/// is done, `handleEventsEnumerated` places the entries on the GUI thread.
class CGenericView : public QWidget
{
    Q_OBJECT

public:
    explicit CGenericView(QWidget* parent);
    ~CGenericView() override;

    /// Binds the layout model, which is not owned, and populates.
    virtual void setModel(CGraphicModel* model);
    CGraphicModel* model() const { return m_model; }
    virtual void populateView() = 0;
    /// 1 month, 2 week, 3 day, 0 the mini months.
    virtual int viewType() const { return 0; }
    virtual int entryLineHeight() const { return 0; }
    virtual void doScrollView(bool up) = 0;
    virtual void handleOtherViewScrolled(GraphicViews view) = 0;
    virtual void handleEventsEnumerated() {}
    /// Writes a moved or stretched entry back; `offset` is a move's shift in seconds, 0 for a
    /// stretch.
    virtual void updateItemFromSpecificView(CDefaultCalendarItem entry, QDateTime newStart,
                                            QDateTime newEnd, int offset);

    void connectEntryItem(CEventItem* item);

    QList<CCellItem*> selectedCells() const;
    QList<CDefaultCalendarItem> selectedEntries() const;
    CCellItem* hoveredCell() const;
    CGenericItem* itemUnderCursor() const;
    QList<CCellItem*> cellsInRect(const QRectF& rect, bool main) const;
    void clearSelections();
    /// The row of the date in the six weeks the model lays out for its month; -1 when not there.
    int weekRowOf(QDate date) const;
    /// The six weeks that the model lays out for the days from `from` to `to`.
    CDateGrid intervalGrid(QDate from, QDate to) const;
    /// Appends the collected entries of the day in display order; returns how many it appended.
    int entriesForDay(const QDateTime& day, QList<CDefaultCalendarItem>* out) const;

    /// 1 to 60.
    void setMinutes(int minutes);
    int minutes() const { return m_minutes; }
    int slotsPerDay() const;
    int slotsSpanned(const QDateTime& start, const QDateTime& end) const;
    static QTime timeFromMinutes(int minutes);
    void scrollToDefaultHour();

    bool isSelectorMode() const { return m_selectorMode; }
    bool isBusy() const { return m_busy; }
    QDate currentDate() const { return m_currentDate; }
    QDate selectedDate() const { return m_selectedDate; }

    QSize cellSize() const;
    QSize rowHeaderCellSize() const;
    QSize columnHeaderCellSize() const;
    QSize allDayCellSize() const;
    double allDayContentHeight() const;
    QPointF cellPosition(int column, int row) const;
    QPointF rowHeaderPosition(int column, int row) const;
    QPointF columnHeaderPosition(int column, int row) const;
    QPointF allDayPosition(int column, int row) const;

    CCellGrid* mainGrid() const { return m_mainGrid.get(); }
    CCellGrid* rowHeaderGrid() const { return m_rowHeaderGrid.get(); }
    CCellGrid* headerGrid() const { return m_headerGrid.get(); }
    CCellGrid* allDayGrid() const { return m_allDayGrid.get(); }
    QGraphicsScene* mainScene() const { return m_mainScene; }
    QGraphicsScene* headerScene() const { return m_headerScene; }
    QGraphicsScene* allDayScene() const { return m_allDayScene; }
    CGraphicView* mainPane() const { return m_mainPane; }
    CGraphicView* headerPane() const { return m_headerPane; }
    CGraphicView* allDayPane() const { return m_allDayPane; }
    CSeparator* separator() const { return m_separator; }
    int allDayHeight() const { return m_allDayHeight; }

    /// Right to left, or a language whose script needs taller lines.
    static bool usesTallText();
    /// The installation's language; read from the registry again only after it has been written.
    static QString languageSetting();
    /// The view kind that the last `doActivated` announced, shared by all views.
    static int activeView();

signals:
    void Sig_graphicItemActivated(CDefaultCalendarItem item);
    void Sig_graphicSelectionChanged();
    void Sig_newEventTriggered(QDateTime dt);
    void Sig_cellDoubleClicked(QDateTime dt);
    void ImportEvents(const QList<QString>* a_FilePathList);
    void Sig_requestContextMenu(QPoint f, bool hasSelectedItems, QDateTime dt, QDateTime d2);
    void Sig_CellSelectedByKeyboard(QDateTime dt);
    void Sig_ScrollView(bool up);
    void Sig_ShowView(QDateTime dt, GraphicViews view);
    void Sig_setTitleText(QString txt);
    void Sig_viewScrolled(GraphicViews view, QDateTime dt);
    void Sig_viewActivatedWithDate(GraphicViews view, QDateTime dt);
    void Sig_newEventForDates(QDateTime startDate, QDateTime endDate);
    void Sig_cellDatetimeSelected(GraphicViews view, QDateTime dt);

public slots:
    virtual void doDateChanged(QDate new_date);
    virtual void doActivated(GraphicViews view);
    virtual void onOtherViewScrolled(GraphicViews view, QDateTime dt);
    virtual void doSilentDateChanged(QDateTime dt);

    void doPendingEventsTimer();
    void doFirstDayOftheWeekChanged();
    void doDataChanged();
    void doItemActivated(CDefaultCalendarItem item);
    void doSelectionChanged(CDefaultCalendarItem item);
    void doDeselected(CDefaultCalendarItem item);
    void doDeselectedTuimeout();
    void onScrollView(bool up);
    void onSeparatorMoved(int dy);
    void onMoreActivated(QDateTime dt);
    void doGlobalSelectionChanged();
    void doEventsEnumerated();

protected:
    /// The date at 00:00 local time.
    static QDateTime midnight(QDate date);
    /// The first day of the week that holds the date, by the first-day-of-the-week setting.
    static QDate weekStart(QDate date);
    /// The height of header and day labels in the month and week views: taller for scripts that
    /// need it.
    static int textHeight();

    void buildCellGrid(int rows, int columns, int kind);
    void buildRowHeader(int width, int count, const QList<QString>& labels, int kind);
    void buildColumnHeader(int height, int count, const QList<QString>& labels, int kind,
                           const CDateGrid& dates);
    void buildAllDayRow(int count);
    /// The day and week pages' grids, emptied: an all-day row over a column of time rows for each
    /// of the `days`.
    void buildTimeGrid(int days);
    /// The column of hours beside the time rows of the day and week pages.
    void buildTimeLabels();
    /// Sets each column header's text in the longest of the forms 0 to `lastForm` that lets
    /// every header fit.
    void fitHeaderTexts(int lastForm, const std::function<QString(QDate, int)>& textOf);
    /// Empties the grids, then the scenes, without selection signals on the way.
    void clearScenes();
    /// Lays the panes and cells out for the present size, as a resize would.
    void layOut();
    /// Lays out until the boxes that share rows agree on their width.
    void settleLayout();
    /// Returns true, and schedules one later population, while a collection runs; the caller
    /// holds the collector lock.
    bool deferPopulate();
    /// Readies the time rows of `column` for the entries of `day`: separators, stacking order,
    /// date-times and selection.
    void prepareTimeCells(int column, QDate day, bool inCurrentMonth);
    /// Readies the all-day cell of `column` for the entries of `day`; it takes no selection.
    void prepareAllDayCell(int column, QDate day, qreal z, bool inCurrentMonth);
    /// A box for the entry in `cell`, as wide as the cell and shown at its date-time, connected to
    /// the view and kept in its entry list.
    CEventItem* makeEntryItem(const CDefaultCalendarItem& entry, const CCellItem& cell, int mode,
                              const QString& text);
    /// Adds the box to the cell at (`column`, `row`) of `grid` and continues it over the next
    /// `span` - 1 cells of the row in reading order; returns the slot it took.
    int addSpanningEntry(CCellGrid& grid, int column, int row, CEventItem* item, int span);
    /// The stacking value of a cell of a row of `columns` days: spans run from the day they start
    /// in over the later days, which must not cover them.
    static qreal spanningZ(int column, int columns);
    /// The all-day band of the day and week pages grows by a line for each of its first entries;
    /// `entries` counts the one just placed.
    void growAllDayBand(int entries);
    using EntryItemMaker = std::function<CEventItem*(const CDefaultCalendarItem&, CCellItem*)>;
    /// Puts the day's timed entries into the time rows of `column`, each from the row in which it
    /// starts and over the rows it covers; `make` creates each box for its first cell.
    void placeTimedEntries(int column, QDate day, const QList<CDefaultCalendarItem>& entries,
                           const EntryItemMaker& make);
    /// The grid position of the first selected cell of the main grid; (-1, -1) without one.
    QPoint selectedCellPosition() const;
    /// Selects the cell at `position` again after a rebuild; without one, scrolls to the default
    /// hour.
    void reselectOrScrollToDefaultHour(QPoint position);
    /// Writes a moved or stretched entry back through the model unless nothing changed. With
    /// `byDate` only its dates change, and it keeps its times of day.
    void writeEntryBack(CDefaultCalendarItem entry, const QDateTime& newStart,
                        const QDateTime& newEnd, int offset, bool byDate);
    /// Selects the date without a repopulation; it becomes the current date only when the range
    /// from `rangeStart` to `rangeEnd` does not show it.
    void takeDateKeepingRange(QDate date, QDate rangeStart, QDate rangeEnd);
    /// Day and week pages: half-hour rows under an all-day band, with a scroll bar as needed.
    void useTimeRows();

    /// Starts the collection of the days from `from` to `to` into the day maps.
    void startCollector(const QDateTime& from, const QDateTime& to, int maxPerDay, bool busyOnly);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int m_rows = 0;
    int m_columns = 0;
    int m_headerCount = 0;
    int m_rowHeaderCount = 0;
    int m_rowHeaderWidth = 0;
    int m_headerHeight = 0;
    int m_allDayLineHeight = 0;
    int m_allDayHeight = 0;

    QList<CEventItem*> m_entryList;
    QDate m_currentDate;
    QDate m_selectedDate;
    int m_defaultScrollPosition = 350;
    bool m_scrollToHourAllowed = true;
    std::optional<int> m_keptScrollValue;
    bool m_shownBefore = false;
    bool m_selectorMode = false;
    bool m_busy = false;
    QMap<int, bool> m_dayFlags;
    QMap<int, QList<CDefaultCalendarItem>> m_dayEntries;
    QMutex m_collectorLock;

private:
    /// A time slot's length where a range of selected cells ends: the day and week pages end a
    /// range half an hour after its last cell.
    static constexpr int kHalfHourSecs = 1800;
    /// Marks a point or a cell that is not set.
    static constexpr QPoint kUnset{-1, -1};
    static bool isSet(QPoint point) { return point != kUnset; }
    static bool isEntry(const CGenericItem* item);
    static bool isCell(const CGenericItem* item);

    void createPanes();
    void connectCell(CCellItem* cell, bool withMore);
    void disconnectCells(QGraphicsScene* scene);
    void resetGrid(std::unique_ptr<CCellGrid>& grid, QMutex& lock, int rows, int columns);
    /// The room that the panes keep for a vertical scroll bar, and how far the all-day and main
    /// scenes are indented while theirs is hidden.
    struct ScrollBarRoom
    {
        int allowance = 0;
        int allDayIndent = 0;
        int mainIndent = 0;
        bool allDayBarShown = false;
    };
    /// The place of a cell of a row of `columns` cells of `size` that starts beside the row
    /// header; right to left, the row is mirrored: column 0 rightmost, the row header on the right.
    QPointF besideRowHeader(int column, int row, int columns, QSize size) const;
    void showSeparator(bool shown);
    ScrollBarRoom scrollBarRoom() const;
    void layOutAllDayPane(const ScrollBarRoom& room);
    void layOutMainAndHeader(const ScrollBarRoom& room);
    /// Header, all-day pane, separator and main pane, top to bottom.
    void stackPanes();
    void placeCells(CCellGrid* grid, QSize (CGenericView::*size)() const,
                    QPointF (CGenericView::*position)(int, int) const, bool allDay);
    void stopCollector();
    /// Allows the scroll to the default hour again, and brings back the scroll position that a
    /// change of the entries kept.
    void restoreKeptScrollValue();
    /// The day and week pages, whose rows are the time slots of a day.
    bool isTimeView() const;
    /// The earliest and latest date-times of the selected cells; there must be one.
    std::pair<QDateTime, QDateTime> selectedCellRange() const;

    // Keyboard, hover and mouse.
    void handleHover(QPoint position);
    bool handleToolTip(QHelpEvent* event);
    bool testEntryHandles(QPoint position, CEventItem* item);
    CCellItem* cellOfEntryItem(CEventItem* item) const;
    bool cellsDiffer(CCellItem* first, CCellItem* second, bool horizontal) const;
    bool canExtendTo(CEventItem* item) const;
    void updateItemFromView(const QDateTime& origin, const QRectF& ghost, bool main,
                            const CDefaultCalendarItem& entry);
    void moveItemFromView(const QDateTime& origin, const CDefaultCalendarItem& entry);
    QPoint pointerCell(QPoint position) const;
    void selectRange(QPoint from, QPoint to);
    /// Shift and a press in the main area with an anchor set: the range from the anchor.
    void shiftPressAt(QPoint position, bool onEntry, bool onCell);
    /// A plain press on an entry box: the start of a drag out, or of the gesture that hovering
    /// armed.
    void pressEntryAt(QPoint position);
    void createGhost();
    void removeGhost();
    /// A drag takes the release: the entry that the press gave the mouse to keeps it until this.
    void releaseMouseGrabs();
    void requestContextMenu(QMouseEvent* event, CGenericItem* item, bool inMain);
    /// A key while cells are selected, or Escape: a new entry, or the selection cleared and
    /// moved by an arrow key.
    void keyOnSelectedCells(QKeyEvent* event, const QList<QGraphicsItem*>& selected, bool inMain);
    bool moveSelectionByKey(QKeyEvent* event, QGraphicsItem* first);
    void stepMiniMonthDate(CCellItem* cell, int key);
    /// An arrow key led from `cell` to (`column`, `row`), outside the grid.
    void stepOutOfGrid(CCellItem* cell, int column, int row);
    void stepToCell(CCellItem* cell, int column, int row);
    /// Starts dragging the selected entries out once the pointer has gone far enough.
    void dragOutFrom(QPoint position);
    /// Selects the cells from the anchor to the one under the pointer.
    void extendRangeTo(QPoint position);
    void stepGhostResize(QPoint position);
    void stepGhostMove();
    void finishResize();
    void finishMove();
    bool inAllDayBand(QPoint position) const;
    bool inMainArea(QPoint position) const;
    /// In the column of hours or week numbers, which is on the right when mirrored.
    bool inRowHeader(QPoint position) const;

    static int s_activeView;

    QGraphicsScene* m_mainScene = nullptr;
    QGraphicsScene* m_headerScene = nullptr;
    QGraphicsScene* m_allDayScene = nullptr;
    QMutex m_mainGridLock;
    QMutex m_rowHeaderGridLock;
    QMutex m_headerGridLock;
    QMutex m_allDayGridLock;
    std::unique_ptr<CCellGrid> m_mainGrid;
    std::unique_ptr<CCellGrid> m_rowHeaderGrid;
    std::unique_ptr<CCellGrid> m_headerGrid;
    std::unique_ptr<CCellGrid> m_allDayGrid;
    CGraphicModel* m_model = nullptr;
    CGraphicView* m_mainPane = nullptr;
    CGraphicView* m_headerPane = nullptr;
    CGraphicView* m_allDayPane = nullptr;
    CSeparator* m_separator = nullptr;
    bool m_resizeEntries = true;

    bool m_moveArmed = false;
    bool m_moving = false;
    bool m_onMoveHandle = false;
    bool m_resizeArmed = false;
    bool m_resizing = false;
    bool m_onSideEdge = false;
    bool m_onBottomEdge = false;
    bool m_movedSincePress = false;
    QPoint m_lastDragPoint{-1, -1};
    QPoint m_lowestDragPoint{-1, -1};
    QPointer<CEventItem> m_pressedEntry;
    CResizeItem* m_ghost = nullptr;
    CCellItem* m_lastHoveredCell = nullptr;
    QPoint m_pressPoint{-1, -1};
    QPoint m_anchorCell{-1, -1};

    QTimer* m_deselectTimer = nullptr;
    int m_minutes = 60;
    QPointer<CEventCollector> m_collector;
    bool m_pendingPopulate = false;
    QMutex m_pendingLock;
    std::unique_ptr<QTimer> m_pendingTimer;
};
