/*
 * Shows matching contacts in a list below which nothing is stored but their ids, and turns the
 * chosen row into a contact and a number. ShowProposals fills and places the list, MoveCurrent
 * moves through it, and ChooseCurrent, also used for clicks, looks the contact up again, asks for
 * a number if there are several, and reports the pair through InsertProposed.
 */
#include "tessaly/editor/recipients/proposerecipientslist.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/recipients/selectnumberpopup.h"
#include "tessaly/editor/editortexts.h"
#include "tessaly/model/utils/texts.h"

#include <QScrollBar>

namespace {
/// Room for the vertical scroll bar when there are more rows than are shown.
constexpr int kScrollBarRoom = 15;
} // namespace

CMEE_ProposeRecipientsList::CMEE_ProposeRecipientsList(QWidget* parent)
    : QListWidget(parent)
{
    // Hidden explicitly, so that showing the parent does not show the empty list.
    hide();
    setFocusPolicy(Qt::ClickFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &CMEE_ProposeRecipientsList::ItemClicked);
}

void CMEE_ProposeRecipientsList::SetContactManager(CContactManager* ap_manager,
                                                   bool a_bAllAddresses)
{
    mp_manager = ap_manager;
    m_bAllAddresses = a_bAllAddresses;
}

void CMEE_ProposeRecipientsList::ShowProposals(const QList<CContact*>& contacts, QPoint topLeft,
                                               QPoint rightLimit)
{
    // Guarantees at least one row below, and so a current item.
    const bool anyNamed = std::any_of(contacts.begin(), contacts.end(), [](CContact* contact) {
        return contact && !contact->GetName().isEmpty();
    });
    if (!anyNamed) {
        hide();
        return;
    }

    // Must be read before clear() deletes the items. An item's type holds the contact's id.
    const int remembered = isVisible() && currentItem() ? currentItem()->type() : -1;
    clear();
    QListWidgetItem* current = nullptr;
    for (CContact* contact : contacts) {
        const QString name = contact ? contact->GetName() : QString();
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, this, contact->GetId());
        // The first row is the default until the remembered contact turns up: with ids 7, 9, 12
        // and 9 remembered, the current row goes from 7 to 9 and stays there.
        if (!current || (item->type() == remembered && current->type() != remembered))
            current = item;
    }
    setCurrentItem(current);

    const QSize size = proposalsSize();
    // Moves the list left to keep it within the limit: at x 300 with width 120 and limit 400 it
    // starts at 280.
    if (topLeft.x() + size.width() > rightLimit.x())
        topLeft.setX(rightLimit.x() - size.width());
    setGeometry(QRect(topLeft, size));
    raise();
    show();
}

QSize CMEE_ProposeRecipientsList::proposalsSize() const
{
    // The items were just added, and their rectangles are needed before Qt would lay them out by
    // itself.
    const_cast<CMEE_ProposeRecipientsList*>(this)->doItemsLayout();
    QRect rows;
    for (int row = 0; row < qMin(count(), kVisibleRows); ++row)
        rows = rows.united(rectForIndex(model()->index(row, 0)));

    const int border = 2 * frameWidth() + 1;
    // QRect::right() is one less than the width from 0, hence the + 1. With a frame of 1 the
    // border is 3, so rows of 80 x 40 give 83 x 43.
    QSize size(rows.right() + 1 + border, rows.bottom() + 1 + border);
    if (count() > kVisibleRows)
        size.rwidth() += kScrollBarRoom;
    return size;
}

void CMEE_ProposeRecipientsList::HideProposals()
{
    // The list must stay while the number popup, its child, is open.
    if (!m_bNumberPopupOpen)
        hide();
}

void CMEE_ProposeRecipientsList::MoveCurrent(int a_iStep)
{
    int row = -1;
    switch (a_iStep) {
    case NextRow:
        row = currentRow() + 1;
        break;
    case PreviousRow:
        row = currentRow() - 1;
        break;
    case FirstRow:
        row = 0;
        break;
    case LastRow:
        row = count() - 1;
        break;
    default:
        break;
    }
    // Stops at both ends without wrapping. An empty list or an unknown step changes nothing.
    if (row >= 0 && row < count())
        setCurrentRow(row);
}

bool CMEE_ProposeRecipientsList::ChooseCurrent(bool a_bSeparatorTyped)
{
    if (!mp_manager || !isVisible())
        return false;
    // A typed separator accepts a proposal only if it is the sole one; with several, the list
    // closes and nothing is chosen.
    if (a_bSeparatorTyped && count() > 1) {
        HideProposals();
        return false;
    }

    QListWidgetItem* item = currentItem();
    // Looked up by id, so a contact that has gone since the list was filled is not touched.
    CContact* contact = item ? mp_manager->FindContact(item->type()) : nullptr;
    if (!contact)
        return true;

    if (contact->CountNumbers(GetMode()) > 1) {
        const QString number = chooseNumber(contact);
        // Empty if no number was picked or the contact was deleted meanwhile; `contact` must not
        // be used then.
        if (number.isEmpty()) {
            hide();
            return false;
        }
        Propose(contact, number);
        return true;
    }

    const QString address = contact->GetFirstNumber(GetMode());
    if (address.isEmpty()) {
        informNoNumber();
        hide();
        return true;
    }
    Propose(contact, address);
    return true;
}

QString CMEE_ProposeRecipientsList::chooseNumber(CContact* contact)
{
    const QPointer<CContact> guarded(contact);
    const QPoint position = viewport()->mapToGlobal(visualItemRect(currentItem()).topRight());

    CSelectNumberPopup popup(this);
    connect(&popup, &CSelectNumberPopup::ForwardtabPressed, this,
            &CMEE_ProposeRecipientsList::ForwardtabPressed);
    m_bNumberPopupOpen = true;
    const QString number = popup.SelectNumber(contact, position, GetMode(), {}, false, {});
    m_bNumberPopupOpen = false;
    // A read of the contacts that ended meanwhile has deleted the contact.
    return guarded ? number : QString();
}

void CMEE_ProposeRecipientsList::informNoNumber()
{
    CCommonMessageBox::information(
        this, editortexts::boxTitle(),
        tessaly::errorText("The selected contact cannot be added because it has no phone number."),
        CCommonMessageBox::Ok);
}

void CMEE_ProposeRecipientsList::Propose(CContact* ap_contact, const QString& ar_strNumber)
{
    emit InsertProposed(ap_contact, ar_strNumber);
    hide();
}

void CMEE_ProposeRecipientsList::ItemClicked(QListWidgetItem*)
{
    // The click has already made the row current. Passing false lets it count even among several
    // proposals.
    ChooseCurrent(false);
}
