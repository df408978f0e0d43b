#include "corbane/filedialogs/tree/filefolderitem.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/iconprovider.h"
#include "platform/regional.h"

#include <QLocale>

namespace {

using Item = CFileFolderItem;

constexpr unsigned kFixedPlaces =
    Item::DriveFlag | Item::RootFlag | Item::DesktopFlag | Item::DocumentsFlag | Item::NetworkFlag;

/// The roles that the flags alone answer.
struct FlagRole
{
    int role;
    unsigned flags;
    bool answerWhenSet;
};

constexpr FlagRole kFlagRoles[] = {
    {Item::CanRenameRole, kFixedPlaces, false},
    {Item::CanDeleteRole, kFixedPlaces | Item::PhoneFlag, false},
    {Item::CanCreateFolderRole,
     Item::RootFlag | Item::NetworkFlag | Item::PhoneFlag | Item::ShortcutFlag, false},
    {Item::IsFileRole, Item::FileFlag, true},
    {Item::IsFolderRole, Item::FolderFlag, true},
    {Item::IsDriveRole, Item::DriveFlag, true},
    {Item::IsShortcutRole, Item::ShortcutFlag, true},
    {Item::IsDesktopRole, Item::DesktopFlag, true},
    {Item::IsDocumentsRole, Item::DocumentsFlag, true},
    {Item::IsNetworkRole, Item::NetworkFlag, true},
    {Item::IsPhoneRole, Item::PhoneFlag, true},
};

} // namespace

CFileFolderItem::CFileFolderItem(unsigned flags)
    : m_flags(flags)
{}

CFileFolderItem::~CFileFolderItem() = default;

QVariant CFileFolderItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayValue(column);
    case Qt::DecorationRole:
        if (column != NameColumn)
            return {};
        return m_icon.isNull() ? genericIcon() : m_icon;
    case Qt::EditRole:
        return column == NameColumn ? m_displayName : QVariant();
    case SortRole:
        return sortValue(column);
    case PathRole:
        return path();
    case PathLengthRole:
        return int(path().size());
    case ExistsRole:
        return exists();
    case WritableRole:
        return isWritable();
    case SelectableRole:
        return false;
    }
    for (const FlagRole& entry : kFlagRoles) {
        if (entry.role == role)
            return hasAny(entry.flags) == entry.answerWhenSet;
    }
    return {};
}

CFileFolderItem::Lister CFileFolderItem::lister(bool) const
{
    return [](std::stop_token) { return Listing(List()); };
}

CFileFolderItem::Pointer CFileFolderItem::unlistedChild(const QString&, bool) const
{
    return nullptr;
}

void CFileFolderItem::extractIcon(const QImage&) {}

CFileFolderItem::Task CFileFolderItem::existenceCheck() const
{
    return [answer = exists()](std::stop_token) { return answer; };
}

CFileFolderItem::Maker CFileFolderItem::createNewFolder(const QString&, bool) const
{
    return [](std::stop_token) { return Pointer(); };
}

CFileFolderItem::Task CFileFolderItem::rename(const QString&) const
{
    return [](std::stop_token) { return false; };
}

void CFileFolderItem::takeNewName(const QString& newName)
{
    m_displayName = newName;
}

CFileFolderItem::Task CFileFolderItem::deleteItem(bool) const
{
    return [](std::stop_token) { return false; };
}

CFileFolderItem::Reader CFileFolderItem::downloadChild(const QString&) const
{
    return [](std::stop_token) { return std::optional<QByteArray>(); };
}

CFileFolderItem::Task CFileFolderItem::uploadChild(const QString&, const QByteArray&) const
{
    return [](std::stop_token) { return false; };
}

CFileFolderItem* CFileFolderItem::child(int row) const
{
    return row >= 0 && row < childCount() ? m_children[row].get() : nullptr;
}

CFileFolderItem* CFileFolderItem::findChild(const QString& name) const
{
    CFileFolderItem* similar = nullptr;
    for (const Pointer& child : m_children) {
        if (child->matchName() == name)
            return child.get();
        if (!similar && child->matchName().compare(name, Qt::CaseInsensitive) == 0)
            similar = child.get();
    }
    return similar;
}

CFileFolderItem* CFileFolderItem::appendChild(Pointer child)
{
    child->m_parent = this;
    child->m_row = childCount();
    return m_children.emplace_back(std::move(child)).get();
}

void CFileFolderItem::setChildren(List children)
{
    m_children.clear();
    for (Pointer& child : children)
        appendChild(std::move(child));
    m_explored = true;
    m_unreadable = false;
}

void CFileFolderItem::setUnreadable()
{
    setChildren({});
    m_unreadable = true;
}

void CFileFolderItem::removeChild(int row)
{
    m_children.erase(m_children.begin() + row);
    for (; row < childCount(); ++row)
        m_children[row]->m_row = row;
}

void CFileFolderItem::clearChildren()
{
    m_children.clear();
    m_explored = false;
    m_unreadable = false;
}

QString CFileFolderItem::extension() const
{
    if (m_flags != FileFlag)
        return {};
    return m_displayName.sliced(m_displayName.lastIndexOf(u'.') + 1);
}

QIcon CFileFolderItem::genericIcon() const
{
    return CIconProvider::shared().icon(m_flags, extension());
}

QVariant CFileFolderItem::displayValue(int column) const
{
    using namespace platform::regional;
    switch (column) {
    case NameColumn:
        return m_displayName;
    case SizeColumn:
        return hasAny(FileFlag) ? corbane::filetexts::kKilobytes().arg(m_sizeKB) : QString();
    case TypeColumn:
        return m_typeText;
    case DateColumn:
        if (m_modified.isNull())
            return QString();
        return QLocale().toString(m_modified, shortDateFormat() + u' ' + shortTimeFormat());
    default:
        return {};
    }
}

QVariant CFileFolderItem::sortValue(int column) const
{
    switch (column) {
    case NameColumn:
        return matchName();
    case SizeColumn:
        return m_sizeKB;
    case TypeColumn:
        return m_typeText;
    case DateColumn:
        return m_modified;
    default:
        return {};
    }
}
