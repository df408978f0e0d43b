// Moving contacts between the phone and vCard, CSV and text files on the PC.

#include "corbane/csv/csvline.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/commonfiledialog.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "rostik/common/helpers.h"
#include "rostik/files/vcardfile.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/caapi.h"
#include "rostik/model/printing/contactprinterdoc.h"
#include "rostik/plugin/contacttextfile.h"
#include "rostik/plugin/rostik.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace {

using rostik::errorText;

// Contacts are imported and exported in small steps: each step handles one file, record or contact
// and queues the next with a zero-length timer, so the event loop runs in between. An import keeps
// its place in mp_importRun, writes through mp_caApi under the handle m_operation, and reaches the
// phone with one Commit after the last file. An export keeps its place in mp_exportRun and needs
// no phone operation. Resetting a run pointer is what stops the queued step, and m_cancelRequested
// is looked at between steps.
constexpr int kImportDialogFlags = 410;
constexpr int kExportDialogFlags = 22;
constexpr int kReadingShare = 5; ///< Reading the files takes the first fifth of the progress.
// Applied to the display name before ".vcf" is added, so a long name cannot push the suffix off.
constexpr qsizetype kLongestFileName = 252;

const QString kPluginIdText = QStringLiteral("{DA479C8F-72DA-407a-BF46-1FD318D8D29F}");

QString fileFilter(const char* text)
{
    return QCoreApplication::translate("File filter", text);
}

// Empty if the folder is unknown or cannot be made. mkpath also succeeds when the folder is
// already there.
QString myDocumentsPath()
{
    const QString path = platform::knownFolder(platform::Folder::Documents);
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

} // namespace

// A dismissed dialog gives an empty list, which onImportContact takes as nothing to do.
QStringList CRostik::askImportFiles()
{
    CCommonFileDialog dialog(this, kPluginIdText, kImportDialogFlags);
    dialog.setFileFilter(QStringList{fileFilter("Contacts (*.vcf *.csv *.txt)"),
                                     fileFilter("Comma Separated Values (*.csv)"),
                                     fileFilter("Text (*.txt)"), fileFilter("vCard (*.vcf)")}
                             .join(u';'));
    dialog.setPath(myDocumentsPath());
    dialog.setHelp(mp_browserControl, {}, {});
    if (!dialog.show())
        return {};
    return dialog.selectedFilePaths();
}

void CRostik::onImportContact()
{
    const QStringList paths = askImportFiles();
    if (!paths.isEmpty())
        importContactFiles(paths);
}

void CRostik::ImportContacts(const QList<QString>& paths)
{
    importContactFiles(paths);
}

// Starts an import and returns before any file is read. The contacts model stays in its updating
// state until onImportFinished, which every way out of the steps has to reach.
void CRostik::importContactFiles(const QStringList& paths)
{
    // mp_caApi exists from here until onImportFinished deletes it, so it also marks an import
    // still being committed, when mp_importRun is already gone.
    if (m_phoneId.isEmpty() || paths.isEmpty() || mp_caApi)
        return;
    m_itemCount = 0;
    onProgressBegin(100, errorText("Importing contacts"));
    mp_contactsModel->StartUpdating();
    mp_caApi = new CCaApi(this, m_phoneId);
    connect(mp_caApi, &CCaApi::progressStep, this, &CRostik::onProgressStep);

    m_operation = mp_caApi->BeginOperation();
    // Without an operation handle the run gets no paths. The first step then finds nothing to read
    // and ends the import through the normal clean-up, with no contact counted and so no message.
    mp_importRun = std::make_unique<ContactImportRun>();
    if (m_operation)
        mp_importRun->paths = paths;
    QTimer::singleShot(0, this, &CRostik::importNextStep);
}

// One step: opens the next file, or imports one record of the open file, or closes that file when
// importNextRecord returns false.
void CRostik::importNextStep()
{
    // A step already queued still fires after dropSteppedRuns has reset the run, and must then do
    // nothing.
    ContactImportRun* run = mp_importRun.get();
    if (!run)
        return;
    if (m_cancelRequested) {
        endImportReading();
        return;
    }
    if (run->reading == ContactImportRun::Reading::NoFile) {
        if (run->nextPath == run->paths.size()) {
            endImportReading();
            return;
        }
        openNextImportFile();
    } else if (!importNextRecord()) {
        closeImportFile();
    }
    // The member is tested, not the local pointer, as the run may have been dropped while the step
    // was at work.
    if (mp_importRun)
        QTimer::singleShot(0, this, &CRostik::importNextStep);
}

// Leaves reading at NoFile when the file is finished with already, whether it was a single card,
// had an unknown suffix or did not open. The next step then goes on to the next path.
void CRostik::openNextImportFile()
{
    ContactImportRun& run = *mp_importRun;
    const int index = int(run.nextPath++);
    const int count = int(run.paths.size());
    // Each file gets an equal slice of the first 20 percent. With three files, whole-number
    // division gives 0 to 6, 6 to 13 and 13 to 20.
    m_fileProgressStart = index * 100 / count / kReadingShare;
    m_fileProgressEnd = (index + 1) * 100 / count / kReadingShare;
    onProgressStep(m_fileProgressStart);

    const QString& path = run.paths.at(index);
    const QString suffix = QFileInfo(path).suffix().toLower();
    run.importedFromFile = 0;
    run.status = 0;
    if (suffix == QStringLiteral("vcf")) {
        QFile file(path);
        // A file that does not open gives an empty list and so takes the single-card way below,
        // where the failed load is reported.
        run.cards =
            file.open(QIODevice::ReadOnly) ? rostik::splitVCards(file.readAll()) : QByteArrayList();
        run.nextCard = 0;
        // A file of one card, or of none that we can tell, is read whole, as one contact.
        if (run.cards.size() <= 1)
            run.imported += importWholeVCardFile(path) ? 1 : 0;
        else
            run.reading = ContactImportRun::Reading::Cards;
        return;
    }
    const bool csv = suffix == QStringLiteral("csv");
    if (!csv && suffix != QStringLiteral("txt"))
        return;
    run.file = std::make_unique<ContactTextFile>(this);
    if (!run.file->openForReading(path)) {
        run.file.reset();
        return;
    }
    if (!csv) {
        run.reading = ContactImportRun::Reading::TextRecords;
        return;
    }
    // A CSV file starts from kNothingDone instead of the 0 set above. That value still stands at
    // closing if no row could be attempted, and closeImportFile goes by it.
    run.status = rostik::kNothingDone;
    run.headers.clear();
    const std::optional<QString> header = rostik::nextCsvRecord(*run.file);
    if (header)
        advanceFileProgress(run.file->progressPercent());
    // Set before the header is judged, because closeImportFile puts the state back. Set
    // afterwards, it would leave the run reading rows from a file that is gone.
    run.reading = ContactImportRun::Reading::CsvRows;
    if (!header || !corbane::splitCsvLine(*header, rostik::listSeparator(), run.headers))
        closeImportFile();
}

bool CRostik::importWholeVCardFile(const QString& path)
{
    // Counted before the attempt, so that a card that fails shows up in the failed number of the
    // final report.
    ++m_itemCount;
    CContactItem contact;
    if (contact.LoadVCardFile(path) && importVCard(contact))
        return true;
    showImportError(0);
    return false;
}

// False means that the current file has no more to give, and makes importNextStep close it.
bool CRostik::importNextRecord()
{
    switch (mp_importRun->reading) {
    case ContactImportRun::Reading::Cards:
        return importNextCard();
    case ContactImportRun::Reading::CsvRows:
        return importNextCsvRow();
    case ContactImportRun::Reading::TextRecords:
        return importNextTextRecord();
    case ContactImportRun::Reading::NoFile:
        break;
    }
    return false;
}

// Several cards count as a CSV file's rows do: each one attempted, the readable ones kept.
bool CRostik::importNextCard()
{
    ContactImportRun& run = *mp_importRun;
    if (run.nextCard == run.cards.size())
        return false;
    // A card that cannot be read or written still counts as attempted, and the method still
    // returns true so that the cards after it get their turn.
    ++m_itemCount;
    CContactItem contact;
    if (contact.FromVersit(run.cards.at(run.nextCard++)) && importVCard(contact))
        ++run.importedFromFile;
    advanceFileProgress(int(run.nextCard * 100 / run.cards.size()));
    return true;
}

/// Writes a contact read from a vCard into the open operation, as a new one.
bool CRostik::importVCard(CContactItem& contact)
{
    contact.ClearUid();
    contact.SetFilePath({});
    // Write returns a status, with 0 for success.
    return contact.Write(m_operation, mp_caApi->folderId()) == 0;
}

// Moves the start of the slice towards its end, so percent applies to what is left of the slice.
// From 0 to 20, a call with 50 gives 10, and a following call with 100 gives 20.
void CRostik::advanceFileProgress(int percent)
{
    m_fileProgressStart += (m_fileProgressEnd - m_fileProgressStart) * percent / 100;
    onProgressStep(m_fileProgressStart);
}

bool CRostik::importNextCsvRow()
{
    ContactImportRun& run = *mp_importRun;
    const std::optional<QString> line = rostik::nextCsvRecord(*run.file);
    if (!line)
        return false;
    advanceFileProgress(run.file->progressPercent());
    QStringList values;
    // A line that cannot be split is passed over without being counted, and reading goes on.
    if (!corbane::splitCsvLine(*line, rostik::listSeparator(), values))
        return true;
    ++m_itemCount;
    CContactItem contact;
    run.status =
        contact.SetFromLabelledValues(run.headers, values, m_operation, mp_caApi->folderId());
    // A row can be accepted and still yield an empty contact, for example when no value was filled
    // in. It counts as attempted but not as imported.
    if (run.status == 0 && !contact.IsEmpty())
        ++run.importedFromFile;
    return true;
}

// Stricter than the CSV rows: a record that fails or comes out empty ends the file. If the third
// of five records fails, three count as attempted, the first two stay imported, and the last two
// are not read.
bool CRostik::importNextTextRecord()
{
    ContactImportRun& run = *mp_importRun;
    const std::optional<LabelledValues> record = rostik::nextTextRecord(*run.file);
    if (!record)
        return false;
    advanceFileProgress(run.file->progressPercent());
    ++m_itemCount;
    CContactItem contact;
    run.status = contact.SetFromLabelledValues(record->labels, record->values, m_operation,
                                               mp_caApi->folderId());
    if (run.status != 0 || contact.IsEmpty())
        return false;
    ++run.importedFromFile;
    return true;
}

void CRostik::closeImportFile()
{
    ContactImportRun& run = *mp_importRun;
    // The state is taken and put back in one go, before a message can be shown, so the run is
    // already between files by then.
    const ContactImportRun::Reading reading = std::exchange(run.reading, {});
    run.imported += run.importedFromFile;
    if (run.file) {
        run.file->close();
        run.file.reset();
    }
    run.cards.clear();
    // Cards have no status of their own, so their file is reported only if not one card got in.
    // CSV and text files are judged by the status left in the run.
    if (reading == ContactImportRun::Reading::Cards) {
        if (run.importedFromFile == 0)
            showImportError(0);
    } else if (run.status != 0) {
        showImportError(run.status);
    }
}

void CRostik::endImportReading()
{
    // Taking the run out of the member makes a step that is still queued return at once. The run
    // itself lives until this method returns.
    const std::unique_ptr<ContactImportRun> run = std::move(mp_importRun);
    if (m_cancelRequested) {
        // The import ends as a finished one does, so that Refresh and the phone's changes are
        // heard again, but without a report.
        mp_caApi->EndOperation();
        onImportFinished(0, rostik::kCancelledByUser);
        return;
    }
    // With nothing written there is nothing to commit, so the clean-up is called directly instead
    // of through CommitFinished.
    if (run->imported < 1) {
        onImportFinished(0, rostik::kNothingDone);
        return;
    }
    // Connected before Commit, so that the signal is heard even if it comes while Commit is still
    // running.
    connect(mp_caApi, &CCaApi::CommitFinished, this, &CRostik::onImportFinished);
    mp_caApi->Commit(mp_contactsModel, false, false);
}

// The common end of an import, whether committed, empty or cancelled. It frees mp_caApi, which
// lets the next import start, and releases the model.
void CRostik::onImportFinished(int iImported, quint32 dwStatus)
{
    if (mp_caApi) {
        mp_caApi->disconnect(this);
        delete mp_caApi;
        mp_caApi = nullptr;
    }
    onProgressEnd({});
    if (mp_contactsModel)
        mp_contactsModel->FinishUpdating();
    // Cleared before the early return below. A flag left set would cancel the next import at its
    // first step.
    m_cancelRequested = false;
    if (dwStatus == rostik::kCancelledByUser)
        return;

    // With five attempted and three imported, the text says that 3 contacts were imported and, on
    // a second line, that 2 failed.
    const int failed = m_itemCount - iImported;
    QString text;
    if (iImported == 1)
        text = errorText("1 contact imported successfully.");
    else if (iImported > 1)
        text = errorText("%1 contacts imported successfully.").arg(iImported);
    if (!text.isEmpty() && failed > 0)
        text += u'\n';
    if (failed == 1) {
        text += errorText("Failed to import 1 contact.");
        if (dwStatus == rostik::kPictureTooLarge)
            text += u'\n' + errorText("The thumbnail may be too large for the device.");
    } else if (failed > 1) {
        text += errorText("Failed to import %1 contacts.").arg(failed);
    }
    // Nothing was attempted, so there is nothing to report.
    if (text.isEmpty())
        return;
    if (iImported < 1)
        CCommonMessageBox::warning(this, rostik::contactsMessageTitle(), text,
                                   CCommonMessageBox::Ok);
    else
        CCommonMessageBox::information(this, rostik::contactsMessageTitle(), text,
                                       CCommonMessageBox::Ok);
}

// The vCard callers pass 0, which selects the file format text.
void CRostik::showImportError(quint32 status)
{
    const QString text = status == rostik::kPhoneNotConnected
                             ? errorText("The contacts cannot be imported. Phone is not connected.")
                             : errorText("The contacts cannot be imported. Check the file format.");
    CCommonMessageBox::warning(this, rostik::contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

// Returns an empty path if the dialog is dismissed. The vCard filter and a suggested name are
// offered for a single contact only.
QString CRostik::askExportFile(const QString& defaultName, bool oneContact)
{
    CCommonFileDialog dialog(this, kPluginIdText, kExportDialogFlags);
    QStringList filters{fileFilter("Comma Separated Values (*.csv)"), fileFilter("Text (*.txt)")};
    if (oneContact) {
        filters << fileFilter("vCard (*.vcf)");
        dialog.setFileName(defaultName);
    }
    dialog.setFileFilter(filters.join(u';'));
    dialog.setPath(myDocumentsPath());
    dialog.setHelp(mp_browserControl, {}, {});
    if (!dialog.show())
        return {};
    return dialog.selectedFilePaths().value(0);
}

void CRostik::onExportContact()
{
    if (mp_exportRun)
        return;
    // The caller owns these contacts. They are deleted below if no file is chosen, and otherwise
    // handed to the export run.
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    const QString name =
        platform::safeFileName(contacts.first()->GetDisplayName().left(kLongestFileName))
        + QStringLiteral(".vcf");
    const QString path = askExportFile(name, contacts.size() == 1);
    if (path.isEmpty()) {
        qDeleteAll(contacts);
        return;
    }
    exportContacts(contacts, path);
}

// Takes ownership of the contacts, which are freed with the run.
void CRostik::exportContacts(const QList<CContactItem*>& contacts, const QString& path)
{
    auto run = std::make_unique<ContactExportRun>();
    for (CContactItem* contact : contacts)
        run->contacts.emplace_back(contact);
    run->path = path;
    run->suffix = QFileInfo(path).suffix().toLower();
    run->file = std::make_unique<ContactTextFile>(this);
    mp_exportRun = std::move(run);
    onProgressBegin(100, errorText("Exporting contacts"));
    QTimer::singleShot(0, this, &CRostik::exportNextContact);
}

void CRostik::exportNextContact()
{
    ContactExportRun* run = mp_exportRun.get();
    if (!run)
        return;
    // A cancelled export ends as a full one does, so the contacts written so far are kept and
    // reported.
    if (m_cancelRequested) {
        m_cancelRequested = false;
        endExport();
        return;
    }
    // This test also keeps the division below from meeting an empty list.
    if (run->next == run->contacts.size()) {
        endExport();
        return;
    }
    const std::size_t index = run->next++;
    // The share finished before this contact: with four contacts the steps show 0, 25, 50 and 75.
    onProgressStep(int(index * 100 / run->contacts.size()));
    if (!exportContact(*run->contacts[index], index == 0)) {
        mp_exportRun.reset();
        onProgressEnd({});
        return;
    }
    QTimer::singleShot(0, this, &CRostik::exportNextContact);
}

/// False, once the user has been told, when the file cannot be made.
bool CRostik::exportContact(CContactItem& contact, bool first)
{
    ContactExportRun& run = *mp_exportRun;
    if (run.suffix == QStringLiteral("vcf")) {
        // Several contacts exported to one vCard file follow each other in it.
        QByteArray card;
        if (contact.ToVersit(card)) {
            // Cards are gathered in memory, and the file is not touched until endExport. A contact
            // that gives no card is left out without stopping the export.
            run.cards += card;
            ++run.written;
        }
        return true;
    }
    // The file is opened with the first contact and stays open in the run for the others.
    if (first && !run.file->openForWriting(run.path))
        return false;
    // Any suffix other than vcf and csv, or none at all, is written as text.
    const bool csv = run.suffix == QStringLiteral("csv");
    ContactPrinterDoc writer(this, csv ? ContactPrinterDoc::Csv : ContactPrinterDoc::Text);
    if (csv)
        writer.writeCsv(&contact, run.file->stream(), first);
    else
        writer.writeText(&contact, run.file->stream());
    ++run.written;
    return true;
}

void CRostik::endExport()
{
    const std::unique_ptr<ContactExportRun> run = std::move(mp_exportRun);
    if (run->suffix == QStringLiteral("vcf")) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure leaves an existing file as it was.
        QSaveFile out(run->path);
        // A write that waits in the buffer fails only in the flush; the commit would not see it.
        if (!out.open(QIODevice::WriteOnly) || out.write(run->cards) != run->cards.size()
            || !out.flush() || !out.commit()) {
            onProgressEnd({});
            rostik::showFileCreationError(this, out.error());
            return;
        }
    } else if (run->written > 0 && !run->file->close()) {
        onProgressEnd({});
        return;
    }
    showExportResult(run->written);
}

// Abandons whatever is being stepped through, with no report. Steps still in the timer queue find
// no run and return.
void CRostik::dropSteppedRuns()
{
    // Deleting and importing hold a phone operation that has to be ended, while an export has
    // none. An import that is already committing no longer has a run, so its operation is not
    // ended here.
    if (mp_deleteRun || mp_importRun) {
        if (mp_caApi)
            mp_caApi->EndOperation();
    }
    mp_deleteRun.reset();
    mp_importRun.reset();
    mp_exportRun.reset();
}

// A count of zero ends the progress display and shows no message.
void CRostik::showExportResult(int count)
{
    onProgressEnd({});
    if (count == 1)
        CCommonMessageBox::information(this, rostik::contactsMessageTitle(),
                                       errorText("1 contact exported."), CCommonMessageBox::Ok);
    else if (count > 1)
        CCommonMessageBox::information(this, rostik::contactsMessageTitle(),
                                       errorText("%1 contacts exported.").arg(count),
                                       CCommonMessageBox::Ok);
}
