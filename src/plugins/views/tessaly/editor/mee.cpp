/*
 * Runs the message editor window: it ties the recipient, subject and attachment fields and one
 * content view to the current message, and rebuilds that view when the message is replaced.
 * SetMessage and ReplaceMessage both connect the message, bind the fields, create the view and
 * then apply the mode, in that order. Changes come back through RecipientsChanged and
 * MessageChanged, which keep two flags: m_modified decides whether closing asks about saving, and
 * m_changedByUser makes SetMessage refuse an update from outside. CreateContentView clears both,
 * so callers that need the old values put them back afterwards.
 */
#include "tessaly/editor/mee.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/recipients/res.h"
#include "corbane/services/corbane.h"
#include "corbane/services/texts.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/attachments/attachmentfield.h"
#include "tessaly/editor/content/contentviewmms.h"
#include "tessaly/editor/content/contentviewsbc.h"
#include "tessaly/editor/content/contentviewsms.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/aosavemessage.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/viewer/mev.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QThread>

#include <utility>

namespace {

using tessaly::tooltipText;

constexpr char kResourceFolder[] = ":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/";
constexpr int kHelpTextMode = 6002;
constexpr int kHelpMultimediaMode = 6003;
constexpr int kTopFrameHeightText = 75;
constexpr int kTopFrameHeightLargeFont = 430;
constexpr int kTopFrameHeightSmallFont = 230;
constexpr int kSmallFontPoints = 8;
constexpr int kContactsEventLast = 3;

// Qt would grey the normal picture by itself for a disabled button; the second file replaces that
// with a drawn one.
QIcon twoStateIcon(const char* normal, const char* disabled)
{
    QIcon icon;
    icon.addFile(QString(kResourceFolder) + normal, {}, QIcon::Normal, QIcon::Off);
    icon.addFile(QString(kResourceFolder) + disabled, {}, QIcon::Disabled, QIcon::Off);
    return icon;
}

/// A business-card file that the opener wrote for this editor, which goes with it.
bool isTemporaryCopy(const QString& path)
{
    const QString folder = QDir(CUtils::GetTempFolder()).canonicalPath();
    // Both sides are resolved through symbolic links before they are compared. A folder or file
    // that does not exist gives an empty path, so without the first test two missing ones would
    // count as equal. The comparison is with the file's direct folder: with /tmp as the temporary
    // folder, /tmp/a.vcf matches and /tmp/x/a.vcf does not.
    return !folder.isEmpty() && QFileInfo(path).canonicalPath() == folder;
}

} // namespace

// insertedPaths may be null; otherwise it must point to five lists. They are copied, because no
// content view exists yet to take them; CreateContentView hands them over once the first message
// is set.
CMEE::CMEE(CContext* context, int creationMode, QList<QString>* insertedPaths)
    : AMessageDialog(context, nullptr)
    , mp_form(std::make_unique<CMEE_Form>())
    , m_creationMode(creationMode)
    , mp_saveThread(std::make_unique<CAO_SaveMessage>())
{
    if (insertedPaths) {
        mp_insertedPaths = std::make_unique<std::array<QStringList, 5>>();
        for (int kind = 0; kind < 5; ++kind)
            (*mp_insertedPaths)[kind] = insertedPaths[kind];
        // Cards from the temporary folder are noted for deletion in the destructor. Cards from
        // elsewhere are the user's own files and stay.
        for (const QString& card : (*mp_insertedPaths)[4]) {
            if (isTemporaryCopy(card))
                m_temporaryFiles.append(card);
        }
    }

    // The form's widgets exist from here on, and the texts and connections below need them.
    mp_form->setupUi(this);
    setFixedTexts();
    connect(mp_form->mp_buttonCancel, &QPushButton::clicked, this, &QWidget::close);
    // The subject is a field of the same class, so its signal leads to RecipientsChanged as well.
    for (CMEE_RecipientField* field :
         {mp_form->mp_texteditTo, mp_form->mp_texteditCc, mp_form->mp_texteditSubject})
        connect(field, &CMEE_RecipientField::RecipientsChanged, this, &CMEE::RecipientsChanged);
    setAcceptDrops(true);

    connect(mp_saveThread.get(), &CAO_SaveMessage::SaveOk, this, &CMEE::SaveOk);
    connect(mp_saveThread.get(), &CAO_SaveMessage::SaveFailed, this, &CMEE::SaveFailed);
    connect(mp_saveThread.get(), &QThread::finished, this, &CMEE::SaveFinished);

    CreateActions();
    m_closeAfterSave = true;
}

CMEE::~CMEE()
{
    for (const QString& file : std::as_const(m_temporaryFiles))
        QFile::remove(file);
    // Qt aborts the program when a QThread object is destroyed while its thread runs, so the
    // destructor polls every 50 ms until the save has ended.
    while (mp_saveThread->isRunning())
        QThread::msleep(50);
    delete mp_contentView;
    delete mp_progressDialog.data();
    delete mp_preview.data();
}

// Null for a number outside the table, so a caller with an unchecked number has to test the
// result.
CActionContainer* CMEE::GetCommand(int command) const
{
    return command >= 0 && command < kCommandCount ? m_commands[command] : nullptr;
}

// The content view's actions lie in a row in the same table: action 2 is found at
// CommandFirstContent + 2.
CActionContainer* CMEE::GetContentCommand(int action) const
{
    return GetCommand(int(CommandFirstContent) + action);
}

// The title is changed only after the base class has accepted the phone, so a refusal leaves the
// window as it was.
bool CMEE::SetPhone(CPhoneDevice* phone)
{
    if (!AMessageDialog::SetPhone(phone))
        return false;
    setWindowTitle(editortexts::windowTitle(phone->GetName()));
    return true;
}

// Returns false, with nothing touched, while the present message carries changes of the user's.
// The first message has no predecessor and skips that test.
bool CMEE::SetMessage(AMessage* message)
{
    // The same message, updated on the phone: the user's unsaved changes come first.
    AMessage* previous = GetMessage();
    if (previous && m_changedByUser)
        return false;
    if (!AMessageDialog::SetMessage(message))
        return false;
    connectToMessage(GetMessage());
    BindMessageFields();
    CreateContentView();
    // Only a text message gets the SMS layout; a business card is shown in the MMS one.
    ApplyMode(GetMessage()->GetType() == AMessage::KindText ? EMEEModeSMS : EMEEModeMMS);
    // After the content view that showed it has been handed over for deletion.
    retireMessage(previous);
    return true;
}

void CMEE::connectToMessage(AMessage* message)
{
    connect(message, &AMessage::Changed_Content, this, &CMEE::MessageChanged);
    // Several messages can share one contact manager, and its connection is not undone when a
    // message is replaced. Without the unique flag, ContactsEvent would run once more per event
    // after each replacement.
    if (CContactManager* contacts = CMessageUtils::GetContactManager(message))
        connect(contacts, &CContactManager::ContactsEvent, this, &CMEE::ContactsEvent,
                Qt::UniqueConnection);
}

void CMEE::SetMMSSupported(bool supported)
{
    m_commands[CommandSwitchMode]->SetVisible(supported);
}

void CMEE::BindMessageFields()
{
    AMessage* message = GetMessage();
    mp_form->mp_texteditAttachments->SetMessage(message);
    mp_form->mp_texteditTo->SetMessage(message, AMessage::ListTo);
    mp_form->mp_texteditCc->SetMessage(message, AMessage::ListCc);
    mp_form->mp_texteditSubject->setPlainText(message->GetSubject());
}

// Builds the view that fits the kind of the current message and takes over from the previous one.
// It is safe to call from a signal of the old view, whose deletion is deferred.
void CMEE::CreateContentView()
{
    AMessage* message = GetMessage();
    if (!message)
        return;
    // The read runs in the background; its progress arrives in ContactsEvent.
    if (CContactManager* contacts = CMessageUtils::GetContactManager(message))
        contacts->Read(CContactManager::ReadEverythingInBackground);

    // Conversions under way must outlive the view that started them. The queue is taken out before
    // the old view goes, belongs to this method in between, and is given to the new view near the
    // end.
    CMEE_ConversionQueue* queue = nullptr;
    if (mp_contentView) {
        queue = mp_contentView->TakeConversionQueue();
        mp_form->mp_widgetContent->layout()->removeWidget(mp_contentView);
        mp_contentView->hide();
        // ReplaceMessage is a signal of this very view, so the view may still be on the call stack
        // here and must not be deleted at once. It is taken out of the layout and hidden because
        // it lives on until the event loop runs.
        mp_contentView->deleteLater();
        mp_contentView = nullptr;
    }

    QWidget* place = mp_form->mp_widgetContent;
    QLabel* detail = mp_form->mp_labelDetail;
    switch (message->GetType()) {
    case AMessage::KindMultimedia:
        mp_contentView = new CMEE_ContentViewMMS(context(), m_creationMode, place, detail);
        break;
    case AMessage::KindBusinessCard:
        mp_contentView = new CMEE_ContentViewSBC(context(), m_creationMode, place, detail);
        break;
    case AMessage::KindText:
        mp_contentView = new CMEE_ContentViewSMS(context(), m_creationMode, place, detail);
        break;
    default:
        // No view takes the queue for such a kind, so it is deleted here. mp_contentView stays
        // null, which is why the change and drag handlers test it.
        delete queue;
        return;
    }
    place->layout()->addWidget(mp_contentView);

    for (int index = 0; index < AMEE_ContentView::kActionCount; ++index)
        mp_contentView->ConnectAction(GetContentCommand(index), index);
    mp_contentView->SetPhone(phone());
    // The view's signals are connected after this call, so what it emits while loading the message
    // does not reach the editor through them.
    mp_contentView->Initialize(message);

    connect(mp_contentView, &AMEE_ContentView::ReplaceMessage, this, &CMEE::ReplaceMessage);
    connect(mp_contentView, &AMEE_ContentView::SetMEEMode, this, &CMEE::SetMEEMode);
    connect(mp_contentView, &AMEE_ContentView::Refresh_TabOrder, this, &CMEE::Refresh_TabOrder);
    connect(mp_contentView, &AMEE_ContentView::ParseRecipients, this, &CMEE::ParseRecipients);
    connect(mp_contentView, &AMEE_ContentView::UpdateAttachmentList, this,
            &CMEE::UpdateAttachmentList);
    // The view is the receiver, so Qt drops this connection when the view is destroyed.
    connect(mp_form->mp_texteditAttachments, &CMEE_AttachmentField::RemoveAttachment,
            mp_contentView, &AMEE_ContentView::RemoveAttachment);

    mp_contentView->UpdateActions();
    UpdateAction_Recipients();
    UpdateAction_Preview();
    UpdateAction_Save();
    UpdateAction_Send();
    mp_contentView->Refresh_Detail();
    mp_contentView->show();

    // The queue is null when there was no earlier view.
    mp_contentView->SetConversionQueue(queue);
    if (mp_insertedPaths) {
        // The member is emptied before the files are added. Should adding them replace the message
        // and bring control back into this method, the same files are not inserted twice.
        const std::unique_ptr<std::array<QStringList, 5>> paths = std::move(mp_insertedPaths);
        mp_contentView->AddDroppedFiles(paths->data());
        mp_contentView->HandleDroppedAttachments();
    }
    // Filling the fields, loading the message and adding files can run the change slots, so the
    // flags are cleared last. A fresh view therefore counts as unchanged, even with files inserted
    // at opening; confirmClose has a separate test for attachments.
    m_modified = false;
    m_changedByUser = false;
}

// Tells whether there is something worth keeping, not whether it differs from a saved state. Text
// in To or Cc is enough; otherwise the content decides. With both fields blank, a text message of
// 0 characters gives false and one of 5 gives true, and a multimedia message needs at least one
// slide. Other kinds, and a missing message, count as modified.
bool CMEE::computeModified() const
{
    const bool noRecipients = mp_form->mp_texteditTo->toPlainText().trimmed().isEmpty()
                              && mp_form->mp_texteditCc->toPlainText().trimmed().isEmpty();
    AMessage* message = GetMessage();
    if (!noRecipients || !message)
        return true;
    if (auto* text = qobject_cast<CMessageSMS*>(message))
        return text->GetCharacterCount() > 0;
    if (auto* multimedia = qobject_cast<CMessageMMS*>(message))
        return multimedia->GetSlideCount() > 0;
    return true;
}

// Changes that arrive while the contacts are being read come from the program, so they do not
// block later updates in SetMessage.
void CMEE::noteUserChange()
{
    if (!m_takingContacts)
        m_changedByUser = true;
}

void CMEE::RecipientsChanged()
{
    m_modified = computeModified();
    noteUserChange();
    UpdateAction_Save();
    UpdateAction_Send();
}

void CMEE::MessageChanged(AMessage* ap_msg)
{
    // A message that is no longer the current one may still announce changes; these are ignored.
    if (ap_msg != GetMessage())
        return;
    m_modified = computeModified();
    noteUserChange();
    if (mp_contentView)
        mp_contentView->Refresh_Detail();
    UpdateAction_Save();
}

void CMEE::ReplaceMessage(AMessage* ap_msg)
{
    AMessage* old = GetMessage();
    if (!old || !ap_msg)
        return;
    // A change of kind is no save: what was worth saving still is.
    const bool wasModified = m_modified;
    old->RequestReplace(ap_msg);
    // The old message lives until the event loop deletes it, and must not report to the editor in
    // the meantime.
    disconnect(old, &AMessage::Changed_Content, this, &CMEE::MessageChanged);
    AMessageDialog::SetMessage(ap_msg);
    old->deleteLater();

    connectToMessage(ap_msg);
    BindMessageFields();
    CreateContentView();
    ApplyMode(ap_msg->GetType() == AMessage::KindText ? EMEEModeSMS : EMEEModeMMS);
    m_modified = wasModified;
    // CreateContentView has cleared this flag. Changing the kind is the user's doing, so an update
    // from the phone must not overwrite the new message.
    m_changedByUser = true;
    UpdateAction_Save();
}

void CMEE::SetMEEMode(EMEEMode a_eMode)
{
    if (a_eMode == m_mode)
        return;
    // ReplaceMessage fills To and Cc from the message again, so typed text has to be parsed into
    // recipients first. Parsing may set m_modified, hence the value is read afterwards.
    ParseRecipients();
    const bool wasModified = m_modified;

    if (a_eMode == EMEEModeSMS) {
        auto* multimedia = qobject_cast<CMessageMMS*>(GetMessage());
        if (!multimedia)
            return;
        // A single slide with nothing but text switches without a question. Two slides ask, even
        // if both hold only text.
        const bool hasMedia = multimedia->GetSlideCount() > 1
                              || !multimedia->GetAttachments(CMessageMMS::kAllButText).isEmpty();
        if (hasMedia
            && CCommonMessageBox::question(
                   this, editortexts::boxTitle(),
                   QCoreApplication::translate("Error message",
                                               "Are you sure you want to switch to the SMS "
                                               "creation mode and discard all multimedia content?",
                                               "Error message: Are you sure you want to switch to "
                                               "SMS creation mode and discard all multimedia "
                                               "content?"),
                   CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes)
                   != CCommonMessageBox::Yes)
            return;
        ReplaceMessage(CMessageUtils::ConvertMMSToSMS(multimedia));
        ApplyMode(EMEEModeSMS);
    } else {
        // The mode is set before the action runs, so a SetMEEMode call for the same mode from the
        // view returns at its first test.
        ApplyMode(EMEEModeMMS);
        GetContentCommand(AMEE_ContentView::ActionAddSlide)->Trigger();
    }
    m_modified = wasModified;
    UpdateAction_Save();
    mp_form->mp_texteditTo->setFocus();
}

// Adjusts the window to the mode without changing the message. The mode is stored first because
// the update methods called below may read it.
void CMEE::ApplyMode(EMEEMode mode)
{
    m_mode = mode;
    const bool multimedia = mode == EMEEModeMMS;
    CActionContainer* switchMode = m_commands[CommandSwitchMode];
    // The button names the mode it leads to, not the present one.
    switchMode->SetToolTip(multimedia ? "SMS" : "MMS", CActionContainer::kAll);
    mp_form->mp_buttonSwitchMode->setAccessibleName(
        tooltipText(multimedia ? "Switch to SMS creation mode" : "Switch to MMS creation mode"));

    for (QWidget* widget :
         {static_cast<QWidget*>(mp_form->mp_buttonCc), static_cast<QWidget*>(mp_form->mp_labelCc),
          static_cast<QWidget*>(mp_form->mp_texteditCc),
          static_cast<QWidget*>(mp_form->mp_labelSubject),
          static_cast<QWidget*>(mp_form->mp_texteditSubject),
          static_cast<QWidget*>(mp_form->mp_frameActionButtons)})
        widget->setVisible(multimedia);
    // Hidden in both modes at first; for a multimedia message UpdateAttachmentList shows it again
    // if there is something to list.
    mp_form->mp_labelAttachments->hide();
    if (multimedia)
        mp_form->mp_texteditAttachments->setReadOnly(true);
    else
        mp_form->mp_texteditAttachments->hide();

    // Holds the height limit for multimedia mode: a 9-point font gives 430, an 8-point font 230. A
    // font sized in pixels reports -1 points and so gets 230 too. Text mode uses 75 whatever the
    // font.
    const int smallFont =
        font().pointSize() > kSmallFontPoints ? kTopFrameHeightLargeFont : kTopFrameHeightSmallFont;
    mp_form->mp_frameTop->setMaximumHeight(multimedia ? smallFont : kTopFrameHeightText);
    mp_form->mp_buttonSwitchMode->setIcon(
        multimedia ? twoStateIcon("MEEIcon_RemoveMedia.png", "MEEIcon_RemoveMedia_dimmed.png")
                   : twoStateIcon("MEEIcon_AddMedia.png", "MEEIcon_AddMedia_dimmed.png"));

    if (multimedia)
        UpdateAttachmentList();
    UpdateAction_Preview();
    UpdateAction_SwitchMode();
    Refresh_TabOrder();
}

// The field and its label appear and vanish together, depending on whether the message has
// attachments of the listed kinds. For other messages nothing is touched.
void CMEE::UpdateAttachmentList()
{
    auto* multimedia = qobject_cast<CMessageMMS*>(GetMessage());
    if (!multimedia)
        return;
    const bool any = !multimedia->GetAttachments(CMessageMMS::kCardsAndOthers).isEmpty();
    mp_form->mp_texteditAttachments->setVisible(any);
    mp_form->mp_labelAttachments->setVisible(any);
    if (any)
        mp_form->mp_texteditAttachments->Refresh();
}

void CMEE::ParseRecipients()
{
    ParseRecipients_To();
    ParseRecipients_Cc();
}

void CMEE::ParseRecipients_To()
{
    mp_form->mp_texteditTo->ParseRecipients();
}

void CMEE::ParseRecipients_Cc()
{
    mp_form->mp_texteditCc->ParseRecipients();
}

void CMEE::ContactsEvent(int a_iEvent, CContact*)
{
    if (a_iEvent < 0 || a_iEvent > kContactsEventLast)
        return;
    // The contact manager hands a read over in two events in a row. The message manager, which
    // heard the contacts before any message of its existed, relinks the working message and
    // announces it between the two; the names are shown anew after them. None of that is a
    // change of the user's, nor does it make the editor stop following the phone's updates.
    if (a_iEvent == CContactManager::ReadStarted)
        m_takingContacts = true;
    if (a_iEvent == CContactManager::ReadFinished) {
        // The names are refreshed before the flag falls, because parsing can trigger
        // RecipientsChanged, which would otherwise count as a change by the user.
        refreshRecipientNames();
        m_takingContacts = false;
    }
    UpdateAction_Recipients();
    // Tab goes through the To and Cc buttons only while they are enabled, which a read of the
    // contacts changes.
    Refresh_TabOrder();
}

void CMEE::refreshRecipientNames()
{
    for (CMEE_RecipientField* field : {mp_form->mp_texteditTo, mp_form->mp_texteditCc}) {
        // The field with the focus is left alone, so that text is not parsed while the user is
        // typing it.
        if (!field->hasFocus())
            field->ParseRecipients();
    }
}

void CMEE::ActivateAction_To()
{
    SelectRecipients(AMessage::ListTo);
}

void CMEE::ActivateAction_Cc()
{
    SelectRecipients(AMessage::ListCc);
}

// Lets the user pick the recipients of one list, To or Cc, in a dialog that starts with the
// present ones. Does nothing without a phone or a contact manager.
void CMEE::SelectRecipients(int list)
{
    AMessage* message = GetMessage();
    CContactManager* contacts = message ? CMessageUtils::GetContactManager(message) : nullptr;
    if (!phone() || !contacts)
        return;

    const ERecipientMode mode =
        message->GetType() == AMessage::KindMultimedia ? ERecipientAll : ERecipientNumbers;
    CMEE_RecipientField* field =
        list == AMessage::ListTo ? mp_form->mp_texteditTo : mp_form->mp_texteditCc;
    // Turns typed text into recipients of the message first, so that the dialog's selection
    // includes them.
    field->ParseRecipients();

    const QString title = QCoreApplication::translate("Header text", "%1 - %2",
                                                      "%1 is application name, %2 is phone name")
                              .arg(corbane::applicationTitle(), phone()->GetName());
    QVector<QPair<CContact*, QString>> selection;
    for (const CContactInfo& recipient : message->GetRecipients(list))
        selection.append({recipient.GetContact(), recipient.GetNumber()});
    // Cancelling leaves the message's list as it was, since it is not cleared until after this
    // test.
    if (!CRES::SelectRecipients(this, title, contacts, mode, selection))
        return;

    // The list is rebuilt from the selection, so recipients removed in the dialog disappear and
    // the dialog's order is kept.
    message->ClearRecipients(list);
    for (const auto& [contact, address] : std::as_const(selection))
        message->AddRecipient(list, CContactInfo(address, contact), true);
    field->Refresh_Recipients();
    field->Refresh_Height();
    RecipientsChanged();
}

void CMEE::ActivateAction_Help()
{
    CCorbane::showHelp(this, m_mode == EMEEModeSMS ? kHelpTextMode : kHelpMultimediaMode);
}

void CMEE::ActivateAction_Preview()
{
    AMessage* message = GetMessage();
    // While a preview is open, a second call does nothing.
    if (!phone() || !message || mp_preview)
        return;
    ParseRecipients();
    // The preview shows the message, not the fields, so recipients and subject are written into it
    // first.
    message->SetSubject(mp_form->mp_texteditSubject->toPlainText());
    if (!message->PrepareForSaving())
        return;

    mp_preview = new CMEV(context(), true, this);
    if (mp_preview->SetPhone(phone()) && mp_preview->SetMessage(message)) {
        // Signals are passed on to the editor's own, so whoever serves the editor's requests
        // serves those of the preview too.
        connect(mp_preview, &AMessageDialog::Print, this, &AMessageDialog::Print);
        connect(mp_preview, &AMessageDialog::SaveAttachments, this,
                &AMessageDialog::SaveAttachments);
        connect(mp_preview, &AMessageDialog::SaveAttachment, this, &AMessageDialog::SaveAttachment);
        connect(mp_preview, &AMessageDialog::SaveBusinessCardToContacts, this,
                &AMessageDialog::SaveBusinessCardToContacts);
        mp_preview->setWindowModality(Qt::WindowModal);
        // Blocks until the preview is closed; the deletion below also covers a preview that
        // refused the phone or the message.
        mp_preview->exec();
    }
    delete mp_preview.data();
}

void CMEE::ActivateAction_SwitchMode()
{
    SetMEEMode(m_mode == EMEEModeSMS ? EMEEModeMMS : EMEEModeSMS);
}

// Returns true once the editor has closed and false if it stays open. During a save it stays open
// and comes to the front.
bool CMEE::CloseDialog(int reason)
{
    if (isSaving()) {
        activateWindow();
        return false;
    }
    if (!confirmClose())
        return false;

    if (mp_preview) {
        mp_preview->close();
        delete mp_preview.data();
    }
    Q_UNUSED(reason);
    setClosing();
    close();
    emit Close(this);
    return true;
}

// True means that the editor may close. It asks nothing when there is nothing worth saving, and
// without a phone it asks about discarding instead of saving.
bool CMEE::confirmClose()
{
    AMessage* message = GetMessage();
    // The second test catches a draft with attachments while m_modified is still false, as after
    // files were inserted at opening.
    const bool worthSaving =
        m_modified || (message && message->IsUnsavedDraft() && message->HasAttachments());
    if (!worthSaving)
        return true;
    if (!phone())
        return confirmDiscardWithoutPhone();
    if (!phone()->CanSaveMessages())
        return true;

    const int answer = CCommonMessageBox::question(
        this, editortexts::boxTitle(),
        tessaly::errorText("Do you want to save the changes to the edited message?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No | CCommonMessageBox::Cancel,
        CCommonMessageBox::Yes);
    if (answer == CCommonMessageBox::No)
        return true;
    // Cancel, or any answer other than Yes and No, keeps the editor open.
    if (answer != CCommonMessageBox::Yes)
        return false;

    // The editor closes only once the message is on the phone.
    m_saveSucceeded = false;
    ActivateAction_Save();
    if (isSaving())
        mp_saveThread->wait();
    return m_saveSucceeded;
}

/// Without a phone nothing can be saved, so closing would drop the message: the user decides.
bool CMEE::confirmDiscardWithoutPhone()
{
    const QString text =
        ownPhoneStillConnected()
            ? tessaly::errorText("The phone of this message is not the selected phone, so the "
                                 "edited message cannot be saved. Do you want to close the "
                                 "editor and discard the changes?")
            : tessaly::errorText("The phone is not connected, so the edited message cannot be "
                                 "saved. Do you want to close the editor and discard the "
                                 "changes?");
    // Yes discards the message here, whereas in confirmClose it saves, so No is the default.
    const int answer = CCommonMessageBox::question(this, editortexts::boxTitle(), text,
                                                   CCommonMessageBox::Yes | CCommonMessageBox::No,
                                                   CCommonMessageBox::No);
    return answer == CCommonMessageBox::Yes;
}

void CMEE::PhoneChanged(CPhoneDevice* ap_phone)
{
    // A message written for one phone would otherwise go out from another.
    ap_phone = ownPhoneOrNone(ap_phone);
    // Going from one foreign phone to another ends here, because both count as no phone; the loss
    // is not told twice.
    if (ap_phone == phone())
        return;
    const bool lost = phone() && !ap_phone;
    // The name is read now, since phone() is null after the next call.
    const QString lostName = lost ? phone()->GetName() : QString();
    // The base method is called directly because CMEE::SetPhone builds the title from the phone's
    // name, and the phone may be null here.
    AMessageDialog::SetPhone(ap_phone);
    UpdateAction_Recipients();
    UpdateAction_SwitchMode();
    UpdateAction_Send();
    UpdateAction_Save();
    UpdateAction_Preview();
    Refresh_TabOrder();

    if (lost)
        tellPhoneLostLater(lostName);
}

void CMEE::tellPhoneLostLater(const QString& name)
{
    // At most one notice waits at a time: a second loss before the first is told adds none.
    if (std::exchange(m_phoneLossToBeTold, true))
        return;
    const auto tell = [this, name] {
        // Cleared before the box opens, so a further loss while it is on screen gets its own
        // notice.
        m_phoneLossToBeTold = false;
        // A phone that came back meanwhile leaves nothing to tell.
        if (phone() || !isVisible())
            return;
        CCommonMessageBox::information(this, editortexts::boxTitle(), lostPhoneText(name),
                                       CCommonMessageBox::Ok);
    };
    // Queued, so that the box, which runs its own event loop, opens only after the phone change
    // has been handled. If the editor is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
}

// Tells a phone that is connected but not selected from one that is gone, since the user has to
// act differently: select it again or reconnect it.
QString CMEE::lostPhoneText(const QString& name) const
{
    if (ownPhoneStillConnected()) {
        return QCoreApplication::translate("Error message",
                                           "The phone \"%1\" is no longer the selected phone. "
                                           "Select it again to send the message.",
                                           "%1 is phone name")
            .arg(name);
    }
    return QCoreApplication::translate("Error message",
                                       "The phone \"%1\" is not connected. Reconnect the phone "
                                       "to send the message.",
                                       "%1 is phone name")
        .arg(name);
}

void CMEE::resizeEvent(QResizeEvent* event)
{
    AMessageDialog::resizeEvent(event);
    // The subject takes the width of the To field and keeps its own height.
    mp_form->mp_texteditSubject->resize(mp_form->mp_texteditTo->width(),
                                        mp_form->mp_texteditSubject->height());
    event->accept();
}

// The view gets the dragged data only here; CanAcceptDrop and Drop receive none and depend on what
// the view kept from this call. After a refusal Qt sends this widget no move or drop for the drag.
void CMEE::dragEnterEvent(QDragEnterEvent* event)
{
    if (mp_contentView && mp_contentView->DragEnter(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMEE::dragMoveEvent(QDragMoveEvent* event)
{
    if (mp_contentView && mp_contentView->CanAcceptDrop())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMEE::dropEvent(QDropEvent* event)
{
    // The view reports whether it took the files, and that result decides what the source of the
    // drag is told.
    if (mp_contentView && mp_contentView->Drop())
        event->acceptProposedAction();
    else
        event->ignore();
}
