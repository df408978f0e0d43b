#pragma once

#include "tessaly/attachments/attachmentdialog.h"

/// The editor's list of a multimedia message's business cards: cards are added and removed here.
class CMEE_AttachmentDialog : public AAttachmentDialog
{
    Q_OBJECT

public:
    CMEE_AttachmentDialog(CContext* context, int creationMode, QWidget* parent);

    void SetMessage(CMessageMMS* message, CPhoneDevice* phone) override;

signals:
    void AddAttachment_BusinessCard();
    void AddAttachment_File();

public slots:
    void ActivateAction_AddBusinessCard() override;
    void ActivateAction_AddFile() override;
    void ActivateAction_Remove() override;

protected:
    void Refresh_AddBusinessCard() override;
    void Refresh_Remove() override;

private:
    int m_creationMode;
};
