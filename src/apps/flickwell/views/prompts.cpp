/*
 * Asks or informs the user in dialogs and shows a menu of given actions. These calls wait in an
 * event loop of their own, so tasks can go on meanwhile and records can disappear before an answer
 * comes back.
 */
#include "flickwell/views/prompts.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/tasks/taskmanager.h"
#include "flickwell/dialogs/messagedialog.h"

#include <QMenu>
#include <QScopedValueRollback>

namespace flickwell {

QList<FileItem*> confirmDeletion(const QList<FileItem*>& records)
{
    const QString question =
        records.size() == 1
            ? QObject::tr("Are you sure you want to delete '%1'?").arg(records.first()->fileName())
            : QObject::tr("Are you sure you want to delete the selected files?");
    const QList<QPointer<FileItem>> guarded(records.begin(), records.end());
    if (CMessageDialog::showMessage(MD_OKCANCEL, QObject::tr("Warning"), question) != MD_OK)
        return {};

    // Records deleted during the question are null by now and are left out, so the result can be
    // shorter than the list asked about, or empty even after OK.
    QList<FileItem*> confirmed(guarded.begin(), guarded.end());
    confirmed.removeAll(nullptr);
    return confirmed;
}

bool confirmFetch(const QString& fileName)
{
    constexpr char kFetchWithoutAskingKey[] = "Settings/CopyPlayDoNotAsk";
    // A missing setting converts to 0, so the user is asked until the choice has been stored.
    if (productSettings().value(kFetchWithoutAskingKey).toInt() != 0)
        return true;

    CMessageDialog dialog(
        MD_OKONLY, QObject::tr("Warning"),
        QObject::tr("For playback, video file '%1' is transferred to My video collection.")
            .arg(fileName),
        QObject::tr("Do not ask me again."));
    // Ticked from the start: a plain OK also ends the asking, unless the user clears the box.
    dialog.setCheckState(Qt::Checked);
    dialog.setButtonToolTip(MD_OKBUTTON, QObject::tr("Ok"));
    dialog.exec();

    // OK with the box ticked has an answer of its own. Anything but the two kinds of OK counts as
    // a refusal.
    const bool remember = dialog.answer() == MD_OKCHECKED;
    if (remember)
        productSettings().setValue(kFetchWithoutAskingKey, 1);
    return remember || dialog.answer() == MD_OK;
}

void showPhoneMemoryFull()
{
    CMessageDialog::showMessage(
        MD_OKONLY, QObject::tr("Warning"),
        QObject::tr("Phone memory is full. To be able to transfer files to the phone, first remove "
                    "some files from the phone memory."));
}

void showProtectedFile(const QString& fileName)
{
    CMessageDialog::showMessage(
        MD_OKONLY, QObject::tr("Kavrel Flickwell"),
        CTaskManager::tr("Copyright violation warning."), {},
        CTaskManager::tr(
            "File '%1' is not allowed to be copied to the phone because it is copyright protected.")
            .arg(fileName));
}

void showInterruption()
{
    static bool isOpen = false;
    if (isOpen)
        return;

    // The message's event loop lets another interrupted task call this again, and the flag turns
    // such calls away. The rollback clears it on leaving, so a later interruption is shown.
    const QScopedValueRollback open(isOpen, true);
    CMessageDialog::showMessage(
        MD_OKONLY, QObject::tr("Kavrel Flickwell"),
        QObject::tr("The ongoing operation was interrupted because your phone was disconnected. "
                    "Please reconnect your phone and try again."));
}

void execActionMenu(std::initializer_list<QAction*> actions, QPoint globalPosition)
{
    QMenu menu;
    for (QAction* action : actions) {
        // A null entry stands for a separator. The menu does not own the actions added to it, so
        // they outlive this local object.
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(globalPosition);
}

} // namespace flickwell
