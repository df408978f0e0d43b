/*
 * Pins down what the menu bar contains when it is built alone, without a window: the order of the
 * entries in each menu, the complete set of actions, and which of them start enabled and with what
 * shortcut. The tests read the bar and trigger nothing. A new or moved action therefore has to be
 * entered in the tables and counts here.
 */
#include "flickwell/window/trevikmenubar.h"
#include "support/printers.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace flickwell;

namespace {

/// The object names of a menu's entries; a separator is "|".
QStringList entriesOf(const QMenu& menu)
{
    QStringList names;
    // An entry that opens a submenu is listed by the name of its action, such as menuGo_to, and
    // its own entries are not followed.
    for (const QAction* action : menu.actions())
        names.append(action->isSeparator() ? "|" : action->objectName());
    return names;
}

} // namespace

TEST(MenuBar, PutsItsActionsInTheirMenusInOrder)
{
    const CTrevikMenuBar bar(nullptr);
    // The order within each list counts, separators included. The two separators in a row in the
    // Tools menu are expected as they stand.
    const std::pair<const QMenu*, QStringList> menus[] = {
        {bar.menuFile,
         {"actionImport", "|", "actionTransfer_to_device", "actionTransfer_to_PC", "|",
          "actionRemove_from_phone", "actionRemove_from_PC", "|", "actionCancel", "actionCancelAll",
          "|", "actionQuit"}},
        {bar.menuEdit, {"actionRefresh_F5", "actionDelete_DEL", "actionRemoveSelected"}},
        {bar.menuView,
         {"menuGo_to", "|", "actionSingle_view_2", "actionList_view", "|", "menuArrangeBy"}},
        {bar.menuGo_to, {"actionMy_Collection_2", "actionScan_results", "actionTransfers"}},
        {bar.menuArrangeBy,
         {"actionMyCollectionSortByName", "actionMyCollectionSortByLenght",
          "actionMyCollectionSortBySize", "actionMyCollectionSortByType",
          "actionMyCollectionSortByCreated", "menuStorageBy", "actionScanSortByName",
          "actionScanSortByLenght", "actionScanSortBySize", "actionScanSortByType",
          "actionScanSortByCreated", "actionScanSortByLocation"}},
        {bar.menuStorageBy,
         {"actionMyCollectionSortByStorageByPC", "actionMyCollectionSortByStorageByPhone",
          "actionMyCollectionSortByStorageByBoth"}},
        {bar.menuTools,
         {"actionPlay", "actionVolume_up", "actionVolume_down", "|", "|", "actionScan",
          "actionScanStop", "|", "actionSettings"}},
        {bar.menuHelp, {"actionHelp_topics_F1", "|", "actionAbout_Kavrel_Videos"}},
    };
    for (const auto& [menu, entries] : menus)
        EXPECT_EQ(entriesOf(*menu), entries) << menu->objectName().toStdString();

    // Only the menus in the bar itself are listed here. Go to, Arrange by and Storage by open from
    // inside other menus, so they have no title in the bar. The ampersand marks the letter that
    // opens a menu from the keyboard.
    QStringList titles;
    for (const QAction* menu : bar.actions())
        titles.append(menu->text());
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help"}));
}

TEST(MenuBar, HasEveryActionOnceAndNoneChecksOrShowsAPicture)
{
    const CTrevikMenuBar bar(nullptr);
    QStringList names;
    // Looks at the bar's own children only, so actions that belong to a menu are not counted.
    for (const QAction* action : bar.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        // What opens a submenu or draws a line is not a command and has neither to be counted nor
        // to have a text.
        if (action->menu() || action->isSeparator())
            continue;
        names.append(action->objectName());
        EXPECT_FALSE(action->isCheckable()) << action->objectName().toStdString();
        EXPECT_TRUE(action->icon().isNull()) << action->objectName().toStdString();
        EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
    }
    EXPECT_EQ(names.size(), 49);
    // The set drops repeated names, so the same number here means that no name is used twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 49);

    // Those that only others place.
    for (const QAction* action :
         {bar.actionPlayItem, bar.actionSelect_phone, bar.actionRename_F2, bar.actionMy_Collection,
          bar.actionDownloads, bar.actionSingle_view, bar.actionList_View, bar.actionPause,
          bar.actionTransfersSortByName, bar.actionTransfersSortByLenght,
          bar.actionTransfersSortBySize}) {
        // An action without associated objects has been added to no menu, bar or button. It
        // exists, but this bar does not show it.
        EXPECT_TRUE(action->associatedObjects().isEmpty()) << action->objectName().toStdString();
    }
}

TEST(MenuBar, StartsWithTheCommandsOfASelectionOff)
{
    const CTrevikMenuBar bar(nullptr);
    // Nothing is selected, playing or being transferred at the start, so these have nothing to
    // work on.
    for (const QAction* action :
         {bar.actionTransfer_to_device, bar.actionTransfer_to_PC, bar.actionRemove_from_phone,
          bar.actionRemove_from_PC, bar.actionCancel, bar.actionCancelAll, bar.actionRemoveSelected,
          bar.actionDelete_DEL, bar.actionPlay}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // These need no selection, so they can be used from the start.
    for (const QAction* action :
         {bar.actionImport, bar.actionScan, bar.actionSettings, bar.actionMy_Collection_2,
          bar.actionScan_results, bar.actionTransfers}) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }

    // Shortcuts are compared as key sequences, so the way a key is written does not matter. Delete
    // is given by its key code, the others as text.
    const std::pair<const QAction*, QKeySequence> keys[] = {
        {bar.actionImport, QKeySequence("Ctrl+O")},
        {bar.actionQuit, QKeySequence("Alt+F4")},
        {bar.actionRefresh_F5, QKeySequence("F5")},
        {bar.actionDelete_DEL, QKeySequence(QKeySequence::Delete)},
        {bar.actionMy_Collection_2, QKeySequence("Ctrl+1")},
        {bar.actionScan_results, QKeySequence("Ctrl+2")},
        {bar.actionTransfers, QKeySequence("Ctrl+3")},
        {bar.actionPlay, QKeySequence("Space")},
        {bar.actionVolume_up, QKeySequence("Ctrl++")},
        {bar.actionVolume_down, QKeySequence("Ctrl+-")},
        {bar.actionScan, QKeySequence("Ctrl+F")},
        {bar.actionHelp_topics_F1, QKeySequence("F1")},
    };
    for (const auto& [action, key] : keys)
        EXPECT_EQ(action->shortcut(), key) << action->objectName().toStdString();
}
