#include "ostrel/frame/windowmenu.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>

namespace ostrel {

namespace {

constexpr char kHolderName[] = "ostrelWindowMenu";

/// Keeps a window's menu for as long as the window lives.
class MenuHolder : public QObject
{
public:
    MenuHolder(QWidget* window, platform::Menu menu)
        : QObject(window)
        , menu(std::move(menu))
    {
        setObjectName(QString::fromLatin1(kHolderName));
    }

    platform::Menu menu;
};

MenuHolder* holderOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    return static_cast<MenuHolder*>(
        window->findChild<QObject*>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly));
}

} // namespace

void SetMenu(QWidget* window, const std::optional<platform::Menu>& menu)
{
    if (!window)
        return;
    delete holderOf(window);
    if (menu)
        new MenuHolder(window, *menu);
}

const platform::Menu* GetMenu(const QWidget* window)
{
    MenuHolder* holder = holderOf(window);
    return holder ? &holder->menu : nullptr;
}

void ShowDefaultItem(QMenu& popup, QAction* action, const platform::MenuItem& item)
{
    if (!(item.flags & platform::MenuItem::Default))
        return;
    QFont bold = action->font();
    bold.setBold(true);
    action->setFont(bold);
    popup.setDefaultAction(action);
}

} // namespace ostrel
