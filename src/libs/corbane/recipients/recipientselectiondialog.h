#pragma once

#include "corbane/contacts/contact.h"
#include "corbane/recipients/recipientselectionform.h"

#include <QDialog>
#include <QPointer>

class CContactListModel;
class CContactManager;
class CRecipientSelection;

/// The dialog behind the functions of `CRES`.
class CRecipientSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    /// With `contactsOnly` the user chooses whole contacts: one, or with `severalContacts` many.
    CRecipientSelectionDialog(QWidget* parent, const QString& title, CContactManager* manager,
                              ERecipientMode mode, bool contactsOnly, bool severalContacts);

    void AddRecipient(CContact* contact, const QString& address);
    void GetRecipients(QVector<QPair<CContact*, QString>>& out) const;
    void GetContacts(QVector<CContact*>& out) const;
    /// The answer when one contact is chosen.
    CContact* SelectedContact() const { return m_selectedContact; }

public slots:
    void RecipientsChanged();
    /// The contact under the cursor changed. Only a chosen contact ends the dialog, so nothing
    /// follows from it.
    void ContactChanged();
    void SetSelected(CContact* ap_selected);
    void OpenHelpDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void OnOK();
    void ContactsEvent(int a_iEvent, CContact* ap_contact);

private:
    void showContacts(CContactListModel* model);
    void connectSeveralChoices(CContactListModel* model);
    void connectSingleChoice();
    void connectCommonControls();
    void readAgain();

    RecipientSelectionForm m_form;
    QPointer<CContactManager> m_manager;
    QPointer<CContact> m_selectedContact;
    CRecipientSelection* m_selection;
    /// From F5 until the read that it asked for has finished: that read drops the choice. Any
    /// other read, as when a contact changes on the phone, keeps it.
    bool m_readAsked = false;
};
