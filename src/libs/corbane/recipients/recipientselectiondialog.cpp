#include "corbane/recipients/recipientselectiondialog.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/recipients/contactlistmodel.h"
#include "corbane/recipients/contactslist.h"
#include "corbane/recipients/recipientedit.h"
#include "corbane/recipients/recipientselection.h"
#include "corbane/recipients/recipientsfield.h"
#include "corbane/services/corbane.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace {

constexpr QSize kInitialSize(367, 424);
constexpr int kHelpTopic = 6005;

} // namespace

CRecipientSelectionDialog::CRecipientSelectionDialog(QWidget* parent, const QString& title,
                                                     CContactManager* manager, ERecipientMode mode,
                                                     bool contactsOnly, bool severalContacts)
    : QDialog(parent)
    , m_form(this)
    , m_manager(manager)
    , m_selection(new CRecipientSelection(this))
{
    setObjectName("RecipientSelectionDialogClass");
    setWindowTitle(title);
    resize(kInitialSize);
    auto* frame = new CCommonDialogFrame(this);
    frame->frameWidget(this);
    frame->showStandardButtons(Qt::WindowSystemMenuHint);

    m_form.recipientsField->SetRecipientMode(mode);
    m_form.recipientsField->SetRecipientSelection(m_selection);
    m_form.contactsList->SetContactMode(contactsOnly, severalContacts);

    auto* model = new CContactListModel(this, manager, mode, contactsOnly, severalContacts);
    showContacts(model);
    if (contactsOnly && !severalContacts)
        connectSingleChoice();
    else
        connectSeveralChoices(model);
    connectCommonControls();
    m_form.contactsList->setFocus();
}

void CRecipientSelectionDialog::showContacts(CContactListModel* model)
{
    model->SetRecipientSelection(m_selection);

    auto* filter = new CFilterModel(this);
    filter->setSourceModel(model);
    filter->sort(CContactListModel::NameColumn, Qt::AscendingOrder);
    m_form.contactsList->setModel(filter);
    m_form.contactsList->ActivateFirst();
}

void CRecipientSelectionDialog::connectSeveralChoices(CContactListModel* model)
{
    CContactsList* list = m_form.contactsList;
    CRecipientsField* field = m_form.recipientsField;

    // One refresh of the list serves all the members of a group.
    auto* refresh = new QTimer(this);
    refresh->setSingleShot(true);
    connect(refresh, &QTimer::timeout, model, &CContactListModel::ResetContacts);
    connect(list, &CContactsList::RecipientSelected, refresh, qOverload<>(&QTimer::start));

    connect(list, &CContactsList::RecipientSelected, m_selection,
            &CRecipientSelection::AddRecipient);
    connect(m_selection, &CRecipientSelection::RecipientAdded, field,
            &CRecipientsField::RecipientAdded);
    connect(m_selection, &CRecipientSelection::RecipientRemoved, field,
            &CRecipientsField::RecipientRemoved);
    connect(field, &QTextEdit::textChanged, this, &CRecipientSelectionDialog::RecipientsChanged);
    connect(m_form.okButton, &QPushButton::clicked, this, &CRecipientSelectionDialog::OnOK);
}

void CRecipientSelectionDialog::connectSingleChoice()
{
    CContactsList* list = m_form.contactsList;
    m_form.recipientsFrame->hide();
    connect(m_form.okButton, &QPushButton::clicked, list, &CContactsList::SelectCurrentRecipients);
    connect(list, &CContactsList::ActivationChanged, this,
            &CRecipientSelectionDialog::ContactChanged);
    connect(list, &CContactsList::ContactSelected, this, &CRecipientSelectionDialog::SetSelected);
}

void CRecipientSelectionDialog::ContactChanged() {}

void CRecipientSelectionDialog::connectCommonControls()
{
    CContactsList* list = m_form.contactsList;
    CRecipientEdit* find = m_form.findField;
    connect(m_form.recipientsField, &CRecipientsField::RecipientsChanged, list, &QTreeView::reset);
    connect(find, &QLineEdit::returnPressed, list, &CContactsList::SelectCurrentRecipients);
    connect(find, &CRecipientEdit::upPressed, list, &CContactsList::ActivateRecipientUp);
    connect(find, &CRecipientEdit::downPressed, list, &CContactsList::ActivateRecipientDown);
    connect(find, &QLineEdit::textChanged, list, &CContactsList::FindRecipient);

    const auto openHelp = &CRecipientSelectionDialog::OpenHelpDialog;
    connect(m_form.helpButton, &QPushButton::clicked, this, openHelp);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, openHelp);
    connect(m_form.cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    if (m_manager) {
        connect(m_manager, &CContactManager::ContactsEvent, this,
                &CRecipientSelectionDialog::ContactsEvent);
    }
}

void CRecipientSelectionDialog::AddRecipient(CContact* contact, const QString& address)
{
    m_selection->AddRecipient(contact, address);
}

void CRecipientSelectionDialog::GetRecipients(QVector<QPair<CContact*, QString>>& out) const
{
    m_selection->GetRecipients(out);
}

void CRecipientSelectionDialog::GetContacts(QVector<CContact*>& out) const
{
    m_selection->GetContacts(out);
}

void CRecipientSelectionDialog::RecipientsChanged()
{
    if (m_form.recipientsField->document()->isEmpty())
        m_form.contactsList->clearSelection();
}

void CRecipientSelectionDialog::SetSelected(CContact* ap_selected)
{
    m_selectedContact = ap_selected;
    accept();
}

void CRecipientSelectionDialog::OpenHelpDialog()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void CRecipientSelectionDialog::OnOK()
{
    if (m_selection->IsEmpty())
        m_form.contactsList->SelectCurrentRecipients();
    accept();
}

void CRecipientSelectionDialog::ContactsEvent(int a_iEvent, CContact* ap_contact)
{
    switch (a_iEvent) {
    case CContactManager::ReadStarted:
        if (m_readAsked)
            m_selection->RemoveAllRecipients();
        break;
    case CContactManager::ReadFinished:
        if (std::exchange(m_readAsked, false))
            m_selection->RemoveAllRecipients();
        else if (m_manager)
            m_selection->FollowContacts(*m_manager);
        break;
    case CContactManager::ContactRemoved:
        m_selection->RemoveRecipient(ap_contact);
        break;
    default:
        break;
    }
}

void CRecipientSelectionDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F5)
        QDialog::keyPressEvent(event);
    else if (m_manager)
        readAgain();
}

void CRecipientSelectionDialog::readAgain()
{
    const QCursor previous = cursor();
    setCursor(Qt::WaitCursor);
    // Set beforehand: the read may have finished by the time that it returns.
    m_readAsked = true;
    if (!m_manager->Read(CContactManager::ReadContacts | CContactManager::ReadGroups))
        m_readAsked = false;
    setCursor(previous);
}
