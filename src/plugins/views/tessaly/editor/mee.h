#pragma once

#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/editor/editormode.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class AMEE_ContentView;
class CActionContainer;
class CAO_SaveMessage;
class CCommonBusyProgressDialog;
class CContact;
class CMEV;
class QShortcut;
struct CMEE_Form;

/// The editor of one outgoing message: a text message, a multimedia message, or a business card
/// sent as a text message. It holds the recipient rows, one content view chosen by the kind of the
/// message, the slide buttons and the bottom row, and writes the message to the phone's Outbox or
/// Drafts through a save thread.
///
/// What the user has written is never dropped without a question: closing asks while something is
/// worth saving, and a failed save or send leaves the editor open with its message.
class CMEE : public AMessageDialog
{
    Q_OBJECT

public:
    /// The commands, in the order in which they are created; the content commands follow the
    /// order of AMEE_ContentView::Action.
    enum Command {
        CommandTo,
        CommandCc,
        CommandHelp,
        CommandPreview,
        CommandSend,
        CommandSave,
        CommandFirstContent,
        CommandSwitchMode = CommandFirstContent + 14,
        kCommandCount
    };

    /// `insertedPaths` is null or points to five lists of files by media kind, which the first
    /// content view adds to the message.
    CMEE(CContext* context, int creationMode, QList<QString>* insertedPaths);
    ~CMEE() override;

    bool SetPhone(CPhoneDevice* phone) override;
    bool SetMessage(AMessage* message) override;
    void SetMMSSupported(bool supported) override;
    bool CloseDialog(int reason) override;
    bool EditsDraftsInPlace() const override { return true; }

    EMEEMode GetMode() const { return m_mode; }
    bool IsModified() const { return m_modified; }
    AMEE_ContentView* GetContentView() const { return mp_contentView; }
    CActionContainer* GetCommand(int command) const;
    /// The command that the content view connects under its action number.
    CActionContainer* GetContentCommand(int action) const;
    const CMEE_Form& form() const { return *mp_form; }

signals:
    /// The plug-in handles the phone's change notifications again after the editor's write.
    void registerNotif();
    /// The plug-in leaves the notifications of the editor's own write alone.
    void unRegisterNotif();

public slots:
    void ReplaceMessage(AMessage* ap_msg);
    void SetMEEMode(EMEEMode a_eMode);
    void SaveOk(QByteArray uid, std::uint32_t folderId);
    void SaveFailed(std::uint32_t folderId);
    void SaveFinished();
    void PhoneChanged(CPhoneDevice* ap_phone) override;

protected slots:
    void RecipientsChanged();
    void MessageChanged(AMessage* ap_msg);
    void ParseRecipients();
    void UpdateAttachmentList();
    void ParseRecipients_To();
    void ParseRecipients_Cc();
    void ContactsEvent(int a_iEvent, CContact* ap_contact);

private slots:
    void ActivateAction_To();
    void ActivateAction_Cc();
    void ActivateAction_Help();
    void ActivateAction_Preview();
    void ActivateAction_Save();
    void ActivateAction_Send();
    void Refresh_TabOrder();
    void ActivateAction_SwitchMode();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The message and its view.
    void BindMessageFields();
    void CreateContentView();
    void ApplyMode(EMEEMode mode);
    void SelectRecipients(int list);
    /// Shows the names of the contacts just read in the recipient fields. A field that is being
    /// typed in is left alone: its own parsing names its recipients.
    void refreshRecipientNames();
    bool computeModified() const;
    /// Called wherever the modified flag is computed again: the change is the user's unless the
    /// editor is taking in a read of the contacts.
    void noteUserChange();
    /// Whether closing may go on: asks while something worth saving would be lost.
    bool confirmClose();
    bool confirmDiscardWithoutPhone();
    /// Tells that the phone named went, once the workspace's change of phone has returned: a
    /// box shown from within the change would hold it until answered. Told once, and only while
    /// the editor is still open and without a phone.
    void tellPhoneLostLater(const QString& name);
    /// What the editor tells when it loses its phone: unplugged, or another one chosen.
    QString lostPhoneText(const QString& name) const;
    void connectToMessage(AMessage* message);

    // The commands, their states and the focus order.
    void setFixedTexts();
    void CreateActions();
    /// Recipients, help, preview, save and send.
    void CreateMessageCommands();
    /// The commands that the content view connects, one for each of its actions.
    void CreateContentCommands();
    /// The switch between SMS and MMS creation.
    void CreateModeCommand();
    CActionContainer* addCommand(int command, QWidget* button, void (CMEE::*slot)());
    void UpdateAction_Recipients();
    void UpdateAction_Preview();
    void UpdateAction_Save();
    void UpdateAction_Send();
    void UpdateAction_SwitchMode();

    // Sending and saving.
    void SaveMessage(std::uint32_t folderId);
    void CreateSMSCopies(AMessage* message, QList<AMessage*>* out);
    void ShowProgressDlg();
    void closeProgressDlg();
    bool isSaving() const;
    void showSendFailure();

    std::unique_ptr<CMEE_Form> mp_form;
    EMEEMode m_mode = EMEEModeSMS;
    int m_creationMode;
    bool m_modified = false;
    /// Whether the user has changed the message since it was set. Modified only says that
    /// something is worth saving, which a draft with recipients always is, so it cannot tell
    /// whether a message updated on the phone may take the place of what is shown.
    bool m_changedByUser = false;
    /// From the start of a read of the contacts to the end of its hand-over (`ContactsEvent`).
    bool m_takingContacts = false;
    AMEE_ContentView* mp_contentView = nullptr;
    std::unique_ptr<std::array<QStringList, 5>> mp_insertedPaths;
    QStringList m_temporaryFiles;
    std::array<CActionContainer*, kCommandCount> m_commands{};
    std::unique_ptr<CAO_SaveMessage> mp_saveThread;
    QPointer<CCommonBusyProgressDialog> mp_progressDialog;
    bool m_closeAfterSave = true;
    /// A save or send has reported success since it started.
    bool m_saveSucceeded = false;
    bool m_phoneLossToBeTold = false;
    QShortcut* mp_helpShortcut = nullptr;
    QPointer<CMEV> mp_preview;
};
