#pragma once

#include "corbane/views/commonlistview.h"
#include "corbane/views/detailview.h"
#include "corbane/views/thumbnailview.h"
#include "itemtable.h"
#include "support/printers.h"
#include "support/wait.h"

#include <QMenu>

#include <gtest/gtest.h>

/// A list that takes drops of text, anywhere.
class DroppableList : public CCommonListView
{
public:
    DroppableList();

    bool isValidDrop(const QMimeData& data) override;
    bool checkDropPosition(QPoint pos, const QMimeData& data, int place) override;
    bool handleDrop(QDropEvent* event) override;

    int drops = 0;
};

/// A visible list of nine items, three for each of the initials a, b and c.
class ListFixture : public testing::Test
{
protected:
    ListFixture();

    QModelIndex find(const QString& name) const;
    QString selected() const { return selectedNames(*list.itemSelectionModel()); }
    static void click(QAbstractItemView& view, const QModelIndex& index,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {});

    ItemTable source{{"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3"}};
    CFilterModel model;
    DroppableList list;
    CDetailView& table = *static_cast<CDetailView*>(list.detailViewWidget());
    CThumbnailView& grid = *static_cast<CThumbnailView*>(list.thumbnailViewWidget());
};

QAction* findAction(const QMenu& menu, const QString& text);
/// Runs `open`, and chooses the item `text` in the menu that it pops up.
void chooseInMenu(const QString& text, const std::function<void()>& open);
