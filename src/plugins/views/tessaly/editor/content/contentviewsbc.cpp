/*
 * Shows a business card message read-only and replaces it by another message type when the user
 * wants what a card cannot hold. Initialize takes the card once, and renderCard draws it again
 * whenever its data is replaced. A change of type always emits ParseRecipients first and then
 * ReplaceMessage with the converted message. Dropped files stay in the conversion queue, marked as
 * carried over, for the multimedia view to place.
 */
#include "tessaly/editor/content/contentviewsbc.h"

#include "styleapi/corvix.h"
#include "tessaly/editor/content/conversionqueue.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/utils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>

namespace {
constexpr int kBusinessCard = 4;
}

CMEE_ContentViewSBC::CMEE_ContentViewSBC(CContext* context, int creationMode, QWidget* parent,
                                         QLabel* detailLabel)
    : AMEE_ContentView(context, creationMode, parent, detailLabel)
{
    mp_viewer = new QTextEdit(this);
    mp_viewer->setProperty(corvix::kThemeRole, "messageEditor.textEdit.SMS");
    mp_viewer->setAcceptRichText(true);
    mp_viewer->setReadOnly(true);
    mp_viewer->setTabChangesFocus(true);

    mp_layout = new QHBoxLayout(this);
    mp_layout->setContentsMargins(0, 0, 0, 0);
    mp_layout->setSpacing(0);
    mp_layout->addWidget(mp_viewer);
}

CMEE_ContentViewSBC::~CMEE_ContentViewSBC()
{
    // Deleting a child takes it off its parent, so the base destructor does not delete these two
    // again.
    delete mp_viewer;
    delete mp_layout;
}

void CMEE_ContentViewSBC::Initialize(AMessage* ap_msg)
{
    AMEE_ContentView::Initialize(ap_msg);
    // The first card stays; a repeated call reaches the base class but leaves the shown card
    // alone.
    if (mp_card)
        return;
    mp_card = qobject_cast<CMessageSBC*>(ap_msg);
    if (mp_card)
        renderCard();
}

void CMEE_ContentViewSBC::renderCard()
{
    // The viewer as parent is how the next call recognises this document as the view's own, and it
    // deletes the last one together with the viewer.
    auto* document = new QTextDocument(mp_viewer);
    mp_card->RenderToDocument(document);
    // The viewer deletes its first document itself; those made here are the view's.
    QTextDocument* previous = mp_viewer->document();
    const bool ours = previous && previous->parent() == mp_viewer;
    mp_viewer->setDocument(document);
    if (ours)
        previous->deleteLater();
}

void CMEE_ContentViewSBC::GetTabOrderWidgets(QList<QWidget*>& list)
{
    list.append(mp_viewer);
}

void CMEE_ContentViewSBC::UpdateAction_RemoveBusinessCard()
{
    setActionState(ActionRemoveBusinessCard, true, true);
}

void CMEE_ContentViewSBC::Refresh_Detail()
{
    if (!mp_card || !detailLabel())
        return;
    const int parts = mp_card->GetSmsPartCount();
    const QString size = CUtils::GetSizeText(mp_card->GetSize());
    // The singular text spells out the count, so the size is its %1; in the plural text the count
    // is %1 and the size %2.
    detailLabel()->setText(
        parts == 1
            ? editortexts::header("SMS Business Card, 1 message, %1").arg(size)
            : editortexts::header("SMS Business Card, %1 messages, %2").arg(parts).arg(size));
}

void CMEE_ContentViewSBC::ActivateAction_AddSlide()
{
    if (!mp_card)
        return;
    // Emitted before the conversion, so that directly connected slots have run by the time the
    // card is read.
    emit ParseRecipients();
    emit ReplaceMessage(CMessageUtils::ConvertBusinessCardToMMS(mp_card));
    ShowEditingMMSSlidesNote();
}

void CMEE_ContentViewSBC::ActivateAction_RemoveBusinessCard()
{
    if (!mp_card)
        return;
    emit ParseRecipients();
    emit ReplaceMessage(CMessageUtils::ConvertBusinessCardToSMS(mp_card));
}

void CMEE_ContentViewSBC::HandleDroppedAttachments()
{
    AMEE_ContentView::HandleDroppedAttachments();
    CMEE_ConversionQueue* queue = GetConversionQueue();
    // With nothing queued after the drop there is nothing to carry over, and the card keeps its
    // type.
    if (!mp_card || !queue || queue->GetPendingCount() == 0)
        return;
    // Has to be set before ReplaceMessage, since the view that takes over the queue may start on
    // it at once.
    queue->placementMode = CMEE_ConversionQueue::PlaceCarriedOver;
    emit ParseRecipients();
    emit ReplaceMessage(CMessageUtils::ConvertBusinessCardToMMS(mp_card));
    ShowEditingMMSAttachmentsNote();
}

int CMEE_ContentViewSBC::AddContentItem(QIODevice* data, const QString&, const QString&, int kind)
{
    // Any other kind is dropped without a message, as the caller reacts only to TooLarge.
    if (!mp_card || kind != kBusinessCard)
        return NotAdded;
    mp_card->SetVCardFromDevice(data);
    renderCard();
    Refresh_Detail();
    return Added;
}
