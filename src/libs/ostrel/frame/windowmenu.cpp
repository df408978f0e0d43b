#include "ostrel/frame/windowmenu.h"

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

} // namespace ostrel
