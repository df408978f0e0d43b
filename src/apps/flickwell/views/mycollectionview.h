#pragma once

#include "flickwell/views/treeview.h"

class QActionGroup;

namespace flickwell {

class StorageBtns;

/// The page "My video collection": the videos on the PC and on the phone, grouped by the sorted
/// column, each with buttons that copy and remove it.
class MyCollectionView : public FLZorvTreeView
{
    Q_OBJECT

public:
    explicit MyCollectionView(IViewHost& host, QWidget* parent = nullptr);

    void fill(const QList<FileItem*>& records);
    void setPhoneConnected(bool connected) override;
    /// Brings the window's commands into line with the selection.
    void updateSelectionState();
    /// Stores a playing time that was read in the record, and shows it.
    void refreshDuration(const QUuid& uuid, int seconds);
    /// A video that is only on the phone is fetched first.
    void playSelected();

    void menu_sortbyStorageByPC() { sortByStorageFromMenu(GroupKey::PcFirst); }
    void menu_sortbyStorageByPhone() { sortByStorageFromMenu(GroupKey::PhoneFirst); }
    void menu_sortbyStorageByBoth() { sortByStorageFromMenu(GroupKey::BothFirst); }
    void menu_copy2PC();
    void menu_copy2Phone();
    void menu_DelFromPC() { deleteSelected(TaskKind::DeleteFromPC); }
    void menu_DelFromPhone() { deleteSelected(TaskKind::DeleteFromPhone); }

    // What tasks report, each with the task's own record.
    /// Lets the row's buttons follow the task.
    void refreshButtons(const FileItem* taskRecord);
    void RefreshAfterDeleteSlot(const FileItem* taskRecord);
    /// Applies a finished task to its row. False when there is no row, or none any more.
    bool refreshFromTask(const FileItem* taskRecord);
    /// Likewise for the row of another record of the same video.
    bool refreshRow(const QUuid& uuid, const FileItem& taskRecord);
    /// Adds a row, and selects it.
    void showNewVideo(FileItem* record);

    /// Rows get their buttons when they come into sight, or here. Null for a group.
    StorageBtns* storageButtons(QTreeWidgetItem* row);
    StorageBtns* createStorageButtons(QTreeWidgetItem* row, FileItem* record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildStorageMenu();
    void SectionClicked(int column) { sortByColumn(column, /*emulated=*/false); }
    void OnEmulatedSelectionClicked(int column) { sortByColumn(column, /*emulated=*/true); }
    void sortByColumn(int column, bool emulated);
    /// Rebuilds the groups under the current key.
    void regroup();
    void SortByStorage(GroupKey key);
    void sortByStorageFromMenu(GroupKey key);
    void toggleGroup(QTreeWidgetItem* row);
    void createVisibleButtons();
    void updateButtonsOfSelection(QTreeWidgetItem* focusRow);
    void enableStorageActions(const QList<FileItem*>& records);
    void deleteSelected(TaskKind kind);
    /// A row whose video is on neither side any more goes; otherwise its buttons show the change.
    /// False when the row went.
    bool refreshOrRemove(TreeItem* row);

    QMenu* m_storageMenu = nullptr;
    QActionGroup* m_storageOrders = nullptr;
    bool m_suppressNextClick = false;
    bool m_leftPressed = false;
};

} // namespace flickwell
