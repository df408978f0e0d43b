/*
 * Carries out the add and remove commands of the editor's attachment list. Adding is passed on as
 * a signal, while removing works on the message directly; each then refreshes the list.
 */
#include "tessaly/editor/attachments/attachmentdialog.h"

#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/phone/phonedevice.h"

CMEE_AttachmentDialog::CMEE_AttachmentDialog(CContext* context, int creationMode, QWidget* parent)
    : AAttachmentDialog(context, parent)
    , m_creationMode(creationMode)
{}

void CMEE_AttachmentDialog::SetMessage(CMessageMMS* message, CPhoneDevice* phone)
{
    AAttachmentDialog::SetMessage(message, phone);
    if (phone && !phone->GetName().isEmpty()) {
        setWindowTitle(editortexts::windowTitle(phone->GetName()));
    } else {
        setWindowTitle(editortexts::boxTitle());
    }
}

void CMEE_AttachmentDialog::ActivateAction_AddBusinessCard()
{
    // The list is read again as soon as the signal returns, so a new card shows at once only if
    // the receiver adds it during the emit.
    emit AddAttachment_BusinessCard();
    Refresh_List();
}

void CMEE_AttachmentDialog::ActivateAction_AddFile()
{
    emit AddAttachment_File();
    Refresh_List();
}

void CMEE_AttachmentDialog::ActivateAction_Remove()
{
    if (!mp_message)
        return;
    for (AAttachmentFile* attachment : m_selection) {
        // An attachment is deleted only if the message gave it up, and later, because the
        // selection still points to it during the loop.
        if (mp_message->RemoveAttachmentFile(attachment))
            attachment->deleteLater();
    }
    Refresh_List();
}

void CMEE_AttachmentDialog::Refresh_AddBusinessCard()
{
    mp_actionAddBusinessCard->SetVisible(true);
}

void CMEE_AttachmentDialog::Refresh_Remove()
{
    mp_actionRemove->SetVisible(true);
    mp_actionRemove->SetEnabled(!m_selection.isEmpty());
}
