/*
 * Builds the menu bar in the window's title area and routes its commands. The constructor runs the
 * set-up in stages: look, menus, actions, menu contents, texts, shortcuts and, given a window,
 * connections, with each stage relying on the objects made before it. A triggered action then goes
 * straight to a slot of the window, the player panel, the collection view or the scan view. Mouse
 * events take another path: the base class handles them first, and those that leave no menu title
 * active are handed to the window's frame. The free functions at the top switch whole groups of
 * actions on, off, visible or hidden.
 */
#include "flickwell/window/trevikmenubar.h"

#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/playerpanel.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/trevikwindow.h"
#include "flickwell/window/windowframe.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace flickwell {
namespace {

// Left, top, width and height in the parent's coordinates: the bar covers x from 0 to 820 and y
// from 20 to 71.
constexpr QRect kFormGeometry(0, 20, 821, 52);
constexpr int kPointSize = 9;

// Looks a text up in the translation context "CCommonListView" instead of the "QObject" context
// that most texts here use. The translation has to be filed under that context; otherwise
// translate() gives back the source text.
QString listViewText(const char* text)
{
    return QCoreApplication::translate("CCommonListView", text);
}

// Connects each action to its slot on one shared receiver. The slots take no argument, so the
// checked flag that triggered() carries is dropped. The slot type is fixed as returning void, so a
// slot with another return type needs its own connect() call. Callers name Receiver themselves,
// which lets a base class stand in for the view's own type.
template<typename Receiver>
void connectAll(std::initializer_list<std::pair<QAction*, void (Receiver::*)()>> connections,
                Receiver* receiver)
{
    // Qt ends these connections by itself when the action or the receiver is destroyed.
    for (const auto& [action, slot] : connections)
        QObject::connect(action, &QAction::triggered, receiver, slot);
}

/// The menu bar's commands that sort a list by one of the columns every list has.
struct SortActions
{
    // Callers fill these fields by position and they all have the same type, so a changed order
    // still compiles but ties commands to the wrong sort slots.
    QAction* byName;
    QAction* byLength;
    QAction* bySize;
    QAction* byType;
    QAction* byCreated;
};

// Serves both the collection and the scan list, since the five slots belong to their common base
// FLZorvTreeView. Sorting by storage or by location exists in just one of the lists and is
// connected separately.
void connectSortActions(const SortActions& actions, FLZorvTreeView* view)
{
    using View = FLZorvTreeView;
    connectAll<View>({{actions.byName, &View::menu_sortbyName},
                      {actions.byLength, &View::menu_sortbyLenght},
                      {actions.bySize, &View::menu_sortbySize},
                      {actions.byType, &View::menu_sortbyType},
                      {actions.byCreated, &View::menu_sortbyCreated}},
                     view);
}

} // namespace

// The pointers are used unchecked, so each action must exist; an empty list does nothing.
// Disabling an action also switches off its shortcut.
void setActionsEnabled(std::initializer_list<QAction*> actions, bool enabled)
{
    for (QAction* action : actions)
        action->setEnabled(enabled);
}

void setActionsVisible(std::initializer_list<QAction*> actions, bool visible)
{
    for (QAction* action : actions)
        action->setVisible(visible);
}

// For commands that should vanish when they don't apply, instead of staying in the menu greyed
// out.
void showActions(std::initializer_list<QAction*> actions, bool shown)
{
    // Visibility has to come first: a QAction does not become enabled while it is hidden, so in
    // the reverse order a hidden action would be shown but could stay disabled.
    setActionsVisible(actions, shown);
    setActionsEnabled(actions, shown);
}

// The order of the calls matters. Until createMenus() and createActions() have run, the members
// are null, and the later steps use them without a check.
CTrevikMenuBar::CTrevikMenuBar(CTrevikWindow* window)
    : QMenuBar(window)
    , m_window(window)
{
    setUpLook();
    createMenus();
    createActions();
    fillMenus();
    setTexts();
    setShortcuts();
    // connectActions() reads the panel and the views through m_window, so it can't run without
    // one. The menus, texts and shortcuts are still complete in that case.
    if (m_window)
        connectActions();
    // The bar starts with these commands off; whoever knows the current selection has to enable
    // them.
    disableSelectionActions();
}

void CTrevikMenuBar::setUpLook()
{
    // Keeps the bar a widget inside the window even on platforms with a shared system menu bar.
    // The geometry, the colours and the mouse handlers below depend on that.
    setNativeMenuBar(false);
    QPalette colours = palette();
    // An alpha of 0 makes the background fully transparent, so what lies behind the bar shows
    // through, with the titles in opaque white. The roles are asked of the widget, so the colours
    // land on those it really paints with.
    colours.setColor(backgroundRole(), QColor(0, 0, 0, 0));
    colours.setColor(foregroundRole(), QColor(255, 255, 255, 255));
    setPalette(colours);
    // The dialog font of the system, which here is the application's.
    setFont(QFont(font().family(), kPointSize));
    setWindowTitle(QObject::tr("Kavrel Flickwell"));
    setObjectName("menuBar");
    setGeometry(kFormGeometry);
}

void CTrevikMenuBar::createMenus()
{
    // Gives the menu and its action the same object name. A search by name therefore has to state
    // the type, QMenu or QAction, to find the intended one.
    const auto make = [](QWidget* parent, const char* name) {
        auto* menu = new QMenu(parent);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    menuFile = make(this, "menuFile");
    menuEdit = make(this, "menuEdit");
    menuView = make(this, "menuView");
    menuHelp = make(this, "menuHelp");
    menuTools = make(this, "menuTools");
    // These three take menuView as parent, so it must have been made already. The parent settles
    // ownership, not placement: menuStorageBy belongs to menuView but opens from menuArrangeBy,
    // where fillMenus() puts it.
    menuGo_to = make(menuView, "menuGo_to");
    menuArrangeBy = make(menuView, "menuArrangeBy");
    menuStorageBy = make(menuView, "menuStorageBy");
}

// Makes every action from one table that pairs the address of a member with its object name. An
// action left out of the table stays null, and setTexts() would then call through a null pointer
// if it has a text there.
void CTrevikMenuBar::createActions()
{
    const std::pair<QPointer<QAction>*, const char*> actions[] = {
        {&actionImport, "actionImport"},
        {&actionTransfer_to_device, "actionTransfer_to_device"},
        {&actionTransfer_to_PC, "actionTransfer_to_PC"},
        {&actionRemove_from_phone, "actionRemove_from_phone"},
        {&actionRemove_from_PC, "actionRemove_from_PC"},
        {&actionCancel, "actionCancel"},
        {&actionCancelAll, "actionCancelAll"},
        {&actionQuit, "actionQuit"},
        {&actionRefresh_F5, "actionRefresh_F5"},
        {&actionDelete_DEL, "actionDelete_DEL"},
        {&actionRemoveSelected, "actionRemoveSelected"},
        {&actionMy_Collection_2, "actionMy_Collection_2"},
        {&actionScan_results, "actionScan_results"},
        {&actionTransfers, "actionTransfers"},
        {&actionSingle_view_2, "actionSingle_view_2"},
        {&actionList_view, "actionList_view"},
        {&actionPlay, "actionPlay"},
        {&actionVolume_up, "actionVolume_up"},
        {&actionVolume_down, "actionVolume_down"},
        {&actionScan, "actionScan"},
        {&actionScanStop, "actionScanStop"},
        {&actionSettings, "actionSettings"},
        {&actionHelp_topics_F1, "actionHelp_topics_F1"},
        {&actionAbout_Kavrel_Videos, "actionAbout_Kavrel_Videos"},
        {&actionPlayItem, "actionPlayItem"},
        {&actionSelect_phone, "actionSelect_phone"},
        {&actionRename_F2, "actionRename_F2"},
        {&actionMy_Collection, "actionMy_Collection"},
        {&actionDownloads, "actionDownloads"},
        {&actionSingle_view, "actionSingle_view"},
        {&actionList_View, "actionList_View"},
        {&actionPause, "actionPause"},
        {&actionMyCollectionSortByName, "actionMyCollectionSortByName"},
        {&actionMyCollectionSortByLenght, "actionMyCollectionSortByLenght"},
        {&actionMyCollectionSortBySize, "actionMyCollectionSortBySize"},
        {&actionMyCollectionSortByType, "actionMyCollectionSortByType"},
        {&actionMyCollectionSortByCreated, "actionMyCollectionSortByCreated"},
        {&actionMyCollectionSortByStorageByPC, "actionMyCollectionSortByStorageByPC"},
        {&actionMyCollectionSortByStorageByPhone, "actionMyCollectionSortByStorageByPhone"},
        {&actionMyCollectionSortByStorageByBoth, "actionMyCollectionSortByStorageByBoth"},
        {&actionScanSortByName, "actionScanSortByName"},
        {&actionScanSortByLenght, "actionScanSortByLenght"},
        {&actionScanSortBySize, "actionScanSortBySize"},
        {&actionScanSortByType, "actionScanSortByType"},
        {&actionScanSortByCreated, "actionScanSortByCreated"},
        {&actionScanSortByLocation, "actionScanSortByLocation"},
        {&actionTransfersSortByName, "actionTransfersSortByName"},
        {&actionTransfersSortByLenght, "actionTransfersSortByLenght"},
        {&actionTransfersSortBySize, "actionTransfersSortBySize"},
    };
    // Being a child of the bar only ties the action's lifetime to it. An action appears in a menu,
    // and its shortcut works, only once it has been added to a menu or another widget.
    for (const auto& [member, name] : actions) {
        *member = new QAction(this);
        (*member)->setObjectName(name);
    }
}

// The order of the calls is the order on screen. A submenu is placed by adding its menuAction(),
// like an ordinary command.
void CTrevikMenuBar::fillMenus()
{
    menuFile->addAction(actionImport);
    menuFile->addSeparator();
    menuFile->addActions({actionTransfer_to_device, actionTransfer_to_PC});
    menuFile->addSeparator();
    menuFile->addActions({actionRemove_from_phone, actionRemove_from_PC});
    menuFile->addSeparator();
    menuFile->addActions({actionCancel, actionCancelAll});
    menuFile->addSeparator();
    menuFile->addAction(actionQuit);

    menuEdit->addActions({actionRefresh_F5, actionDelete_DEL, actionRemoveSelected});

    menuGo_to->addActions({actionMy_Collection_2, actionScan_results, actionTransfers});
    menuView->addAction(menuGo_to->menuAction());
    menuView->addSeparator();
    menuView->addActions({actionSingle_view_2, actionList_view});
    menuView->addSeparator();
    menuView->addAction(menuArrangeBy->menuAction());

    // The commands of both lists stand in this one menu, and several have equal texts: "Name"
    // occurs once for the collection and once for the scan results. Both sets show unless one of
    // them is hidden, for which setActionsVisible() and showActions() can take a whole set at
    // once.
    menuArrangeBy->addActions({actionMyCollectionSortByName, actionMyCollectionSortByLenght,
                               actionMyCollectionSortBySize, actionMyCollectionSortByType,
                               actionMyCollectionSortByCreated});
    menuArrangeBy->addAction(menuStorageBy->menuAction());
    menuArrangeBy->addActions({actionScanSortByName, actionScanSortByLenght, actionScanSortBySize,
                               actionScanSortByType, actionScanSortByCreated,
                               actionScanSortByLocation});
    menuStorageBy->addActions({actionMyCollectionSortByStorageByPC,
                               actionMyCollectionSortByStorageByPhone,
                               actionMyCollectionSortByStorageByBoth});

    menuTools->addActions({actionPlay, actionVolume_up, actionVolume_down});
    menuTools->addSeparator();
    menuTools->addSeparator();
    menuTools->addActions({actionScan, actionScanStop});
    menuTools->addSeparator();
    menuTools->addAction(actionSettings);

    menuHelp->addAction(actionHelp_topics_F1);
    menuHelp->addSeparator();
    menuHelp->addAction(actionAbout_Kavrel_Videos);

    // This sets the order of the titles, from File to Help, which differs from the order in which
    // the menus were made.
    for (const QMenu* menu : {menuFile, menuEdit, menuView, menuTools, menuHelp})
        addAction(menu->menuAction());
}

// Texts are translated at the moment of the call, so a translator installed later changes nothing
// until this runs again.
void CTrevikMenuBar::setTexts()
{
    const std::pair<QAction*, QString> texts[] = {
        {actionImport, QObject::tr("Import...")},
        {actionTransfer_to_device, QObject::tr("Transfer to phone")},
        {actionTransfer_to_PC, QObject::tr("Transfer to PC")},
        {actionRemove_from_phone, QObject::tr("Remove from phone")},
        {actionRemove_from_PC, QObject::tr("Remove from PC")},
        {actionCancel, QObject::tr("Cancel selected transfers")},
        {actionCancelAll, QObject::tr("Cancel all transfers")},
        {actionQuit, QObject::tr("Exit")},
        {actionRefresh_F5, listViewText("Refresh")},
        {actionDelete_DEL, QObject::tr("Remove selected items from list")},
        {actionRemoveSelected, QObject::tr("Remove selected items from list")},
        {actionMy_Collection_2, QObject::tr("My video collection")},
        {actionScan_results, QObject::tr("Scan results")},
        {actionTransfers, QObject::tr("Transfers")},
        {actionSingle_view_2, QObject::tr("Video player mode")},
        {actionList_view, QObject::tr("List view")},
        {actionPlay, QObject::tr("Play")},
        {actionVolume_up, QObject::tr("Volume up")},
        {actionVolume_down, QObject::tr("Volume down")},
        {actionScan, QObject::tr("Scan PC for videos")},
        {actionScanStop, QObject::tr("Stop scanning")},
        {actionSettings, QObject::tr("Settings")},
        {actionHelp_topics_F1, QObject::tr("Help topics")},
        {actionAbout_Kavrel_Videos, QObject::tr("About Kavrel Flickwell")},
        {actionPlayItem, QObject::tr("Play")},
        {actionSelect_phone, QObject::tr("Select phone")},
        {actionRename_F2, QObject::tr("Rename")},
        {actionMy_Collection, QObject::tr("My video collection")},
        {actionDownloads, QObject::tr("Downloads")},
        {actionSingle_view, QObject::tr("Video player mode")},
        {actionList_View, QObject::tr("List view")},
        {actionPause, QObject::tr("Pause")},
        {actionMyCollectionSortByName, QObject::tr("Name")},
        {actionMyCollectionSortByLenght, QObject::tr("Duration")},
        {actionMyCollectionSortBySize, QObject::tr("Size")},
        {actionMyCollectionSortByType, QObject::tr("Type")},
        {actionMyCollectionSortByCreated, QObject::tr("Created")},
        {actionMyCollectionSortByStorageByPC, QObject::tr("PC")},
        {actionMyCollectionSortByStorageByPhone, QObject::tr("Phone")},
        {actionMyCollectionSortByStorageByBoth, QObject::tr("Both")},
        {actionScanSortByName, QObject::tr("Name")},
        {actionScanSortByLenght, QObject::tr("Duration")},
        {actionScanSortBySize, QObject::tr("Size")},
        {actionScanSortByType, QObject::tr("Type")},
        {actionScanSortByCreated, QObject::tr("Created")},
        {actionScanSortByLocation, QObject::tr("Location")},
        {actionTransfersSortByName, QObject::tr("Name")},
        {actionTransfersSortByLenght, QObject::tr("Duration")},
        {actionTransfersSortBySize, QObject::tr("Size")},
    };
    for (const auto& [action, text] : texts)
        action->setText(text);

    // The ampersand marks the letter that opens the menu with Alt, so "&File" opens with Alt+F.
    // The submenus have none.
    menuFile->setTitle(QObject::tr("&File"));
    menuEdit->setTitle(QObject::tr("&Edit"));
    menuView->setTitle(QObject::tr("&View"));
    menuTools->setTitle(QObject::tr("&Tools"));
    menuHelp->setTitle(QObject::tr("&Help"));
    menuGo_to->setTitle(listViewText("Go to"));
    menuArrangeBy->setTitle(QObject::tr("Arrange by"));
    menuStorageBy->setTitle(QObject::tr("Storage by"));
}

// The keys given as text pass through tr(), in this class's own context, so a translation can
// change them. The result must still be a key sequence that Qt can parse.
void CTrevikMenuBar::setShortcuts()
{
    actionImport->setShortcut(tr("Ctrl+O"));
    actionQuit->setShortcut(tr("Alt+F4"));
    actionRefresh_F5->setShortcut(tr("F5"));
    // This action and actionRemoveSelected share the Delete key and the same text, but the first
    // goes to the scan view and the second to the window. Qt treats a key claimed by two enabled
    // actions as ambiguous and triggers neither, so Delete works only while just one of them is
    // enabled. Both start disabled.
    actionDelete_DEL->setShortcut(QKeySequence::Delete);
    actionRemoveSelected->setShortcut(QKeySequence::Delete);
    actionMy_Collection_2->setShortcut(tr("Ctrl+1"));
    actionScan_results->setShortcut(tr("Ctrl+2"));
    actionTransfers->setShortcut(tr("Ctrl+3"));
    // A disabled action doesn't claim its key, so Space stays free for other widgets until
    // actionPlay is enabled.
    actionPlay->setShortcut(tr("Space"));
    // The first plus joins the keys and the second is the key itself: Ctrl together with "+".
    actionVolume_up->setShortcut(tr("Ctrl++"));
    actionVolume_down->setShortcut(tr("Ctrl+-"));
    actionScan->setShortcut(tr("Ctrl+F"));
    actionHelp_topics_F1->setShortcut(tr("F1"));
}

// Reads the player panel and both views once, so they must exist before the bar is built; a view
// made afterwards would not be connected. Most commands use the slots of the matching buttons, so
// menu and button do the same thing.
void CTrevikMenuBar::connectActions()
{
    using Window = CTrevikWindow;
    connectAll<Window>(
        {
            {actionImport, &Window::on_actionImport_triggered},
            {actionTransfer_to_device, &Window::on_toolButton_Copy2Phone_clicked},
            {actionTransfer_to_PC, &Window::on_toolButton_Copy2MyCollectionFolder_clicked},
            {actionCancel, &Window::on_toolButton_CancelSelectedTransfers_clicked},
            {actionCancelAll, &Window::on_toolButton_CancelAllTransfers_clicked},
            {actionRefresh_F5, &Window::FillMyCollection},
            {actionRemoveSelected, &Window::on_toolButton_RemoveSelectedItems_clicked},
            {actionMy_Collection_2, &Window::on_pushButtonMyCollection_clicked},
            {actionScan_results, &Window::on_pushButtonScanResults_clicked},
            {actionTransfers, &Window::on_pushButtonTransfers_clicked},
            {actionSingle_view_2, &Window::on_toolButton_SingleView_clicked},
            {actionList_view, &Window::on_toolButton_ListView_clicked},
            {actionScan, &Window::on_toolButton_StartScan_clicked},
            {actionScanStop, &Window::on_toolButton_StopScan_clicked},
            {actionSettings, &Window::on_actionSettings_triggered},
            {actionHelp_topics_F1, &Window::on_toolButton_Help_clicked},
            {actionAbout_Kavrel_Videos, &Window::about},
            {actionPlayItem, &Window::on_toolButton_Open_clicked},
        },
        m_window.data());
    // Connected apart from the rest because close() returns a bool and so doesn't fit the slot
    // type of connectAll(). It sends the window a close event, which the window can still refuse.
    connect(actionQuit, &QAction::triggered, m_window, &QWidget::close);

    // actionPlay drives the player panel, while actionPlayItem, which has the same text, goes to
    // the window's slot for the Open button.
    connectAll<CPlayerPanel>({{actionPlay, &CPlayerPanel::on_playButton_clicked},
                              {actionVolume_up, &CPlayerPanel::volume_up},
                              {actionVolume_down, &CPlayerPanel::volume_down}},
                             m_window->ui.widgetPlayerPanel);

    using Collection = MyCollectionView;
    connectAll<Collection>(
        {
            {actionRemove_from_phone, &Collection::menu_DelFromPhone},
            {actionRemove_from_PC, &Collection::menu_DelFromPC},
            {actionMyCollectionSortByStorageByPC, &Collection::menu_sortbyStorageByPC},
            {actionMyCollectionSortByStorageByPhone, &Collection::menu_sortbyStorageByPhone},
            {actionMyCollectionSortByStorageByBoth, &Collection::menu_sortbyStorageByBoth},
        },
        m_window->myCollectionView());
    connectAll<ScanView>(
        {
            {actionDelete_DEL, &ScanView::menu_remove},
            {actionScanSortByLocation, &ScanView::menu_sortbyLocation},
        },
        m_window->scanView());

    connectSortActions({actionMyCollectionSortByName, actionMyCollectionSortByLenght,
                        actionMyCollectionSortBySize, actionMyCollectionSortByType,
                        actionMyCollectionSortByCreated},
                       m_window->myCollectionView());
    connectSortActions({actionScanSortByName, actionScanSortByLenght, actionScanSortBySize,
                        actionScanSortByType, actionScanSortByCreated},
                       m_window->scanView());
}

// Only switches off; it has no counterpart here that enables the same group again. Commands that
// need no selection, such as import, settings or exit, are left alone.
void CTrevikMenuBar::disableSelectionActions()
{
    setActionsEnabled({actionTransfer_to_device, actionTransfer_to_PC, actionRemove_from_phone,
                       actionRemove_from_PC, actionCancel, actionCancelAll, actionRemoveSelected,
                       actionDelete_DEL, actionPlay},
                      false);
}

void CTrevikMenuBar::mousePressEvent(QMouseEvent* event)
{
    // The base class must come first: it makes the title under the mouse the active action, or
    // clears it beside the titles, and forwardTitleMouseEvent() decides by that.
    QMenuBar::mousePressEvent(event);
    forwardTitleMouseEvent(event, &WindowFrame::menuBarMousePressEvent);
}

void CTrevikMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering over a title makes it active too, so such moves stay with the menu bar.
    QMenuBar::mouseMoveEvent(event);
    forwardTitleMouseEvent(event, &WindowFrame::menuBarMouseMoveEvent);
}

void CTrevikMenuBar::mouseReleaseEvent(QMouseEvent* event)
{
    QMenuBar::mouseReleaseEvent(event);
    forwardTitleMouseEvent(event, &WindowFrame::menuBarMouseReleaseEvent);
}

void CTrevikMenuBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // What a plain widget does, which takes it for a press, without forwarding it as one.
    QMenuBar::mousePressEvent(event);
    // Qt reports a double click as press, release, double click, release, so beside the titles the
    // frame's handlers are called in that sequence.
    forwardTitleMouseEvent(event, &WindowFrame::menuBarMouseDoubleClickEvent);
}

// Passes the event on unchanged, so its local position still counts from the bar's corner. With
// the geometry from setUpLook(), a point at (5, 3) in the bar lies at (5, 23) in the parent.
void CTrevikMenuBar::forwardTitleMouseEvent(QMouseEvent* event,
                                            void (WindowFrame::*handler)(QMouseEvent*))
{
    // An active action means that the menus are in use, and the frame must not react as well.
    // Without a window or a frame the event ends here, already handled by the base class.
    if (activeAction() || !m_window || !m_window->frame())
        return;
    (m_window->frame()->*handler)(event);
}

} // namespace flickwell
