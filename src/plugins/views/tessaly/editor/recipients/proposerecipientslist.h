#pragma once

#include "corbane/contacts/contact.h"

#include <QListWidget>

class CContactManager;

/// The floating list of contacts that match what the user types in a recipient field. Each row is
/// a contact's name, with the contact's id as its item type; the contact is looked up again when
/// the row is chosen, so a row of a contact that has gone is ignored.
class CMEE_ProposeRecipientsList : public QListWidget
{
    Q_OBJECT

public:
    /// The steps of `MoveCurrent`.
    enum Step { NextRow = 1, PreviousRow = 2, FirstRow = 3, LastRow = 4 };
    /// At most this many rows are shown; the others are reached by scrolling.
    static constexpr int kVisibleRows = 10;

    explicit CMEE_ProposeRecipientsList(QWidget* parent);

    /// With `allAddresses` e-mail addresses are offered as well as numbers.
    void SetContactManager(CContactManager* ap_manager, bool a_bAllAddresses);
    /// Shows the named ones of `contacts` below `topLeft`, moved left so as not to pass the x of
    /// `rightLimit`; hides the list when none has a name. The row that was current stays current.
    void ShowProposals(const QList<CContact*>& contacts, QPoint topLeft, QPoint rightLimit);
    /// Hides the list, except while the user chooses among a contact's numbers.
    void HideProposals();
    /// Takes the current proposal. True when the key that asked for it is consumed. A separator
    /// that the user typed takes the only proposal, or closes a list of several.
    bool ChooseCurrent(bool a_bSeparatorTyped);
    void MoveCurrent(int a_iStep);
    void Propose(CContact* ap_contact, const QString& ar_strNumber);

    ERecipientMode GetMode() const { return m_bAllAddresses ? ERecipientAll : ERecipientNumbers; }

signals:
    void InsertProposed(CContact* ap_contact, QString ar_strNumber);
    void ForwardtabPressed();

public slots:
    void ItemClicked(QListWidgetItem* ap_item);

private:
    QSize proposalsSize() const;
    /// Lets the user choose one of the contact's addresses; empty when none was chosen.
    QString chooseNumber(CContact* contact);
    void informNoNumber();

    CContactManager* mp_manager = nullptr;
    bool m_bAllAddresses = false;
    bool m_bNumberPopupOpen = false;
};
