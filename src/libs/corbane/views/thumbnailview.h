#pragma once

#include "corbane/views/thumbnaillayout.h"
#include "corbane/views/viewsupport.h"
#include "platform/export.h"
#include "styleapi/corvix.h"

#include <QAbstractItemView>
#include <QPointer>

#include <optional>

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
    static constexpr int sm_iGroupHeaderHeight = corbane::ThumbnailLayout::kHeaderHeight;
    static constexpr int sm_iThumbnailItemMargin = corbane::ThumbnailLayout::kItemMargin;
    static constexpr int sm_iHeaderMargin = corbane::ThumbnailLayout::kHeaderMargin;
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
    void onThumbSize(int percent);
    /// Closes the editor and keeps its text pending.
    void onEditorEditingFinished();
    void onHeaderGroupContextMenuItemClicked(QAction* action);
    void onLayoutChanged();
    /// Leaves out the items of collapsed groups.
    void selectAll() override;
    void reset() override;

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void updateGeometries() override;

protected:
    // Geometry: thumbnailview.cpp
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    /// The size that thumbnails get when `asked` is wanted: less while the view is too narrow.
    virtual QSize fitThumbSize(const QSize& asked) const;
    virtual void updateScrollBar();
    int getFontHeight() const;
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
    void SetThumbSize(int percent);
    void applyThumbSize();
    corbane::ThumbnailLayout contentLayout() const;
    QRect toContent(const QRect& viewportRect) const;
    QModelIndex rowIndex(int row, const QModelIndex& parent) const;
    /// The parent of the items of a layout section.
    QModelIndex sectionParent(int section) const;
    QItemSelection itemsIn(const QRect& viewportRect) const;
    bool isGroupIndex(const QModelIndex& index) const;

    corbane::ThumbnailGroupHeader* groupHeader(int group) const;
    bool isExpanded(int group) const;
    void rebuildHeaders();
    corbane::ThumbnailGroupHeader* createGroupHeader(const QModelIndex& group);
    void updateHeaderText(corbane::ThumbnailGroupHeader* header, const QModelIndex& group);
    /// A group header has been opened or closed.
    void onExpansionClicked();
    void placeHeaders();
    void onRowsChanged(const QModelIndex& parent);
    void refreshLayout();

    void drawItem(QPainter* painter, const QModelIndex& index, QStyleOptionViewItem option);
    void drawText(QPainter* painter, const QModelIndex& index, const QStyleOptionViewItem& option);
    void drawTile(QPainter* painter, const QModelIndex& index, const QStyleOptionViewItem& option);
    void drawShadow(QPainter* painter, const QRect& cell);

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
    bool showsItemsOf(int group) const;

    void pressRightButton(QMouseEvent* event);
    void endPress();
    bool allowsMultipleSelection() const;
    bool isBandVisible() const;
    void select(const QItemSelection& items, QItemSelectionModel::SelectionFlags command);
    void setDropTarget(const QModelIndex& index);

    corbane::ThumbnailGroupHeader* currentGroupHeader() const;
    QModelIndex cursorTarget(CursorAction action, const QModelIndex& current) const;
    QModelIndex cursorUp(const QModelIndex& current) const;
    QModelIndex cursorDown(const QModelIndex& current) const;
    QModelIndex cursorByPage(const QModelIndex& current, int direction) const;
    QPoint cursorPoint(const QModelIndex& current) const;

    QSize m_sizeMinThumb{80, 80};
    QSize m_sizeMaxThumb{200, 200};
    QSize m_sizeRefThumb{150, 150};
    QSize m_sizeAsked = m_sizeMinThumb;
    int m_iThumbnailColumn = -1;
    int m_iThumbZoom = 100;
    bool m_bIndexText = true;
    bool m_bScaleImages = false;
    bool m_bTilesMode = false;
    bool m_bDragDropShowSelectedItems = true;
    bool m_bShowDropIndicator = false;

    /// By group row; children of the viewport. There are none while the view is hidden.
    QList<corbane::ThumbnailGroupHeader*> m_headers;

    QPersistentModelIndex m_indexEarlier;
    /// In the viewport, as are the two below.
    QRect m_rectEarlier;
    QRect m_rectEarlierMargin;

    std::optional<QPoint> m_ptPress;
    QRubberBand* mp_rubberBand = nullptr;
    bool m_bMoved = false;
    bool m_bIgnoreRelease = false;

    QPersistentModelIndex m_indexDropTarget;
    corbane::DropProtocol m_dropProtocol{*this};
};
