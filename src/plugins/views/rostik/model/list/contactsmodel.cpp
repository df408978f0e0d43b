#include "rostik/model/list/contactsmodel.h"

#include "corbane/async/asyncmanager.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/filter/listroles.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroup.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/list/contacttileform.h"
#include "rostik/model/phone/aoreadcontacts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kWatchDelayMs = 5000;
constexpr int kThumbnailCacheSize = 400;
constexpr QSize kTilePictureSize(55, 66);

const char kContactIcon[] = ":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/but_contact_16.png";
const char kPlaceholderPicture[] = ":/ContactEditor/Resources/zq11793.png";

// The status words that the plug-in object compares.
const char kReadStarted[] = "Reading contacts started";
const char kAllRead[] = "All contacts read";
const char kReadFailed[] = "Reading contacts failed";
const char kPhoneBusy[] = "ESARV_UI_NOT_IDLE_DEVICE";
const char kNoGroups[] = "ESARV_NOT_SUPPORTED_DEVICE";
const char kGroupChosen[] = "ContactsGroupsRead";

// Failures of a read with a meaning of their own.
constexpr std::uint32_t kUiNotIdle = 0x80700000;
constexpr std::uint32_t kGroupsUnsupported = 0x80100023;
constexpr std::uint32_t kGroupsUnsupportedByDevice = 0x80700506;

QString firstNonEmpty(const QString& general, const QString& home, const QString& business)
{
    return !general.isEmpty() ? general : !home.isEmpty() ? home : business;
}

QString oneLine(QString text)
{
    for (const char16_t lineBreak : {u'\n', u'\r', u'\u2029'})
        text.replace(lineBreak, u' ');
    return text;
}

QString addressText(const CContactItem& c)
{
    return firstNonEmpty(c.GetGeneralAddress().toText(false), c.GetHomeAddress().toText(false),
                         c.GetBusinessAddress().toText(false));
}

struct ColumnDefinition
{
    const char* title;
    QString (*value)(const CContactItem&); ///< Null for the birthday, which is a date.
};

/// The columns after Name and the optional Pronunciation, in order.
const ColumnDefinition kColumns[] = {
    {QT_TRANSLATE_NOOP("Column header text", "Mobile"),
     [](const CContactItem& c) { return c.GetPreferredMobile(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Phone"),
     [](const CContactItem& c) { return c.GetPreferredPhone(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Email"),
     [](const CContactItem& c) { return c.GetPreferredEmail(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Company"),
     [](const CContactItem& c) { return c.GetCompany(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Address"), addressText},
    {QT_TRANSLATE_NOOP("Column header text", "Birthday"), nullptr},
    {QT_TRANSLATE_NOOP("Column header text", "Fax"),
     [](const CContactItem& c) {
         return firstNonEmpty(c.GetGeneralFax(), c.GetHomeFax(), c.GetBusinessFax());
     }},
    {QT_TRANSLATE_NOOP("Column header text", "Job Title"),
     [](const CContactItem& c) { return c.GetJobTitle(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Notes"),
     [](const CContactItem& c) { return oneLine(c.GetNotes()); }},
    {QT_TRANSLATE_NOOP("Column header text", "Push-to-talk"),
     [](const CContactItem& c) { return c.GetPushToTalk(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Share View"),
     [](const CContactItem& c) { return c.GetShareView(); }},
    {QT_TRANSLATE_NOOP("Column header text", "SIP Address"),
     [](const CContactItem& c) { return c.GetSipAddress(); }},
    {QT_TRANSLATE_NOOP("Column header text", "User ID"),
     [](const CContactItem& c) { return c.GetUserId(); }},
    {QT_TRANSLATE_NOOP("Column header text", "Web Address"),
     [](const CContactItem& c) {
         return firstNonEmpty(c.GetGeneralWebAddress(), c.GetHomeWebAddress(),
                              c.GetBusinessWebAddress());
     }},
    {QT_TRANSLATE_NOOP("Column header text", "Video Call"),
     [](const CContactItem& c) {
         return firstNonEmpty(c.GetGeneralVideoCall(), c.GetHomeVideoCall(),
                              c.GetBusinessVideoCall());
     }},
    {QT_TRANSLATE_NOOP("Column header text", "VOIP Address"),
     [](const CContactItem& c) {
         return firstNonEmpty(c.GetGeneralVoipAddress(), c.GetHomeVoipAddress(),
                              c.GetBusinessVoipAddress());
     }},
};

QString elided(const QLabel* label, const QFont& font, const QString& text)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, label->width());
}

} // namespace

CContactsModel::CContactsModel(QObject* parent)
    : QAbstractItemModel(parent)
    , mp_asyncManager(std::make_unique<CAsyncManager>())
    , m_language(QLocale().language())
    , mp_tileWidget(std::make_unique<QWidget>())
    , mp_tileForm(std::make_unique<ContactTileForm>())
    , m_thumbnails(kThumbnailCacheSize)
{
    mp_tileForm->setupUi(mp_tileWidget.get());
    m_columnTitles.append(QCoreApplication::translate("Column header text", "Name"));
    m_columns.append([](const CContactItem& c) { return c.GetDisplayName(); });
    if (m_language == QLocale::Japanese) {
        m_columnTitles.append(QCoreApplication::translate("Label text", "Pronunciation"));
        m_columns.append([](const CContactItem& c) { return c.GetPronunciation(); });
        m_defaultVisibleCount = 7;
    }
    for (const ColumnDefinition& column : kColumns) {
        m_columnTitles.append(QCoreApplication::translate("Column header text", column.title));
        m_columns.append(column.value);
    }
}

CContactsModel::~CContactsModel()
{
    UnregisterNotifications();
    CloseHandle();
    mp_asyncManager.reset(); // cancels and waits for the read
    dropContactList();
}

QModelIndex CContactsModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex CContactsModel::parent(const QModelIndex&) const
{
    return {};
}

int CContactsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !mp_contacts)
        return 0;
    return mp_shownGroup ? mp_shownGroup->GetMemberCount() : int(mp_contacts->size());
}

int CContactsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnTitles.size());
}

int CContactsModel::birthdayColumn() const
{
    return int(m_columns.indexOf(nullptr));
}

QVariant CContactsModel::headerData(int section, Qt::Orientation, int role) const
{
    if (section < 0 || section >= m_columnTitles.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columnTitles[section];
    case ColumnTypeRole:
        return section == birthdayColumn() ? int(CFilterModel::GroupingDate)
                                           : int(CFilterModel::GroupingText);
    case DefaultColumnRole:
        return section < m_defaultVisibleCount ? 1 : 0;
    case ColumnFlagsRole:
        return section == 0 ? QVariant(int(COLUMN_THUMBNAIL)) : QVariant();
    default:
        return {};
    }
}

const CContactItem* CContactsModel::contactAt(const QModelIndex& index) const
{
    if (!index.isValid() || !mp_contacts || index.row() >= mp_contacts->size())
        return nullptr;
    if (mp_shownGroup)
        return GetGroupContact(index.row());
    return mp_contacts->at(index.row());
}

QVariant CContactsModel::displayValue(const CContactItem& contact, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    if (const Column value = m_columns[column])
        return value(contact);
    return contact.GetBirthday().toDateTime();
}

QVariant CContactsModel::decoration(const CContactItem* contact) const
{
    if (contact && !contact->IsEmpty()) {
        if (const QPixmap* cached = m_thumbnails.object(contact))
            return QIcon(*cached);
        const QPixmap picture = contact->GetThumbnail();
        if (!picture.isNull()) {
            m_thumbnails.insert(contact, new QPixmap(picture));
            return QIcon(picture);
        }
    }
    return QIcon(QString::fromLatin1(kContactIcon));
}

QVariant CContactsModel::data(const QModelIndex& index, int role) const
{
    const CContactItem* contact = contactAt(index);
    switch (role) {
    case Qt::DisplayRole:
    case SortValueRole:
        if (!contact || contact->IsEmpty())
            return {};
        return displayValue(*contact, index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? decoration(contact) : QVariant();
    case TilePixmapRole:
        if (!contact || contact->IsEmpty())
            return {};
        return tile(*contact);
    case kContactPointerRole:
        if (!contact)
            return {};
        return QVariant::fromValue(static_cast<void*>(const_cast<CContactItem*>(contact)));
    default:
        return {};
    }
}

QPixmap CContactsModel::tile(const CContactItem& contact) const
{
    QPixmap picture = contact.GetThumbnail();
    if (picture.isNull())
        picture.load(QString::fromLatin1(kPlaceholderPicture));
    ContactTileForm& form = *mp_tileForm;
    form.labelImage->setPixmap(
        picture.scaled(kTilePictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    form.labelName->setText(
        elided(form.labelName, form.labelName->font(), contact.GetDisplayName()));

    const QFont font = form.labelMobile->font();
    const int first = m_columnTitles.size() - int(std::size(kColumns)); // the Mobile column
    const std::pair<QLabel*, QString> lines[] = {{form.labelMobile, contact.GetPreferredMobile()},
                                                 {form.labelPhone, contact.GetPreferredPhone()},
                                                 {form.labelEmail, contact.GetPreferredEmail()}};
    for (int line = 0; line < 3; ++line) {
        const auto& [label, value] = lines[line];
        label->setText(elided(label, font, m_columnTitles[first + line] + u": "_qs + value));
    }

    QPixmap rendered(mp_tileWidget->size());
    mp_tileWidget->render(&rendered, QPoint(), QRegion(),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return rendered;
}

Qt::ItemFlags CContactsModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QStringList CContactsModel::mimeTypes() const
{
    return {u"text/uri-list"_qs};
}

QMimeData* CContactsModel::mimeData(const QModelIndexList& indexes) const
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QString ids = m_phoneSerial + u',';
    for (const QModelIndex& index : indexes) {
        if (index.column() != 0)
            continue;
        const std::unique_ptr<CContactItem> copy(GetContactFromIndex(index));
        if (!copy || copy->IsEmpty())
            continue;
        if (const QString path = copy->WriteTempVCard(); !path.isEmpty()) {
            urls.append(QUrl::fromLocalFile(path));
            emit const_cast<CContactsModel*>(this)->AddToTempFiles(path);
        }
        ids += copy->uid().toHexString() + u',';
    }
    if (!urls.isEmpty()) {
        data->setUrls(urls);
        ids.chop(1);
        data->setData(QString::fromLatin1(kContactsMimeType), ids.toLatin1());
    }
    return data;
}

// Selecting and reading.

void CContactsModel::phoneSelected(QString strImei)
{
    if (m_updating && strImei == m_phoneSerial)
        return;
    if (strImei.isEmpty()) {
        mp_shownGroup = nullptr;
        beginResetModel();
        dropContactList();
        endResetModel();
        emit progressEnd(QString::fromLatin1(kAllRead));
        return;
    }
    if (!m_phoneSerial.isEmpty() && m_phoneSerial != strImei) {
        m_firstRead = true;
        UnregisterNotifications();
        CloseHandle();
        m_phoneSerial.clear();
        mp_shownGroup = nullptr;
    }
    if (m_phoneSerial.isEmpty())
        m_phoneSerial = strImei;
    if (m_pendingOperation)
        mp_asyncManager->cancel(m_pendingOperation);
    StartRefresh();
}

void CContactsModel::StartRefresh()
{
    if (!mp_asyncManager || m_phoneSerial.isEmpty())
        return;
    auto* operation = new CAOReadContacts(mp_asyncManager.get(), 0, m_phoneSerial);
    m_updating = true;
    // A phone that was unplugged and came back has ended the old registration with its handles;
    // the next onFinishUpdating makes a new one.
    dropRegistration();
    if (!m_firstRead) {
        emit progressBegin(100, QString::fromLatin1(kReadStarted));
        connect(operation, &CAsyncOperation::progress, this, &CContactsModel::onProgress);
    }
    m_contactsBeingRead = makeSharedContactList();
    operation->setContactList(m_contactsBeingRead, m_firstRead);
    connect(operation, &CAOReadContacts::ContactsEnumerated, this,
            &CContactsModel::onContactsEnumerated);
    connect(operation, &CAOReadContacts::ThumbnailSupported, this,
            &CContactsModel::onThumbnailSupported);
    m_groupsBeingRead.reset();
    if (mp_groupsModel) {
        m_groupsBeingRead = makeSharedGroupList();
        operation->setGroupList(m_groupsBeingRead);
        connect(operation, &CAOReadContacts::ContactGroupsEnumerated, this,
                &CContactsModel::onContactGroupsEnumerated);
    }
    m_pendingOperation = mp_asyncManager->addOperation(operation);
    mp_asyncManager->scheduleThreads();
}

void CContactsModel::onProgress(int, int iProgress)
{
    emit progressStep(iProgress);
}

void CContactsModel::takeContacts(QList<CContactItem*>* contacts)
{
    QList<CContactItem*>* previous = mp_contacts;
    beginResetModel();
    mp_contacts = contacts;
    invalidateIndex();
    endResetModel();
    announceLayout();
    DeleteContactList(previous);
}

void CContactsModel::announceLayout()
{
    // The proxies expect the two signals in pairs.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void CContactsModel::dropContactList()
{
    DeleteContactList(std::exchange(mp_contacts, nullptr));
    invalidateIndex();
}

void CContactsModel::onContactsEnumerated(quint32 dwErrorCode)
{
    if (!m_groupsBeingRead)
        m_pendingOperation = 0;
    if (dwErrorCode != 0) {
        beginResetModel();
        dropContactList();
        endResetModel();
        m_updating = false;
        m_contactsBeingRead.reset();
        emit progressEnd(QString::fromLatin1(dwErrorCode == kUiNotIdle ? kPhoneBusy : kReadFailed));
        return;
    }
    auto* contacts = new QList<CContactItem*>;
    if (m_contactsBeingRead)
        contacts->swap(*m_contactsBeingRead);
    m_contactsBeingRead.reset();
    takeContacts(contacts);
    if (!m_groupsBeingRead) {
        emit progressEnd(QString::fromLatin1(kAllRead));
        FinishUpdating();
    }
}

void CContactsModel::onContactGroupsEnumerated(quint32 dwErrorCode)
{
    m_pendingOperation = 0;
    const SharedGroupList groups = std::exchange(m_groupsBeingRead, nullptr);
    if (dwErrorCode != 0) {
        m_updating = false;
        if (dwErrorCode == kGroupsUnsupported || dwErrorCode == kGroupsUnsupportedByDevice) {
            emit progressEnd(QString::fromLatin1(kNoGroups));
            FinishUpdating();
        } else {
            emit progressEnd(
                QString::fromLatin1(dwErrorCode == kUiNotIdle ? kPhoneBusy : kReadFailed));
        }
        return;
    }
    if (mp_groupsModel && groups) {
        auto* taken = new QList<rostik::CContactGroup*>;
        taken->swap(*groups);
        mp_groupsModel->SetContactGroupList(taken);
        mp_shownGroup = nullptr;
    }
    emit progressEnd(QString::fromLatin1(kAllRead));
    FinishUpdating();
}

void CContactsModel::onThumbnailSupported(bool bSupported)
{
    m_picturesSupported = bSupported;
}

void CContactsModel::StartUpdating()
{
    m_updating = true;
}

void CContactsModel::FinishUpdating()
{
    if (m_firstRead) {
        m_firstRead = false;
        StartRefresh();
        return;
    }
    m_updating = false;
    QTimer::singleShot(kWatchDelayMs, this, &CContactsModel::onFinishUpdating);
}

// Following the phone.

void CContactsModel::onFinishUpdating()
{
    m_pendingOperation = 0;
    if (m_registered || m_phoneSerial.isEmpty())
        return;
    auto connection = phone::ContentConnection::open(m_phoneSerial, phone::Target::Contacts);
    if (!connection)
        return;
    auto registration = connection->listen(this);
    if (!registration)
        return;
    m_notifyConnection.emplace(std::move(*connection));
    m_registration = std::move(*registration);
    m_registered = true;
}

void CContactsModel::UnregisterNotifications()
{
    dropRegistration();
    m_picturesSupported = true;
}

void CContactsModel::dropRegistration()
{
    m_registration.reset();
    m_notifyConnection.reset();
    m_registered = false;
}

phone::Code CContactsModel::OnCANotify(std::uint32_t reason, std::uint32_t,
                                       const phone::CA_ITEM_ID* item)
{
    // This runs on a thread of the phone's library: only copy, and let the GUI thread act.
    if (reason == phone::CA_REASON_CONNECTION_LOST) {
        QMetaObject::invokeMethod(
            this, [this] { UnregisterNotifications(); }, Qt::QueuedConnection);
        return phone::SARV_OK;
    }
    if (reason == phone::CA_REASON_ENUMERATING || !item)
        return phone::SARV_OK;
    const CUid id(std::int32_t(item->uidLength), item->uid);
    QMetaObject::invokeMethod(
        this, [this, reason, id] { onNotified(reason, id); }, Qt::QueuedConnection);
    return phone::SARV_OK;
}

void CContactsModel::onNotified(std::uint32_t reason, const CUid& id)
{
    if (m_phoneSerial.isEmpty() || m_updating || m_pendingOperation)
        return;
    CUid changed = id;
    if (reason == phone::CA_REASON_ITEM_DELETED)
        RemoveContact(changed);
    else if (reason == phone::CA_REASON_ITEM_ADDED || reason == phone::CA_REASON_ITEM_UPDATED
             || reason == phone::CA_REASON_ITEM_REPLACED)
        UpdateContact(changed);
}

// Single contacts.

phone::CAHandle CContactsModel::GetHandle()
{
    if (!m_readConnection) {
        auto connection = phone::ContentConnection::open(m_phoneSerial, phone::Target::Contacts);
        if (!connection)
            return nullptr;
        m_readConnection.emplace(std::move(*connection));
    }
    return m_readConnection->handle();
}

void CContactsModel::CloseHandle()
{
    m_readConnection.reset();
}

void CContactsModel::CloseHandles()
{
    UnregisterNotifications();
    CloseHandle();
}

void CContactsModel::invalidateIndex()
{
    m_positionsValid = false;
    m_thumbnails.clear();
}

int CContactsModel::positionOf(const CUid& id) const
{
    if (!mp_contacts || id.length() == 0)
        return -1;
    if (!m_positionsValid) {
        m_positions.clear();
        for (int position = int(mp_contacts->size()) - 1; position >= 0; --position)
            m_positions.insert(mp_contacts->at(position)->uid().bytes(), position);
        m_positionsValid = true;
    }
    return m_positions.value(id.bytes(), -1);
}

CContactItem* CContactsModel::UpdateContact(CUid& id)
{
    if (!mp_contacts)
        return nullptr;
    CloseHandle();
    return UpdateContact(GetHandle(), id);
}

CContactItem* CContactsModel::UpdateContact(phone::CAHandle pHandle, CUid& id)
{
    if (!mp_contacts)
        return nullptr;
    const int position = positionOf(id);
    CContactItem* contact = ReadContact(pHandle, id);
    if (!contact)
        return nullptr;
    if (position < 0) {
        const int row = int(mp_contacts->size());
        if (!mp_shownGroup)
            beginInsertRows({}, row, row);
        mp_contacts->append(contact);
        invalidateIndex();
        if (!mp_shownGroup)
            endInsertRows();
        announceLayout();
        return contact;
    }
    delete std::exchange((*mp_contacts)[position], contact);
    invalidateIndex();
    if (!mp_shownGroup)
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
    else
        announceLayout();
    return nullptr;
}

void CContactsModel::RemoveContact(CUid& id)
{
    const int position = positionOf(id);
    if (position < 0)
        return;
    if (mp_shownGroup) {
        // The rows stand for the group's members, so the list is shown anew.
        beginResetModel();
        delete mp_contacts->takeAt(position);
        invalidateIndex();
        endResetModel();
        return;
    }
    beginRemoveRows({}, position, position);
    delete mp_contacts->takeAt(position);
    invalidateIndex();
    endRemoveRows();
}

void CContactsModel::AddContact(CContactItem* pContact)
{
    if (!pContact || !mp_contacts)
        return;
    appendContacts({pContact});
}

void CContactsModel::appendContacts(const QList<CContactItem*>& contacts)
{
    // While a group is shown the rows stand for its members, not for the list.
    const int first = int(mp_contacts->size());
    if (mp_shownGroup)
        beginResetModel();
    else
        beginInsertRows({}, first, first + int(contacts.size()) - 1);
    mp_contacts->append(contacts);
    invalidateIndex();
    if (mp_shownGroup)
        endResetModel();
    else
        endInsertRows();
}

void CContactsModel::onUpdateContact(CContactItem* pContact)
{
    if (!pContact || !mp_contacts)
        return;
    const int position = positionOf(pContact->uid());
    if (position >= 0) {
        delete std::exchange((*mp_contacts)[position], pContact);
        invalidateIndex();
        if (mp_shownGroup)
            announceLayout();
        else
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
        return;
    }
    AddContact(pContact);
    announceLayout();
}

int CContactsModel::HandleIdLIst(const phone::ItemIdList* list, phone::CAHandle handle,
                                 quint32* failure)
{
    const auto items = std::span(list && list->ids ? list->ids : nullptr, list ? list->count : 0);
    int succeeded = 0;
    QList<QByteArray> committed; // in the order of the commit
    for (const phone::CA_ITEM_ID& item : items) {
        if (item.status != 0) {
            if (failure)
                *failure = item.status;
            continue;
        }
        ++succeeded;
        committed.append(phone::uidOf(item));
    }
    if (!mp_contacts)
        return succeeded;
    if (handle)
        addCommitted(committed, handle);
    else
        removeCommitted(QSet<QByteArray>(committed.begin(), committed.end()));
    announceLayout();
    return succeeded;
}

void CContactsModel::addCommitted(const QList<QByteArray>& uids, phone::CAHandle handle)
{
    QList<CContactItem*> added;
    QSet<QByteArray> seen;
    for (const QByteArray& bytes : uids) {
        const CUid id(std::int32_t(bytes.size()), phone::bytesOf(bytes));
        if (positionOf(id) >= 0 || seen.contains(bytes))
            continue;
        seen.insert(bytes);
        if (CContactItem* contact = ReadContact(handle, id))
            added.append(contact);
    }
    if (!added.isEmpty())
        appendContacts(added);
}

void CContactsModel::removeCommitted(const QSet<QByteArray>& uids)
{
    beginResetModel();
    if (mp_groupsModel) {
        for (const QByteArray& bytes : uids)
            mp_groupsModel->RemoveContactFromGroups(
                CUid(std::int32_t(bytes.size()), phone::bytesOf(bytes)));
    }
    // One pass over the list, however many were deleted.
    mp_contacts->removeIf([&](CContactItem* contact) {
        if (!uids.contains(contact->uid().bytes()))
            return false;
        delete contact;
        return true;
    });
    invalidateIndex();
    endResetModel();
}

// Groups.

void CContactsModel::SetGroupsModel(CContactGroupsModel* model)
{
    mp_groupsModel = model;
}

CContactGroupsModel* CContactsModel::GroupsModel() const
{
    return mp_groupsModel;
}

void CContactsModel::SetGroup(rostik::CContactGroup* group)
{
    beginResetModel();
    mp_shownGroup = group;
    endResetModel();
    announceLayout();
    emit progressEnd(QString::fromLatin1(kGroupChosen));
}

CContactItem* CContactsModel::GetGroupContact(int row) const
{
    if (!mp_shownGroup || !mp_contacts)
        return nullptr;
    const CUid* member = mp_shownGroup->GetMember(row);
    if (!member)
        return nullptr;
    const int position = positionOf(*member);
    return position < 0 ? nullptr : mp_contacts->at(position);
}

void CContactsModel::RemoveGroupRow(int row)
{
    if (!mp_shownGroup || row < 0 || row >= mp_shownGroup->GetMemberCount())
        return;
    beginRemoveRows({}, row, row);
    mp_shownGroup->RemoveMember(row);
    endRemoveRows();
}

int CContactsModel::GetContactCount() const
{
    return mp_contacts ? int(mp_contacts->size()) : 0;
}

// Free functions.

CContactItem* GetContactFromIndex(const QModelIndex& index)
{
    const QVariant pointer = index.data(kContactPointerRole);
    if (!pointer.isValid())
        return nullptr;
    const auto* contact = static_cast<const CContactItem*>(pointer.value<void*>());
    return contact ? new CContactItem(*contact) : nullptr;
}

QList<CContactItem*> GetAllContacts(QAbstractItemModel* model)
{
    QList<CContactItem*> contacts;
    if (!model)
        return contacts;
    for (int row = 0; row < model->rowCount(); ++row) {
        CContactItem* copy = GetContactFromIndex(model->index(row, 0));
        if (copy && !copy->IsEmpty())
            contacts.append(copy);
        else
            delete copy;
    }
    return contacts;
}

CContactItem* ReadContact(phone::CAHandle handle, const CUid& id)
{
    if (!handle)
        return nullptr;
    const auto operation = phone::ContentOperation::begin(handle);
    if (!operation)
        return nullptr;
    const phone::CA_ITEM_ID itemId = phone::itemId(id.bytes());
    const auto item = operation->read<phone::CA_DATA_CONTACT>(itemId, phone::kReadCached);
    if (!item)
        return nullptr;
    return new CContactItem(itemId, **item);
}
