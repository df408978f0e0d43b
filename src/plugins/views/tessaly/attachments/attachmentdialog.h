#pragma once

#include <QDialog>
#include <QList>

class AAttachmentFile;
class CActionContainer;
class CCommonDialogFrame;
class CContext;
class CMessageMMS;
class CPhoneDevice;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QShortcut;

/// The small framed dialog that lists a multimedia message's business cards and other files. The
/// editor's and the viewer's dialogs derive from it and show the commands that they support; the
/// base shows only Help and OK.
class AAttachmentDialog : public QDialog
{
    Q_OBJECT

public:
    AAttachmentDialog(CContext* context, QWidget* parent);
    ~AAttachmentDialog() override;

    virtual void SetMessage(CMessageMMS* message, CPhoneDevice* phone);
    /// Lists the message's attachments again and refreshes the commands; empties the selection.
    void Refresh_List();

public slots:
    virtual void ActivateAction_Help();
    virtual void ActivateAction_Close();
    virtual void ActivateAction_SaveToContacts() {}
    virtual void ActivateAction_SaveToFile() {}
    virtual void ActivateAction_AddBusinessCard() {}
    virtual void ActivateAction_AddFile() {}
    virtual void ActivateAction_Remove() {}

    void ItemSelectionChanged();
    void ItemDoubleClicked(QListWidgetItem* ap_item);

protected:
    /// Lets the user edit the card in the contact view's editor, and keeps what the user accepted.
    virtual void OpenBusinessCard(AAttachmentFile* attachment);
    virtual void Refresh_SaveToContacts();
    virtual void Refresh_SaveToFile();
    virtual void Refresh_AddBusinessCard();
    virtual void Refresh_AddFile();
    virtual void Refresh_Remove();

    /// The attachment that a row stands for; null when the message no longer has it.
    AAttachmentFile* attachmentOf(const QListWidgetItem* item) const;

    /// The list rows are numbered from this, in the order of the message's cards and files.
    static constexpr int kItemTypeBase = 1000;

    CCommonDialogFrame* mp_frame = nullptr;
    CMessageMMS* mp_message = nullptr;
    CPhoneDevice* mp_phone = nullptr;
    CContext* mp_context = nullptr;
    QShortcut* mp_helpShortcut = nullptr;
    QList<AAttachmentFile*> m_selection;

    CActionContainer* mp_actionHelp = nullptr;
    CActionContainer* mp_actionOk = nullptr;
    CActionContainer* mp_actionSaveToContacts = nullptr;
    CActionContainer* mp_actionSaveToFile = nullptr;
    CActionContainer* mp_actionAddBusinessCard = nullptr;
    CActionContainer* mp_actionAddFile = nullptr;
    CActionContainer* mp_actionRemove = nullptr;

    // The form.
    QFrame* mp_frameTop = nullptr;
    QLabel* mp_labelTitle = nullptr;
    QListWidget* mp_list = nullptr;
    QFrame* mp_frameBottom = nullptr;
    QPushButton* mp_buttonHelp = nullptr;
    QPushButton* mp_buttonSaveToFile = nullptr;
    QPushButton* mp_buttonSaveToContacts = nullptr;
    QPushButton* mp_buttonAddBusinessCard = nullptr;
    QPushButton* mp_buttonAddFile = nullptr;
    QFrame* mp_line1 = nullptr;
    QPushButton* mp_buttonRemove = nullptr;
    QFrame* mp_line2 = nullptr;
    QPushButton* mp_buttonOk = nullptr;

private:
    void buildForm();
    QPushButton* addButton(const char* objectName, const QString& icon);
    CActionContainer* addCommand(QPushButton* button, const QString& toolTip,
                                 void (AAttachmentDialog::*slot)());
    QList<AAttachmentFile*> listedAttachments() const;
};
