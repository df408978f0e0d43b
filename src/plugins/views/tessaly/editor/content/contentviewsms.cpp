/*
 * Edits the text of an SMS and passes each change on to the message at once. Initialize binds the
 * message, and from then on textChanged leads to TextContentChanged, which writes the whole text
 * back. Adding a slide, a business card or dropped files replaces the message by a multimedia one:
 * ParseRecipients is emitted first, then the converted message goes out with ReplaceMessage. Files
 * for the new message travel in the conversion queue, so they must be queued before the
 * replacement.
 */
#include "tessaly/editor/content/contentviewsms.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/recipients/res.h"
#include "corbane/services/texts.h"
#include "styleapi/corvix.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/plugin/messagestextedit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

namespace {
constexpr int kBusinessCard = 4;
}

CMEE_ContentViewSMS::CMEE_ContentViewSMS(CContext* context, int creationMode, QWidget* parent,
                                         QLabel* detailLabel)
    : AMEE_ContentView(context, creationMode, parent, detailLabel)
{
    mp_textEdit = new CMessagesTextEdit(this);
    mp_textEdit->setProperty(corvix::kThemeRole, "messageEditor.textEdit.SMS");
    // Pasted formatting is dropped on entry; only plain text is written to the message.
    mp_textEdit->setAcceptRichText(false);
    mp_textEdit->setTabChangesFocus(true);
    connect(mp_textEdit, &QTextEdit::textChanged, this, &CMEE_ContentViewSMS::TextContentChanged);

    mp_layout = new QHBoxLayout(this);
    mp_layout->setContentsMargins(0, 0, 0, 0);
    mp_layout->setSpacing(0);
    mp_layout->addWidget(mp_textEdit);
}

CMEE_ContentViewSMS::~CMEE_ContentViewSMS()
{
    // Turns TextContentChanged into a no-op, should the editor signal a change while it is being
    // deleted.
    mp_sms = nullptr;
    delete mp_textEdit;
    delete mp_layout;
}

void CMEE_ContentViewSMS::Initialize(AMessage* ap_msg)
{
    AMEE_ContentView::Initialize(ap_msg);
    // Binds one message for the life of the view; a second call must not overwrite what the user
    // has typed.
    if (mp_sms)
        return;
    mp_sms = qobject_cast<CMessageSMS*>(ap_msg);
    if (!mp_sms)
        return;
    // The message is already bound here, so the textChanged signal of this call writes the same
    // text back to it.
    mp_textEdit->setPlainText(mp_sms->GetText());
    // Without a recipient the focus stays where it is.
    if (!mp_sms->GetRecipients(AMessage::ListTo).isEmpty())
        mp_textEdit->setFocus();
}

void CMEE_ContentViewSMS::GetTabOrderWidgets(QList<QWidget*>& list)
{
    list.append(mp_textEdit);
}

void CMEE_ContentViewSMS::UpdateAction_AddBusinessCard()
{
    setActionState(ActionAddBusinessCard, false, false);
}

void CMEE_ContentViewSMS::TextContentChanged()
{
    if (mp_sms)
        mp_sms->SetText(mp_textEdit->toPlainText());
}

void CMEE_ContentViewSMS::Refresh_Detail()
{
    if (!mp_sms || !detailLabel())
        return;
    const int parts = mp_sms->GetSmsPartCount();
    const int characters = mp_sms->GetCharacterCount();
    const QString size = CUtils::GetSizeText(mp_sms->GetSize());
    // Each arg() call fills the lowest placeholder left, so the order of the calls matters: 200
    // characters in 2 parts read "200 (2 messages)", followed by the size.
    const QString text =
        parts == 1
            ? editortexts::header("SMS Message, %1 (1 message), %2").arg(characters).arg(size)
            : editortexts::header("SMS Message, %1 (%2 messages), %3")
                  .arg(characters)
                  .arg(parts)
                  .arg(size);
    detailLabel()->setText(text);
}

void CMEE_ContentViewSMS::ActivateAction_AddSlide()
{
    if (!mp_sms)
        return;
    // The wait cursor covers the recipients and the conversion. It is taken back before
    // ReplaceMessage, so that nothing opened by the replacement shows it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit ParseRecipients();
    CMessageMMS* multimedia = CMessageUtils::ConvertSMSToMMS(mp_sms);
    QApplication::restoreOverrideCursor();
    emit ReplaceMessage(multimedia);
}

void CMEE_ContentViewSMS::ActivateAction_AddBusinessCard()
{
    CContactManager* contacts = mp_sms ? CMessageUtils::GetContactManager(mp_sms) : nullptr;
    if (!GetConversionQueue() || !phone() || !contacts)
        return;

    CContact* contact = nullptr;
    const QString title = QCoreApplication::translate("Header text", "%1 - %2",
                                                      "%1 is application name, %2 is phone name")
                              .arg(corbane::applicationTitle(), phone()->GetName());
    // A cancelled selection ends here, with the message untouched.
    if (!CRES::SelectContact(this, title, contacts, contact) || !contact)
        return;
    QString path;
    // The card is queued before the message is converted: if the file cannot be written or
    // QueueFile turns it down, the text message stays what it was.
    if (!CMessageUtils::GetVCardDataAsTempFile(contact, path)
        || !QueueFile(path, kNoSlideDuration, kBusinessCard))
        return;

    // The placement mode is left as it is, because a business card gets no slide in any mode.
    emit ParseRecipients();
    emit ReplaceMessage(CMessageUtils::ConvertSMSToMMS(mp_sms));
    ShowEditingMMSAttachmentsNote();
}

void CMEE_ContentViewSMS::HandleDroppedAttachments()
{
    AMEE_ContentView::HandleDroppedAttachments();
    CMEE_ConversionQueue* queue = GetConversionQueue();
    // If the user cancelled or every file was refused, nothing is pending and the message stays an
    // SMS.
    if (!mp_sms || !queue || queue->GetPendingCount() == 0)
        return;
    // Lets the multimedia view try the slides of the converted message before it makes new ones.
    queue->placementMode = CMEE_ConversionQueue::PlaceCarriedOver;
    emit ParseRecipients();
    emit ReplaceMessage(CMessageUtils::ConvertSMSToMMS(mp_sms));
    ShowEditingMMSAttachmentsNote();
}
