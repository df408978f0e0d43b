#pragma once

#include "corbane/views/viewsupport.h"
#include "platform/export.h"
#include "styleapi/corvix.h"

#include <QAbstractItemView>
#include <QMap>
#include <QPointer>

#include <functional>
#include <optional>

class CFilterModel;
class QLineEdit;
class QRubberBand;

namespace corbane {
class ThumbnailGroupHeader;
}

/// The picture page of a list container: the rows below the root index as a grid of thumbnails or
/// of ready-made tiles, under a collapsible header for each group while the filter model groups.
///
/// It shows nothing until it is given a thumbnail column.
class KAVREL_EXPORT CThumbnailView : public QAbstractItemView
{
    Q_OBJECT

public:
    static constexpr int sm_iGroupHeaderHeight = 25;
    /// Between items, and around the grid.
    static constexpr int sm_iThumbnailItemMargin = 20;
    /// Between a group header and its first row, and after its last row.
    static constexpr int sm_iHeaderMargin = 10;
    static constexpr int sm_iDropIndicatorWidth = 2;
    /// Drawn for a frame option whose rectangle is the thumbnail square, around and outside it.
    static constexpr QStyle::PrimitiveElement sm_iPE_ThumbnailShadow = corvix::PE_ThumbnailShadow;
    /// The width of that shadow, asked without option and widget.
    static constexpr QStyle::PixelMetric sm_iPM_ThumbnailShadowWidth = corvix::PM_ThumbnailShadow;

    explicit CThumbnailView(QWidget* parent = nullptr);
    ~CThumbnailView() override;

    void setThumbnailColumn(int column) { m_iThumbnailColumn = column; }
    /// Tiles are the items' TilePixmapRole. Either way this switches the text line off.
    void setTilesMode(bool tiles);
    void enableIndexText(bool enable) { m_bIndexText = enable; }
    /// Restricted, small pictures keep their size instead of filling the thumbnail.
    void setRestrictedZoom(bool restricted) { m_bScaleImages = !restricted; }
    void ShowDropIndicator(bool show) { m_bShowDropIndicator = show; }
    void setDragDropShowSelectedItems(bool show) { m_bDragDropShowSelectedItems = show; }

    /// Empty sizes are ignored. The limits are for a zoom control; the view does not enforce them,
    /// but a lower minimum also becomes the size of the thumbnails.
    void setMinThumbSize(const QSize& size);
    void setMaxThumbSize(const QSize& size);
    /// The size at a zoom of 100 percent, from the next zoom on.
    void setRefThumbSize(const QSize& size);
    /// Sets the reference size and zooms to 100 percent.
    void SetThumbnailSize(const QSize& size);
    QSize getMinThumbSize() const { return m_sizeMinThumb; }
    QSize getMaxThumbSize() const { return m_sizeMaxThumb; }
    QSize getRefThumbSize() const { return m_sizeRefThumb; }
    int getThumbZoom() const { return m_iThumbZoom; }

    void setModel(QAbstractItemModel* model) override;
    void setRootIndex(const QModelIndex& index) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    /// The selected items in the thumbnail column, in the order shown.
    QModelIndexList selectedIndexes() const override;
    using QAbstractItemView::edit;

signals:
    /// The right button was pressed over `a_index`, which may be invalid. The position is in the
    /// viewport.
    void contextMenu(const QPoint& a_ptMenuPos, const QModelIndex& a_index);

public slots:
    /// Ignored in tiles mode.
    void onThumbSize(int a_iPercent);
    /// The arrow of a group header was clicked; its action holds the group's row.
    void onExpansionClicked(QAction* ap_action);
    /// Closes the editor and keeps its text pending.
    void onEditorEditingFinished();
    void onHeaderGroupContextMenuItemClicked(QAction* ap_action);
    /// Every group is expanded again.
    void onLayoutChanged();
    /// Leaves out the items of collapsed groups.
    void selectAll() override;
    void reset() override;

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void updateGeometries() override;

protected:
    // Geometry: thumbnailview.cpp
    /// Fits the thumbnails to the new width.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    /// A new font gives the items a new height.
    void changeEvent(QEvent* event) override;
    void updateScrollBar();
    int getFontHeight() const;
    /// Invalid when the font has no height.
    QSize getIndexSize() const;
    QSize getTextIndexSize() const;

    // Painting: thumbnailviewpainting.cpp
    void paintEvent(QPaintEvent* event) override;
    virtual void drawIndex(QPainter* painter, const QModelIndex& index,
                           const QStyleOptionViewItem& option);
    virtual void drawSelectionRectangle(QPainter* painter, const QStyleOptionViewItem& option);
    /// The item's picture, centred in the thumbnail.
    void drawPicture(QPainter* painter, const QModelIndex& index,
                     const QStyleOptionViewItem& option) const;
    QPalette::ColorGroup colorGroup() const;

    // Mouse, selection, and drag and drop: thumbnailviewmouse.cpp
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    /// Makes the items in the rubber band the selection.
    virtual void setSelection(const QRect& band);
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    /// Notes the press, and shows the rubber band for a left one on empty space. The item view's
    /// own press handling is to follow.
    void beginPress(const QMouseEvent& event);
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Keys and renaming: thumbnailviewkeys.cpp
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    /// Answers true when there was an edit to write; the press then does nothing else.
    virtual bool writeEditOnPress();
    QLineEdit* createEditor(const QModelIndex& index);
    /// Writes the pending text to the model and ends the edit. False when no text is pending.
    bool setEditedTextToEditor();
    bool deleteEditor();
    void dropEdit();

    QSize m_sizeThumb;
    /// Also the gap between picture and text, and the width of the selection frame.
    int m_iShadowWidth = 0;

    /// An edit is open while there is an editor, and pending while there is an edited text.
    QPointer<QLineEdit> mp_editor;
    QPersistentModelIndex m_indexEdited;
    std::optional<QString> m_strEditedText;

private:
    /// The first of a run of items, and the one after its last.
    struct ItemSpan
    {
        int first;
        int end;
    };

    // Geometry: thumbnailview.cpp
    void SetThumbSize(int percent);
    /// Gives the thumbnails the size asked for, or less while the viewport is too narrow for it.
    void applyThumbSize(QSize asked);
    int thumbnailsPerRow() const;
    /// A viewport narrower than one item still shows one in each row.
    int gridColumns() const;
    QSize getGroupHeaderIndexSize() const;
    /// The siblings in the same column above `index`, nearest first.
    QModelIndexList getPreviousSiblings(const QModelIndex& index) const;
    /// The content position of the top-left corner. `ap_filterModel` is the model while it groups,
    /// null for a flat layout.
    QPoint getOffsetForIndex(const QModelIndex& index, CFilterModel* ap_filterModel) const;
    /// The content position of the item at `position` in a grid whose rows are counted from the
    /// content y `gridTop`.
    QPoint cellOffset(int position, int gridTop) const;
    /// The same in the viewport, with the item's size.
    QRect cellRect(int position, int gridTop) const;
    /// The group's header band with the rows of its items below it, when they are shown.
    int groupHeight(const QModelIndex& group) const;
    /// In the viewport, the header of a group whose header lies at the content y `top`.
    QRect headerBand(int top) const;
    /// The content y from which the rows of a group's items are counted, below its header.
    static int gridTopBelow(int headerTop);
    /// Calls `visit` with each group in row order and the content y of its header, until it
    /// answers false. One walk costs as much as the groups, where each offset alone would.
    void forEachGroup(const std::function<bool(const QModelIndex& group, int top)>& visit) const;
    /// The items of a grid of `count`, counted from `gridTop`, whose rows may reach into the
    /// content band from `top` to `bottom`.
    ItemSpan itemsNear(int gridTop, int count, int top, int bottom) const;
    QSize getTotalSizeOfIndexes() const;
    /// The model while it groups, else null.
    CFilterModel* groupingModel() const;
    bool isGroupIndex(const QModelIndex& index) const;
    QModelIndex rowIndex(int row, const QModelIndex& parent) const;
    int contentY(int viewportY) const { return viewportY + verticalOffset(); }
    /// The items that touch a viewport rectangle, grid line by grid line.
    QItemSelection itemsIn(const QRect& viewportRect) const;
    void refreshLayout();

    // Group headers: thumbnailviewheaders.cpp
    bool isExpanded(const QModelIndex& group) const;
    void expand(const QModelIndex& group);
    void collapse(const QModelIndex& group);
    void setExpanded(const QModelIndex& group, bool expanded);
    /// Brings the header of one group up to date; the root or an invalid index rebuilds them all,
    /// which leaves every group expanded. Without grouping there are no headers.
    void updateHeaderWidget(const QModelIndex& index);
    void updateGroupHeader(const QModelIndex& group);
    void deleteHeaderWidgets();
    corbane::ThumbnailGroupHeader* createGroupHeader(const QModelIndex& index);
    void updateHeaderText(corbane::ThumbnailGroupHeader* ap_header, const QModelIndex& index,
                          CFilterModel* ap_model);
    corbane::ThumbnailGroupHeader* headerOf(const QModelIndex& group) const;
    void moveHeaderWidgets();
    void onRowsRemoved(const QModelIndex& parent);

    // Painting: thumbnailviewpainting.cpp
    void drawItem(QPainter* painter, const QModelIndex& index, QStyleOptionViewItem option);
    void drawItemsIn(QPainter* painter, const QStyleOptionViewItem& option, const QRect& area,
                     const QModelIndex& parent, int gridTop);
    void drawText(QPainter* painter, const QModelIndex& index, const QStyleOptionViewItem& option);
    void drawTile(QPainter* painter, const QModelIndex& index, const QStyleOptionViewItem& option);
    void drawShadow(QPainter* painter, const QRect& cell);

    // Hit testing: thumbnailviewmouse.cpp
    /// The item at a viewport point of a flat layout.
    QModelIndex getIndex(const QPoint& point) const;
    /// The item at a viewport point among the children of `parent`, whose grid starts at `gridTop`.
    QModelIndex indexInGrid(const QPoint& point, const QModelIndex& parent, int gridTop) const;
    QModelIndex groupedIndexAt(const QPoint& point) const;

    // The item under the mouse is remembered, so that moves over it and over the empty margin
    // around it are answered without a search. Any change of the geometry forgets it.
    QModelIndex isEarlierIndex(const QPoint& point) const;
    /// The remembered item's rectangle when `index` is that item; a null rectangle otherwise.
    QRect isEarlierIndexArea(const QModelIndex& index) const;
    /// Whether the point lies in the gap around the remembered item, where nothing is hit.
    bool isEarlierMarginArea(const QPoint& point) const;
    void resetEarlierIndex();
    void rememberHoverIndex(const QPoint& point);
    /// The remembered item's area together with the gap around it that holds nothing else.
    QRect marginAround(const QModelIndex& index, const QRect& area) const;
    bool showsItemsOf(const QModelIndex& group) const;

    void pressRightButton(QMouseEvent* event);
    void endPress();
    bool allowsMultipleSelection() const;
    bool isBandVisible() const;
    void select(const QItemSelection& items, QItemSelectionModel::SelectionFlags command);
    void setDropTarget(const QModelIndex& index);

    // Keys: thumbnailviewkeys.cpp
    corbane::ThumbnailGroupHeader* currentGroupHeader() const;
    QModelIndex cursorTarget(CursorAction action, const QModelIndex& current) const;
    QModelIndex cursorUp(const QModelIndex& current) const;
    QModelIndex cursorDown(const QModelIndex& current) const;
    QModelIndex cursorByPage(const QModelIndex& current, int direction) const;
    QPoint cursorPoint(const QModelIndex& current) const;

    /// The model, when it is a filter model: every position asks whether it groups.
    QPointer<CFilterModel> mp_filterModel;
    /// Asked of the font only when it changes: every position depends on it.
    int m_iFontHeight = 0;

    QSize m_sizeMinThumb{80, 80};
    QSize m_sizeMaxThumb{200, 200};
    QSize m_sizeRefThumb{150, 150};
    /// The size asked for while the thumbnails are smaller because the view is too narrow for it;
    /// invalid while they have the size asked for.
    QSize m_sizeRestore;
    int m_iThumbnailColumn = -1;
    int m_iThumbZoom = 100;
    bool m_bIndexText = true;
    bool m_bScaleImages = false;
    bool m_bTilesMode = false;
    bool m_bDragDropShowSelectedItems = true;
    bool m_bShowDropIndicator = false;

    /// The group indexes, in the thumbnail column, that show their items.
    QModelIndexList m_listExpanded;
    /// The header of each group, a child of the viewport. None while the view is hidden.
    QMap<QModelIndex, corbane::ThumbnailGroupHeader*> m_mapHeaders;

    QPersistentModelIndex m_indexEarlier;
    /// In the viewport, as are the two below.
    QRect m_rectEarlier;
    QRect m_rectEarlierMargin;

    std::optional<QPoint> m_ptPress;
    QRubberBand* mp_rubberBand = nullptr;
    bool m_bMoved = false;
    /// The last left press fell on an item or header and was no Shift range selection, so moving
    /// the mouse drags rather than draws a rubber band.
    bool m_bPressedOnItem = false;
    bool m_bIgnoreRelease = false;

    QPersistentModelIndex m_indexDropTarget;
    /// The selection put aside while a drag is over the view.
    QItemSelection m_selectionSaved;
    corbane::DropProtocol m_dropProtocol{*this, m_selectionSaved};
};
