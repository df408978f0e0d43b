/*
 * Links a tree combo box and an index adapter over a sorting proxy and sends one choice around the
 * circle. The adapter takes a folder of the source model and sets it in the box, and the box's
 * activation comes back through the adapter as a source index again.
 */
#include "corbane/views/treecombobox.h"
#include "corbane/views/modelindexadapter.h"
#include "support/printers.h"
#include "support/screenshot.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(TreeComboBox, ShowsADeepFolderAndReportsTheChoiceThroughTheAdapter)
{
    QStandardItemModel folders;
    QStandardItem* deepest = folders.invisibleRootItem();
    for (const QString name : {"Computer", "Home", "Pictures", "Holiday"}) {
        // Each level has "Other" at row 0 and the named folder at row 1, so the path has a sibling
        // to pass at every depth.
        deepest->appendRows({new QStandardItem("Other"), new QStandardItem(name)});
        deepest = deepest->child(1);
    }
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&folders);
    CModelIndexAdapter adapter(&proxy);
    CTreeComboBox box;
    box.setModel(&proxy);
    QObject::connect(&adapter, &CModelIndexAdapter::rootIndexChanged, &box,
                     &CTreeComboBox::setCurrentModelIndex);
    QObject::connect(&box, &CTreeComboBox::activatedIndex, &adapter,
                     &CModelIndexAdapter::onActivated);
    QModelIndexList activated;
    QObject::connect(&adapter, &CModelIndexAdapter::activated,
                     [&](const QModelIndex& index) { activated << index; });

    adapter.onRootIndexChanged(deepest->index());
    EXPECT_EQ(box.currentText(), "Holiday");

    box.resize(240, box.sizeHint().height());
    box.show();
    box.showPopup();
    const QAbstractItemView& tree = *box.view();
    support::screenshot(*tree.window(), "tree-combo-box");
    // The popup must show the top of the tree and also have opened the branches down to the chosen
    // folder, since a hidden index has an empty rectangle.
    EXPECT_TRUE(tree.rect().contains(tree.visualRect(proxy.index(0, 0)).center()));
    EXPECT_FALSE(tree.visualRect(proxy.mapFromSource(deepest->index())).isEmpty());

    box.hidePopup();
    // Closing a popup that is already closed must not report the choice a second time.
    box.hidePopup();
    EXPECT_EQ(activated, QModelIndexList{deepest->index()});
}
