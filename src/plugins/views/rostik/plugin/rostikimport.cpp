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

#include <memory>

namespace {

using rostik::errorText;

constexpr int kImportDialogFlags = 410;
constexpr int kExportDialogFlags = 22;
constexpr int kReadingShare = 5; ///< Reading the files takes the first fifth of the progress.
constexpr qsizetype kLongestFileName = 252;

const QString kPluginIdText = QStringLiteral("{DA479C8F-72DA-407a-BF46-1FD318D8D29F}");

QString fileFilter(const char* text)
{
    return QCoreApplication::translate("File filter", text);
}

QString myDocumentsPath()
{
    const QString path = platform::knownFolder(platform::Folder::Documents);
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

} // namespace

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

void CRostik::importContactFiles(const QStringList& paths)
{
    if (m_phoneId.isEmpty() || paths.isEmpty() || mp_caApi)
        return;
    m_itemCount = 0;
    int imported = 0;
    onProgressBegin(100, errorText("Importing contacts"));
    mp_contactsModel->StartUpdating();
    mp_caApi = new CCaApi(this, m_phoneId);
    connect(mp_caApi, &CCaApi::progressStep, this, &CRostik::onProgressStep);

    m_operation = mp_caApi->BeginOperation();
    if (m_operation) {
        const int count = int(paths.size());
        for (int i = 0; i < count; ++i) {
            m_fileProgressStart = i * 100 / count / kReadingShare;
            m_fileProgressEnd = (i + 1) * 100 / count / kReadingShare;
            onProgressStep(m_fileProgressStart);
            QCoreApplication::processEvents();
            if (m_cancelRequested)
                break;
            const QString& path = paths.at(i);
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (suffix == QStringLiteral("vcf")) {
                imported += importVCardFile(path);
            } else if (suffix == QStringLiteral("csv")) {
                imported += importCsvFile(path);
            } else if (suffix == QStringLiteral("txt")) {
                imported += importTextFile(path);
            }
        }
    }
    if (m_cancelRequested) {
        // The import ends as a finished one does, so that Refresh and the phone's changes are
        // heard again, but without a report.
        mp_caApi->EndOperation();
        onImportFinished(0, rostik::kCancelledByUser);
        return;
    }
    if (imported < 1) {
        onImportFinished(0, rostik::kNothingDone);
        return;
    }
    connect(mp_caApi, &CCaApi::CommitFinished, this, &CRostik::onImportFinished);
    mp_caApi->Commit(mp_contactsModel, false, false);
}

int CRostik::importVCardFile(const QString& path)
{
    if (m_phoneId.isEmpty() || path.isEmpty())
        return 0;
    QFile file(path);
    const QByteArrayList cards =
        file.open(QIODevice::ReadOnly) ? rostik::splitVCards(file.readAll()) : QByteArrayList();

    // A file of one card, or of none that we can tell, is read whole, as one contact.
    if (cards.size() <= 1) {
        ++m_itemCount;
        CContactItem contact;
        if (contact.LoadVCardFile(path) && importVCard(contact))
            return 1;
        showImportError(0);
        return 0;
    }

    // Several cards count as a CSV file's rows do: each one attempted, the readable ones kept.
    int imported = 0;
    for (qsizetype index = 0; index < cards.size() && !m_cancelRequested; ++index) {
        ++m_itemCount;
        CContactItem contact;
        if (contact.FromVersit(cards.at(index)) && importVCard(contact))
            ++imported;
        advanceFileProgress(int((index + 1) * 100 / cards.size()));
    }
    if (imported == 0 && !m_cancelRequested)
        showImportError(0);
    return imported;
}

/// Writes a contact read from a vCard into the open operation, as a new one.
bool CRostik::importVCard(CContactItem& contact)
{
    contact.ClearUid();
    contact.SetFilePath({});
    return contact.Write(m_operation, mp_caApi->folderId()) == 0;
}

void CRostik::advanceFileProgress(int percent)
{
    m_fileProgressStart += (m_fileProgressEnd - m_fileProgressStart) * percent / 100;
    onProgressStep(m_fileProgressStart);
    // A long file is read on the GUI thread, which stays responsive and hears a cancel.
    QCoreApplication::processEvents();
}

int CRostik::importCsvFile(const QString& path)
{
    if (m_phoneId.isEmpty() || path.isEmpty())
        return 0;
    ContactTextFile file(this);
    if (!file.openForReading(path))
        return 0;
    std::uint32_t status = rostik::kNothingDone;
    QStringList headers;
    int imported = 0;
    const std::optional<QString> header = rostik::nextCsvRecord(file);
    if (header)
        advanceFileProgress(file.progressPercent());
    if (header && corbane::splitCsvLine(*header, rostik::listSeparator(), headers)) {
        while (const std::optional<QString> line = rostik::nextCsvRecord(file)) {
            advanceFileProgress(file.progressPercent());
            if (m_cancelRequested)
                break;
            QStringList values;
            if (!corbane::splitCsvLine(*line, rostik::listSeparator(), values))
                continue;
            ++m_itemCount;
            CContactItem contact;
            status =
                contact.SetFromLabelledValues(headers, values, m_operation, mp_caApi->folderId());
            if (status == 0 && !contact.IsEmpty())
                ++imported;
        }
    }
    file.close();
    if (status != 0)
        showImportError(status);
    return imported;
}

int CRostik::importTextFile(const QString& path)
{
    if (m_phoneId.isEmpty() || path.isEmpty())
        return 0;
    ContactTextFile file(this);
    if (!file.openForReading(path))
        return 0;
    std::uint32_t status = 0;
    int imported = 0;
    while (const std::optional<LabelledValues> record = rostik::nextTextRecord(file)) {
        advanceFileProgress(file.progressPercent());
        if (m_cancelRequested)
            break;
        ++m_itemCount;
        CContactItem contact;
        status = contact.SetFromLabelledValues(record->labels, record->values, m_operation,
                                               mp_caApi->folderId());
        if (status != 0 || contact.IsEmpty())
            break;
        ++imported;
    }
    file.close();
    if (status != 0)
        showImportError(status);
    return imported;
}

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
    m_cancelRequested = false;
    if (dwStatus == rostik::kCancelledByUser)
        return;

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
    if (text.isEmpty())
        return;
    if (iImported < 1)
        CCommonMessageBox::warning(this, rostik::contactsMessageTitle(), text,
                                   CCommonMessageBox::Ok);
    else
        CCommonMessageBox::information(this, rostik::contactsMessageTitle(), text,
                                       CCommonMessageBox::Ok);
}

void CRostik::showImportError(quint32 status)
{
    const QString text = status == rostik::kPhoneNotConnected
                             ? errorText("The contacts cannot be imported. Phone is not connected.")
                             : errorText("The contacts cannot be imported. Check the file format.");
    CCommonMessageBox::warning(this, rostik::contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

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
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    const QString name =
        platform::safeFileName(contacts.first()->GetDisplayName().left(kLongestFileName))
        + QStringLiteral(".vcf");
    const QString path = askExportFile(name, contacts.size() == 1);
    if (!path.isEmpty())
        exportContacts(contacts, path);
    qDeleteAll(contacts);
}

bool CRostik::exportContacts(const QList<CContactItem*>& contacts, const QString& path)
{
    onProgressBegin(100, errorText("Exporting contacts"));
    const QString suffix = QFileInfo(path).suffix().toLower();
    const int count = int(contacts.size());
    int written = 0;
    ContactTextFile file(this);
    QByteArray cards;
    for (int i = 0; i < count; ++i) {
        onProgressStep(i * 100 / count);
        QCoreApplication::processEvents();
        if (m_cancelRequested) {
            m_cancelRequested = false;
            break;
        }
        CContactItem* contact = contacts.at(i);
        if (suffix == QStringLiteral("vcf")) {
            // Several contacts exported to one vCard file follow each other in it.
            QByteArray card;
            if (contact->ToVersit(card)) {
                cards += card;
                ++written;
            }
            continue;
        }
        if (i == 0 && !file.openForWriting(path)) {
            onProgressEnd({});
            return false;
        }
        ContactPrinterDoc writer(this, suffix == QStringLiteral("csv") ? ContactPrinterDoc::Csv
                                                                       : ContactPrinterDoc::Text);
        if (suffix == QStringLiteral("csv"))
            writer.writeCsv(contact, file.stream(), i == 0);
        else
            writer.writeText(contact, file.stream());
        ++written;
    }
    if (suffix == QStringLiteral("vcf")) {
        QSaveFile out(path);
        // A write that waits in the buffer fails only in the flush; the commit would not see it.
        if (!out.open(QIODevice::WriteOnly) || out.write(cards) != cards.size() || !out.flush()
            || !out.commit()) {
            onProgressEnd({});
            rostik::showFileCreationError(this, out.error());
            return false;
        }
    } else if (written > 0 && !file.close()) {
        onProgressEnd({});
        return false;
    }
    showExportResult(written);
    return true;
}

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
