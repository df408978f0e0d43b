#pragma once

#include "tessaly/attachments/attachmentdialog.h"

/// The viewer's "View business cards" dialog: it saves the selected cards to the phone's contacts
/// and the selected files to the PC, both through its signals.
class CMEV_AttachmentDialog : public AAttachmentDialog
{
    Q_OBJECT

public:
    CMEV_AttachmentDialog(CContext* context, QWidget* parent);

    void SetPhoneConnected(bool connected);

signals:
    void SaveToContacts(QList<AAttachmentFile*> a_listAttachments);
    void SaveToFile(QList<AAttachmentFile*> a_listAttachments);

public slots:
    void ActivateAction_SaveToContacts() override;
    void ActivateAction_SaveToFile() override;
    void ServiceStatusChanged(qint32 a_iService);

protected:
    void Refresh_SaveToContacts() override;
    void Refresh_SaveToFile() override;

private:
    QList<AAttachmentFile*> selectedCards() const;

    bool m_phoneConnected = false;
};
