/*
 * Drives the calendar plugin inside a started workspace, through its slots, its list and its
 * dialogs. start() has to come first, since the other helpers look the calendar up in the running
 * workspace, and it switches to the list that the row helpers read. Results that arrive later are
 * polled for with waitUntil, which the callers must check.
 */
#include "almery/plugin/almeryfixture.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "support/modal.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>

void AlmeryFixture::start()
{
    workspace.start();
    workspace.selectView(kCalendarId);
    // The entries are picked in the list; the graphics views have tests of their own.
    call("onListView");
}

QTreeView* AlmeryFixture::list() const
{
    return child<QTreeView>(QString());
}

bool AlmeryFixture::listShows(int rows) const
{
    return support::waitUntil([&] { return list()->model()->rowCount() == rows; });
}

bool AlmeryFixture::phoneWorkEnded() const
{
    // Without a manager the answer is false at once, with no waiting.
    const auto* manager = calendar()->findChild<CAsyncManager*>();
    return manager && support::waitUntil([&] { return manager->getOperationCount() == 0; });
}

int AlmeryFixture::listedRows() const
{
    support::processPendingEvents();
    return list()->model()->rowCount();
}

QList<QDialog*> AlmeryFixture::editors()
{
    QList<QDialog*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The object name alone justifies the static cast, so a widget that bears it must be a
        // QDialog. Hidden editors are left out.
        if (widget->objectName() == "CEntryEditorClass" && widget->isVisible())
            open.append(static_cast<QDialog*>(widget));
    }
    return open;
}

void AlmeryFixture::selectRows(const QStringList& subjects) const
{
    QAbstractItemModel* model = list()->model();
    QItemSelectionModel* selection = list()->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 1 holds the subject. Rows that share a subject are all selected, and a subject
        // that is not listed is passed over silently.
        if (subjects.contains(model->index(row, 1).data().toString()))
            selection->select(model->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The handler keeps the text pointer, so the string must live until the box has been answered. It
// should start out empty, because only a label longer than its present content replaces it; the
// longest label wins.
void AlmeryFixture::answerNextBox(QString* text, CCommonMessageBox::StandardButton button,
                                  const QString& picture)
{
    support::whenModal<CCommonMessageBox>([text, button, picture](CCommonMessageBox& box) {
        if (!picture.isEmpty())
            support::screenshot(box, picture);
        // The workspace's style shows a known button text as an image; a button needs one of both.
        for (const QAbstractButton* shown : box.buttons())
            EXPECT_FALSE(shown->text().isEmpty() && shown->icon().isNull()) << "a blank button";
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text().size() > text->size())
                *text = label->text();
        }
        // The wanted button is tried first, then OK. A box with neither is rejected, so that it
        // closes and does not hold up the test.
        for (const auto wanted : {button, CCommonMessageBox::Ok}) {
            if (QAbstractButton* choice = box.button(wanted)) {
                choice->click();
                return;
            }
        }
        box.reject();
    });
}
