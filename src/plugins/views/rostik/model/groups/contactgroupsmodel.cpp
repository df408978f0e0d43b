/*
 * Presents a phone's contact groups as a flat, one-column list: row 0 stands for all contacts, the
 * last row adds a group, and the rows between are real groups. Each row is backed by a
 * CContactGroup in mp_groups, which the model owns and frees. Activating row 0 or a group points
 * the linked contacts model at it, while the last row inserts a group that stays in memory until
 * setData saves it. Saving and deleting use m_phoneId, so phoneSelected has to run before them.
 */
#include "rostik/model/groups/contactgroupsmodel.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/services/corbane.h"
#include "corbane/services/texts.h"
#include "phone/api/codes.h"
#include "rostik/common/helpers.h"
#include "rostik/model/list/contactsmodel.h"

#include <QCoreApplication>
#include <QIcon>

using rostik::CContactGroup;

namespace {

using rostik::errorText;

constexpr int kPlainFontHint = 0xF0000001;
constexpr int kCurrentFontHint = 0xF0000002;
constexpr int kNewGroupFontHint = 0xF0000003;

constexpr std::uint32_t kSaved = 0;
constexpr std::uint32_t kSavedWithoutUid = 4;

const char kAllContactsIcon[] = ":/Rostik/Resources/ContactEditor.png";
const char kGroupIcon[] = ":/CorvixThemes/CorvixTheme/icons/group.png";
const char kNewGroupIcon[] =
    ":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/but_addfolder_12.png";

} // namespace

CContactGroupsModel::CContactGroupsModel(QWidget* parent)
    : QAbstractItemModel(parent)
    , mp_messageParent(parent)
{
    const QString language = CCorbane::GetLanguage();
    // Read once here, so a language change during the model's life goes unnoticed. In these
    // languages the last row does not get its special font.
    m_chinese = language == u"chi-tc" || language == u"chi-sc" || language == u"chi-hk";
}

CContactGroupsModel::~CContactGroupsModel()
{
    deleteGroupList();
}

// Frees the groups and then the list that held them. mp_groups is null afterwards, which rowCount
// and GroupAt treat as an empty model, so a second call does nothing.
void CContactGroupsModel::deleteGroupList()
{
    if (mp_groups)
        qDeleteAll(*mp_groups);
    delete std::exchange(mp_groups, nullptr);
}

// Makes an index without checking it against the list; GroupAt does the range check when the index
// is used. index(0, 0) is therefore valid even while no list is loaded, and ActivateRow accepts
// it.
QModelIndex CContactGroupsModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex CContactGroupsModel::parent(const QModelIndex&) const
{
    return {};
}

// Counts the first and last rows too, so three groups give 5. Without a list it is 0, and loops
// that stop at rowCount() - 1 do not run.
int CContactGroupsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mp_groups ? 0 : int(mp_groups->size());
}

int CContactGroupsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Gives null for a row outside the list, such as the -1 that realGroupRow returns for an unknown
// name. The group still belongs to mp_groups, so the pointer must not be kept past its deletion or
// a change of list.
CContactGroup* CContactGroupsModel::GroupAt(int row) const
{
    if (!mp_groups || row < 0 || row >= mp_groups->size())
        return nullptr;
    return mp_groups->at(row);
}

void CContactGroupsModel::SetContactsModel(CContactsModel* model)
{
    mp_contactsModel = model;
}

CContactsModel* CContactGroupsModel::ContactsModel() const
{
    return mp_contactsModel;
}

QVariant CContactGroupsModel::data(const QModelIndex& index, int role) const
{
    const CContactGroup* group = index.isValid() ? GroupAt(index.row()) : nullptr;
    if (!group)
        return {};
    const int row = index.row();
    const bool first = row == 0;
    const bool last = row == rowCount() - 1;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row);
    case Qt::ToolTipRole:
        return corbane::plainToolTip(displayText(row)); // a name from the phone is no markup
    // The bare name, without the number that DisplayRole appends, so that it can be edited and
    // used to look the group up.
    case Qt::EditRole:
        return group->GetName();
    case Qt::DecorationRole:
        return QIcon(QString::fromLatin1(first  ? kAllContactsIcon
                                         : last ? kNewGroupIcon
                                                : kGroupIcon));
    case Qt::UserRole: // the delegate paints the row that contacts are dragged over
        return m_highlightIndex.isValid() && index == m_highlightIndex;
    case Qt::FontRole:
        if (row == m_currentRow)
            return rostik::styleFont(kCurrentFontHint);
        if (last && !m_chinese)
            return rostik::styleFont(kNewGroupFontHint);
        return rostik::styleFont(kPlainFontHint);
    default:
        return {};
    }
}

// Builds for example "Friends 3" for a group with three members. The row must be one that GroupAt
// accepts, because the result is not checked here; data does that before it calls.
QString CContactGroupsModel::displayText(int row) const
{
    const CContactGroup* group = GroupAt(row);
    if (row == rowCount() - 1)
        return group->GetName();
    if (row == 0) {
        if (!mp_contactsModel)
            return group->GetName();
        return group->GetName() + u' ' + QString::number(mp_contactsModel->GetContactCount());
    }
    return group->GetName() + u' ' + QString::number(group->GetMemberCount());
}

Qt::ItemFlags CContactGroupsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // The last row stays enabled, so a click on it still arrives, but it cannot be selected.
    if (index.row() != rowCount() - 1)
        flags |= Qt::ItemIsSelectable;
    if (IsGroupRow(index))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CContactGroupsModel::IsGroupRow(const QModelIndex& index) const
{
    return index.isValid() && index.row() > 0 && index.row() < rowCount() - 1;
}

// Returns the row of a newly created group and 0 in the other cases, so a caller can take 1 or
// more as the sign to open the name editor. Row 0 and the real groups return early; the rest is
// about adding a group.
int CContactGroupsModel::ActivateRow(const QModelIndex& index)
{
    if (index.isValid() && index.row() == 0) {
        m_currentRow = 0;
        if (mp_contactsModel)
            mp_contactsModel->SetGroup(nullptr);
        return 0;
    }
    if (IsGroupRow(index)) {
        m_currentRow = index.row();
        if (mp_contactsModel)
            mp_contactsModel->SetGroup(GroupAt(index.row()));
        return 0;
    }
    if (IsGroupLimitReached()) {
        warn(errorText("Device memory is full. You have to delete some items before you can save "
                       "this one."));
        return 0;
    }
    if (rowCount() < 1)
        return 0;
    createGroup();
    return m_currentRow;
}

// Tries 1, 2, 3 and so on until a name is free: with "Group 1" and "Group 3" taken, it returns
// "Group 2".
QString CContactGroupsModel::newGroupName() const
{
    for (int number = 1;; ++number) {
        const QString name = QCoreApplication::translate("Menu text", "Group %1").arg(number);
        if (!NameExists(name))
            return name;
    }
}

// The group takes the place of the last row and pushes that row down: with 5 rows it becomes row 4
// and the adding row becomes 5. SetNew marks it so that setData saves it even under the proposed
// name.
void CContactGroupsModel::createGroup()
{
    auto* group = new CContactGroup(newGroupName());
    group->SetNew(true);
    const int row = rowCount() - 1;
    beginInsertRows({}, row, row);
    mp_groups->insert(row, group);
    endInsertRows();
    m_currentRow = row;
}

bool CContactGroupsModel::NameExists(const QString& name) const
{
    for (int row = 0; row < rowCount() - 1; ++row) {
        if (GroupAt(row)->GetName() == name)
            return true;
    }
    return false;
}

bool CContactGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CContactGroup* group = index.isValid() ? GroupAt(index.row()) : nullptr;
    if (!group || role != Qt::EditRole)
        return false;
    const QString name = value.toString().trimmed();
    if (name.isEmpty()) {
        emit InvalidGroup(index);
        return false;
    }
    // An unchanged name needs no save, except for a new group, which the phone does not have yet.
    if (name == group->GetName() && !group->IsNew())
        return true;
    if (CCommonFileDialog::ContainsIllegalCharacters(name)) {
        warn(errorText("Cannot rename group to '%1'.\nA group name cannot contain the following "
                       "characters:\n%2")
                 .arg(name, uR"(\ / : * ? < > |)"_qs));
        emit InvalidGroup(index);
        return false;
    }
    // A new group that keeps its proposed name would find itself in NameExists, hence the first
    // test. Changing "friends" to "Friends" passes, as the comparison is case-sensitive.
    if (name != group->GetName() && NameExists(name)) {
        warn(errorText("Cannot rename group to '%1'.\nA group with the name you specified already "
                       "exists.")
                 .arg(name));
        emit InvalidGroup(index);
        return false;
    }

    // Save works on the group as it stands, so the new name goes in first and the old one is kept
    // for the fallback at the end.
    const QString oldName = group->GetName();
    group->SetName(name);
    const std::uint32_t result = group->Save(m_phoneId);
    const phone::Code code = phone::toCode(result);
    if (result == kSaved) {
        emit dataChanged(index, index);
        return true;
    }
    if (result == kSavedWithoutUid) {
        rereadPhone();
        return true;
    }
    if (code == phone::ESARV_CONNECTION_LOST || code == phone::ESARV_NOT_SUPPORTED_DEVICE) {
        emit ContactGroupSavingError();
        return false;
    }
    if (code == phone::ESARV_MEMORY_FULL) {
        // rowCount() still includes the new group that did not fit. With 12 rows there are 10
        // groups, of which 9 fitted, so the limit becomes 9. After the removal 11 rows remain, and
        // IsGroupLimitReached finds 11 - 2 >= 9.
        m_groupLimit = rowCount() - 3;
        RemoveNewGroup(index);
        emit ContactGroupNumberExceeded();
        return false;
    }
    group->SetName(oldName);
    emit ContactGroupSavingError();
    return false;
}

// Also serves Sort, which passes the list already held. The comparison with the previous pointer
// keeps that list from being deleted while it is still in use.
void CContactGroupsModel::SetContactGroupList(QList<CContactGroup*>* pGroupList)
{
    QList<CContactGroup*>* previous = mp_groups;
    beginResetModel();
    mp_groups = pGroupList;
    if (previous != pGroupList && previous) {
        qDeleteAll(*previous);
        delete previous;
    }
    if (mp_groups && mp_groups->size() > 2) {
        // The first and last entries stay out of the sort, so the special rows keep their places.
        // Lowercase copies are compared, which puts "anna" before "Bob".
        std::sort(mp_groups->begin() + 1, mp_groups->end() - 1,
                  [](const CContactGroup* a, const CContactGroup* b) {
                      return a->GetName().toLower() < b->GetName().toLower();
                  });
    }
    endResetModel();
    emit ContactGroupsEnumerated();
}

void CContactGroupsModel::Sort()
{
    if (mp_groups)
        SetContactGroupList(mp_groups);
}

// Stores the phone that later saves go to. A non-empty id leaves the present rows until
// SetContactGroupList brings others; an empty id drops them at once.
void CContactGroupsModel::phoneSelected(QString strImei)
{
    m_phoneId = strImei;
    m_currentRow = 0;
    if (!strImei.isEmpty())
        return;
    // The contacts model lets go of its group before the group goes.
    if (mp_contactsModel)
        mp_contactsModel->SetGroup(nullptr);
    beginResetModel();
    deleteGroupList();
    endResetModel();
}

// Starts at row 1, unlike NameExists, so the row for all contacts is not taken for a group of that
// name.
int CContactGroupsModel::realGroupRow(const QString& name) const
{
    for (int row = 1; row < rowCount() - 1; ++row) {
        if (GroupAt(row)->GetName() == name)
            return row;
    }
    return -1;
}

void CContactGroupsModel::AddToGroup(QString strGroupName, QList<CContactItem*> contactList)
{
    CContactGroup* group = GroupAt(realGroupRow(strGroupName));
    if (group) {
        for (const CContactItem* contact : contactList) {
            if (contact->HasUid() && !group->Contains(contact->uid())) {
                group->AddMember(std::make_unique<CUid>(contact->uid()),
                                 CContactGroup::memberDataOf(contact->uid()));
            }
        }
    }
    const int count = int(contactList.size());
    qDeleteAll(contactList);
    // The copies are freed by now even if no group has that name, so the caller must not touch
    // them after the call.
    if (!group)
        return;
    // After a failed save the group in memory has members that were not saved, so the phone is
    // read again.
    if (!saveMembers(*group, count,
                     "The contact could not be added to group due to errors. Retry later.",
                     "The contacts could not be added to group due to errors. Retry later."))
        rereadPhone();
}

void CContactGroupsModel::AddToGroup(QModelIndex index, QStringList strIds)
{
    CContactGroup* group = IsGroupRow(index) ? GroupAt(index.row()) : nullptr;
    if (!group)
        return;
    int added = 0;
    for (const QString& text : strIds) {
        // Text that is no valid hex id, an empty id and a contact already in the group are passed
        // over. If that leaves nothing to add, no save takes place.
        CUid id;
        if (!id.fromHexString(text) || id.length() == 0 || group->Contains(id))
            continue;
        group->AddMember(std::make_unique<CUid>(id), CContactGroup::memberDataOf(id));
        ++added;
    }
    if (added == 0)
        return;
    if (!saveMembers(*group, int(strIds.size()),
                     "The contact could not be added to group due to errors. Retry later.",
                     "The contacts could not be added to group due to errors. Retry later."))
        rereadPhone();
}

void CContactGroupsModel::RemoveFromGroup(const QString& groupName, QList<CContactItem*> contacts)
{
    CContactGroup* group = GroupAt(realGroupRow(groupName));
    if (group) {
        // The ids are gathered as bytes before the contacts are deleted, and only those the group
        // really contains.
        QSet<QByteArray> uids;
        for (const CContactItem* contact : contacts) {
            if (group->Contains(contact->uid()))
                uids.insert(contact->uid().bytes());
        }
        // Rows that the contacts model shows for the group go with their members.
        if (mp_contactsModel && mp_contactsModel->ShownGroup() == group)
            mp_contactsModel->RemoveGroupMembers(uids);
        else
            group->RemoveMembers(uids);
    }
    const int count = int(contacts.size());
    qDeleteAll(contacts);
    if (group)
        saveMembers(*group, count,
                    "The contact could not be removed from group due to errors. Retry later.",
                    "The contacts could not be removed from group due to errors. Retry later.");
}

// Saves the group and, on failure, warns with the singular or plural text. The count is that of
// the contacts passed in, not of those that changed the group.
bool CContactGroupsModel::saveMembers(CContactGroup& group, int count, const char* one,
                                      const char* more)
{
    if (group.Save(m_phoneId) == kSaved)
        return true;
    warn(errorText(count == 1 ? one : more));
    return false;
}

void CContactGroupsModel::RemoveContactFromGroups(const CUid& id)
{
    RemoveContactsFromGroups({id.bytes()});
}

void CContactGroupsModel::RemoveContactsFromGroups(const QSet<QByteArray>& uids)
{
    for (int row = 1; row < rowCount() - 1; ++row)
        GroupAt(row)->RemoveMembers(uids);
}

bool CContactGroupsModel::IsContactInAnyGroup(CContactItem* contact) const
{
    if (!contact)
        return false;
    for (int row = 1; row < rowCount() - 1; ++row) {
        if (GroupAt(row)->Contains(contact->uid()))
            return true;
    }
    return false;
}

bool CContactGroupsModel::HasRecipients(const QModelIndex& index, bool* hasEmail) const
{
    if (hasEmail)
        *hasEmail = false;
    if (!mp_contactsModel || !IsGroupRow(index))
        return false;
    // Looks at the contacts model, not at the group under the index, so that group must be the one
    // shown. The loop runs to the end because it answers two questions, and the copies are freed
    // here.
    const QList<CContactItem*> contacts = GetAllContacts(mp_contactsModel);
    bool hasNumber = false;
    for (const CContactItem* contact : contacts) {
        hasNumber = hasNumber || !contact->GetPreferredMobile().isEmpty();
        if (hasEmail && !contact->GetPreferredEmail().isEmpty())
            *hasEmail = true;
    }
    qDeleteAll(contacts);
    return hasNumber;
}

// The old row is announced while it is still the highlighted one. CContactsSubnavigation ignores
// dataChanged as long as the highlight is on row 1 or below, so dragging over groups does not move
// its selection.
void CContactGroupsModel::SetHighlightIndex(const QModelIndex& index)
{
    const QModelIndex old = m_highlightIndex;
    if (old.isValid())
        emit dataChanged(old, old);
    m_highlightIndex = index;
    if (index.isValid())
        emit dataChanged(index, index);
}

// A limit of 0 means that none has been met; setData sets it when the phone reports full memory.
bool CContactGroupsModel::IsGroupLimitReached() const
{
    return m_groupLimit >= 1 && rowCount() - 2 >= m_groupLimit;
}

void CContactGroupsModel::RemoveNewGroup(const QModelIndex& index)
{
    if (!IsGroupRow(index) || !GroupAt(index.row())->IsNew())
        return;
    beginRemoveRows({}, index.row(), index.row());
    delete mp_groups->takeAt(index.row());
    endRemoveRows();
}

// Deletes on the phone first; if that fails, the list and the contacts model stay as they were.
bool CContactGroupsModel::DeleteGroup(const QModelIndex& index)
{
    if (!mp_groups || !IsGroupRow(index))
        return false;
    CContactGroup* group = GroupAt(index.row());
    if (!group->Delete(m_phoneId))
        return false;
    // The contacts model may be showing this group: let it show all contacts before it goes.
    if (mp_contactsModel && mp_contactsModel->ShownGroup() == group)
        mp_contactsModel->SetGroup(nullptr);
    if (m_currentRow == index.row())
        m_currentRow = 0;
    beginRemoveRows({}, index.row(), index.row());
    delete mp_groups->takeAt(index.row());
    endRemoveRows();
    return true;
}

QStringList CContactGroupsModel::GetGroups() const
{
    QStringList names;
    for (int row = 1; row < rowCount() - 1; ++row)
        names.append(GroupAt(row)->GetName());
    return names;
}

void CContactGroupsModel::warn(const QString& text) const
{
    CCommonMessageBox::warning(mp_messageParent,
                               QCoreApplication::translate("Messagebox title", "Contacts"), text,
                               CCommonMessageBox::Ok);
}

// Selects the same phone again in the contacts model, and does nothing without one.
void CContactGroupsModel::rereadPhone()
{
    if (mp_contactsModel)
        mp_contactsModel->phoneSelected(m_phoneId);
}
