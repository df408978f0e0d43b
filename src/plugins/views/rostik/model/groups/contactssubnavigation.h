#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class CContactGroupsModel;
class CContactItem;
class CGroupList;
class CTooltipLabel;
class QAction;
class QFrame;
class QLabel;
class QVBoxLayout;

/// The widgets of the pane.
struct ContactsSubnavigationForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* mp_frame = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QFrame* mp_frameHeader = nullptr;
    QLabel* mp_labelContacts = nullptr;
    QFrame* mp_frameContent = nullptr;
    QLabel* mp_labelPicture = nullptr;
    CTooltipLabel* mp_labelName = nullptr;
    CTooltipLabel* mp_labelMobile = nullptr;
    CTooltipLabel* mp_labelMobile_2 = nullptr;
    CTooltipLabel* mp_labelPhone = nullptr;
    CTooltipLabel* mp_labelPhone_2 = nullptr;
    CTooltipLabel* mp_labelEmail = nullptr;
    CTooltipLabel* mp_labelEmail_2 = nullptr;
    CTooltipLabel* mp_labelPronunciation = nullptr;
    CTooltipLabel* mp_labelPronunciation_2 = nullptr;
    CGroupList* listContactGroups = nullptr;

    void setupUi(QWidget* pane);
};

/// The pane below the view buttons. For a phone with contact groups it lists them, and choosing one
/// shows its members; otherwise it shows the details of the selected contact.
class CContactsSubnavigation : public QWidget
{
    Q_OBJECT

public:
    CContactsSubnavigation();
    ~CContactsSubnavigation() override;

    /// In groups mode `contactsModel` is the model whose rows the groups filter.
    void SetGroupsMode(bool groups, QObject* contactsModel, bool messaging);
    void ShowText(const QString& text);
    void ShowContactCount(QAbstractItemModel* model);
    void ShowContact(CContactItem* contact);

    CContactGroupsModel* GroupsModel() const { return mp_groupsModel; }
    CGroupList* GroupList() const;

signals:
    void SetTitleText(QString strText);
    void SendMessageToAll();
    void SendEmail();

public slots:
    void phoneSelected(QString strImei);
    void onNewContactGroup();
    void onRenameContactGroup();
    void onDeleteContactGroup();
    void onContactsListClicked(QModelIndex index);
    void onContactsListChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void onContactsListSelectionChanged(QItemSelection selected, QItemSelection deselected);
    void onCustomContextMenuRequested(QPoint pos);
    bool IsGroupSelected();
    QStringList GetGroups();
    /// Takes the copies; an empty name means the current group.
    void AddToGroup(QString strGroupName, QList<CContactItem*> contactList);
    void AddToCurrentGroup(QStringList strIds);
    /// Takes the copies.
    void RemoveFromGroup(QList<CContactItem*> contactList);
    void onSendMessage();
    void onSendEmail();
    void onContactGroupsEnumerated();
    void onContactGroupSavingError();
    void onContactGroupNumberExceeded();
    void Sort();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createGroupsModel(QObject* contactsModel);
    void SetDetailsVisible(bool visible);
    void ShowField(CTooltipLabel* captionLabel, CTooltipLabel* valueLabel, const QString& caption,
                   const QString& value);
    void showModelessWarning(const QString& text);
    bool askQuestion(const QString& text);
    QString currentGroupName() const;

    std::unique_ptr<ContactsSubnavigationForm> mp_form;
    CContactGroupsModel* mp_groupsModel = nullptr;
    QString m_phoneId;
    QAction* mp_deleteAction = nullptr;
    bool m_messaging = false;
    QPersistentModelIndex m_currentIndex;
};
