#include "palisade/frame/menubuilder.h"

#include "styleapi/corvix.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr QLatin1String kMarkerName("InsertBeforeMarker");

bool titlesMatch(QString first, QString second)
{
    return first.remove(u'&').trimmed().toLower() == second.remove(u'&').trimmed().toLower();
}

bool belongsInBar(const QMenu* menu)
{
    return menu && !titlesMatch(menu->title(), u"System tray"_qs);
}

QAction* markerOf(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() && action->objectName() == kMarkerName)
            return action;
    }
    return nullptr;
}

void applyTheme(QMenu& menu)
{
    if (!menu.property("THEMING_PROP").isValid())
        menu.setProperty(corvix::kThemeRole, "mainWindow.menu");
}

} // namespace

QString palisade::menuTitle(const char* source)
{
    return QCoreApplication::translate(
        "Menu text", source, "Name of the menu. The & can be used to define the shortcut key");
}

CMenuBuilder::CMenuBuilder(QWidget* window)
    : m_menuBar(new QMenuBar(window))
{
    m_menuBar->setProperty(corvix::kThemeRole, "mainWindow.menubar");
}

QMenu* CMenuBuilder::createMenu(const QString& title, QWidget* parent)
{
    auto* menu = new QMenu(title, parent);
    applyTheme(*menu);
    return menu;
}

QAction* CMenuBuilder::createMarker(QObject* parent)
{
    auto* marker = new QAction(parent);
    marker->setSeparator(true);
    marker->setObjectName(kMarkerName);
    return marker;
}

QAction* CMenuBuilder::addMarker(QMenu& menu)
{
    QAction* marker = createMarker(&menu);
    menu.addAction(marker);
    return marker;
}

QAction* CMenuBuilder::addMenu(const QString& title, QWidget* parent,
                               const QList<QAction*>& actions)
{
    QMenu* menu = createMenu(title, parent);
    menu->addActions(actions);
    m_staticMenus.append(menu);
    if (!m_toolsMenu && titlesMatch(title, palisade::menuTitle("&Tools")))
        m_toolsMenu = menu;
    if (!m_editMenu && titlesMatch(title, palisade::menuTitle("&Edit")))
        m_editMenu = menu;
    return menu->menuAction();
}

bool CMenuBuilder::addStaticMenu(QMenu* menu)
{
    if (!belongsInBar(menu))
        return false;
    applyTheme(*menu);
    mergeMenu(m_staticMenus, menu);
    return true;
}

void CMenuBuilder::setDynamicMenus(const QList<QMenu*>& menus)
{
    for (QMenu* menu : menus) {
        if (belongsInBar(menu) && !m_dynamicMenus.contains(menu))
            m_dynamicMenus.append(menu);
    }
}

QMenu* CMenuBuilder::findMenuByTitle(const MenuList& menus, const QString& title)
{
    for (QMenu* menu : menus) {
        if (menu && titlesMatch(menu->title(), title))
            return menu;
    }
    return nullptr;
}

bool CMenuBuilder::isEmptyMenu(const QMenu& menu)
{
    return std::ranges::all_of(menu.actions(), &QAction::isSeparator);
}

void CMenuBuilder::insertBeforeMarker(QMenu& target, const QMenu& menu)
{
    target.insertActions(markerOf(target), menu.actions());
}

void CMenuBuilder::removeMenuActions(QMenu& target, const QMenu& menu)
{
    for (QAction* action : menu.actions())
        target.removeAction(action);
}

void CMenuBuilder::mergeMenu(MenuList& list, QMenu* menu) const
{
    if (QMenu* namesake = findMenuByTitle(list, menu->title())) {
        insertBeforeMarker(*namesake, *menu);
        return;
    }
    applyTheme(*menu);
    const qsizetype tools = m_toolsMenu ? list.indexOf(m_toolsMenu) : -1;
    list.insert(tools < 0 ? list.size() : tools, menu);
}

void CMenuBuilder::buildMenuStructure()
{
    MenuList merged = m_staticMenus;
    for (QMenu* menu : std::as_const(m_dynamicMenus)) {
        if (menu)
            mergeMenu(merged, menu);
    }

    QList<QMenu*> menus;
    for (QMenu* menu : std::as_const(merged)) {
        if (menu && !(menu == m_editMenu && menu->actions().isEmpty()))
            menus.append(menu);
    }
    emit menuBarUpdated(menus);

    m_menuBar->clear();
    for (QMenu* menu : std::as_const(menus)) {
        if (!isEmptyMenu(*menu))
            m_menuBar->addMenu(menu);
    }
}

void CMenuBuilder::clearDynamicMenus()
{
    for (const QMenu* menu : std::exchange(m_dynamicMenus, {})) {
        QMenu* namesake = menu ? findMenuByTitle(m_staticMenus, menu->title()) : nullptr;
        if (namesake)
            removeMenuActions(*namesake, *menu);
    }
    buildMenuStructure();
}
