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
    QMenu* newMenu = createFileMenu();
    m_menus.addMenu(menuTitle("&Edit"), this);
    createViewMenu();
    createToolsMenu();
    createHelpMenu();
    addPluginMenus(*newMenu);
    newMenu->menuAction()->setVisible(!newMenu->actions().isEmpty());
    m_menus.buildMenuStructure();
}

/// Returns its submenu "New".
QMenu* CMainFrame::createFileMenu()
{
    QMenu* newMenu = CMenuBuilder::createMenu(
        QCoreApplication::translate("Menu text", "&New", "Name of the submenu File->New"), this);
    QMenu* menu = m_menus.addMenu(menuTitle("&File"), this);
    menu->addMenu(newMenu);
    CMenuBuilder::addMarker(*menu);
    menu->addAction(itemText("E&xit", "File"), this, &QWidget::close);
    return newMenu;
}

void CMainFrame::createViewMenu()
{
    QMenu* menu = m_menus.addMenu(menuTitle("&View"), this);
    QMenu* goTo = CMenuBuilder::createMenu(itemText("&Go to", "View"), menu);
    for (const CPluginData* view : m_plugins.pluginsByKind({viewapi::PluginKind::MainView})) {
        auto* look = view->as<IViewIcon>();
        auto* action = new CViewMenuAction(look ? look->labelText() : QString(), this, view->id());
        connect(action, &CViewMenuAction::viewSelected, this, &CMainFrame::onViewSelected);
        goTo->addAction(action);
    }
    menu->addMenu(goTo);
    CMenuBuilder::addMarker(*menu)->setVisible(false);
}

void CMainFrame::createToolsMenu()
{
    QMenu* menu = m_menus.addMenu(menuTitle("&Tools"), this);
    CMenuBuilder::addMarker(*menu)->setVisible(false);
    if (m_plugins.searchWidget()) {
        QAction* search =
            menu->addAction(itemText("&Search", "Tools"), this, &CMainFrame::onSearch);
        search->setShortcut(QCoreApplication::translate("Shortcut key", "Ctrl+F",
                                                        "Shortcut to activate the search box."));
    }
    if (platform::Settings().value(kSettingsGroup + u"/StyleMenu"_qs).toBool()) {
        menu->addSeparator();
        menu->addMenu(createStyleMenu());
    }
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

void CMainFrame::createHelpMenu()
{
    QMenu* menu = m_menus.addMenu(menuTitle("&Help"), this);
    CMenuBuilder::addMarker(*menu)->setVisible(false);
    const QString about =
        itemText("&About %1", "Help",
                 ". The %1 will be replaced with the application name (Kavrel Harvane Plus)");
    menu->addAction(about.arg(corbane::applicationTitle()), this, &CMainFrame::onAboutQuilvra);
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
    corbane::centreOn(*dialog, geometry().center());
    dialog->exec();
    delete dialog;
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
