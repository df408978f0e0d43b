#pragma once

class CContactsList;
class CRecipientEdit;
class CRecipientsField;
class QFrame;
class QPushButton;
class QWidget;

/// The widgets of the recipient selection dialog, from top to bottom.
struct RecipientSelectionForm
{
    explicit RecipientSelectionForm(QWidget* dialog);

    CRecipientEdit* findField;
    CContactsList* contactsList;
    QFrame* recipientsFrame;
    CRecipientsField* recipientsField;
    QPushButton* helpButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void fillFindRow(QFrame* frame);
    void fillListRow(QFrame* frame);
    void fillRecipientsRow(QFrame* frame);
    void fillButtonRow(QFrame* frame);
};
