#pragma once

#include "phone/contentconnection.h"
#include "rostik/model/phone/contactlists.h"

#include <QAbstractItemModel>
#include <QCache>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class CAsyncManager;
class CContactGroupsModel;
class CContactItem;
class CUid;
struct ContactTileForm;
namespace rostik {
class CContactGroup;
}

/// The role under which a row gives a pointer to its contact, for GetContactFromIndex.
inline constexpr int kContactPointerRole = Qt::UserRole + 100;
/// The format of dragged and copied contacts: the phone's serial and the contacts' uids.
inline constexpr char kContactsMimeType[] = "{DA479C8F-72DA-407a-BF46-1FD318D8D29F}";

// The status words of `progressEnd` and `progressBegin`, which the plug-in object compares.
inline constexpr char kStatusReadStarted[] = "Reading contacts started";
inline constexpr char kStatusAllRead[] = "All contacts read";
inline constexpr char kStatusReadFailed[] = "Reading contacts failed";
inline constexpr char kStatusPhoneBusy[] = "ESARV_UI_NOT_IDLE_DEVICE";
inline constexpr char kStatusNoGroups[] = "ESARV_NOT_SUPPORTED_DEVICE";
inline constexpr char kStatusGroupChosen[] = "ContactsGroupsRead";

/// The contacts of the selected phone, one row each, for the common list views.
///
/// A newly selected phone is read twice: quickly, then with progress. Five seconds after a read
/// the model starts to follow the phone's own changes. While a read or a write of the view runs
/// ("updating") those changes are ignored; the writers apply theirs themselves.
class CContactsModel : public QAbstractItemModel, public phone::ICANotify
{
    Q_OBJECT

public:
    explicit CContactsModel(QObject* parent);
    ~CContactsModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    /// Each contact as a temporary vCard file, and their uids in the view's own format.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

    void StartRefresh();
    /// Applies the changes of a commit. With a handle the written contacts are read back, without
    /// one the deleted ones are removed. Answers how many changes succeeded; `failure` receives the
    /// status of one that did not.
    int HandleIdLIst(const phone::ItemIdList* list, phone::CAHandle handle, quint32* failure);
    /// Opened on first use; null when the phone cannot be reached.
    phone::CAHandle GetHandle();
    void CloseHandle();
    void UnregisterNotifications();
    void CloseHandles();

    /// Shows only the members of `group`, or with null all contacts.
    void SetGroup(rostik::CContactGroup* group);
    rostik::CContactGroup* ShownGroup() const { return mp_shownGroup; }
    /// The model's own contact behind a row of the shown group; null when there is none.
    CContactItem* GetGroupContact(int row) const;
    void RemoveGroupRow(int row);
    /// Removes these members from the shown group, and their rows with them.
    void RemoveGroupMembers(const QSet<QByteArray>& uids);
    int GetContactCount() const;

    void SetGroupsModel(CContactGroupsModel* model);
    CContactGroupsModel* GroupsModel() const;

    bool PicturesSupported() const { return m_picturesSupported; }
    bool IsUpdating() const { return m_updating; }
    const QString& PhoneSerial() const { return m_phoneSerial; }

signals:
    void progressBegin(qint32 a_iTotalProgress, QString a_strLabel);
    void progressStep(qint32 a_iCurrentProgress);
    void progressEnd(QString a_strStatusMsg);
    void AddToTempFiles(QString strTempFile);

public slots:
    void phoneSelected(QString strImei);
    void onProgress(int iOperationID, int iProgress);
    void onContactsEnumerated(quint32 dwErrorCode);
    void onContactGroupsEnumerated(quint32 dwErrorCode);
    void onThumbnailSupported(bool bSupported);
    void StartUpdating();
    void FinishUpdating();
    void onFinishUpdating();
    /// Reads one contact again. The new contact when it was not listed yet, else null.
    CContactItem* UpdateContact(CUid& id);
    CContactItem* UpdateContact(phone::CAHandle pHandle, CUid& id);
    void RemoveContact(CUid& id);
    void AddContact(CContactItem* pContact);
    void onUpdateContact(CContactItem* pContact);

private:
    using Column = QString (*)(const CContactItem&);

    const CContactItem* contactAt(const QModelIndex& index) const;
    QVariant displayValue(const CContactItem& contact, int column) const;
    QVariant decoration(const CContactItem* contact) const;
    QPixmap tile(const CContactItem& contact) const;
    int birthdayColumn() const;
    /// Where the contact with this uid stands in the list; -1 when it does not.
    int positionOf(const CUid& id) const;
    /// Forgets where each uid stands, and every picture shown.
    void invalidateIndex();
    /// Deletes a contact that has left the list, with its picture.
    void discard(CContactItem* contact);
    void replaceAt(int position, CContactItem* contact);
    void removeAt(int position);
    /// Adds the contacts from `first` on to the index.
    void indexAppended(int first);
    void takeContacts(QList<CContactItem*>* contacts);
    void dropContactList();
    void onNotified(std::uint32_t reason, const CUid& id);
    void dropRegistration();
    void announceLayout();
    void appendContacts(const QList<CContactItem*>& contacts);
    void addCommitted(const QList<QByteArray>& uids, phone::CAHandle handle);
    void removeCommitted(const QSet<QByteArray>& uids);

    QString m_phoneSerial;
    QList<CContactItem*>* mp_contacts = nullptr;
    SharedContactList m_contactsBeingRead;
    SharedGroupList m_groupsBeingRead;
    QPointer<CContactGroupsModel> mp_groupsModel;
    rostik::CContactGroup* mp_shownGroup = nullptr;
    std::unique_ptr<CAsyncManager> mp_asyncManager;
    int m_pendingOperation = 0;
    int m_latestRead = 0;
    std::optional<phone::ContentConnection> m_readConnection;
    std::optional<phone::ContentConnection> m_notifyConnection;
    phone::Registration m_registration;
    bool m_registered = false;
    bool m_firstRead = true;
    bool m_updating = false;
    bool m_picturesSupported = true;
    QStringList m_columnTitles;
    QList<Column> m_columns;
    int m_defaultVisibleCount = 6;
    QLocale::Language m_language;
    std::unique_ptr<QWidget> mp_tileWidget;
    std::unique_ptr<ContactTileForm> mp_tileForm;
    mutable QHash<QByteArray, int> m_positions;
    mutable bool m_positionsValid = false;
    mutable QCache<const CContactItem*, QPixmap> m_thumbnails;
};

/// A new copy of the contact behind a row, which the caller deletes; null when there is none.
CContactItem* GetContactFromIndex(const QModelIndex& index);
/// Copies of the contacts of every row that are not empty.
QList<CContactItem*> GetAllContacts(QAbstractItemModel* model);
/// Reads one contact; null when the phone does not give it.
CContactItem* ReadContact(phone::CAHandle handle, const CUid& id);
