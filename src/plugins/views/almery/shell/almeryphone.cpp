/*
 * Follows the selected phone: connecting one starts a read of its entries, switching replaces that
 * read and empties the model, and losing the phone undoes what depended on it. The shared state is
 * m_phoneId together with mp_readOperation and m_readOperationId, and a read's reports count only
 * while its id is the current one. Editors are kept in m_editors with the id of their own phone,
 * so they can stay open across a switch. Disconnecting and cancelling both have to release
 * whatever a running write has blocked.
 */
#include "almery/editor/entryeditor.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aodeleteevents.h"
#include "almery/model/operations/aoexportevents.h"
#include "almery/model/operations/aoimportevents.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/model/operations/aowriteevent.h"
#include "almery/navigation/calendarsubnavigationpane.h"
#include "almery/shell/almery.h"
#include "almery/shell/blankwidget.h"
#include "almery/shell/devicetype.h"
#include "almery/texts/fixedtexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "phone/devicemanager.h"
#include "phone/devicewatch.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QtConcurrent>

namespace {

constexpr int kTotalProgress = 100;
constexpr QPoint kFirstEditorPosition(250, 30);
constexpr int kEditorCascade = 30;

// exec() runs its own event loop until the box is closed, so queued reports, phone changes and
// cancels can be served while the caller still waits here. State read before the call may be stale
// after it.
void showWarning(QWidget* parent, const QString& title, const QString& text)
{
    CCommonMessageBox box(CCommonMessageBox::Warning, title, text, CCommonMessageBox::Ok, parent,
                          Qt::Dialog);
    box.exec();
}

} // namespace

// Empty ids tell the cases apart: no new id means the phone went away, no old id means a first
// connection, and two different ids mean a switch. With both empty the first test wins and
// dropPhone runs. A switch leaves the pages shown and the editors open.
void CAlmery::onPhoneSelected(QString newPhoneID, QString oldPhoneID, qint32 /*reason*/)
{
    if (newPhoneID.isEmpty()) {
        dropPhone(oldPhoneID);
        return;
    }
    if (oldPhoneID.isEmpty()) {
        emit phoneConnected(newPhoneID);
        newPhoneConnected(newPhoneID);
        ui.blankWidget->hide();
        ui.stackedWidget->show();
        return;
    }
    if (newPhoneID == oldPhoneID)
        return;
    if (m_phoneId.isEmpty())
        emit phoneSelected(newPhoneID);
    // An editor saves to its own phone, which may stay plugged in while another is selected.
    setEditorsPhoneConnected(newPhoneID, true);
    setEditorsPhoneConnected(oldPhoneID, phone::isConnected(oldPhoneID));
    // The earlier phone's entries must not stay selectable: a command would reach the new phone
    // with their ids.
    mp_model->clearItems();
    newPhoneConnected(newPhoneID);
}

// m_phoneId is cleared first because later steps read it: refreshMenus and updateButtons then
// switch their items off, and restoreAfterViewWrite leaves the pane disabled. The progress display
// is ended before forgetRead, which clears the pointer that the test relies on.
void CAlmery::dropPhone(const QString& oldPhoneId)
{
    m_phoneId.clear();
    if (mp_readOperation)
        emit progressEnd(getPluginId(), kTotalProgress, almery::texts::loadingCalendar());
    mp_model->clearItems();
    mp_manager->cancelAll();
    endSaveBusyDialog();
    forgetRead();
    mp_deleteOperation = nullptr;
    mp_writeOperation = nullptr;
    deleteAllEditors();
    restoreAfterViewWrite();
    if (mp_pane)
        mp_pane->setEnabled(false);
    refreshMenus();
    updateButtons();
    emit phoneDisconnected(oldPhoneId);
    ui.stackedWidget->hide();
    ui.blankWidget->show();
    // Set directly, because handleViewText ignores its text while no phone is selected.
    ui.labelTitle->setText(almery::texts::calendarTitle());
}

// onPhoneSelected runs on changes of the selection only. This watch passes plugging changes to the
// editors, including those of a phone that is not selected.
void CAlmery::watchEditorsPhones()
{
    mp_deviceWatch = std::make_unique<phone::DeviceWatch>();
    connect(mp_deviceWatch.get(), &phone::DeviceWatch::pluggingChanged, this,
            &CAlmery::setEditorsPhoneConnected);
}

void CAlmery::setEditorsPhoneConnected(const QString& phoneId, bool connected)
{
    for (CEntryEditor* editor : std::as_const(m_editors)) {
        if (editor->imei() == phoneId)
            editor->setPhoneConnected(connected);
    }
}

// The id is stored first, as the menus, the buttons and the next read take the phone from it. The
// former read must be dropped before the new one starts, or the new one would be cancelled in its
// place. While the view is inactive no read starts here; onViewSelected makes up for it.
void CAlmery::newPhoneConnected(const QString& phoneId)
{
    m_phoneId = phoneId;
    (void)QtConcurrent::run(almery::checkDeviceType, phoneId);
    refreshMenus();
    updateButtons();
    dropCurrentRead();
    if (m_viewActive) {
        m_readRequested = true;
        readCalendarEntries(false, true);
    }
    if (mp_pane)
        mp_pane->setEnabled(true);
}

// Acts only while the view is still inactive. If a read was already requested, or no phone is
// selected, refreshView decides what to do; otherwise the first read, with the capability, starts
// here.
void CAlmery::onViewSelected(QUuid viewID, QStringList /*targetItems*/, qint32 /*opCode*/)
{
    if (viewID != getPluginId() || m_viewActive)
        return;
    m_viewActive = true;
    if (m_readRequested || m_phoneId.isEmpty()) {
        refreshView();
        return;
    }
    m_readRequested = true;
    readCalendarEntries(false, true);
}

// The id is stored and the signals are connected before the operation is scheduled, so that a fast
// read cannot report before anyone listens. A silent read emits no progressBegin, and onReadEnded
// sends no progressEnd for it.
void CAlmery::readCalendarEntries(bool silent, bool withCapability)
{
    if (!mp_manager || m_ending)
        return;
    auto* read = new CAOReadEvents(mp_manager, 0, m_phoneId);
    mp_readOperation = read;
    m_readOperationId = read->getOperationID();
    read->setParameters(withCapability, silent);

    connectRead(read);

    mp_manager->addOperation(read);
    mp_manager->scheduleThreads();
    if (!silent)
        emit progressBegin(getPluginId(), 0, almery::texts::loadingCalendar(), nullptr);
}

// A read that was cancelled or replaced may have reports on their way still, posted just before
// the phone switch or the shutdown was served. Only the current read speaks for the selected phone:
// the others' entries, capability and failures are of another phone, or of nobody.
void CAlmery::connectRead(CAOReadEvents* read)
{
    // The lambdas capture the id and not the pointer, since the read may have been deleted by the
    // time a queued report is served.
    const int id = read->getOperationID();
    connect(
        read, &CAOReadEvents::EntriesRead, this,
        [this, id](const QList<CCalendarItem>& entries) {
            if (isCurrentRead(id))
                takeReadEntries(entries);
        },
        Qt::QueuedConnection);
    connect(
        read, &CAOReadEvents::EventsEnumerated, this,
        [this, id](bool silent, DWORD status) {
            if (isCurrentRead(id))
                onReadEnded(silent, status);
        },
        Qt::QueuedConnection);
    connect(
        read, &CAsyncOperation::progress, this,
        [this, id](int operationId, int progress) {
            if (isCurrentRead(id))
                onProgressFromOperation(operationId, progress);
        },
        Qt::QueuedConnection);
    connect(read, &CAOReadEvents::ConnectionLost, this, [this, id] {
        if (isCurrentRead(id))
            handleConnectionLost();
    });
    connect(read, &CAOReadEvents::PhoneContentUpdate, this,
            [this, id](bool success, const QString& content) {
                if (isCurrentRead(id))
                    onPhoneContentUpdate(success, content);
            });
}

// Zero stands for "no current read", as forgetRead stores it, so an id of 0 must never match. If
// read 7 was replaced by read 8, a late report of 7 is compared with 8 and ignored.
bool CAlmery::isCurrentRead(int operationId) const
{
    return operationId != 0 && operationId == m_readOperationId;
}

void CAlmery::forgetRead()
{
    mp_readOperation = nullptr;
    m_readOperationId = 0;
}

void CAlmery::dropCurrentRead()
{
    if (mp_readOperation)
        mp_readOperation->cancel();
    // Even when the manager has deleted it, its last reports may still be on their way.
    forgetRead();
}

void CAlmery::onProgressFromOperation(int /*op_id*/, int progress)
{
    emit progressStep(getPluginId(), progress, kTotalProgress, almery::texts::loadingCalendar());
}

// Requests for other plugins are ignored. cancelAll stops writes and deletions along with the
// read, so all three operation pointers are cleared. The phone, the entries already in the model
// and the editors stay.
void CAlmery::onProgressCancel(QUuid uid)
{
    if (uid != getPluginId())
        return;
    if (mp_readOperation)
        emit progressEnd(getPluginId(), kTotalProgress, almery::texts::loadingCalendar());
    mp_manager->cancelAll();
    forgetRead();
    mp_writeOperation = nullptr;
    mp_deleteOperation = nullptr;
    // A cancelled write reports nothing, so what waits for its result is given back here.
    endSaveBusyDialog();
    restoreAfterViewWrite();
}

// During destruction no box may open, because its event loop would run on a half-destroyed parent.
void CAlmery::handleConnectionLost()
{
    if (m_destroying)
        return;
    showWarning(
        this,
        QCoreApplication::translate("Dialog title", "Connection Lost",
                                    "Dialog title: Connection Lost"),
        QCoreApplication::translate("Error message", "Connection to the selected phone was lost.",
                                    "Error message: Connection to the selected phone was lost."));
}

// Changes the caller's list: duplicates and entries that already have an editor are taken out, and
// those editors are raised instead. Once the editor limit is reached, the remaining entries stay
// unopened and the existing editors come to the front.
void CAlmery::openEditors(QList<CCalendarItem>& entries)
{
    // One editor for each entry, however often it was selected.
    for (int index = 0; index < entries.size(); ++index) {
        // A copy is needed because removeAll takes the element itself out of the list. For A, B,
        // C, B the step at index 1 gives B, A, C. The copies of an entry all lie at or after the
        // index, so the entries still unchecked follow it afterwards.
        const CCalendarItem entry = entries.at(index);
        if (entries.count(entry) > 1) {
            entries.removeAll(entry);
            entries.prepend(entry);
        }
    }
    // An entry is known by its phone id: item numbers of two phones may meet.
    for (CEntryEditor* editor : std::as_const(m_editors)) {
        const CCalendarItem* original = editor->originalItem();
        // Without a valid phone id there is nothing to compare, and two entries that both lack one
        // must not pass for the same entry.
        if (!original || !original->uid().isValid())
            continue;
        const auto removed = entries.removeIf(
            [original](const CCalendarItem& entry) { return entry.uid() == original->uid(); });
        if (removed > 0) {
            editor->raise();
            editor->activateWindow();
        }
    }

    for (CCalendarItem& entry : entries) {
        if (CEntryEditor::instanceCount() >= CEntryEditor::kMaximumInstances) {
            warnTooManyEditors(QCoreApplication::translate("Dialog title", "Too many items opened",
                                                           "Dialog title: Too many items opened"));
            bringEditorsToFront();
            return;
        }
        auto* editor = new CEntryEditor(nullptr, {}, entry.type() == CCalendarItem::Meeting, &entry,
                                        m_phoneId, 0, {}, {}, false);
        connectEditor(editor);
        placeEditor(editor);
        // Appended after placeEditor, which counts the editors already listed. From here on
        // deleteClosingEditors or deleteAllEditors deletes the editor.
        m_editors.append(editor);
    }
    updateButtons();
    refreshMenus();
}

void CAlmery::warnTooManyEditors(const QString& title)
{
    showWarning(
        this, title,
        QCoreApplication::translate(
            "Error message",
            "You have chosen to open too many instances of the editor. Only 10 instances are "
            "allowed at a time. Shutting down other instances.",
            "Error message: You have chosen to open too many instances of the editor. Only 10 "
            "instances are allowed at a time. Shutting down other instances."));
}

void CAlmery::bringEditorsToFront() const
{
    for (CEntryEditor* editor : m_editors) {
        editor->raise();
        editor->activateWindow();
    }
}

void CAlmery::connectEditor(CEntryEditor* editor)
{
    // Queued, so a handler runs after the editor's own code has returned and does not pull the
    // editor from under it.
    connect(editor, &CEntryEditor::entryCreated, this, &CAlmery::onNewEventCreated,
            Qt::QueuedConnection);
    connect(editor, &CEntryEditor::Cancelled, this, &CAlmery::onNewEventCancelled,
            Qt::QueuedConnection);
}

// The size of m_editors sets the offset, so the editor must not be in the list yet. With two
// editors open, the third goes to (250, 30 + 2 * 30) = (250, 90), measured from this widget's
// corner.
void CAlmery::placeEditor(CEntryEditor* editor) const
{
    const QPoint local = kFirstEditorPosition + QPoint(0, kEditorCascade * m_editors.size());
    editor->move(mapToGlobal(local));
}

CEntryEditor* CAlmery::findEditorOf(const CCalendarItem& entry) const
{
    for (CEntryEditor* editor : m_editors) {
        const CCalendarItem* original = editor->originalItem();
        if (original && original->uid().isValid() && original->uid() == entry.uid())
            return editor;
    }
    return nullptr;
}

// std::exchange empties m_editors before the loop starts, so code that runs while the dialogs end
// finds no editor that is about to go.
void CAlmery::deleteAllEditors()
{
    for (CEntryEditor* editor : std::as_const(m_editors))
        editor->hide();
    // An editor may be inside a message box or the busy dialog: those end first, and the editor
    // goes once they have returned.
    for (CEntryEditor* editor : std::exchange(m_editors, {})) {
        editor->endModalDialogs();
        editor->deleteLater();
    }
}

// takeAt moves the later editors down one place, so the index advances only when nothing was
// removed: after number 1 goes, the former number 2 is checked at 1. The deletion is immediate, so
// this must not be called from within a closing editor's own code.
void CAlmery::deleteClosingEditors()
{
    for (int index = 0; index < m_editors.size();) {
        if (m_editors.at(index)->isClosing())
            delete m_editors.takeAt(index);
        else
            ++index;
    }
}

// Does nothing when no dialog is open. Deletion is left to the event loop so that code still
// running inside the dialog can return first.
void CAlmery::endSaveBusyDialog()
{
    if (!mp_busyDialog)
        return;
    mp_busyDialog->done(0);
    std::exchange(mp_busyDialog, nullptr)->deleteLater();
}

// The flag makes a repeated call do nothing, and it keeps an override cursor set for some other
// reason from being removed when no view write is running. The pane comes back only if a phone is
// still selected.
void CAlmery::restoreAfterViewWrite()
{
    if (!m_viewWriteRunning)
        return;
    m_viewWriteRunning = false;
    setEnabled(true);
    if (mp_pane)
        mp_pane->setEnabled(!m_phoneId.isEmpty());
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
