// Cut, copy and paste of messages, and moving them onto folders.

#include "tessaly/plugin/tessaly.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/messageutils.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {

/// A folder that has just been written to is read again after this long.
constexpr std::uint32_t kMoveRefreshDelayMs = 500;

} // namespace

// Replaces the earlier content. The entries are QPointers, so a message destroyed after the copy
// reads as null later, and users of the list have to test for that.
void CTessaly::SetInternalClipboardData(QList<AMessage*> ar_listMsg)
{
    m_internalClipboard.clear();
    for (AMessage* message : std::as_const(ar_listMsg))
        m_internalClipboard.append(message);
}

// Differs from Copy only in m_cut. The originals stay untouched until Paste has imported their
// files, and a clipboard change from elsewhere cancels the cut.
void CTessaly::ActivateAction_Cut()
{
    m_cut = true;
    SetInternalClipboardData(m_selectedMessages);
    CopyMessage();
}

void CTessaly::ActivateAction_Copy()
{
    m_cut = false;
    SetInternalClipboardData(m_selectedMessages);
    CopyMessage();
}

// Puts the selected messages on the system clipboard as URLs of temporary files. m_clipboardFiles
// keeps the way back from file to message, which deleteCutOriginals needs after a paste. A message
// without a file is skipped.
void CTessaly::CopyMessage()
{
    QList<AMessage*> messages;
    GetSelectedMessages(&messages);
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QUrl> urls;
    m_clipboardFiles.clear();
    for (AMessage* message : std::as_const(messages)) {
        if (!message)
            continue;
        QString path;
        CMessageUtils::CreateTempMessageFileToPC(message, path);
        // The file outlives the message's own temporary file.
        message->SetTempFilePath(QString());
        if (path.isEmpty())
            continue;
        urls.append(QUrl::fromLocalFile(path));
        // Stored and looked up through cleanPath, so "C:/tmp/./a.vmg" and "C:/tmp/a.vmg" meet at
        // the same key.
        m_clipboardFiles.insert(QDir::cleanPath(path), message);
    }
    if (!urls.isEmpty()) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        // Must be set before setMimeData, since the change may be reported from within that call.
        // Otherwise ClipboardDataChanged would take it for a foreign change and drop the cut mark
        // and the file map. The clipboard takes ownership of data.
        m_ownClipboardChange = true;
        clipboard->setMimeData(data, QClipboard::Clipboard);
    }
    QApplication::restoreOverrideCursor();
}

// Tells our own change from a foreign one by a flag that is used up at once. A foreign change
// makes the remembered messages obsolete, so everything tied to them is reset.
void CTessaly::ClipboardDataChanged()
{
    if (m_ownClipboardChange) {
        m_ownClipboardChange = false;
        m_clipboardHoldsMessages = true;
    } else {
        m_clipboardHoldsMessages = false;
        m_cut = false;
        m_internalClipboard.clear();
        m_clipboardFiles.clear();
    }
    updatePaste();
}

void CTessaly::ActivateAction_Paste()
{
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls())
            paths.append(url.toLocalFile());
        // Only the files reported as imported count for the deletion. Since deleteCutOriginals
        // empties the internal clipboard, pasting again imports the files once more but deletes
        // nothing.
        const QStringList imported = importMessages(mp_currentFolder, paths);
        if (m_cut && !m_internalClipboard.isEmpty())
            deleteCutOriginals(imported);
    }
    QApplication::restoreOverrideCursor();
}

void CTessaly::deleteCutOriginals(const QStringList& imported)
{
    // An original goes only once its copy is on the phone; the others stay where they were.
    QSet<AMessage*> cut;
    for (const QPointer<AMessage>& message : std::as_const(m_internalClipboard))
        if (message)
            cut.insert(message);
    QList<AMessage*> originals;
    for (const QString& file : imported)
        if (AMessage* message = m_clipboardFiles.value(QDir::cleanPath(file)); cut.remove(message))
            originals.append(message);
    m_internalClipboard.clear();
    if (originals.isEmpty())
        return;
    CMessageManager* manager = CMessageUtils::GetMessageManager(originals.first());
    CMessageFolder* folder = CMessageUtils::GetMessageFolder(originals.first());
    if (manager && folder)
        folder->RequestDelete(originals);
}

// Entries whose message, manager or phone is gone are skipped, and those already in the target
// folder are reported and left out. The remaining ones go to the first message's folder as one
// move request.
void CTessaly::MoveMessagesFromInternalClipboard(CMessageFolder* ap_newMessageFolder)
{
    CMessageManager* targetManager = CMessageUtils::GetFolderMessageManager(ap_newMessageFolder);
    CPhoneDevice* targetPhone = targetManager ? targetManager->GetPhone() : nullptr;

    QList<AMessage*> moving;
    for (const QPointer<AMessage>& entry : std::as_const(m_internalClipboard)) {
        AMessage* message = entry;
        CMessageManager* manager = message ? CMessageUtils::GetMessageManager(message) : nullptr;
        if (!manager || !manager->GetPhone() || !targetPhone)
            continue;
        if (manager->GetPhone() == targetPhone
            && CMessageUtils::GetMessageFolder(message) == ap_newMessageFolder) {
            CCommonMessageBox::critical(
                this, boxTitle("%1 - Paste Messages"),
                QCoreApplication::translate(
                    "Error message",
                    "Cannot move one or more messages because the source and destination folder "
                    "are the same.",
                    "Error message: Cannot move one or more messages because the source and "
                    "destination folder are the same."));
            continue;
        }
        moving.append(message);
    }
    if (!moving.isEmpty())
        if (CMessageFolder* source = CMessageUtils::GetMessageFolder(moving.first()))
            source->RequestMove(moving, ap_newMessageFolder);

    m_cut = false;
    m_internalClipboard.clear();
    m_clipboardFiles.clear();
    // The system clipboard is cleared only if it still holds our messages, so content copied
    // elsewhere survives.
    if (m_clipboardHoldsMessages)
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->clear(QClipboard::Clipboard);
    if (targetManager)
        targetManager->RefreshFolders({ap_newMessageFolder->GetId()}, kMoveRefreshDelayMs, true);
}
