#pragma once

#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>

class CContactsModel;

/// The groups of the selected phone, between an "All Contacts" row and an "Add new group" row.
/// Activating a row shows its members in the contacts model; the last row creates a group, which
/// reaches the phone when it is first named.
class CContactGroupsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// Message boxes open over `parent`.
    explicit CContactGroupsModel(QWidget* parent);
    ~CContactGroupsModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Renames a group and saves it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetContactsModel(CContactsModel* model);
    CContactsModel* ContactsModel() const;

    /// Shows a group, or all contacts; the last row creates a group and answers its row.
    int ActivateRow(const QModelIndex& index);
    /// Compares exactly with every row but the last.
    bool NameExists(const QString& name) const;
    /// Removes a group that has not reached the phone yet.
    void RemoveNewGroup(const QModelIndex& index);
    bool DeleteGroup(const QModelIndex& index);
    /// The names of the real groups, in row order.
    QStringList GetGroups() const;
    bool IsContactInAnyGroup(CContactItem* contact) const;
    /// Deletes the copies it is given.
    void RemoveFromGroup(const QString& groupName, QList<CContactItem*> contacts);
    /// In memory only, after the contact was deleted.
    void RemoveContactFromGroups(const CUid& id);
    /// The same for many contacts, in one pass over each group.
    void RemoveContactsFromGroups(const QSet<QByteArray>& uids);
    bool IsGroupRow(const QModelIndex& index) const;
    /// Whether a contact of the shown group has a mobile number; `hasEmail` whether one has an
    /// e-mail address.
    bool HasRecipients(const QModelIndex& index, bool* hasEmail) const;
    void SetHighlightIndex(const QModelIndex& index);
    QModelIndex HighlightIndex() const { return m_highlightIndex; }
    bool IsGroupLimitReached() const;
    rostik::CContactGroup* GroupAt(int row) const;

signals:
    void ContactGroupsEnumerated();
    void InvalidGroup(QModelIndex index);
    void ContactGroupSavingError();
    void ContactGroupNumberExceeded();

public slots:
    void phoneSelected(QString strImei);
    void AddToGroup(QModelIndex index, QStringList strIds);
    /// Deletes the copies it is given.
    void AddToGroup(QString strGroupName, QList<CContactItem*> contactList);
    /// Takes the list and its groups.
    void SetContactGroupList(QList<rostik::CContactGroup*>* pGroupList);
    void Sort();

private:
    int realGroupRow(const QString& name) const;
    QString newGroupName() const;
    void createGroup();
    bool saveMembers(rostik::CContactGroup& group, int count, const char* one, const char* more);
    void warn(const QString& text) const;
    /// The row's name, with the number of its contacts but in the last row.
    QString displayText(int row) const;
    void rereadPhone();
    void deleteGroupList();

    QWidget* mp_messageParent;
    QString m_phoneId;
    QList<rostik::CContactGroup*>* mp_groups = nullptr;
    QPointer<CContactsModel> mp_contactsModel;
    int m_currentRow = 0;
    QPersistentModelIndex m_highlightIndex;
    bool m_chinese = false;
    int m_groupLimit = 0;
};
