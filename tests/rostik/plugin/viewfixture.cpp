#include "rostik/plugin/viewfixture.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

void ContactViewTest::startWithContacts(int rows)
{
    workspace.start();
    workspace.selectView(kViewId);
    ASSERT_TRUE(support::waitUntil([&] { return list() && rowCount() == rows; }))
        << "rows: " << (list() ? rowCount() : -1);
}

QTreeView* ContactViewTest::list() const
{
    return view() ? view()->findChild<QTreeView*>() : nullptr;
}

int ContactViewTest::rowCount() const
{
    return list()->model()->rowCount();
}

QStringList ContactViewTest::column(int column) const
{
    QStringList texts;
    const QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void ContactViewTest::invoke(const char* slot) const
{
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), slot));
}

void ContactViewTest::selectRows(const QList<int>& rows) const
{
    QItemSelectionModel* selection = list()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(list()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
