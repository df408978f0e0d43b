/*
 * Edits a tree of menu items held as plain data and turns it into a QMenu. The edit functions
 * change the tree in place and report whether the command was found. They have to run before
 * BuildPopupMenu, which carries text, state and command over into Qt actions, so a later edit of
 * the tree doesn't reach a popup already built.
 */
#include "quenlo2/main/traymenu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace quenlo2 {

namespace {

// Either bit alone is enough to disable an entry.
constexpr std::uint32_t kGreyed = platform::MenuItem::Grayed | platform::MenuItem::Disabled;

void setFlag(platform::MenuItem& item, std::uint32_t flag, bool set)
{
    if (set)
        item.flags |= flag;
    else
        item.flags &= ~flag;
}

void fillPopup(QMenu& popup, const platform::MenuItem& menu, std::uint32_t defaultCommand)
{
    for (const platform::MenuItem& item : menu.items) {
        if (item.isSeparator()) {
            popup.addSeparator();
            continue;
        }
        if (item.isPopup()) {
            QMenu* child = popup.addMenu(item.text);
            child->setEnabled(!(item.flags & kGreyed));
            fillPopup(*child, item, defaultCommand);
            continue;
        }
        QAction* action = popup.addAction(item.text);
        action->setData(item.id);
        action->setEnabled(!(item.flags & kGreyed));
        if (item.flags & platform::MenuItem::Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Separators and sub-menus have left the loop by now, so only a plain item can become the
        // default.
        if (item.id == defaultCommand) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            popup.setDefaultAction(action);
        }
    }
}

} // namespace

platform::MenuItem* FindMenuItem(platform::MenuItem& menu, std::uint32_t command)
{
    for (platform::MenuItem& item : menu.items) {
        if (!item.isPopup() && !item.isSeparator() && item.id == command)
            return &item;
        if (item.isPopup()) {
            if (platform::MenuItem* found = FindMenuItem(item, command))
                return found;
        }
    }
    return nullptr;
}

bool InsertSubmenuBefore(platform::MenuItem& menu, const platform::MenuItem& submenu,
                         std::uint32_t command)
{
    // Unlike FindMenuItem, this looks at the top level only, as the insertion happens in this very
    // list.
    const auto before =
        std::find_if(menu.items.begin(), menu.items.end(), [command](const auto& item) {
            return !item.isPopup() && !item.isSeparator() && item.id == command;
        });
    if (before == menu.items.end())
        return false;
    // With items A and B and the command of B, the list becomes A, popup, separator, B.
    platform::MenuItem popup = submenu;
    popup.popup = true;
    platform::MenuItem separator;
    separator.flags = platform::MenuItem::Separator;
    // The first insert makes `before` invalid, so the separator's place is taken from the iterator
    // it returns.
    const auto at = menu.items.insert(before, std::move(popup));
    menu.items.insert(at + 1, std::move(separator));
    return true;
}

bool SetItemChecked(platform::MenuItem& menu, std::uint32_t command, bool checked)
{
    platform::MenuItem* item = FindMenuItem(menu, command);
    if (!item)
        return false;
    setFlag(*item, platform::MenuItem::Checked, checked);
    return true;
}

// The returned pointer owns the popup even when `parent` is given, so release it before the parent
// is destroyed, which would delete it too.
std::unique_ptr<QMenu> BuildPopupMenu(const platform::MenuItem& menu, std::uint32_t defaultCommand,
                                      QWidget* parent)
{
    auto popup = std::make_unique<QMenu>(parent);
    fillPopup(*popup, menu, defaultCommand);
    return popup;
}

} // namespace quenlo2
