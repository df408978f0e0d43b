#pragma once

#include "corbane/contacts/contact.h"
#include "corbane/recipients/contactslistitem.h"

#include <QTreeView>

#include <optional>

class CContactsListItem;

/// Shows a `CContactListModel` through a `CFilterModel` and reports the rows that the user picks.
class CContactsList : public QTreeView
{
    Q_OBJECT

public:
    explicit CContactsList(QWidget* parent = nullptr);

    /// In `contactMode` whole contacts are chosen, not addresses; several of them with `multiple`.
    void SetContactMode(bool contactMode, bool multiple);

signals:
    /// The address is empty for a whole contact. `bUnSelect` says that the row was already chosen.
    void RecipientSelected(CContact* ap_contact, const QString& a_strAddress, bool bUnSelect);
    /// Emitted in place of `RecipientSelected` when a single contact is chosen.
    void ContactSelected(CContact* ap_contact);
    void ActivationChanged();

public slots:
    /// Keeps the rows whose name or number contains the text.
    void FindRecipient(const QString& a_strLocated);
    /// Reports the selected rows; a group stands for its members. A contact that has a row for each
    /// of its addresses is opened or closed instead.
    void SelectCurrentRecipients();
    // These move the selection among the top-level rows.
    void ActivateFirst();
    void ActivateRecipientUp();
    void ActivateRecipientDown();

    void setModel(QAbstractItemModel* model) override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

protected slots:
    void selectionChanged(const QItemSelection& ar_selected,
                          const QItemSelection& ar_deselected) override;
    void columnResized(int column, int oldSize, int newSize);

private:
    struct Row
    {
        QPersistentModelIndex index;
        const CContactsListItem* item;
        bool chosen;
    };

    /// What a row stands for, which outlasts a read of the contacts.
    struct RowIdentity
    {
        CContactsListItem::Kind kind;
        QString uid;
        QString label;
        QString address;

        bool operator==(const RowIdentity&) const = default;
    };

    static RowIdentity identityOf(const CContactsListItem& item);
    const CContactsListItem* itemAt(const QModelIndex& index) const;
    QModelIndex rowWithIdentity(const RowIdentity& identity) const;
    void restoreCurrent();

    QList<Row> selectedRows() const;
    void reportSingleContact(const CContactsListItem& item);
    void reportContacts(const Row& row);
    void reportAddresses(const Row& row);
    void moveSelection(int rows);
    void selectTopLevelRow(int row);

    bool m_contactMode = false;
    bool m_multiple = false;
    /// The current row's, kept while a read has emptied the list.
    std::optional<RowIdentity> m_current;
};
