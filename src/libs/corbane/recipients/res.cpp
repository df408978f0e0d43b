#include "corbane/recipients/res.h"

#include "corbane/frame/placement.h"
#include "corbane/recipients/recipientselectiondialog.h"

namespace {

bool confirmed(CRecipientSelectionDialog& dialog)
{
    if (dialog.parentWidget())
        corbane::centreOn(dialog, corbane::globalCentre(*dialog.parentWidget()));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool CRES::SelectRecipients(QWidget* parent, const QString& title, CContactManager* manager,
                            ERecipientMode mode, QVector<QPair<CContact*, QString>>& recipients)
{
    CRecipientSelectionDialog dialog(parent, title, manager, mode, false, false);
    for (const auto& [contact, address] : std::as_const(recipients))
        dialog.AddRecipient(contact, address);
    if (!confirmed(dialog))
        return false;
    dialog.GetRecipients(recipients);
    return true;
}

bool CRES::SelectContact(QWidget* parent, const QString& title, CContactManager* manager,
                         CContact*& contact)
{
    CRecipientSelectionDialog dialog(parent, title, manager, ERecipientAll, true, false);
    if (!confirmed(dialog))
        return false;
    contact = dialog.SelectedContact();
    return true;
}

bool CRES::SelectContacts(QWidget* parent, const QString& title, CContactManager* manager,
                          QVector<CContact*>& contacts)
{
    CRecipientSelectionDialog dialog(parent, title, manager, ERecipientAll, true, true);
    for (CContact* contact : std::as_const(contacts))
        dialog.AddRecipient(contact, {});
    if (!confirmed(dialog))
        return false;
    dialog.GetContacts(contacts);
    return true;
}
