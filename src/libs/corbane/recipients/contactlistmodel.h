#pragma once

#include "corbane/recipients/contactslistitem.h"

#include <QAbstractItemModel>
#include <QPointer>

class CRecipientSelection;

/// A phone's contacts and groups as a tree of names and numbers. Rows that are already chosen are
/// disabled.
///
/// It is made to stand behind a `CFilterModel`, which walks the tree from the top: no index knows
/// its parent, and a rebuild is announced only afterwards, as a layout change.
class CContactListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, NumberColumn, ColumnCount };

    /// In `contactMode` whole contacts are chosen, not addresses; several of them with `multiple`.
    CContactListModel(QObject* parent, CContactManager* manager, ERecipientMode mode,
                      bool contactMode, bool multiple);

    void SetRecipientSelection(const CRecipientSelection* selection) { m_selection = selection; }

    /// The row behind an index of this model; null for the invalid index.
    static const CContactsListItem* itemOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    /// Makes the views ask again which rows are chosen.
    void ResetContacts();
    void ContactsEvent(int a_iEvent, CContact* ap_contact);

private:
    CContactsListItem::List readRows() const;
    const CContactsListItem& itemOrRoot(const QModelIndex& index) const;
    bool isChosen(const CContactsListItem& item) const;

    QPointer<CContactManager> m_manager;
    const bool m_contactMode;
    const bool m_multiple;
    const ERecipientMode m_mode;
    const CRecipientSelection* m_selection = nullptr;
    CContactsListItem m_root;
};
