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
#include <QLayout>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kThumbnailCacheSize = 400;
constexpr QSize kTilePictureSize(55, 66);

const char kContactIcon[] = ":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/but_contact_16.png";
const char kPlaceholderPicture[] = ":/ContactEditor/Resources/zq11793.png";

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
    // The parent may be partly gone already; what ends now is not news to it.
    blockSignals(true);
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
    // The form is never shown, so nothing lays it out before its labels are measured below.
    form.frame->layout()->activate();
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
    emit progressEnd(QString::fromLatin1(kStatusGroupChosen));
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

void CContactsModel::RemoveGroupMembers(const QSet<QByteArray>& uids)
{
    if (!mp_shownGroup || uids.isEmpty())
        return;
    beginResetModel();
    mp_shownGroup->RemoveMembers(uids);
    endResetModel();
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
