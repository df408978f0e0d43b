#pragma once

#include "flickwell/core/collection/ordering.h"
#include "flickwell/views/treeitem.h"
#include "flickwell/views/viewhost.h"
#include "flickwell/window/trevikmenubar.h"

#include <QTreeWidget>

namespace flickwell {

/// The tree under the three lists of videos: one row for each record, optionally in groups. It does
/// not own the records. Rows are added and removed only through its own operations.
class FLZorvTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    bool phoneConnected() const { return m_phoneConnected; }
    virtual void setPhoneConnected(bool connected) { m_phoneConnected = connected; }

    /// As the last row, or the last of its group.
    TreeItem* addItem(FileItem* record);
    /// Shows the record's present texts in its row.
    void updateRow(TreeItem* row);
    /// A group goes with its last row.
    void removeRow(TreeItem* row);
    void removeFileItem(const FileItem* record);
    /// Deletes the selected rows.
    QList<QUuid> takeSelected();
    void clearAll();

    /// Selects the row of the video at `path` alone, or no row when it has none.
    void selectOnlyPath(const QString& path);
    FileItem* currentFileItem() const;
    QString currentPath() const;
    qint64 selectedSize() const;
    // These two are in the order shown.
    QList<FileItem*> selectedFileItems() const;
    QList<FileItem*> allFileItems() const;
    TreeItem* findTreeItem(const QUuid& uuid) const { return m_treeItems.value(uuid); }
    FileItem* findByFileName(const QString& name) const;
    /// Only a record whose file is on the PC now.
    FileItem* findExistingByFileName(const QString& name) const;
    /// Null for a group and for no row.
    static FileItem* fileItemOf(const QTreeWidgetItem* row);

    GroupKey groupKey() const { return m_groupKey; }
    /// As a click on the column's header.
    void emulateSectionClick(int column);
    /// Ascending for another column, and the other way round for the same one.
    void toggleSortIndicator(int column);

    /// The sort commands of the menu bar that every list has.
    void menu_sortbyName() { emulateSectionClick(NameColumn); }
    void menu_sortbyLenght() { emulateSectionClick(DurationColumn); }
    void menu_sortbySize() { emulateSectionClick(SizeColumn); }
    void menu_sortbyType() { emulateSectionClick(TypeColumn); }
    void menu_sortbyCreated() { emulateSectionClick(CreatedColumn); }

signals:
    void sectionClickEmulated(int column);

protected:
    enum Column { NameColumn, DurationColumn, SizeColumn, TypeColumn, CreatedColumn, PlaceColumn };

    FLZorvTreeView(IViewHost& host, ViewKind kind, const QStringList& headerLabels,
                   QWidget* parent);

    IViewHost& host() const { return m_host; }
    void setGroupKey(GroupKey key, Qt::SortOrder order);
    /// Replaces all rows, sorted by the current key.
    void showItems(QList<FileItem*> records);
    void setUpSortedColumns();
    /// Gives the record a new uuid, which its row follows.
    void renewUuid(FileItem* record);
    /// Puts another copy of the same video behind a row.
    void rebind(TreeItem* row, FileItem* record);
    /// Whether the row is under the header that its record belongs to.
    bool isInRightGroup(const TreeItem* row) const;

    CTrevikMenuBar& menuBar() const { return *m_host.mainMenuBar(); }

    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    bool isGrouped() const { return m_kind == ViewKind::Collection; }
    void applyFonts();
    void applyThemeColours();
    TreeItem* makeRow(FileItem* record);
    TreeItem* groupItem(const QString& name, const FileItem& record);
    /// Where a row of the record goes under `parent`, or among the top-level rows when it is null,
    /// so that they stay in the order of the sort key: after those that do not sort after it.
    int orderedPosition(const QTreeWidgetItem* parent, const FileItem& record) const;

    IViewHost& m_host;
    const ViewKind m_kind;
    bool m_phoneConnected = false;
    GroupKey m_groupKey = GroupKey::Created;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QHash<QUuid, TreeItem*> m_treeItems;
    QHash<QString, TreeItem*> m_groupItems;
};

} // namespace flickwell
