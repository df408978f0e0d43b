#pragma once

#include "platform/export.h"

#include <QDateTime>
#include <QIcon>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

/// A phone's serial number and a path on that phone.
using StringStringPair = QPair<QString, QString>;

/// A node of the tree that the file dialogs show; by itself, the tree's invisible root.
///
/// Items may be made on any thread. Once in a model's tree they belong to the GUI thread, and what
/// is slow runs as a job that carries copies of what it needs.
class KAVREL_EXPORT CFileFolderItem
{
public:
    enum Flag : unsigned {
        FolderFlag = 0x001, ///< Anything that can have children.
        DriveFlag = 0x002,
        RootFlag = 0x004,
        FileFlag = 0x008,
        ShortcutFlag = 0x010,
        DesktopFlag = 0x020,
        DocumentsFlag = 0x040,
        NetworkFlag = 0x080,
        PhoneFlag = 0x100, ///< A phone itself.
    };

    enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

    /// Those from ExistsRole on are booleans.
    enum Role {
        SortRole = Qt::UserRole,
        PathRole,
        DevicePathRole, ///< StringStringPair; only on a phone.
        PathLengthRole,
        ExistsRole, ///< Without asking a phone; CFileFolderModel::checkExists asks.
        WritableRole,
        CanRenameRole,
        CanDeleteRole,
        CanCreateFolderRole,
        SelectableRole, ///< May be a folder dialog's choice.
        IsFileRole,
        IsFolderRole,
        IsDriveRole,
        IsShortcutRole,
        IsDesktopRole,
        IsDocumentsRole,
        IsNetworkRole,
        IsPhoneRole,
    };

    using Pointer = std::unique_ptr<CFileFolderItem>;
    using List = std::vector<Pointer>;
    /// Empty when the folder could not be read.
    using Listing = std::optional<List>;
    using Lister = std::function<Listing(std::stop_token)>;
    using PictureReader = std::function<QImage()>;
    /// Something slow that may run on any thread, and answers whether it succeeded.
    using Task = std::function<bool(std::stop_token)>;
    /// Makes an item, not yet inserted, on any thread; null on failure.
    using Maker = std::function<Pointer(std::stop_token)>;
    /// Reads a file on any thread; empty on failure.
    using Reader = std::function<std::optional<QByteArray>(std::stop_token)>;

    explicit CFileFolderItem(unsigned flags);
    virtual ~CFileFolderItem();
    Q_DISABLE_COPY_MOVE(CFileFolderItem)

    virtual QVariant data(int column, int role) const;
    virtual bool isWritable() const { return false; }
    /// What is known without waiting.
    virtual bool exists() const { return true; }
    /// Asks whether the object is still there.
    virtual Task existenceCheck() const;
    /// May be true before the children are listed.
    virtual bool hasChildren() const { return !m_children.empty(); }
    virtual QString path() const { return {}; }
    virtual QString linkTarget() const { return {}; }

    /// A function that lists this folder on any thread.
    virtual Lister lister(bool foldersOnly) const;
    /// A child that exists although the listing lacks it, such as a hidden one; not yet inserted.
    virtual Pointer unlistedChild(const QString& name, bool foldersOnly) const;

    /// A function that reads the item's own picture on any thread; empty if it cannot have one.
    virtual PictureReader pictureReader() const { return {}; }
    /// Makes the item's own icon from what that function gave, which may be null.
    virtual void extractIcon(const QImage& picture);

    /// Makes the sub-folder and its item.
    virtual Maker createNewFolder(const QString& name, bool foldersOnly) const;
    /// Empty when the name is unchanged. On success, `takeNewName` follows.
    virtual Task rename(const QString& newName) const;
    virtual void takeNewName(const QString& newName);
    /// The deletion, which also succeeds when the object is already gone.
    virtual Task deleteItem(bool toRecycleBin) const;
    virtual void updateModifiedTime() {}
    /// Of a file in this folder.
    virtual Reader downloadChild(const QString& fileName) const;
    virtual Task uploadChild(const QString& fileName, const QByteArray& data) const;

    CFileFolderItem* parentItem() const { return m_parent; }
    /// Null when there is no such row.
    CFileFolderItem* child(int row) const;
    int childCount() const { return int(m_children.size()); }
    /// -1 without a parent.
    int row() const { return m_row; }
    /// The child of exactly that name, else the first whose name differs only in case.
    CFileFolderItem* findChild(const QString& name) const;

    CFileFolderItem* appendChild(Pointer child);
    /// Takes the folder's listing, which makes it explored.
    void setChildren(List children);
    /// Makes it explored, but without children, since they could not be read.
    void setUnreadable();
    bool isUnreadable() const { return m_unreadable; }
    /// Deletes the child.
    void removeChild(int row);
    /// Deletes all children and makes the folder unexplored.
    void clearChildren();
    bool isExplored() const { return m_explored; }

    unsigned itemFlags() const { return m_flags; }
    bool hasAny(unsigned flags) const { return m_flags & flags; }
    /// The name in paths, which for a drive or a phone is not the one shown.
    const QString& matchName() const { return m_name.isEmpty() ? m_displayName : m_name; }
    /// In bytes.
    qint64 size() const { return m_size; }
    /// Of a plain file: what follows the last dot, or the whole name.
    QString extension() const;
    QIcon genericIcon() const;

    /// True for the first call only, so that the item's picture is read once.
    bool claimIconRequest() { return !std::exchange(m_iconRequested, true); }

protected:
    unsigned m_flags;
    QString m_displayName;
    /// Empty when it is the display name.
    QString m_name;
    qint64 m_size = 0;
    qint64 m_sizeKB = 0;
    QString m_typeText;
    QDateTime m_modified;
    QIcon m_icon;

private:
    QVariant displayValue(int column) const;
    QVariant sortValue(int column) const;

    List m_children;
    CFileFolderItem* m_parent = nullptr;
    int m_row = -1;
    bool m_explored = false;
    bool m_unreadable = false;
    bool m_iconRequested = false;
};
