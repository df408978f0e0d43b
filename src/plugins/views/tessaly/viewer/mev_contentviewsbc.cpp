/*
 * Shows a business card as a rendered document and offers to add it to the contacts.
 * RefreshAddToContacts works out the button's state from the service, the phone and the presence
 * of the button. It runs after each of Initialize, ConnectAction and PhoneChanged, so the button
 * and the message may arrive in either order.
 */
#include "tessaly/viewer/mev_contentviewsbc.h"

#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/viewer/viewerservices.h"
#include "tessaly/viewer/viewertextedit.h"

#include <QTextDocument>
#include <QTextEdit>

CMEV_ContentViewSBC::CMEV_ContentViewSBC(CContext* context, QWidget* parent)
    : AMEV_ContentView(context, parent)
    , mp_text(makeViewerTextEdit(this, true))
{}

void CMEV_ContentViewSBC::Initialize(CPhoneDevice* phone, AMessage* message)
{
    AMEV_ContentView::Initialize(phone, message);
    if (mp_message)
        return;
    mp_message = dynamic_cast<CMessageSBC*>(message);
    if (!mp_message)
        return;

    // The text edit is the document's parent and frees it.
    auto* document = new QTextDocument(mp_text);
    mp_message->RenderToDocument(document);
    mp_text->setDocument(document);
    RefreshAddToContacts();
}

void CMEV_ContentViewSBC::ConnectAction(CActionContainer* action, int kind)
{
    if (!action)
        return;
    action->SetEnabled(true);
    action->SetVisible(true);
    // Other kinds are left enabled and visible, with nothing connected.
    if (kind != ActionAddToContacts)
        return;
    mp_actionAddToContacts = action;
    connect(action, &CActionContainer::Activated, this,
            &CMEV_ContentViewSBC::ActivateAction_AddToContacts);
    RefreshAddToContacts();
}

void CMEV_ContentViewSBC::GetTabOrderWidgets(QList<QWidget*>& widgets)
{
    widgets.append(mp_text);
}

int CMEV_ContentViewSBC::GetContentType() const
{
    return AMessage::KindBusinessCard;
}

void CMEV_ContentViewSBC::RefreshAddToContacts()
{
    if (!mp_actionAddToContacts)
        return;
    const CServiceHandler* services = mp_context ? mp_context->GetServiceHandler() : nullptr;
    // Without the service the command is hidden altogether; with the service but no phone it stays
    // visible, disabled, with a tooltip for the reason.
    if (!services || !services->IsServiceConnected(kSaveBusinessCardService)) {
        mp_actionAddToContacts->SetEnabled(false);
        mp_actionAddToContacts->SetVisible(false);
        return;
    }
    mp_actionAddToContacts->SetVisible(true);
    if (mp_phone) {
        mp_actionAddToContacts->SetEnabled(services->IsServiceEnabled(kSaveBusinessCardService));
        mp_actionAddToContacts->SetToolTip(QStringLiteral("Primary"), QStringLiteral("All"));
    } else {
        mp_actionAddToContacts->SetEnabled(false);
        mp_actionAddToContacts->SetToolTip(QStringLiteral("PhoneDisconnected"),
                                           QStringLiteral("All"));
    }
}

void CMEV_ContentViewSBC::ActivateAction_AddToContacts()
{
    if (!mp_message)
        return;
    // The card lives on the stack and the signal carries its address, so receivers must finish
    // with it during the emit; a queued connection would get a dangling pointer.
    CAttachmentFile_BusinessCard card(mp_message->GetVCardData(), mp_message->GetName());
    emit SaveBusinessCardToContacts({&card});
}

void CMEV_ContentViewSBC::PhoneChanged(CPhoneDevice* ap_phone)
{
    if (ap_phone == mp_phone)
        return;
    mp_phone = ap_phone;
    RefreshAddToContacts();
}
