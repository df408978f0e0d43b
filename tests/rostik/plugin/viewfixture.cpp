#include "rostik/plugin/viewfixture.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactsmodel.h"
#include "support/modal.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

void ContactViewTest::selectAll() const
{
    list()->selectAll();
}

void ContactViewTest::answerFileDialog(const QString& path)
{
    support::whenModal<QDialog>([path](QDialog& dialog) {
        QLineEdit* field = nullptr;
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (QByteArray(edit->metaObject()->className()) == "CLineEdit")
                field = edit;
        }
        ASSERT_TRUE(field);
        EXPECT_TRUE(support::waitUntil([&] { return dialog.cursor().shape() != Qt::WaitCursor; }));
        field->selectAll();
        QTest::keyClicks(field, path);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void ContactViewTest::answerBox(QStringList* texts, int button)
{
    support::whenModal<CCommonMessageBox>([texts, button](CCommonMessageBox& box) {
        QStringList shown;
        for (const QLabel* label : box.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown << label->text();
        if (texts)
            texts->append(shown.join(u'|'));
        box.done(button);
    });
}

QList<CContactItem*> ContactViewTest::listedContacts() const
{
    QList<CContactItem*> contacts;
    const QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (CContactItem* contact = GetContactFromIndex(model->index(row, 0)))
            contacts << contact;
    return contacts;
}

const CContactsModel* contactsModelOf(const QObject& view)
{
    // The plug-in brings its own copy of the class, so a cast by type would not find it.
    for (QObject* child : view.findChildren<QObject*>())
        if (QByteArray(child->metaObject()->className()) == "CContactsModel")
            return static_cast<const CContactsModel*>(child);
    return nullptr;
}

bool waitForContactsRead(const QObject& view)
{
    // The first read shows the rows quickly and a second, full read follows it; Refresh is
    // enabled in between, so only the model knows when the phone has been read.
    const CContactsModel* model = contactsModelOf(view);
    const auto* refresh = view.findChild<QPushButton*>(u"buttonRefresh"_qs);
    if (!model || !refresh)
        return false;
    return support::waitUntil([&] { return !model->IsUpdating() && refresh->isEnabled(); });
}

bool ContactViewTest::waitForIdle() const
{
    return waitForContactsRead(*view());
}
