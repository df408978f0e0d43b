// Opening, writing, answering, deleting and refreshing messages, and the search.

#include "tessaly/plugin/tessaly.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/services/corbane.h"
#include "phone/contentconnection.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/list/messagessubnavigation.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/messagefileerrors.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/plugin/messagessearchlineedit.h"
#include "tessaly/plugin/tessalyform.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

using tessaly::errorText;

/// Opening this many messages at once asks first.
constexpr int kManyMessages = 10;
constexpr int kHelpTopic = 6000;

/// How the phone and its messages answer.
constexpr std::uint32_t kInboxId = 1;

// Only upper-case digits count, so callers must raise the case first: 'B' gives 11, while 'b' and
// any other character give -1.
int hexDigit(QChar character)
{
    if (character >= u'0' && character <= u'9')
        return character.unicode() - u'0';
    if (character >= u'A' && character <= u'F')
        return character.unicode() - u'A' + 10;
    return -1;
}

} // namespace

// The text is looked up on each call, so a title built later follows the translator installed at
// that time.
QString CTessaly::applicationName() const
{
    return QCoreApplication::translate("Common string", "Kavrel Palisade",
                                       "The name of the application.");
}

// Turns a title pattern into a translated box title. The pattern itself is the source text, and
// its %1 is filled after translation, so a translation may place the application's name where its
// language needs it: "%1 - Messages" ends up as the name followed by " - Messages".
QString CTessaly::boxTitle(const char* pattern) const
{
    // The disambiguation is built from the pattern and has to match the translation entry letter
    // for letter, otherwise the untranslated pattern is shown. The temporary string behind
    // qPrintable lives until the end of the full expression, which covers the call.
    return QCoreApplication::translate("Header text", pattern,
                                       qPrintable(QStringLiteral("Header text: %1").arg(pattern)))
        .arg(applicationName());
}

// Opening
// ------------------------------------------------------------------------------------------

bool CTessaly::opensInEditor(AMessage* message) const
{
    // The order of the tests matters: a business card is refused even when it is an unsaved draft,
    // and an unsaved draft is accepted before its folder is looked up, so it needs none.
    if (message->GetType() == AMessage::KindBusinessCard)
        return false;
    if (message->IsUnsavedDraft())
        return true;
    const CMessageFolder* folder = CMessageUtils::GetMessageFolder(message);
    if (!message->IsDraft() || !folder)
        return false;
    switch (folder->GetMessageFolderType()) {
    case CMessageFolder::KindDrafts:
    case CMessageFolder::KindArchive:
    case CMessageFolder::KindTemplates:
        return true;
    case CMessageFolder::KindUser:
        // A draft in a user's folder is editable, but not when the folder is the entry that stands
        // for adding a new one.
        return !folder->IsAddNewFolderItem();
    default:
        return false;
    }
}

void CTessaly::markRead(AMessage* message)
{
    if (!message->IsUnread())
        return;
    // The listeners mark messages on the phone that they follow; a message opened while the
    // folders still load would otherwise stay unread there.
    RegisterForNotifications();
    // The listener that takes the record owns it.
    auto* item = new phone::CA_ITEM_ID;
    message->GetItemId(item);
    // Ownership of the record follows the branch taken: the two signals hand it to a listener,
    // while for other kinds nobody receives it and it has to be freed here.
    if (message->GetType() == AMessage::KindText)
        emit SetSMSToRead(item);
    else if (message->GetType() == AMessage::KindMultimedia)
        emit SetMMSToRead(item);
    else
        delete item;
    // The flag changes at once, without waiting for the phone's answer, so a second call for the
    // same message returns early and emits nothing.
    message->SetUnread(false);
}

// Opens a message in a dialog of its own, or raises the one that already shows it. The selected
// messages, new ones, replies and forwards all come through here. A message without a manager is
// ignored; those loaded from files have none and are shown by OpenMessageFile instead.
void CTessaly::OpenMessage(CPhoneDevice* ap_phone, AMessage* ap_msg,
                           QList<QString>* a_arrayInsertedAttachmentPaths)
{
    if (!ap_msg || !ap_phone || !CMessageUtils::GetMessageManager(ap_msg))
        return;
    // Dialogs are matched by the message's UUID, so one message never gets two from here.
    // Attachment paths passed along are not used when a dialog is already open.
    if (AMessageDialog* open = FindOpenDialog(ap_msg->GetUuid())) {
        open->activateWindow();
        updateOpen();
        return;
    }

    // Override cursors form a stack. This one is set after the early returns, so that each path
    // that sets it also reaches the restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AMessageDialog* dialog = createDialogFor(ap_msg, a_arrayInsertedAttachmentPaths);
    if (dialog) {
        connect(this, &CTessaly::CurrentPhoneChanged, dialog, &AMessageDialog::PhoneChanged);
        markRead(ap_msg);
        // Read before pinForViewer, so that the failure branch can put back the earlier state
        // instead of clearing a pin that was set before this call.
        const bool wasPinned = ap_msg->IsPinned();
        pinForViewer(dialog, ap_msg);
        // The phone is set first, and the message is tried only if that succeeded. The dialog
        // enters m_openDialogs only when both worked, so the failure branch can delete it without
        // having to take it out of the list.
        if (dialog->SetPhone(ap_phone) && dialog->SetMessage(ap_msg)) {
            m_openDialogs.append(dialog);
            dialog->SetMMSSupported(m_mmsSupported);
            dialog->show();
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connectDialog(dialog);
        } else {
            CCommonMessageBox::critical(
                this, boxTitle("%1 - Message View"),
                errorText("Cannot open the message. The message may be corrupted."),
                CCommonMessageBox::Ok, CCommonMessageBox::Ok);
            ap_msg->SetPinned(wasPinned);
            delete dialog;
        }
    }
    QApplication::restoreOverrideCursor();
    // Copy and Delete depend on which selected messages are open, too.
    UpdateSelectionActions();
}

// Routes the dialog's requests to the same slots that the list's actions use. A reply started in a
// dialog thus runs through ReplyToMessage and OpenMessage and gets a dialog that is connected here
// in turn.
void CTessaly::connectDialog(AMessageDialog* dialog)
{
    connect(dialog, &AMessageDialog::Close, this, &CTessaly::MessageDialogClosed);
    connect(dialog, &AMessageDialog::ReplyTo, this, &CTessaly::ReplyToMessage);
    connect(dialog, &AMessageDialog::Forward, this, &CTessaly::ForwardMessage);
    connect(dialog, &AMessageDialog::Print, this, &CTessaly::Print);
    connect(dialog, &AMessageDialog::SaveAttachments, this, &CTessaly::SaveAttachments);
    connect(dialog, &AMessageDialog::SaveAttachment, this, &CTessaly::SaveAttachment);
    connect(dialog, &AMessageDialog::SaveBusinessCardToContacts, this,
            &CTessaly::SaveBusinessCardToContacts);
    connectDialogExtras(dialog);
}

void CTessaly::MessageDialogClosed(AMessageDialog* ap_dialog)
{
    // The dialog deletes itself on closing, so its pointer has to leave the list here;
    // FindOpenDialog would otherwise go on working with a dangling one.
    if (ap_dialog)
        m_openDialogs.removeAll(ap_dialog);
    UpdateSelectionActions();
}

void CTessaly::ActivateAction_New()
{
    if (!mp_currentManager)
        return;
    if (CMessageSMS* message = CMessageUtils::CreateNewSMS(mp_currentManager))
        OpenMessage(mp_currentPhone, message);
}

void CTessaly::ActivateAction_Open()
{
    // The loop runs over a copy, because the question box and the dialogs opened below may let the
    // selection change meanwhile.
    const QList<AMessage*> messages = m_selectedMessages;
    // The limit itself already asks: nine messages open straight away, ten bring up the question.
    // Any answer but Yes opens none of them.
    if (messages.size() >= kManyMessages) {
        const QString text =
            errorText("Choosing to open %1 messages at once may take a long time and\ncause your "
                      "computer to respond slowly. Do you want to continue?\n")
                .arg(messages.size());
        if (CCommonMessageBox::warning(this, boxTitle("%1 - Message View"), text,
                                       CCommonMessageBox::Yes | CCommonMessageBox::No,
                                       CCommonMessageBox::Yes)
            != CCommonMessageBox::Yes)
            return;
    }
    for (AMessage* message : messages)
        OpenMessage(mp_currentPhone, message);
}

void CTessaly::ActivateAction_Reply()
{
    if (m_selectedMessages.size() == 1)
        ReplyToMessage(mp_currentPhone, m_selectedMessages.first());
}

void CTessaly::ActivateAction_Forward()
{
    if (m_selectedMessages.size() == 1)
        ForwardMessage(mp_currentPhone, m_selectedMessages.first());
}

// The reply is a new message made from the given one, and it is the reply that is opened. A null
// message, one without a manager, or a reply that cannot be created ends quietly.
void CTessaly::ReplyToMessage(CPhoneDevice* ap_phone, AMessage* ap_msg)
{
    if (ap_msg && CMessageUtils::GetMessageManager(ap_msg))
        if (AMessage* reply = CMessageUtils::CreateReply(ap_msg))
            OpenMessage(ap_phone, reply);
}

void CTessaly::ForwardMessage(CPhoneDevice* ap_phone, AMessage* ap_msg)
{
    if (ap_msg && CMessageUtils::GetMessageManager(ap_msg))
        if (AMessage* forward = CMessageUtils::CreateForward(ap_msg))
            OpenMessage(ap_phone, forward);
}

// Message files and messages named by the frame
// ---------------------------------------------------------

void CTessaly::OpenMessageFile(const QString& path)
{
    // Owned here until the dialog takes it, so the early returns below free it.
    std::unique_ptr<AMessage> message;
    if (path.endsWith(QStringLiteral(".VMG"), Qt::CaseInsensitive))
        message = std::make_unique<CMessageSMS>();
    else if (path.endsWith(QStringLiteral(".MMS"), Qt::CaseInsensitive))
        message = std::make_unique<CMessageMMS>();
    // An unknown extension leaves the pointer null and counts as a format error, so it reaches the
    // user through the same report as a file that fails to load.
    const int loaded = message ? message->LoadFromFile(path) : tessaly::kErrorFileFormat;
    if (loaded != tessaly::kNoError) {
        reportUnopenedFile(path, loaded);
        return;
    }

    AMessageDialog* dialog = createFileViewer();
    if (!dialog)
        return;
    // File viewers are kept apart from m_openDialogs, which holds the dialogs for messages that
    // belong to a folder.
    m_fileViewers.append(dialog);
    // A file can be viewed with no phone at hand; the dialog then simply gets none.
    if (mp_currentManager)
        dialog->SetPhone(mp_currentManager->GetPhone());
    connect(dialog, &AMessageDialog::Print, this, &CTessaly::Print);
    connect(dialog, &AMessageDialog::SaveAttachments, this, &CTessaly::SaveAttachments);
    connect(dialog, &AMessageDialog::SaveAttachment, this, &CTessaly::SaveAttachment);
    connect(dialog, &AMessageDialog::SaveBusinessCardToContacts, this,
            &CTessaly::SaveBusinessCardToContacts);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The message has no manager, so the dialog works on it itself; it goes with the dialog.
    AMessage* shown = message.release();
    shown->setParent(dialog);
    dialog->SetMessage(shown);
    dialog->show();
    dialog->activateWindow();
}

void CTessaly::reportUnopenedFile(const QString& path, int loadResult)
{
    // Both values go into a single arg call, which replaces the markers in one pass. With two
    // chained calls, a path that contains "%2" would have the error text put into its middle.
    const QString text =
        errorText("The message file %1 cannot be opened.\n%2")
            .arg(QDir::toNativeSeparators(path), GetMessageFileErrorText(path, loadResult));
    CCommonMessageBox::critical(this, boxTitle("%1 - Message Viewer"), text, CCommonMessageBox::Ok,
                                CCommonMessageBox::Ok);
}

// Reads a hexadecimal identifier into bytes. "1A2" gives A2 first and then 01, which are reversed
// to 01 A2. Spaces around the text and lower-case letters are accepted, but a single wrong
// character fails the whole text and leaves uid as it was. An empty text succeeds with an empty
// uid.
bool CTessaly::GetMessageUID(const QString& text, QByteArray& uid)
{
    // Pairs are taken from the end, so that an odd leading digit forms a byte of its own.
    const QString digits = text.trimmed().toUpper();
    QByteArray bytes;
    for (qsizetype end = digits.size(); end > 0; end -= 2) {
        const int low = hexDigit(digits.at(end - 1));
        const int high = end >= 2 ? hexDigit(digits.at(end - 2)) : 0;
        if (low < 0 || high < 0)
            return false;
        bytes.append(char(high << 4 | low));
    }
    std::reverse(bytes.begin(), bytes.end());
    uid = bytes;
    return true;
}

// Reads one message of the inbox straight from the phone, without the folder model. Each step that
// fails returns null; on success the caller owns the message.
AMessage* CTessaly::loadMessage(const QByteArray& uid, const QString& serial)
{
    const auto connection = phone::ContentConnection::open(serial, phone::Target::TextMessages);
    if (!connection)
        return nullptr;
    const auto operation = connection->begin();
    if (!operation)
        return nullptr;

    phone::CA_ITEM_ID item{};
    item.size = sizeof(phone::CA_ITEM_ID);
    item.folderId = kInboxId;
    item.uidLength = std::uint32_t(uid.size());
    // The record only points into uid's buffer, so uid must stay alive and unchanged until the
    // read and SetUidData below are done.
    item.uid = reinterpret_cast<const std::uint8_t*>(uid.constData());
    const auto record = operation->read<phone::CA_DATA_MSG>(item, phone::kReadMarkRead);
    if (!record)
        return nullptr;

    auto message = std::make_unique<CMessageSMS>();
    message->SetUidData(std::uint32_t(uid.size()), item.uid);
    if (!message->LoadData(&**record, kInboxId))
        return nullptr;
    return message.release();
}

void CTessaly::OpenMessageByUid(const QString& identifier, const QString& serial)
{
    QByteArray uid;
    if (!GetMessageUID(identifier, uid))
        return;
    // Takes over the raw pointer from loadMessage, so that the message is freed on each return
    // before the folder receives it.
    std::unique_ptr<AMessage> message(loadMessage(uid, serial));
    if (!message || !mp_currentManager)
        return;

    CMessageFolder* folder = mp_currentManager->FindFolderById(message->GetFolderType());
    // The folders may not be loaded yet. The identifier then waits under its phone's serial number
    // until FolderLoadingFinished has it opened again; the copy just read is dropped and read anew
    // at that time.
    if (!folder) {
        m_pendingOpen[serial].append(identifier);
        return;
    }
    folder->AddMessage(message.release());
    // The dialog is given what the folder holds under this uid, not the pointer just handed over,
    // since the message now belongs to the folder.
    AMessage* shown = folder->FindMessageByUid(uid);

    AMessageDialog* dialog = createFileViewer(false);
    if (!dialog)
        return;
    // Unlike a viewer for a file, this dialog shows a message of a folder, so it joins
    // m_openDialogs and needs the Close connection to be taken out again.
    m_openDialogs.append(dialog);
    connect(dialog, &AMessageDialog::Close, this, &CTessaly::MessageDialogClosed);
    connect(dialog, &AMessageDialog::ReplyTo, this, &CTessaly::ReplyToMessage);
    connect(dialog, &AMessageDialog::Forward, this, &CTessaly::ForwardMessage);
    connect(dialog, &AMessageDialog::Print, this, &CTessaly::Print);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetPhone(mp_currentManager->GetPhone());
    if (shown) {
        // Opened from outside, such as from the launcher's list, it is read as much as when it
        // is opened here.
        markRead(shown);
        shown->SetPinned(true);
        dialog->SetMessage(shown);
    }
    dialog->show();
    dialog->activateWindow();
}

void CTessaly::OpenPendingMessages(const QString& serial)
{
    // The entry is taken out of the map before the loop. An identifier whose folder is still
    // missing is queued again by OpenMessageByUid, and so lands in a fresh list instead of the one
    // being walked.
    const QStringList pending = m_pendingOpen.take(serial);
    for (const QString& identifier : pending)
        OpenMessageByUid(identifier, serial);
}

// Deleting
// -----------------------------------------------------------------------------------------

int CTessaly::ShowDeleteConfirmation(int a_iCount)
{
    // Counts below two get the singular text, which has no number to fill in.
    const QString text =
        a_iCount < 2
            ? errorText("Are you sure you want to permanently delete the selected message?")
            : errorText("Are you sure you want to permanently delete the selected %1 messages?")
                  .arg(a_iCount);
    return CCommonMessageBox::question(this, boxTitle("%1 - Message View"), text,
                                       CCommonMessageBox::Yes | CCommonMessageBox::No,
                                       CCommonMessageBox::Yes);
}

void CTessaly::ActivateAction_Delete()
{
    if (!mp_currentFolder || m_selectedMessages.isEmpty())
        return;
    // The phone is checked after the question, not before it, because it may be disconnected while
    // the box is open.
    if (ShowDeleteConfirmation(int(m_selectedMessages.size())) != CCommonMessageBox::Yes
        || !mp_currentPhone)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With the refresh signal cut off, the phone's reports about this deletion do not start a
    // reload of the folders in the middle of it. RegisterForNotifications connects it again below.
    UnregisterFromNotifications();
    mp_currentFolder->RequestDelete(m_selectedMessages);
    if (mp_form && mp_form->mp_list && mp_form->mp_list->itemSelectionModel()) {
        QItemSelectionModel* selection = mp_form->mp_list->itemSelectionModel();
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && current.row() > 0)
            selection->setCurrentIndex(current.sibling(current.row() + 1, 0),
                                       QItemSelectionModel::Rows);
    }
    RegisterForNotifications();
    QApplication::restoreOverrideCursor();
}

void CTessaly::MessageDeletionFailed(QString a_strError)
{
    CCommonMessageBox::critical(this, boxTitle("%1 - Messages"), a_strError, CCommonMessageBox::Ok,
                                CCommonMessageBox::Ok);
}

// Refreshing and notifications
// ---------------------------------------------------------------------

void CTessaly::ActivateAction_Refresh()
{
    if (!mp_currentFolder || !mp_currentManager)
        return;
    // Remembered so that FolderLoadingFinished can select the same folder again once the reading
    // is over.
    if (mp_folderPane)
        m_refreshFolderId = int(mp_folderPane->GetCurrentFolderId());
    if (CActionContainer* refresh = container(CommandRefresh))
        refresh->SetEnabled(false);
    // A RefreshAll that arrives during the reading would otherwise call this action again and
    // start a second one.
    UnregisterFromNotifications();
    mp_currentManager->Refresh();
}

void CTessaly::FolderLoadingFinished()
{
    updateNew();
    // -1 means that no folder was remembered, as on a first load, and the inbox is selected
    // instead.
    if (m_refreshFolderId == -1)
        m_refreshFolderId = int(kInboxId);
    if (mp_folderPane)
        mp_folderPane->SelectFolder(std::uint32_t(m_refreshFolderId));
    // The messages that waited for their folders come last, when the folders can be found.
    if (mp_currentPhone)
        OpenPendingMessages(mp_currentPhone->GetSerialNumber());
}

// Registers both listeners for the current phone but, unlike RegisterForNotifications, passes no
// receiver and does not connect RefreshAll.
void CTessaly::FollowPhoneChanges()
{
    if (!mp_currentPhone)
        return;
    const QString serial = mp_currentPhone->GetSerialNumber();
    m_smsListener.Register(serial, CHarvaneAPI_Notifications::kTextMessages, nullptr);
    m_mmsListener.Register(serial, CHarvaneAPI_Notifications::kMultimediaMessages, nullptr);
}

void CTessaly::RegisterForNotifications()
{
    if (!mp_currentPhone)
        return;
    const QString serial = mp_currentPhone->GetSerialNumber();
    m_smsListener.Register(serial, CHarvaneAPI_Notifications::kTextMessages, this);
    m_mmsListener.Register(serial, CHarvaneAPI_Notifications::kMultimediaMessages, this);
    // This method runs again and again, for instance for each unread message that is opened. The
    // unique connection keeps one signal from starting several refreshes.
    for (CHarvaneAPI_Notifications* listener : {&m_smsListener, &m_mmsListener})
        connect(listener, &CHarvaneAPI_Notifications::RefreshAll, this,
                &CTessaly::ActivateAction_Refresh, Qt::UniqueConnection);
}

// Only the signal is cut, from whatever receives it; the listeners stay registered with the phone.
void CTessaly::UnregisterFromNotifications()
{
    for (CHarvaneAPI_Notifications* listener : {&m_smsListener, &m_mmsListener})
        disconnect(listener, &CHarvaneAPI_Notifications::RefreshAll, nullptr, nullptr);
}

void CTessaly::IgnoreNotifications(bool bIgnore)
{
    m_smsListener.SetIgnore(bIgnore);
    m_mmsListener.SetIgnore(bIgnore);
}

// Search, help and the creation mode
// ---------------------------------------------------------------

void CTessaly::onSearch(QString a_strText)
{
    if (!mp_form || !mp_form->mp_list)
        return;
    if (auto* filter = qobject_cast<CFilterModel*>(mp_form->mp_list->model())) {
        QList<int> columns;
        // The search looks only at the columns on display, so a row does not match because of text
        // the user cannot see.
        for (const QVariant& column : mp_form->mp_list->getVisibleColumns())
            columns.append(column.toInt());
        filter->setFilteredColumns(columns);
        filter->setFilterString(a_strText);
    }
    mp_form->mp_buttonClearSearch->setEnabled(!a_strText.isEmpty());
}

void CTessaly::onSearchClear()
{
    if (!mp_form)
        return;
    mp_form->mp_editSearch->clear();
    // Called directly, so the filter is reset and the button disabled whether or not emptying the
    // edit reports a change.
    onSearch(QString());
}

void CTessaly::ActivateAction_Help()
{
    CCorbane::showHelp(window(), kHelpTopic);
}

void CTessaly::ActivateAction_HelpTopics()
{
    CCorbane::showHelp(window(), kHelpTopic);
}

// Stores the mode at once, so the choice does not depend on a later save. Without settings for a
// current phone the command does nothing.
void CTessaly::setCreationMode(int mode)
{
    if (!mp_currentSettings)
        return;
    mp_currentSettings->SetCreationMode(mode);
    mp_currentSettings->Save();
}

void CTessaly::ActivateAction_MMSModeGuided()
{
    setCreationMode(CMessagesSettingsData::ModeGuided);
}

void CTessaly::ActivateAction_MMSModeFree()
{
    setCreationMode(CMessagesSettingsData::ModeFree);
}

void CTessaly::ActivateAction_MMSModeRestricted()
{
    setCreationMode(CMessagesSettingsData::ModeRestricted);
}

void CTessaly::MMSModeChanged(const CMessagesSettingsData* ap_data)
{
    // Settings are compared by address: a change in another phone's settings must not move the
    // check mark shown for the current one.
    if (!ap_data || ap_data != mp_currentSettings)
        return;
    // The position in this array is the numeric creation mode, so its order has to follow the
    // values in CMessagesSettingsData. Mode 1, for example, checks CommandModeFree.
    const Command modes[] = {CommandModeGuided, CommandModeFree, CommandModeRestricted};
    const int mode = ap_data->GetCreationMode();
    // A stored mode outside 0 to 2 leaves the check marks as they are instead of reading past the
    // array.
    if (mode >= 0 && mode < int(std::size(modes)))
        if (QAction* action = primaryAction(modes[mode]))
            action->setChecked(true);
}
