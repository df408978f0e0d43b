#pragma once

#include "corbane/filter/filtermodel.h"
#include "platform/export.h"

#include <QPointer>
#include <QSet>
#include <QStackedWidget>

class CDetailView;
class CThumbnailView;
class IBrowserControl;
class QAbstractItemView;
class QAction;
class QMenu;
class QMimeData;

/// The list widget of the suite: a detail page and, on request, a thumbnail page over one model
/// and one selection. It offers the standard Edit and View menus and remembers its layout.
///
/// Grouping and filtering need a CFilterModel; with any other model they do nothing.
class KAVREL_EXPORT CCommonListView : public QStackedWidget
{
    Q_OBJECT

public:
    /// Also the number of the page. A derived list may add the single page.
    enum ViewMode { ViewModeDetail = 0, ViewModeThumbnail = 1, ViewModeSingle = 2 };

    enum EMenuID { MenuEdit = 1, MenuView = 2 };

    /// The bits of the mask that ReadSettings and WriteSettings take.
    enum SettingsPart : unsigned {
        PartColumnOrder = 0x01,
        PartColumnWidths = 0x02,
        PartVisibleColumns = 0x04,
        PartSorting = 0x08,
        PartGroupState = 0x10,
        PartViewMode = 0x20,
        PartThumbZoom = 0x40,
        PartCollapsedGroups = 0x80, ///< Read only together with PartGroupState.
        AllParts = 0xFF,
    };

    CCommonListView(QWidget* parent, bool thumbnailView);

    /// A null model changes nothing.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return mp_model; }
    /// Shared by both pages; null until there is a model.
    QItemSelectionModel* itemSelectionModel() const { return mp_selectionModel; }
    QAbstractItemView* detailViewWidget() const;
    /// Null in a list without the thumbnail page.
    QAbstractItemView* thumbnailViewWidget() const;

    void setVisibleColumns(const QList<QVariant>& columns);
    QList<QVariant> getVisibleColumns() const;
    void enableColumnCustomizeMenu(bool enable);
    void enableSortGroupMenu(bool enable);
    void setHelp(IBrowserControl* browser, int helpId);

    void setDragDropShowSelectedItems(bool show);
    void ShowDropIndicator(bool show);
    /// The pages ask these when a drag enters, moves over a thumbnail, and is dropped. Here they
    /// all refuse.
    virtual bool isValidDrop(const QMimeData& data);
    virtual bool checkDropPosition(QPoint pos, const QMimeData& data, int place);
    virtual bool handleDrop(QDropEvent* event);

    /// Orders rows as they are shown, group after group.
    static bool RowByParentComparator(const QModelIndex& a, const QModelIndex& b);

    /// Without the thumbnail page the setters do nothing, sizes are invalid and the zoom is 0.
    void setRestrictedZoom(bool restricted);
    void setTilesMode(bool tiles);
    void setRefThumbSize(const QSize& size);
    void SetThumbnailSize(const QSize& size);
    QSize getRefThumbSize() const;
    QSize getMinThumbSize() const;
    int getThumbZoom() const;

    /// Bits for a derived list's own use.
    void setSupportFlags(int flags) { m_iSupportFlags = flags; }
    int supportFlags() const { return m_iSupportFlags; }

    /// Restores `parts` of the layout stored under `key`. When there is none it shows the model's
    /// default columns and answers false.
    bool ReadSettings(const QString& key, unsigned parts);
    void WriteSettings(const QString& key, unsigned parts);

    /// The Edit and the View menu, which the caller owns. Call it after setModel.
    QList<QPair<EMenuID, QMenu*>> createStandardMenus();
    /// Offers to collapse or expand a group row of `page`, at a global position.
    void openContextMenuToHeaderGroup(const QWidget* page, int row, bool expanded,
                                      const QPoint& pos) const;

signals:
    /// The position is global from the detail page and in the viewport from the thumbnail page.
    void contextMenu(const QPoint& a_ptMenuPos, const QModelIndex& a_index);
    void activated(const QModelIndex& index);
    void clicked(const QModelIndex& index);
    void doubleClicked(const QModelIndex& index);
    void entered(const QModelIndex& index);
    void pressed(const QModelIndex& index);

public slots:
    void onDetailView();
    void onThumbnailView();
    void onSingleView();
    void onThumbSize(int percent);
    void onEnableGrouping(bool enabled);
    void onCustomizeColumns();

    void onShowArrangeBy();
    void onShowFilterBy();
    void onSortingTriggered(QAction* action);
    /// Sorts by `column` in the opposite of the present order.
    void onSortbyColumn(int column);
    void onGroupingTriggered();
    void onFilteringTriggered(QAction* action);
    /// Switches the filter of a group, provided that its column is visible.
    void onFilterGroup(const CFilterModel::ItemGroup* group, bool visible);
    void onClearGroupingTriggered();

protected:
    /// Takes over ready-made pages; `thumbnailView` may be null.
    CCommonListView(QWidget* parent, CDetailView* detailView, CThumbnailView* thumbnailView);

    int getViewMode() const { return m_iViewMode; }

private:
    template<typename Page>
    void addPage(Page* page);
    CFilterModel* filterModel() const;
    bool getGroupState() const;
    void setGroupState(bool grouped);
    void setViewMode(int mode);
    QModelIndexList groupRows() const;

    void connectToModel();
    void onModelReset();
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsRemoved();
    void onDataChanged();
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();
    void onSelectionChanged();

    // commonlistviewsettings.cpp
    void showDefaultColumns();
    QVariantList collapsedGroupNames() const;
    void collapseGroups(const QVariantList& names);

    // commonlistviewmenus.cpp
    QMenu* createEditMenu();
    QMenu* createViewMenu();
    /// Rebuilds Arrange by: true when it offers the columns.
    bool setItemsToArrangeMenu();
    /// Rebuilds Filter by. Always false: callers learn nothing from it.
    bool setItemsToGroupsMenu();
    /// Answers whether one of the column's groups is filtered on.
    bool addFilterMenu(int column);
    void updateEditMenuItems();
    void updateViewMenuItems();

    int m_iSupportFlags = 0;
    QPointer<QAbstractItemModel> mp_model;
    QItemSelectionModel* mp_selectionModel = nullptr;
    CDetailView* mp_detailView;
    CThumbnailView* mp_thumbnailView;
    int m_iViewMode = ViewModeDetail;
    /// The names of the groups that were shown before the layout began to change.
    QSet<QString> m_earlierGroups;

    QPointer<QMenu> mp_arrangeByMenu;
    QPointer<QMenu> mp_filterByMenu;
    QPointer<QAction> mp_customizeAction;
    QPointer<QAction> mp_selectAllAction;
    QPointer<QAction> mp_invertSelectionAction;
};
