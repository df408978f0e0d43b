#pragma once

#include "corbane/views/viewsupport.h"
#include "platform/export.h"

#include <QElapsedTimer>
#include <QTreeView>

class CDetailViewHeader;
class IBrowserControl;

/// The table page of a list container: one row per item and, while the filter model groups, a
/// heading across the whole row for each group.
///
/// The layout getters and setters speak in the forms that the container stores: lists of ints.
class KAVREL_EXPORT CDetailView : public QTreeView
{
    Q_OBJECT

public:
    explicit CDetailView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    /// Null when the header has been replaced by one of another class.
    CDetailViewHeader* detailHeader() const;

    /// The column at each visual position.
    virtual QList<QVariant> getColumnOrder() const;
    virtual QList<QVariant> getColumnWidths() const;
    virtual QList<QVariant> getVisibleColumns() const;
    /// 2 for ascending, -2 for descending.
    virtual int getSortOrder() const;
    virtual int getSortColumn() const;

    /// An empty list changes nothing; entries that name no column are skipped.
    virtual void setColumnOrder(const QList<QVariant>& order);
    virtual void setColumnWidths(const QList<QVariant>& widths);
    virtual void setVisibleColumns(const QList<QVariant>& columns);
    /// A negative `order` is descending.
    virtual void setSortOrder(int column, int order);

    /// For the column dialog.
    virtual void setHelp(IBrowserControl* browser, int helpId);
    void setDragDropShowSelectedItems(bool show) { m_dragDropShowSelectedItems = show; }
    void ShowDropIndicator(bool show) { m_showDropIndicator = show; }

    /// The same row in the lowest-numbered column that is shown.
    QModelIndex getFirstVisibleColumn(const QModelIndex& index) const;
    /// Opens every top-level row that has rows below it.
    void expandGroups();

signals:
    /// The right button was released over `a_index`, which may be invalid. The position is global.
    void contextMenu(const QPoint& a_ptMenuPos, const QModelIndex& a_index);

public slots:
    virtual void onSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    virtual void onSectionClicked(int logicalIndex);
    /// Selects the items, never the group rows.
    void selectAll() override;
    virtual void invertSelection();
    virtual void deleteSelected();
    /// For subclasses: the view itself always shows what its model holds.
    virtual void refresh() {}
    virtual void openCustomizeDialog();
    virtual void onHeaderGroupContextMenuItemClicked(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

    /// Adds the row of `index` and all rows below it to `selection`, and answers that.
    QItemSelection selectChildren(const QModelIndex& index, QItemSelection& selection) const;
    QPixmap drawDragPix(const QModelIndexList& indexes) const;

private:
    int modelColumnCount() const;
    /// The column that fills the rest of the width, or -1 when the header does not stretch one.
    int stretchedColumn() const;
    /// Lets the stretched column fill the rest of the width, whatever width it was given.
    void releaseStretchedColumn();
    bool isGroupRow(const QModelIndex& index) const;
    void pressOnGroup(QMouseEvent* event, const QModelIndex& group);
    void openContextMenu(QMouseEvent* release);
    void setDropIndex(const QModelIndex& index);
    void drawSelectionRectangle(const QRect& rect);

    IBrowserControl* m_helpBrowser = nullptr;
    int m_helpId = 0;
    bool m_dragDropShowSelectedItems = true;
    bool m_showDropIndicator = false;
    QPersistentModelIndex m_dropIndex;
    /// The selection put aside while a drag is over the view.
    QItemSelection m_savedSelection;
    corbane::DropProtocol m_dropProtocol{*this, m_savedSelection};
    QSize m_lastResizeDelta{0, 0};
    QSize m_lastOuterSize;
    QElapsedTimer m_sinceResize;
};
