// Text messages, business cards and e-mail to the selected contacts, and the context menu.

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/services/commonemail.h"
#include "platform/outwardactions.h"
#include "rostik/common/helpers.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/rostik.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QUrl>

#include <memory>

namespace {

using rostik::errorText;
using rostik::menuText;

// The two numbers are the first argument of the request signals emitted in sendMessageToContacts
// and sendContactsAsMms, so changing one changes what the receivers of those signals are told.
constexpr qint32 kSendMessageService = 1101;
constexpr qint32 kSendAsMmsService = 1103;

/// What the contacts give of one value: the values, and who lacks one.
struct Recipients
{
    QStringList values;
    int missing = 0;
    QString firstMissing;
};

// Takes ownership of the contacts and deletes them as it goes, so a caller must not use the
// pointers in its list afterwards. With three contacts of which the second has no number, values
// gets two entries, missing becomes 1 and firstMissing holds the second contact's name. An empty
// list gives no values and a count of 0. Equal values are not merged.
Recipients collect(QList<CContactItem*> contacts, QString (CContactItem::*value)() const)
{
    Recipients recipients;
    for (CContactItem* contact : contacts) {
        // Ownership is taken before the value is read, so the contact is freed on the `continue`
        // path as well.
        const std::unique_ptr<CContactItem> owned(contact);
        const QString text = (owned.get()->*value)();
        if (!text.isEmpty()) {
            recipients.values.append(text);
            continue;
        }
        // The comparison sees the count before the increment, so the name is stored for the first
        // contact without a value and later ones just raise the count.
        if (recipients.missing++ == 0)
            recipients.firstMissing = owned->GetDisplayName();
    }
    return recipients;
}

/// The question whether to go on without the contacts that lack the value: `one` names the one
/// contact as %1, `several` counts them as %1.
QString missingQuestion(const Recipients& recipients, const char* one, const char* several)
{
    // Both callers ask with at least one missing contact. A count of 1 puts the name into the
    // text, a count of 3 puts "3" into the plural text.
    return recipients.missing == 1 ? errorText(one).arg(recipients.firstMissing)
                                   : errorText(several).arg(recipients.missing);
}

/// The "mailto:" address of the recipients. Each address is percent-encoded, so that none can add
/// a header or another recipient.
QUrl mailtoUrl(const QStringList& addresses)
{
    // Only "@" is exempted from the encoding beyond the unreserved characters: a "?" in an address
    // becomes %3F and a "&" becomes %26.
    QByteArrayList encoded;
    for (const QString& address : addresses)
        encoded.append(QUrl::toPercentEncoding(address, "@"));
    return QUrl::fromEncoded("mailto:" + encoded.join(';'), QUrl::StrictMode);
}

} // namespace

// Passing false drops the question about contacts without a number: they are left out of the
// selection's recipients without notice. The variants for the whole list pass true and ask first.
void CRostik::onSendMessage()
{
    sendMessageToContacts(selectedContacts(false), false);
}

void CRostik::onSendMessageToAll()
{
    sendMessageToContacts(GetAllContacts(mp_contactsModel), true);
}

void CRostik::onSendEmail()
{
    sendEmailToContacts(selectedContacts(false), false);
}

void CRostik::onSendEmailToAll()
{
    sendEmailToContacts(GetAllContacts(mp_contactsModel), true);
}

// The contacts are already freed when the question appears, so everything after collect works on
// the gathered strings. Declining the question sends nothing.
void CRostik::sendMessageToContacts(QList<CContactItem*> contacts, bool askAboutMissing)
{
    const Recipients recipients = collect(contacts, &CContactItem::GetPreferredMobile);
    // Without a single number this ends silently, whereas sendEmailToContacts shows a warning in
    // the same case.
    if (recipients.values.isEmpty())
        return;
    if (askAboutMissing && recipients.missing > 0
        && !askQuestion(missingQuestion(
            recipients,
            "'%1' has no mobile number defined and will be left out from the recipient list. Do "
            "you still want to send a message?",
            "%1 contacts have no mobile number defined and they will be left out from the "
            "recipient list. Do you still want to send a message?"))) {
        return;
    }
    emit RequestService_SendMessageToContact(kSendMessageService, recipients.values);
}

void CRostik::sendEmailToContacts(QList<CContactItem*> contacts, bool askAboutMissing)
{
    const Recipients recipients = collect(contacts, &CContactItem::GetPreferredEmail);
    // This test comes before the question, so a list with no address at all gets one warning
    // instead of a question about leaving everybody out.
    if (recipients.values.isEmpty()) {
        CCommonMessageBox::warning(this, rostik::contactsMessageTitle(),
                                   errorText("No email address available."), CCommonMessageBox::Ok);
        return;
    }
    if (askAboutMissing && recipients.missing > 0
        && !askQuestion(missingQuestion(
            recipients,
            "'%1' has no email address defined and will be left out from the recipient list. Do "
            "you still want to send a message?",
            "%1 contacts have no email address defined and they will be left out from the "
            "recipient list. Do you still want to send a message?"))) {
        return;
    }
    platform::outwardActions().open(mailtoUrl(recipients.values));
}

void CRostik::onSendAsMMS()
{
    sendContactsAsMms();
}

// Writes a card file for each selected contact and passes on the paths. A contact can be deleted
// as soon as its file is written, because the signal carries paths alone. The files are not
// removed here, since the receivers of the signal are given their paths to work with.
void CRostik::sendContactsAsMms()
{
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.isEmpty())
        return;
    QStringList paths;
    for (CContactItem* contact : contacts) {
        paths.append(contact->WriteTempVCard());
        delete contact;
    }
    emit RequestService_SendContactAsMMS(kSendAsMmsService, paths);
}

void CRostik::onSendInEmail()
{
    QStringList paths;
    for (CContactItem* contact : selectedContacts(false)) {
        paths.append(contact->WriteTempVCard());
        delete contact;
    }
    // An empty selection has written no files, so the mail client is not opened.
    if (paths.isEmpty())
        return;
    // The client is given paths, not contents, so the files have to exist during this call and are
    // removed after it returns.
    CCommonEmail().openEmailClient(this, paths, {}, {});
    for (const QString& path : std::as_const(paths))
        QFile::remove(path);
}

// The group and number actions are children of the view, not of the menu, so they outlive the menu
// they were shown in. They are freed here when the next selection menu is filled. Clearing the
// lists keeps a later call from deleting the same pointers twice.
void CRostik::clearContextActions()
{
    qDeleteAll(m_groupActions);
    m_groupActions.clear();
    qDeleteAll(m_callActions);
    m_callActions.clear();
}

void CRostik::onContextMenu(const QPoint& pos, const QModelIndex& curIndex)
{
    QItemSelectionModel* selection = ui.treeView->itemSelectionModel();
    // A click inside a multiple selection keeps it, so the menu applies to the whole selection. A
    // click on another row selects that row alone. On empty space curIndex is invalid, which
    // leaves nothing selected and leads to the short menu below.
    if (!selection->selectedIndexes().contains(curIndex)) {
        selection->clearSelection();
        selection->setCurrentIndex(curIndex,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The menu lives on the stack and exec blocks until it closes, so actions that have the menu
    // as their parent are freed when this method returns.
    QMenu menu(this);
    auto* newContact = new QAction(menuText("&New contact"), &menu);
    connect(newContact, &QAction::triggered, this, &CRostik::onButtonNew);
    newContact->setEnabled(!m_phoneId.isEmpty() && m_phoneReady);

    if (selection->hasSelection() && curIndex.isValid()) {
        fillSelectionMenu(menu, newContact);
    } else {
        menu.addAction(newContact);
        if (mp_actPaste)
            menu.addAction(mp_actPaste);
    }

    const bool detailsShown = mp_actDetails && mp_actDetails->isChecked();
    const QPoint where = detailsShown || !ui.treeView->detailViewWidget()
                             ? pos
                             : ui.treeView->detailViewWidget()->mapToGlobal(pos);
    menu.exec(where);
}

// The old actions must go before addGroupItems and addCallItems append new ones to the same lists.
// The shared mp_act actions may be null and are then left out.
void CRostik::fillSelectionMenu(QMenu& menu, QAction* newContact)
{
    clearContextActions();
    if (mp_actEdit)
        menu.addAction(mp_actEdit);
    menu.addAction(newContact);
    // The group entry is created here but added further down, between the clipboard entries and
    // Delete, which is why addGroupItems returns it instead of adding it.
    QAction* removeFromGroup = addGroupItems(menu);
    addCallItems(menu);

    menu.addSeparator();
    addSendItems(menu);
    menu.addSeparator();
    if (mp_actCopy)
        menu.addAction(mp_actCopy);
    if (mp_actPaste)
        menu.addAction(mp_actPaste);
    if (removeFromGroup) {
        menu.addSeparator();
        menu.addAction(removeFromGroup);
    }
    menu.addSeparator();
    if (mp_actDelete)
        menu.addAction(mp_actDelete);
}

// Gives one of two results: with a group selected, the "Remove from group" action for the caller
// to place; otherwise null, after adding an "Add to group" submenu itself if there are groups to
// list.
QAction* CRostik::addGroupItems(QMenu& menu)
{
    if (!m_groupsSupported || !mp_subnavigation)
        return nullptr;
    if (mp_subnavigation->IsGroupSelected()) {
        auto* removeFromGroup = new QAction(menuText("Remove from group"), &menu);
        connect(removeFromGroup, &QAction::triggered, this, &CRostik::onRemoveFromGroup);
        return removeFromGroup;
    }
    const QStringList groups = mp_subnavigation->GetGroups();
    if (groups.isEmpty())
        return nullptr;
    menu.addSeparator();
    QMenu* addTo = menu.addMenu(menuText("Add to group"));
    // The name is copied because replace changes it. Doubling the ampersand stops Qt from reading
    // it as a shortcut mark: "R&D" becomes "R&&D" and is shown as "R&D".
    for (QString group : groups) {
        auto* action = new QAction(group.replace(u'&', QStringLiteral("&&")), this);
        m_groupActions.append(action);
        addTo->addAction(action);
    }
    connect(addTo, &QMenu::triggered, this, &CRostik::onAddToGroup);
    return nullptr;
}

// Offers a call for exactly one contact. Its numbers are copied out before the contact is deleted,
// and the early return frees the contacts too.
void CRostik::addCallItems(QMenu& menu)
{
    const QList<CContactItem*> contacts = selectedContacts(false);
    if (contacts.size() != 1) {
        qDeleteAll(contacts);
        return;
    }
    const QStringList numbers = contacts.first()->GetAllNumbers();
    qDeleteAll(contacts);

    // With calls available, one number gives a direct entry, three numbers give a submenu of
    // three, and none gives no entry. Without calls there is a single disabled entry, however many
    // numbers the contact has.
    if (numbers.size() == 1 || !m_callAvailable) {
        menu.addSeparator();
        QAction* call = menu.addAction(menuText("&Call"));
        connect(call, &QAction::triggered, this, qOverload<>(&CRostik::onStartCall));
        call->setEnabled(m_callAvailable);
    } else if (numbers.size() > 1) {
        menu.addSeparator();
        QMenu* callMenu = menu.addMenu(menuText("&Call"));
        for (const QString& number : numbers) {
            auto* action = new QAction(number, this);
            m_callActions.append(action);
            callMenu->addAction(action);
        }
        connect(callMenu, &QMenu::triggered, this, qOverload<QAction*>(&CRostik::onStartCall));
    }
}

// The message entry is left out when messages are unavailable, while the e-mail and card entries
// are present in each case. They copy the enabled state of the matching shared action, and stay
// enabled if that action does not exist.
void CRostik::addSendItems(QMenu& menu)
{
    if (m_sendMessageAvailable && mp_actNewMessage) {
        QAction* send = menu.addAction(menuText("&Send Message"), this, &CRostik::onSendMessage);
        send->setEnabled(mp_actNewMessage->isEnabled());
    }
    QAction* email = menu.addAction(menuText("Send &Email"), this, &CRostik::onSendEmail);
    if (mp_actNewEmail)
        email->setEnabled(mp_actNewEmail->isEnabled());
    QAction* card = menu.addAction(menuText("Send &Business Card..."), this, &CRostik::onSendAsMMS);
    if (mp_actBusinessCard)
        card->setEnabled(mp_actBusinessCard->isEnabled());
}
