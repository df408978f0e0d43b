#include "almery/dialogs/confirmdeldialog.h"
#include "almery/editor/entryeditor.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aodeleteevents.h"
#include "almery/model/operations/aoexportevents.h"
#include "almery/model/operations/aoimportevents.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/model/operations/aowriteevent.h"
#include "almery/navigation/calendarsubnavigationpane.h"
#include "almery/shell/almery.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

struct FailureReason
{
    std::initializer_list<DWORD> codes;
    const char* text;
};

const FailureReason kFailureReasons[] = {
    {{0x00000101, 0x80200005}, QT_TRANSLATE_NOOP("Message text", "Connection is busy.")},
    {{0x80100000, 0x80100002, 0x80100004, 0x80100005},
     QT_TRANSLATE_NOOP("Message text", "Could not initialize API.")},
    {{0x80100010, 0x80100011}, QT_TRANSLATE_NOOP("Message text", "Unknown error occured.")},
    {{0x80100015}, QT_TRANSLATE_NOOP("Message text", "Not enough memory on device.")},
    {{0x80100026}, QT_TRANSLATE_NOOP("Message text", "Operation failed on device.")},
    {{0x80100100, 0x80100101},
     QT_TRANSLATE_NOOP("Message text", "Wrong connectivity driver version installed on PC.")},
    {{0x80200006, 0x80200007, 0x80200008},
     QT_TRANSLATE_NOOP("Message text", "Connection to device lost.")},
};

QString messageText(const char* text)
{
    return QCoreApplication::translate("Message text", text,
                                       qPrintable(QStringLiteral("Message text: ") + text));
}

QString failureReason(DWORD status)
{
    for (const FailureReason& reason : kFailureReasons) {
        if (std::find(reason.codes.begin(), reason.codes.end(), status) != reason.codes.end())
            return messageText(reason.text);
    }
    return {};
}

QDateTime dateTimeAt(const QVariantList& values, int index)
{
    return index < values.size() ? values.at(index).toDateTime() : QDateTime();
}

} // namespace

void CAlmery::onNewEditor(DWORD type, QDateTime startDT, QDateTime endDT)
{
    if (CEntryEditor::instanceCount() == CEntryEditor::kMaximumInstances) {
        warnTooManyEditors(QCoreApplication::translate("Dialog title", "Too Many Entries",
                                                       "Dialog title: Too Many Entries"));
        return;
    }
    auto* editor =
        new CEntryEditor(nullptr, {}, type == CCalendarItem::Meeting, nullptr, m_phoneId,
                         static_cast<int>(type), startDT, endDT, m_lastActiveView == LastMonth);
    connectEditor(editor);
    placeEditor(editor);
    m_editors.append(editor);
}

void CAlmery::onNewEditor(DWORD type, QDateTime startDT)
{
    onNewEditor(type, startDT, QDateTime());
}

void CAlmery::onNewEditor(DWORD type)
{
    onNewEditor(type, QDateTime(), QDateTime());
}

void CAlmery::onNewEditor()
{
    onNewEditor(CCalendarItem::Meeting, QDateTime(), QDateTime());
}

void CAlmery::onButtonNew()
{
    const QList<QAction*> actions = mp_contextMenu ? mp_contextMenu->actions() : QList<QAction*>();
    if (!actions.isEmpty() && !actions.first()->data().isNull()) {
        const QVariantList values = actions.first()->data().toList();
        if (!values.isEmpty()) {
            onNewEditor(values.first().toUInt(), dateTimeAt(values, 1), dateTimeAt(values, 2));
            return;
        }
    }
    onNewEditor(CCalendarItem::Meeting, QDateTime(), QDateTime());
}

void CAlmery::onActionNew(QAction* act)
{
    const QVariantList values = act->data().toList();
    if (values.isEmpty())
        return;
    const DWORD type = values.first().toUInt();
    if (values.size() >= 2) {
        onNewEditor(type, dateTimeAt(values, 1), dateTimeAt(values, 2));
        return;
    }
    CAlmeryClient* client = clientOfLastView();
    const std::unique_ptr<QList<QDateTime>> cells(client ? client->selectedCellDates() : nullptr);
    if (!cells || cells->isEmpty())
        onNewEditor(type, QDateTime(), QDateTime());
    else if (cells->size() == 1)
        onNewEditor(type, cells->first(), QDateTime());
    else
        onNewEditor(type, cells->first(), cells->last());
}

void CAlmery::onNewEventRequested(QDateTime dt)
{
    if (!m_phoneId.isEmpty())
        onNewEditor(CCalendarItem::Meeting, dt, QDateTime());
}

void CAlmery::onNewEvent(QDateTime start, QDateTime end)
{
    if (m_lastActiveView == LastWeek || m_lastActiveView == LastDay)
        onNewEditor(CCalendarItem::Meeting, start, end);
    else if (m_lastActiveView == LastMonth)
        onNewEditor(CCalendarItem::Meeting, start, start);
}

void CAlmery::onButtonEdit()
{
    const std::unique_ptr<QList<CCalendarItem>> selected(getSelectedItems());
    openEditors(*selected);
}

void CAlmery::onItemActivated(QModelIndex /*ar_index*/)
{
    onButtonEdit();
}

void CAlmery::onGraphicItemActivated(CCalendarItem item)
{
    QList<CCalendarItem> entries{item};
    openEditors(entries);
}

void CAlmery::onNewEventCreated(void* pEntryEditor)
{
    auto* editor = static_cast<CEntryEditor*>(pEntryEditor);
    if (!m_editors.contains(editor))
        return;
    startWrite({*editor->editedItem()}, editor->imei(), false);

    mp_busyDialog = new CCommonBusyProgressDialog(editor);
    mp_busyDialog->centerBoxOnParent();
    mp_busyDialog->setButtonVisibility(false);
    mp_busyDialog->setWindowTitle(
        QCoreApplication::translate("Dialog text", "Saving Entry", "Busy progress dialog text"));
    mp_busyDialog->setTextLabel(QCoreApplication::translate(
        "Dialog text", "Saving new calendar entries on your phone, please wait.",
        "Dialog text: Saving new calendar entries to your phone, please wait."));
    // The write's result ends it; until then the program takes no input.
    mp_busyDialog->setWindowModality(Qt::ApplicationModal);
    mp_busyDialog->show();
}

void CAlmery::onNewEventCancelled(void* /*pEntryEditor*/)
{
    deleteClosingEditors();
    updateButtons();
    refreshMenus();
}

void CAlmery::onEventUpdatedFromView(CCalendarItem item)
{
    startWrite({item}, m_phoneId, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_viewWriteRunning = true;
    setEnabled(false);
    if (mp_pane)
        mp_pane->setEnabled(false);
}

void CAlmery::startWrite(const QList<CCalendarItem>& entries, const QString& imei,
                         bool watchProgress)
{
    auto* write = new CAOWriteEvent(mp_manager, 0, imei);
    mp_writeOperation = write;
    connect(write, &CAOWriteEvent::eventsCreated, this, &CAlmery::onEventWritten,
            Qt::QueuedConnection);
    write->setItems(entries);
    if (watchProgress)
        connect(write, &CAsyncOperation::progress, this, &CAlmery::onProgressFromOperation,
                Qt::QueuedConnection);
    mp_manager->addOperation(write);
    mp_manager->scheduleThreads();
}

QString CAlmery::writeFailureText(DWORD status, bool edit) const
{
    const char* kEdited =
        QT_TRANSLATE_NOOP("Message text", "Calendar failed to save the modified calendar entry. ");
    const char* kCreated =
        QT_TRANSLATE_NOOP("Message text", "Calendar failed to save your new calendar entry. ");
    return messageText(edit ? kEdited : kCreated) + failureReason(status);
}

void CAlmery::showWriteFailure(DWORD status, bool edit)
{
    CCommonMessageBox box(
        CCommonMessageBox::Information,
        QCoreApplication::translate("Message title", "Failure", "Message title: Failure"),
        writeFailureText(status, edit), CCommonMessageBox::Ok, this, Qt::Dialog);
    box.exec();
}

void CAlmery::onEventWritten(DWORD status, int nrItems, const QList<CCalendarItem>& failed,
                             bool bEdit)
{
    if (m_destroying)
        return;
    endSaveBusyDialog();
    const bool succeeded = status == 0 && failed.size() < nrItems;
    const QPointer<CAlmery> self = this;
    // When the phone refused the entry itself, the entry carries the reason.
    const DWORD reason = status == 0 && !failed.isEmpty() ? failed.first().writeError() : status;
    if (!succeeded)
        showWriteFailure(reason, bEdit);
    if (!self)
        return;

    for (int index = 0; index < m_editors.size();) {
        CEntryEditor* editor = m_editors.at(index);
        if (!editor->isClosing()) {
            ++index;
        } else if (!succeeded) {
            // The user's input stays: the editor opens again as it was before Save.
            editor->reopenAfterFailedSave();
            ++index;
        } else {
            delete m_editors.takeAt(index);
        }
    }
    restoreAfterViewWrite();
    setFocus();
    refreshView();
    mp_writeOperation = nullptr;
}

bool CAlmery::confirmDeletion(const QList<CCalendarItem>& selection)
{
    const bool graphicView = m_lastActiveView != LastList;
    const bool oneOccurrence = selection.size() == 1 && selection.first().isRecurring()
                               && selection.first().type() != CCalendarItem::Birthday
                               && graphicView;
    if (oneOccurrence)
        return true;
    CCommonMessageBox box(
        CCommonMessageBox::Warning,
        QCoreApplication::translate("Dialog title", "Delete Confirmation",
                                    "Dialog title: Delete Confirmation"),
        QCoreApplication::translate(
            "Error message",
            "Are you sure that you want to delete the specified entries from phone?",
            "Error message: Are you sure that you want to delete the specified entries from "
            "phone?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No, this, Qt::Dialog);
    return box.exec() == CCommonMessageBox::Yes;
}

void CAlmery::onButtonDelete()
{
    std::unique_ptr<QList<CCalendarItem>> selection(getSelectedItems());
    if (selection->isEmpty() || !confirmDeletion(*selection))
        return;

    auto toDelete = std::make_unique<QList<CCalendarItem>>();
    auto toRewrite = std::make_unique<QList<CCalendarItem>>();
    while (!selection->isEmpty()) {
        CCalendarItem entry = selection->first();
        const bool wholeEntry = !entry.isRecurring() || entry.occurrenceDateTime().isNull()
                                || entry.type() == CCalendarItem::Birthday;
        if (wholeEntry) {
            toDelete->append(entry);
            selection->removeFirst();
            continue;
        }
        CConfirmDelDialog dialog(nullptr, true);
        dialog.setEntryName(entry.subject());
        const int answer = dialog.exec();
        if (answer == CConfirmDelDialog::Series) {
            toDelete->append(entry);
            removeEntriesWithUid(toRewrite.get(), entry.uid(), 0);
            removeEntriesWithUid(selection.get(), entry.uid(), 1);
        } else if (answer == CConfirmDelDialog::Occurrence) {
            const int index = indexOfEntryWithUid(toRewrite.get(), entry.uid());
            if (index >= 0) {
                (*toRewrite)[index].addExceptionDate(entry.occurrenceDateTime());
            } else {
                entry.addExceptionDate(entry.occurrenceDateTime());
                toRewrite->append(entry);
            }
        }
        selection->removeFirst();
    }

    if (!toDelete->isEmpty())
        startDelete(toDelete.release());
    if (!toRewrite->isEmpty())
        startWrite(*toRewrite, m_phoneId, false);
}

int CAlmery::deleteDependency() const
{
    if (mp_deleteOperation)
        return mp_deleteOperation->getOperationID();
    if (mp_readOperation)
        return mp_readOperation->getOperationID();
    if (mp_writeOperation)
        return mp_writeOperation->getOperationID();
    return 0;
}

void CAlmery::startDelete(QList<CCalendarItem>* entries)
{
    auto* remove = new CAODeleteEvents(mp_manager, deleteDependency(), m_phoneId);
    mp_deleteOperation = remove;
    remove->setItems(entries);
    connect(remove, &CAODeleteEvents::EventsDeleted, this, &CAlmery::onEventsDeleted);
    mp_manager->addOperation(remove);
    mp_manager->scheduleThreads();
}

void CAlmery::onEventsDeleted()
{
    if (m_destroying)
        return;
    mp_deleteOperation = nullptr;
    refreshView();
}

void CAlmery::onButtonRefresh()
{
    refreshView();
}
