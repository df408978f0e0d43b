#pragma once

#include <QMenuBar>
#include <QPointer>

namespace flickwell {

class CTrevikWindow;
class WindowFrame;

/// The program's menus, in the main window's title area. It connects its actions to the window,
/// the player panel and the two lists of videos, which the window must have made. The window and
/// the views enable, disable, show and hide the actions through the members.
class CTrevikMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    /// Without a window the actions are connected to nothing.
    explicit CTrevikMenuBar(CTrevikWindow* window);

    void disableSelectionActions();

    QPointer<QMenu> menuFile;
    QPointer<QMenu> menuEdit;
    QPointer<QMenu> menuView;
    QPointer<QMenu> menuTools;
    QPointer<QMenu> menuHelp;
    QPointer<QMenu> menuGo_to;
    QPointer<QMenu> menuArrangeBy;
    QPointer<QMenu> menuStorageBy;

    QPointer<QAction> actionImport;
    QPointer<QAction> actionTransfer_to_device;
    QPointer<QAction> actionTransfer_to_PC;
    QPointer<QAction> actionRemove_from_phone;
    QPointer<QAction> actionRemove_from_PC;
    QPointer<QAction> actionCancel;
    QPointer<QAction> actionCancelAll;
    QPointer<QAction> actionQuit;
    QPointer<QAction> actionRefresh_F5;
    QPointer<QAction> actionDelete_DEL;
    QPointer<QAction> actionRemoveSelected;
    QPointer<QAction> actionMy_Collection_2;
    QPointer<QAction> actionScan_results;
    QPointer<QAction> actionTransfers;
    QPointer<QAction> actionSingle_view_2;
    QPointer<QAction> actionList_view;
    QPointer<QAction> actionPlay;
    QPointer<QAction> actionVolume_up;
    QPointer<QAction> actionVolume_down;
    QPointer<QAction> actionScan;
    QPointer<QAction> actionScanStop;
    QPointer<QAction> actionSettings;
    QPointer<QAction> actionHelp_topics_F1;
    QPointer<QAction> actionAbout_Kavrel_Videos;

    // For the menus, buttons and keys of others.
    QPointer<QAction> actionPlayItem;
    QPointer<QAction> actionSelect_phone;
    QPointer<QAction> actionRename_F2;
    QPointer<QAction> actionMy_Collection;
    QPointer<QAction> actionDownloads;
    QPointer<QAction> actionSingle_view;
    QPointer<QAction> actionList_View;
    QPointer<QAction> actionPause;

    QPointer<QAction> actionMyCollectionSortByName;
    QPointer<QAction> actionMyCollectionSortByLenght;
    QPointer<QAction> actionMyCollectionSortBySize;
    QPointer<QAction> actionMyCollectionSortByType;
    QPointer<QAction> actionMyCollectionSortByCreated;
    QPointer<QAction> actionMyCollectionSortByStorageByPC;
    QPointer<QAction> actionMyCollectionSortByStorageByPhone;
    QPointer<QAction> actionMyCollectionSortByStorageByBoth;
    QPointer<QAction> actionScanSortByName;
    QPointer<QAction> actionScanSortByLenght;
    QPointer<QAction> actionScanSortBySize;
    QPointer<QAction> actionScanSortByType;
    QPointer<QAction> actionScanSortByCreated;
    QPointer<QAction> actionScanSortByLocation;
    // In no menu.
    QPointer<QAction> actionTransfersSortByName;
    QPointer<QAction> actionTransfersSortByLenght;
    QPointer<QAction> actionTransfersSortBySize;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setUpLook();
    void createMenus();
    void createActions();
    void fillMenus();
    void setTexts();
    void setShortcuts();
    void connectActions();
    /// A mouse event beside the menus' titles goes to the window's frame.
    void forwardTitleMouseEvent(QMouseEvent* event, void (WindowFrame::*handler)(QMouseEvent*));

    QPointer<CTrevikWindow> m_window;
};

/// Enables or disables each.
void setActionsEnabled(std::initializer_list<QAction*> actions, bool enabled);
void setActionsVisible(std::initializer_list<QAction*> actions, bool visible);
/// Sets both.
void showActions(std::initializer_list<QAction*> actions, bool shown);

} // namespace flickwell
