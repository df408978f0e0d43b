// Messages to and from files on the PC: .vmg, .mms and CSV.

#include "tessaly/plugin/tessaly.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/services/waitcursor.h"
#include "tessaly/model/csv/csvutils.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace {

using tessaly::errorText;

/// Owns the messages made from files until the manager has taken its copies.
struct OwnedMessages
{
    // The destructor deletes whatever is in the list on every way out, early returns included.
    // Pass on the list or a reference, not a copy of the struct, or the same messages would be
    // deleted twice.
    QList<AMessage*> list;
    ~OwnedMessages() { qDeleteAll(list); }
};

} // namespace

// The settings key contains the phone's serial number, so without a phone there is no key; the
// file dialog then gets an empty start folder, and rememberFolder stores nothing.
QString CTessaly::rememberedFolder(const QString& key) const
{
    return mp_currentPhone ? m_settings.value(key).toString() : QString();
}

void CTessaly::rememberFolder(const QString& key, const QString& folder)
{
    if (mp_currentPhone)
        m_settings.setValue(key, folder);
}

void CTessaly::ActivateAction_Import()
{
    const QString importKey =
        mp_currentPhone ? MakeImportPathKey(mp_currentPhone->GetSerialNumber()) : QString();
    const QStringList paths = CMessageUtils::GetOpenFileNames(this, rememberedFolder(importKey),
                                                              CMessageUtils::GetImportFileFilter());
    if (paths.isEmpty())
        return;
    CWaitCursor wait;
    ImportMessages(mp_currentFolder, paths);
    // The folder of the first chosen file is remembered whether or not the import succeeded.
    rememberFolder(importKey, QFileInfo(paths.first()).absolutePath());
}

void CTessaly::ImportMessages(CMessageFolder* ap_folder, QList<QString> a_listFilePaths)
{
    importMessages(ap_folder, a_listFilePaths);
}

// Returns the paths that were really imported, which Paste uses to decide which cut originals may
// go. CSV files are handled one by one as they come, the others together afterwards, so a.vmg,
// b.csv comes back as b.csv, a.vmg.
QStringList CTessaly::importMessages(CMessageFolder* ap_folder, const QStringList& a_listFilePaths)
{
    CMessageManager* manager = CMessageUtils::GetFolderMessageManager(ap_folder);
    if (!ap_folder || !manager)
        return {};
    // Placed after the early return, so that each unregistering is matched by the registering at
    // the end.
    UnregisterFromNotifications();

    const QString title = boxTitle("%1 - Import Messages");
    QStringList imported;
    QStringList collected;
    for (const QString& path : a_listFilePaths) {
        if (!QFileInfo::exists(path)) {
            CCommonMessageBox::critical(this, title,
                                        errorText("The file %1 does not exist.").arg(path));
        } else if (!CUtils::IsMessageFile(QFileInfo(path).fileName())) {
            CCommonMessageBox::critical(
                this, title,
                errorText("The file %1 is not a message file or it is not in a valid format.")
                    .arg(path));
        } else if (CUtils::IsCSVFile(path)) {
            if (importCsvFile(ap_folder, manager, path))
                imported.append(path);
        } else {
            collected.append(path);
        }
    }
    if (!collected.isEmpty() && !createMessagesFromFiles(ap_folder, collected, &imported))
        CCommonMessageBox::critical(this, title, errorText("Failed to import the message."));

    manager->RefreshFolders({ap_folder->GetId()}, 0, true);
    // The phone's own changes are followed again once the import's are in.
    RegisterForNotifications();
    return imported;
}

// A file that cannot be parsed adds no messages at all: the error text is shown with the row
// number that the parser left in row, and the method returns before inserting.
bool CTessaly::importCsvFile(CMessageFolder* folder, CMessageManager* manager, const QString& path)
{
    OwnedMessages messages;
    int row = 0;
    const int code = CCSVUtils::CreateMessagesFromCSVFile(path, messages.list, row);
    if (code != tessaly::kNoError) {
        CCommonMessageBox::critical(this, boxTitle("%1 - Import Messages"),
                                    GetErrorMessageText(code).arg(row));
        return false;
    }
    manager->SetImportMode(true);
    // Lifted again after the insertion whether it succeeded or not; a return added between the two
    // calls would leave notifications ignored.
    IgnoreNotifications(true);
    const bool saved = manager->InsertMessage(messages.list, folder);
    if (!saved)
        CCommonMessageBox::critical(this, boxTitle("%1 - Import Messages"),
                                    errorText("Failed to import the messages."));
    IgnoreNotifications(false);
    return saved;
}

bool CTessaly::CreateMessagesFromFiles(CMessageFolder* ap_folder, QList<QString> a_listFilePaths)
{
    return createMessagesFromFiles(ap_folder, a_listFilePaths, nullptr);
}

// Loads all files before inserting anything: the first file that is of the wrong kind or does not
// load ends the loop, and no message of the batch is written. An empty list of files returns false
// without a message box.
bool CTessaly::createMessagesFromFiles(CMessageFolder* ap_folder,
                                       const QStringList& a_listFilePaths, QStringList* imported)
{
    CMessageManager* manager = CMessageUtils::GetFolderMessageManager(ap_folder);
    if (!ap_folder || !manager)
        return false;

    enum class Outcome { Loaded, NotMessageFile, Corrupted };
    Outcome outcome = Outcome::Loaded;
    QString failedName;
    OwnedMessages messages;
    for (const QString& path : std::as_const(a_listFilePaths)) {
        const QString name = QFileInfo(path).fileName();
        const int kind = CUtils::IsVMGFile(name)   ? AMessage::KindText
                         : CUtils::IsMMSFile(name) ? AMessage::KindMultimedia
                                                   : -1;
        if (kind < 0) {
            outcome = Outcome::NotMessageFile;
            failedName = name;
            break;
        }
        AMessage* message = CMessageUtils::CreateMessage(kind);
        // Appended before loading, so that a message whose file turns out to be corrupted is still
        // deleted with the list.
        if (message)
            messages.list.append(message);
        if (!message || message->LoadFromFile(path) != tessaly::kNoError) {
            outcome = Outcome::Corrupted;
            failedName = name;
            break;
        }
    }

    if (outcome == Outcome::Loaded && !messages.list.isEmpty()) {
        manager->SetImportMode(true);
        const bool saved = manager->InsertMessage(messages.list, ap_folder);
        // Each file gave one message, in order; some may have been written when others failed.
        for (qsizetype index = 0; imported && index < messages.list.size(); ++index)
            if (manager->GetLastSavedMessages().contains(messages.list.at(index)))
                imported->append(a_listFilePaths.at(index));
        return saved;
    }
    if (outcome == Outcome::NotMessageFile)
        CCommonMessageBox::critical(
            this, boxTitle("%1 - Import Messages"),
            errorText("File %1 is not a valid message file.").arg(failedName));
    else if (outcome == Outcome::Corrupted)
        CCommonMessageBox::critical(this, boxTitle("%1 - Import Messages"),
                                    errorText("File %1 is corrupted.").arg(failedName));
    return false;
}

void CTessaly::ActivateAction_Export()
{
    // Working on clones keeps the export independent of the selection while the file dialog is
    // open; they are deleted at each return.
    OwnedMessages copies;
    for (const AMessage* message : std::as_const(m_selectedMessages))
        copies.list.append(message->Clone(false));
    if (copies.list.isEmpty())
        return;

    const QString exportKey =
        mp_currentPhone ? MakeExportPathKey(mp_currentPhone->GetSerialNumber()) : QString();
    const QString filter =
        CMessageUtils::GetExportFileFilter(copies.list.first()->GetType(), int(copies.list.size()));
    const QString path =
        CMessageUtils::GetSaveFileName(this, rememberedFolder(exportKey), QString(), filter);
    if (path.isEmpty())
        return;

    int result = tessaly::kNoError;
    int written = 0;
    // The suffix of the chosen name decides the format, whatever its case, so "list.CSV" is
    // written as CSV too.
    if (QFileInfo(path).suffix().compare(u"csv", Qt::CaseInsensitive) == 0) {
        // The file is replaced only once it has been written whole.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            CWaitCursor wait;
            QTextStream stream(&file);
            stream.setEncoding(QStringConverter::Utf8);
            CCSVUtils::WriteMessagesToCSV(copies.list, stream);
            // QTextStream buffers its output, so it has to be flushed before commit, or the end of
            // the text could be missing from the file.
            stream.flush();
            // commit reports write errors from earlier steps as well; on failure the previous file
            // stays and written remains 0.
            if (!file.commit())
                result = ErrorCodeFromFileError(file.error());
            else
                written = int(copies.list.size());
        } else {
            result = ErrorCodeFromFileError(file.error());
        }
    } else {
        // A .vmg or .mms file holds one message.
        CWaitCursor wait;
        result = copies.list.first()->SaveToFile(path);
        written = result == tessaly::kNoError ? 1 : 0;
    }

    if (result != tessaly::kNoError) {
        CCommonMessageBox::critical(
            this, boxTitle("%1 - Export Messages"),
            errorText("Cannot write file: %1").arg(GetErrorMessageText(result)));
        return;
    }
    rememberFolder(exportKey, QFileInfo(path).absolutePath());
    // written counts messages in the file, not selected ones: three messages in a CSV file give "3
    // messages exported.", while the single-message formats give "1 message exported."
    const QString text = written == 1 ? errorText("1 message exported.")
                                      : errorText("%1 messages exported.").arg(written);
    CCommonMessageBox::information(this, boxTitle("%1 - Export Messages"), text);
}
