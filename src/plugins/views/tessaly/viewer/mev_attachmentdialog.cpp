/*
 * Decides when the two save commands are shown and enabled, and sends the selection out as signals
 * when they are used. A change of phone or service leads to Refresh_SaveToContacts, which works
 * out the state afresh from the service, the phone flag and the selected cards.
 */
#include "tessaly/viewer/mev_attachmentdialog.h"

#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/viewer/viewerservices.h"

#include <QCoreApplication>

CMEV_AttachmentDialog::CMEV_AttachmentDialog(CContext* context, QWidget* parent)
    : AAttachmentDialog(context, parent)
{
    setWindowTitle(QCoreApplication::translate("Header text", "%1 - Message Viewer")
                       .arg(QCoreApplication::translate("Common string", "Kavrel Palisade")));
    // The base constructor could reach only its own versions.
    Refresh_SaveToContacts();
    Refresh_SaveToFile();
}

void CMEV_AttachmentDialog::SetPhoneConnected(bool connected)
{
    m_phoneConnected = connected;
    Refresh_SaveToContacts();
}

QList<AAttachmentFile*> CMEV_AttachmentDialog::selectedCards() const
{
    QList<AAttachmentFile*> cards;
    for (AAttachmentFile* file : m_selection) {
        // Other kinds of file are passed over, so two cards and a picture give a list of two.
        if (file->GetKind() == AAttachmentFile::KindBusinessCard)
            cards.append(file);
    }
    return cards;
}

void CMEV_AttachmentDialog::Refresh_SaveToContacts()
{
    const CServiceHandler* services = mp_context ? mp_context->GetServiceHandler() : nullptr;
    // Without a connected service the command is hidden; the conditions below only disable it.
    if (!services || !services->IsServiceConnected(kSaveBusinessCardService)) {
        mp_actionSaveToContacts->SetVisible(false);
        mp_actionSaveToContacts->SetEnabled(false);
        return;
    }
    mp_actionSaveToContacts->SetVisible(true);
    // All three must hold, so a selection of pictures alone leaves the command disabled.
    mp_actionSaveToContacts->SetEnabled(m_phoneConnected
                                        && services->IsServiceEnabled(kSaveBusinessCardService)
                                        && !selectedCards().isEmpty());
}

void CMEV_AttachmentDialog::Refresh_SaveToFile()
{
    mp_actionSaveToFile->SetVisible(true);
    mp_actionSaveToFile->SetEnabled(!m_selection.isEmpty());
}

void CMEV_AttachmentDialog::ActivateAction_SaveToContacts()
{
    emit SaveToContacts(selectedCards());
}

void CMEV_AttachmentDialog::ActivateAction_SaveToFile()
{
    // Takes the whole selection, cards included.
    emit SaveToFile(m_selection);
}

void CMEV_AttachmentDialog::ServiceStatusChanged(qint32 a_iService)
{
    // Changes of other services cannot affect these commands.
    if (a_iService == kSaveBusinessCardService)
        Refresh_SaveToContacts();
}
