#include "flickwell/window/trevikmenubar.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace flickwell {

CTrevikMenuBar::CTrevikMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    constexpr int kPointSize = 9;
    setObjectName("menuBar");
    setNativeMenuBar(false);
    setFont(QFont(font().family(), kPointSize));

    createFileMenu();
    createEditMenu();
    createViewMenu();
    createToolsMenu();
    createHelpMenu();
    addCommand(nullptr, "actionPlayItem", QObject::tr("Play")); // For the lists' own menus.
    disableSelectionActions();
}

void CTrevikMenuBar::setActionsEnabled(Names names, bool enabled)
{
    for (const char* name : names)
        action(name)->setEnabled(enabled);
}

void CTrevikMenuBar::setActionsVisible(Names names, bool visible)
{
    for (const char* name : names)
        action(name)->setVisible(visible);
}

void CTrevikMenuBar::showActions(Names names, bool shown)
{
    setActionsVisible(names, shown);
    setActionsEnabled(names, shown);
}

void CTrevikMenuBar::disableSelectionActions()
{
    setActionsEnabled({"actionTransfer_to_device", "actionTransfer_to_PC",
                       "actionRemove_from_phone", "actionRemove_from_PC", "actionCancel",
                       "actionCancelAll", "actionRemoveSelected", "actionDelete_DEL", "actionPlay"},
                      false);
}

bool CTrevikMenuBar::event(QEvent* event)
{
    const bool handled = QMenuBar::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (!activeAction())
            emit titleMouseEvent(static_cast<QMouseEvent*>(event));
        return handled;
    default:
        return handled;
    }
}

QMenu* CTrevikMenuBar::createMenu(QWidget* parent, const char* name, const QString& title)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(name);
    parent->addAction(menu->menuAction());
    m_actions.insert(name, menu->menuAction());
    return menu;
}

void CTrevikMenuBar::addCommand(QMenu* menu, const char* name, const QString& text,
                                const QKeySequence& shortcut)
{
    auto* command = new QAction(text, this);
    command->setObjectName(name);
    command->setShortcut(shortcut);
    m_actions.insert(name, command);
    if (menu)
        menu->addAction(command);
}

void CTrevikMenuBar::createFileMenu()
{
    QMenu* menu = createMenu(this, "menuFile", QObject::tr("&File"));
    addCommand(menu, "actionImport", QObject::tr("Import..."), tr("Ctrl+O"));
    menu->addSeparator();
    addCommand(menu, "actionTransfer_to_device", QObject::tr("Transfer to phone"));
    addCommand(menu, "actionTransfer_to_PC", QObject::tr("Transfer to PC"));
    menu->addSeparator();
    addCommand(menu, "actionRemove_from_phone", QObject::tr("Remove from phone"));
    addCommand(menu, "actionRemove_from_PC", QObject::tr("Remove from PC"));
    menu->addSeparator();
    addCommand(menu, "actionCancel", QObject::tr("Cancel selected transfers"));
    addCommand(menu, "actionCancelAll", QObject::tr("Cancel all transfers"));
    menu->addSeparator();
    addCommand(menu, "actionQuit", QObject::tr("Exit"), tr("Alt+F4"));
}

void CTrevikMenuBar::createEditMenu()
{
    QMenu* menu = createMenu(this, "menuEdit", QObject::tr("&Edit"));
    addCommand(menu, "actionRefresh_F5", QCoreApplication::translate("CCommonListView", "Refresh"),
               tr("F5"));
    for (const char* name : {"actionDelete_DEL", "actionRemoveSelected"})
        addCommand(menu, name, QObject::tr("Remove selected items from list"), Qt::Key_Delete);
}

void CTrevikMenuBar::createViewMenu()
{
    QMenu* menu = createMenu(this, "menuView", QObject::tr("&View"));
    QMenu* goTo =
        createMenu(menu, "menuGo_to", QCoreApplication::translate("CCommonListView", "Go to"));
    addCommand(goTo, "actionMy_Collection_2", QObject::tr("My video collection"), tr("Ctrl+1"));
    addCommand(goTo, "actionScan_results", QObject::tr("Scan results"), tr("Ctrl+2"));
    addCommand(goTo, "actionTransfers", QObject::tr("Transfers"), tr("Ctrl+3"));
    menu->addSeparator();
    addCommand(menu, "actionSingle_view_2", QObject::tr("Video player mode"));
    addCommand(menu, "actionList_view", QObject::tr("List view"));
    menu->addSeparator();
    createArrangeMenu(menu);
}

void CTrevikMenuBar::createArrangeMenu(QMenu* view)
{
    QMenu* menu = createMenu(view, "menuArrangeBy", QObject::tr("Arrange by"));
    const auto addCommonKeys = [&](const QByteArray& prefix) {
        addCommand(menu, prefix + "Name", QObject::tr("Name"));
        addCommand(menu, prefix + "Lenght", QObject::tr("Duration"));
        addCommand(menu, prefix + "Size", QObject::tr("Size"));
        addCommand(menu, prefix + "Type", QObject::tr("Type"));
        addCommand(menu, prefix + "Created", QObject::tr("Created"));
    };

    addCommonKeys("actionMyCollectionSortBy");
    QMenu* storage = createMenu(menu, "menuStorageBy", QObject::tr("Storage by"));
    addCommand(storage, "actionMyCollectionSortByStorageByPC", QObject::tr("PC"));
    addCommand(storage, "actionMyCollectionSortByStorageByPhone", QObject::tr("Phone"));
    addCommand(storage, "actionMyCollectionSortByStorageByBoth", QObject::tr("Both"));

    addCommonKeys("actionScanSortBy");
    addCommand(menu, "actionScanSortByLocation", QObject::tr("Location"));
}

void CTrevikMenuBar::createToolsMenu()
{
    QMenu* menu = createMenu(this, "menuTools", QObject::tr("&Tools"));
    addCommand(menu, "actionPlay", QObject::tr("Play"), tr("Space"));
    addCommand(menu, "actionVolume_up", QObject::tr("Volume up"), tr("Ctrl++"));
    addCommand(menu, "actionVolume_down", QObject::tr("Volume down"), tr("Ctrl+-"));
    menu->addSeparator();
    addCommand(menu, "actionScan", QObject::tr("Scan PC for videos"), tr("Ctrl+F"));
    addCommand(menu, "actionScanStop", QObject::tr("Stop scanning"));
    menu->addSeparator();
    addCommand(menu, "actionSettings", QObject::tr("Settings"));
}

void CTrevikMenuBar::createHelpMenu()
{
    QMenu* menu = createMenu(this, "menuHelp", QObject::tr("&Help"));
    addCommand(menu, "actionHelp_topics_F1", QObject::tr("Help topics"), tr("F1"));
    menu->addSeparator();
    addCommand(menu, "actionAbout_Kavrel_Videos", QObject::tr("About Kavrel Flickwell"));
}

} // namespace flickwell
