#include "almery/dialogs/exportdialog.h"
#include "almery/model/calendarmodel.h"
#include "almery/model/operations/aodeleteevents.h"
#include "almery/model/operations/aoexportevents.h"
#include "almery/model/operations/aoimportevents.h"
#include "almery/model/operations/aoreadevents.h"
#include "almery/model/operations/aowriteevent.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"
#include "corbane/async/asyncmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/commonfiledialog.h"

#include <QDir>

namespace {

constexpr int kImportDialogFlags = 154;
constexpr int kExportDialogFlags = 86;
constexpr int kExportRangeMonths = 3;

QString fileFilter(const char* text)
{
    return QCoreApplication::translate("File filter", text,
                                       qPrintable(QStringLiteral("File filter: ") + text));
}

QString importFilter()
{
    return QStringList{fileFilter("Calendar (*.csv *.txt *.vcs *.ics)"),
                       fileFilter("Comma Separated Values (*.csv)"), fileFilter("Text (*.txt)"),
                       fileFilter("vCalendar (*.vcs)"), fileFilter("iCalendar (*.ics)")}
        .join(';');
}

QString exportFilter()
{
    return QStringList{fileFilter("Comma Separated Values (*.csv)"), fileFilter("Text (*.txt)"),
                       fileFilter("vCalendar (*.vcs)")}
        .join(';');
}

QString dialogTitle(const char* text)
{
    return QCoreApplication::translate("Dialog title", text,
                                       qPrintable(QStringLiteral("Dialog title: ") + text));
}

void showBox(QWidget* parent, CCommonMessageBox::Icon icon, const QString& title,
             const QString& text)
{
    CCommonMessageBox box(icon, title, text, CCommonMessageBox::Ok, parent, Qt::Dialog);
    box.exec();
}

bool isVCalendar(const QString& path)
{
    return path.right(4).compare(".VCS", Qt::CaseInsensitive) == 0;
}

} // namespace

void CAlmery::onImport()
{
    CCommonFileDialog dialog(this, almery::kPluginId, kImportDialogFlags);
    dialog.setFileFilter(importFilter());
    dialog.setHelp(mp_browser, QString(), QString());
    dialog.setPath(QDir::homePath());
    if (!dialog.show())
        return;
    const QList<QString> paths = dialog.selectedFilePaths();
    if (!paths.isEmpty())
        onImportFiles(&paths);
}

void CAlmery::onImportFiles(const QList<QString>* pImportList)
{
    auto* import = new CAOImportEvents(mp_manager, 0);
    mp_importOperation = import;
    import->setFiles(*pImportList);
    qRegisterMetaType<QList<CCalendarItem>>("QList<CCalendarItem>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
    connect(import, &CAOImportEvents::eventsImported, this, &CAlmery::onEventsImported,
            Qt::QueuedConnection);
    mp_manager->addOperation(import);
    mp_manager->scheduleThreads();
}

void CAlmery::onEventsImported(bool bSuccess, const QList<CCalendarItem>& entries,
                               const QList<QString>& failed)
{
    mp_importOperation = nullptr;
    if (m_destroying)
        return;
    const QPointer<CAlmery> self = this;
    if (!bSuccess)
        showBox(this, CCommonMessageBox::Warning, dialogTitle("Import Failed"),
                QCoreApplication::translate(
                    "Error message",
                    "No entries could be imported. Check the file types and file formats.",
                    "Error message: No entries could be imported. Check the file types and file "
                    "formats."));
    if (self && !failed.isEmpty())
        showBox(this, CCommonMessageBox::Warning, dialogTitle("Import Failed"),
                QCoreApplication::translate(
                    "Error message",
                    "These files could not be imported: %1. Check the file types and file "
                    "formats.",
                    "%1 is a comma separate list of file names")
                    .arg(failed.join(", ")));
    if (!self || entries.isEmpty())
        return;

    auto* write = new CAOWriteEvent(mp_manager, 0, m_phoneId);
    mp_writeOperation = write;
    write->setItems(entries);
    connect(write, &CAOWriteEvent::eventsCreated, this, &CAlmery::onImportedEventsWritten,
            Qt::QueuedConnection);
    mp_manager->addOperation(write);
    mp_manager->scheduleThreads();
}

void CAlmery::onImportedEventsWritten(DWORD status, int nrItems, const QList<CCalendarItem>& failed,
                                      bool /*bEdit*/)
{
    if (m_destroying)
        return;
    endSaveBusyDialog();
    showImportedResult(status, nrItems, failed);
}

void CAlmery::showImportedResult(DWORD status, int nrItems, const QList<CCalendarItem>& failed)
{
    const auto failureText = [](DWORD code) {
        return QCoreApplication::translate(
                   "Dialog text",
                   "The entries could not be imported from the device. Error code %1.",
                   "%1 is a numerical status code")
            .arg(code);
    };
    QString title;
    QString text;
    if (status != 0) {
        title = dialogTitle("Failure");
        text = failureText(status);
    } else if (nrItems == failed.size()) {
        title = dialogTitle("Failure");
        text = failureText(failed.isEmpty() ? 0 : failed.first().writeError());
    } else if (failed.isEmpty()) {
        title = dialogTitle("Success");
        text = QCoreApplication::translate("Dialog text", "%1 entries were successfully imported.",
                                           "%1 is the number of items")
                   .arg(nrItems);
    } else {
        title = dialogTitle("Partial Success");
        text = QCoreApplication::translate("Dialog text",
                                           "%1 entries could not be imported from the device. The "
                                           "rest were successfully imported.",
                                           "%1 is the number of items")
                   .arg(failed.size());
    }
    if (status == 0)
        refreshView();
    mp_writeOperation = nullptr;
    showBox(this, CCommonMessageBox::Information, title, text);
}

void CAlmery::onExportSelected()
{
    const std::unique_ptr<QList<CCalendarItem>> selected(getSelectedItems());
    onExport(selected.get());
}

void CAlmery::onExportAll()
{
    onExport(mp_model->stagingList(true));
}

bool CAlmery::needsExportRange(const QList<CCalendarItem>& items) const
{
    return std::any_of(items.begin(), items.end(), [](const CCalendarItem& entry) {
        return entry.isRecurring() && entry.occurrenceDateTime().isNull();
    });
}

void CAlmery::showExportFailure()
{
    showBox(this, CCommonMessageBox::Warning, dialogTitle("Failure"),
            QCoreApplication::translate("Error message", "Failed to save your calendar entries.",
                                        "Error message: Failed to save your calendar entries."));
}

void CAlmery::onExport(QList<CCalendarItem>* items)
{
    CCommonFileDialog dialog(this, almery::kPluginId, kExportDialogFlags);
    dialog.setFileFilter(exportFilter());
    dialog.setHelp(mp_browser, QString(), QString());
    if (!dialog.show() || dialog.selectedFilePaths().isEmpty())
        return;
    const QString path = dialog.selectedFilePaths().first();

    // Refused before anything is created, so that an existing file of another kind stays whole.
    if (!CCalendarListView::isExportFile(path)) {
        showExportFailure();
        return;
    }

    QDate first;
    QDate last;
    if (!isVCalendar(path) && needsExportRange(*items)) {
        CExportDialog range(this);
        const QDate today = QDate::currentDate();
        range.setDateRange(today.addMonths(-kExportRangeMonths),
                           today.addMonths(kExportRangeMonths));
        if (range.exec() != QDialog::Accepted)
            return;
        range.dateRange(first, last);
    }

    auto* exportOperation = new CAOExportEvents(mp_manager, 0);
    if (!exportOperation->setFile(path, path.right(4))) {
        delete exportOperation;
        showExportFailure();
        return;
    }
    mp_exportOperation = exportOperation;
    exportOperation->setItems(items);
    if (first.isValid())
        exportOperation->setDateRange(first, last);
    connect(exportOperation, &CAOExportEvents::eventsExported, this, &CAlmery::onEventsExported,
            Qt::QueuedConnection);
    mp_manager->addOperation(exportOperation);
    mp_manager->scheduleThreads();

    if (!mp_busyDialog) {
        mp_busyDialog = new CCommonBusyProgressDialog(
            QCoreApplication::translate("Label text", "Exporting calendar items...",
                                        "Label text: Exporting calendar items..."),
            QString(), false, this);
        mp_busyDialog->setWindowModality(Qt::ApplicationModal);
        mp_busyDialog->show();
    }
}

void CAlmery::onEventsExported(bool bSuccess)
{
    if (m_destroying)
        return;
    mp_exportOperation = nullptr;
    endSaveBusyDialog();
    if (bSuccess)
        showBox(this, CCommonMessageBox::Information, dialogTitle("Success"),
                QCoreApplication::translate("Error message", "Your entries have been saved.",
                                            "Error message: Your entries have been saved."));
    else
        showExportFailure();
}
