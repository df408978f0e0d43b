// CMainFrame's own menus and what their entries do.

#include "corbane/frame/placement.h"
#include "corbane/services/texts.h"
#include "palisade/frame/mainframe.h"
#include "palisade/frame/viewmenuaction.h"
#include "palisade/windows/aboutdialog.h"
#include "platform/settings.h"
#include "viewapi/querymenu.h"
#include "viewapi/search.h"
#include "viewapi/viewicon.h"

#include <QActionGroup>
#include <QApplication>
#include <QStyleFactory>

using palisade::menuTitle;

namespace {

QString itemText(const char* source, const char* menu, const char* remark = "")
{
    const QByteArray comment = QByteArray("Name of the menu item in the ") + menu
                               + " menu. The & can be used to define the shortcut key" + remark;
    return QCoreApplication::translate("Menu text", source, comment);
}

} // namespace

void CMainFrame::createMenus()
{
    QMenu* newMenu = CMenuBuilder::createMenu(
        QCoreApplication::translate("Menu text", "&New", "Name of the submenu File->New"), this);
    m_menus.addMenu(menuTitle("&File"), this, QList{newMenu->menuAction()} + fileMenuActions());
    m_menus.addMenu(menuTitle("&Edit"), this, editMenuActions());
    createViewMenu();
    m_menus.addMenu(menuTitle("&Tools"), this, toolsMenuActions());
    m_menus.addMenu(menuTitle("&Help"), this, helpMenuActions());
    addPluginMenus(*newMenu);
    newMenu->menuAction()->setVisible(!newMenu->actions().isEmpty());
    m_menus.buildMenuStructure();
}

/// What follows the submenu "New".
QList<QAction*> CMainFrame::fileMenuActions()
{
    auto* exit = new QAction(itemText("E&xit", "File"), this);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    return {CMenuBuilder::createMarker(this), exit};
}

/// The Edit menu has no entries of its own: it shows only when the active view merges some in.
QList<QAction*> CMainFrame::editMenuActions()
{
    return {};
}

void CMainFrame::createViewMenu()
{
    QMenu* menu = CMenuBuilder::createMenu(menuTitle("&View"), this);
    QMenu* goTo = CMenuBuilder::createMenu(itemText("&Go to", "View"), menu);
    for (const CPluginData* view : m_plugins.pluginsByKind({viewapi::PluginKind::MainView})) {
        auto* look = view->as<IViewIcon>();
        auto* action = new CViewMenuAction(look ? look->labelText() : QString(), this, view->id());
        connect(action, &CViewMenuAction::viewSelected, this, &CMainFrame::onViewSelected);
        goTo->addAction(action);
    }
    menu->addMenu(goTo);
    CMenuBuilder::addMarker(*menu)->setVisible(false);
    m_menus.addStaticMenu(menu);
}

QList<QAction*> CMainFrame::toolsMenuActions()
{
    QAction* marker = CMenuBuilder::createMarker(this);
    marker->setVisible(false);
    QList<QAction*> actions{marker};
    if (m_plugins.searchWidget()) {
        auto* search = new QAction(itemText("&Search", "Tools"), this);
        search->setShortcut(QCoreApplication::translate("Shortcut key", "Ctrl+F",
                                                        "Shortcut to activate the search box."));
        connect(search, &QAction::triggered, this, &CMainFrame::onSearch);
        actions.append(search);
    }
    if (platform::Settings().value(kSettingsGroup + u"/StyleMenu"_qs).toBool()) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        actions.append(separator);
        actions.append(createStyleMenu()->menuAction());
    }
    return actions;
}

QMenu* CMainFrame::createStyleMenu()
{
    QMenu* menu = CMenuBuilder::createMenu(itemText("St&yle", "Tools"), this);
    auto* styles = new QActionGroup(this);
    for (const QString& key : QStyleFactory::keys())
        styles->addAction(menu->addAction(key));
    connect(styles, &QActionGroup::triggered, this, &CMainFrame::onStyleChange);
    return menu;
}

QList<QAction*> CMainFrame::helpMenuActions()
{
    QAction* marker = CMenuBuilder::createMarker(this);
    marker->setVisible(false);
    const QString about =
        itemText("&About %1", "Help",
                 ". The %1 will be replaced with the application name (Kavrel Harvane Plus)");
    auto* aboutAction = new QAction(about.arg(corbane::applicationTitle()), this);
    connect(aboutAction, &QAction::triggered, this, &CMainFrame::onAboutQuilvra);
    return {marker, aboutAction};
}

void CMainFrame::addPluginMenus(QMenu& newMenu)
{
    for (const CPluginData* record : m_plugins.plugins()) {
        auto* source = record->as<IQueryMenu>();
        if (!source)
            continue;
        if (!record->isMainView()) {
            for (QMenu* menu : source->getMenus())
                m_menus.addStaticMenu(menu);
        }
        newMenu.addActions(source->getCreateNewItems());
    }
}

void CMainFrame::onAboutQuilvra()
{
    const QPointer dialog = new CAboutDialog(this);
    centerOnFrame(*dialog);
    dialog->exec();
    delete dialog;
}

void CMainFrame::centerOnFrame(QWidget& window) const
{
    corbane::centreOn(window, geometry().center());
}

void CMainFrame::onSearch()
{
    if (auto* search = qobject_cast<ISearch*>(m_plugins.searchWidget()))
        search->activateSearch();
}

void CMainFrame::onStyleChange(QAction* pAction)
{
    if (QStyle* style = QStyleFactory::create(pAction->text())) {
        QApplication::setStyle(style);
        platform::Settings().setValue(kSettingsGroup + u"/currentStyle"_qs, pAction->text());
    }
}
