/*
 * Presents the manager's folder list as a flat, one-column model and carries name edits through to
 * the phone. Each index holds its `CMessageFolder` pointer, which `FolderAt` reads back for
 * painting, flags and editing. An edit enters at `setData`, which either refuses the name by
 * signal or goes on to rename or create the folder, ending in `commitName`. The model keeps no
 * copy of the list, so the manager has to announce insertions and removals through the Begin and
 * End slots around each change.
 */
#include "tessaly/list/folderlistmodel.h"

#include "corbane/filedialogs/commonfiledialog.h"
#include "corbane/services/corbane.h"
#include "styleapi/corvix.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"

#include <QApplication>
#include <QPainter>

namespace {

/// User folders are drawn this much indented under their root.
constexpr int kUserFolderIndent = 10;
// For these languages the "Add new folder" entry is not set in italics, see `font`.
const QStringList kChineseLanguages{QStringLiteral("chi-tc"), QStringLiteral("chi-sc"),
                                    QStringLiteral("chi-hk")};

QString resource(const char* name)
{
    return QStringLiteral(":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/%1")
        .arg(QLatin1String(name));
}

// Widens the icon with a transparent strip on the side where reading starts. A 16 pixel wide icon
// becomes 26 wide and is drawn at x = 10, or at x = 0 in a right-to-left layout, where the strip
// lies on the right.
QPixmap indentedUserFolderPixmap()
{
    const QPixmap icon(resource("my_folders.png"));
    // Without this a missing picture would give a pixmap of nothing but the indent.
    if (icon.isNull())
        return icon;
    QPixmap pixmap(icon.width() + kUserFolderIndent, icon.height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int left = QApplication::isRightToLeft() ? 0 : kUserFolderIndent;
    painter.drawPixmap(left, 0, icon);
    return pixmap;
}

/// The pictures of the standard folders, by kind.
const char* iconOfKind(int kind)
{
    switch (kind) {
    case CMessageFolder::KindInbox:
        return "inbox.png";
    case CMessageFolder::KindOutbox:
        return "outbox.png";
    case CMessageFolder::KindDrafts:
        return "drafts.png";
    case CMessageFolder::KindArchive:
        return "archive.png";
    case CMessageFolder::KindSent:
        return "sent_items.png";
    case CMessageFolder::KindTemplates:
        return "templates.png";
    default:
        return nullptr;
    }
}

} // namespace

// The pixmap and the language are worked out once here, so a later change of language or layout
// direction does not reach an existing model.
CFolderListModel::CFolderListModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_userFolderPixmap(indentedUserFolderPixmap())
    , m_chinese(kChineseLanguages.contains(CCorbane::GetLanguage()))
{}

// Null is allowed and leaves the model empty. The emphasised folder is forgotten because it
// belonged to the former manager's list.
void CFolderListModel::SetManager(CMessageManager* manager)
{
    beginResetModel();
    mp_manager = manager;
    mp_currentFolder = nullptr;
    endResetModel();
    // `CFolderList` recalculates its height on `dataChanged`, which a reset does not emit. With no
    // folders the index is invalid and nothing is sent.
    UpdateRow(0);
}

void CFolderListModel::UpdateRow(int row)
{
    UpdateIndex(index(row, 0));
}

void CFolderListModel::UpdateIndex(const QModelIndex& index)
{
    if (index.isValid())
        emit dataChanged(index, index);
}

void CFolderListModel::ClearDropHighlights()
{
    if (!mp_manager)
        return;
    const QList<CMessageFolder*>& folders = mp_manager->GetFolders();
    for (int row = 0; row < folders.size(); ++row) {
        // Only rows that were highlighted are reported, which spares the view needless repaints
        // during a drag.
        if (folders.at(row)->IsHighlighted()) {
            folders.at(row)->SetHighlighted(false);
            UpdateRow(row);
        }
    }
}

QModelIndex CFolderListModel::IndexOfFolderId(std::uint32_t id) const
{
    if (!mp_manager)
        return {};
    const QList<CMessageFolder*>& folders = mp_manager->GetFolders();
    for (int row = 0; row < folders.size(); ++row)
        if (folders.at(row)->GetId() == id)
            return index(row, 0);
    return {};
}

void CFolderListModel::DiscardNewFolder(const QModelIndex& index)
{
    CMessageFolder* folder = FolderAt(index);
    // A folder already on the phone is left alone, so this may be called for whatever row is
    // current when an edit is cancelled.
    if (folder && folder->IsNew() && mp_manager)
        mp_manager->RemoveFolder(folder);
}

CMessageFolder* CFolderListModel::FolderAt(const QModelIndex& index) const
{
    // The pointer is the one stored by `index()`, so the index must come from this model and its
    // folder must still exist. An index of a proxy model would be misread here.
    return index.isValid() ? static_cast<CMessageFolder*>(index.internalPointer()) : nullptr;
}

QModelIndex CFolderListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Rows outside the list give an invalid index, on which `UpdateIndex` and `FolderAt` do
    // nothing, so callers such as `UpdateRow(0)` need not check for an empty list.
    if (parent.isValid() || column != 0 || !mp_manager || row < 0
        || row >= mp_manager->GetFolders().size())
        return {};
    return createIndex(row, column, mp_manager->GetFolders().at(row));
}

QModelIndex CFolderListModel::parent(const QModelIndex&) const
{
    return {};
}

int CFolderListModel::rowCount(const QModelIndex& parent) const
{
    // Folders have no children here; a valid parent has to answer 0 or views would see a nested
    // tree.
    return parent.isValid() || !mp_manager ? 0 : int(mp_manager->GetFolders().size());
}

int CFolderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CFolderListModel::data(const QModelIndex& index, int role) const
{
    const CMessageFolder* folder = FolderAt(index);
    if (!folder)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*folder);
    // The editor gets the bare name, as the display text has counts appended that must not end up
    // in the name.
    case Qt::EditRole:
        return folder->GetName();
    case Qt::ToolTipRole:
        if (folder->GetMessageFolderType() == CMessageFolder::KindOutbox
            && folder->GetMessageCount() > 0)
            return QCoreApplication::translate("Tooltip", "There are unsent messages in the outbox",
                                               "Tooltip: There are unsent messages in the outbox");
        return displayText(*folder);
    case Qt::DecorationRole:
        return decoration(*folder);
    case Qt::FontRole:
        return font(*folder);
    // Tells whether the row is highlighted as a drop target.
    case Qt::UserRole:
        return folder->IsHighlighted();
    default:
        return {};
    }
}

QString CFolderListModel::displayText(const CMessageFolder& folder) const
{
    if (folder.IsAddNewFolderItem())
        return folder.GetName();
    // A folder "Family" with 12 messages, 3 of them unread, shows as "Family 12/(3)"; with none
    // unread it shows as "Family 12".
    const int unread = folder.GetUnreadCount();
    if (unread > 0)
        return QStringLiteral("%1 %2/(%3)")
            .arg(folder.GetName())
            .arg(folder.GetMessageCount())
            .arg(unread);
    return QStringLiteral("%1 %2").arg(folder.GetName()).arg(folder.GetMessageCount());
}

QVariant CFolderListModel::decoration(const CMessageFolder& folder) const
{
    if (folder.IsAddNewFolderItem())
        return {};
    const int kind = folder.GetMessageFolderType();
    // Tested before the standard pictures, since `iconOfKind` would answer the plain outbox icon
    // for this kind as well.
    if (kind == CMessageFolder::KindOutbox && folder.GetMessageCount() > 0)
        return QPixmap(resource("icon-warning.png"));
    if (const char* icon = iconOfKind(kind))
        return QPixmap(resource(icon));
    if (kind != CMessageFolder::KindUser)
        return {};
    // Protected user folders get the icon without the indent.
    if (folder.IsProtected())
        return QPixmap(resource("my_folders.png"));
    return m_userFolderPixmap;
}

QVariant CFolderListModel::font(const CMessageFolder& folder) const
{
    if (folder.IsAddNewFolderItem()) {
        if (m_chinese)
            return {};
        return corvix::themeFontOr(*QApplication::style(), corvix::SH_ItalicFont);
    }
    // Bold marks both the folder set by `SetCurrentFolder` and any with unread messages. The
    // folder is compared by address, not by name or id.
    if (&folder == mp_currentFolder || folder.GetUnreadCount() > 0)
        return corvix::themeFontOr(*QApplication::style(), corvix::SH_BoldFont);
    return {};
}

Qt::ItemFlags CFolderListModel::flags(const QModelIndex& index) const
{
    const CMessageFolder* folder = FolderAt(index);
    // Rows are never selectable, in keeping with a list that works with its current index. Only
    // deletable folders can be renamed.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (folder && folder->IsDeletable() && !folder->IsAddNewFolderItem())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CFolderListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CMessageFolder* folder = FolderAt(index);
    if (!folder || role != Qt::EditRole || !mp_manager)
        return false;

    // Surrounding blanks are dropped, and an emptied editor falls back to the present name, so
    // clearing the name of an existing folder counts as no change.
    QString name = value.toString().trimmed();
    if (name.isEmpty())
        name = folder->GetName();
    // An unchanged name succeeds without contacting the phone. A new folder goes on even with its
    // proposed name untouched, because it has yet to be created there.
    if (name == folder->GetName() && !folder->IsNew())
        return true;
    if (CCommonFileDialog::ContainsIllegalCharacters(name))
        return refuseName(index, name, NameIllegalCharacters);
    // The folder finds itself too, so a change of case alone is refused.
    if (mp_manager->FindFolder(CMessageFolder::KindUser, name))
        return refuseName(index, name, NameDuplicate);

    const QString oldName = folder->GetName();
    // The name is set before the phone is asked, because `RenamePhoneFolder` is handed only the
    // folder. That is why the old name is kept for the way back. A new folder skips the rename and
    // is created in `commitName`.
    folder->SetName(name);
    if (!folder->IsNew() && !mp_manager->RenamePhoneFolder(folder)) {
        // The phone keeps the old name, and so does the list.
        folder->SetName(oldName);
        UpdateIndex(index);
        emit FolderRenameFailed();
        return false;
    }
    return commitName(index, folder);
}

bool CFolderListModel::commitName(const QModelIndex& index, CMessageFolder* folder)
{
    if (folder->IsNew()) {
        // Zero means success. On failure the folder leaves the list altogether, and neither
        // `index` nor `folder` is used after that; the code goes out with the signal.
        if (const int result = mp_manager->CreatePhoneFolder(folder); result != 0) {
            mp_manager->RemoveFolder(folder);
            emit ErrorCreatingFolder(std::uint32_t(result));
            return false;
        }
        // Cleared only once the phone has the folder. From here on an edit renames it, and
        // `DiscardNewFolder` no longer removes it.
        folder->SetNew(false);
    }
    // The view shows the folder's name in its caption.
    emit FolderRenameDone(folder);
    UpdateIndex(index);
    return true;
}

bool CFolderListModel::refuseName(const QModelIndex& index, const QString& name, NameError error)
{
    // The reason is announced first and the index second, which lets the list remember the row for
    // `EditRefusedName`. False tells the caller that the model kept its data.
    emit ErrorWithFolderName(name, error);
    emit InvalidFolder(index);
    return false;
}

void CFolderListModel::BeginFolderInserting(CMessageManager* ap_manager, int a_iIndex, bool)
{
    // Signals of other managers are ignored. Begin and End apply the same test, so the Qt calls
    // stay paired as long as the manager is not switched in between. Begin has to come before the
    // manager changes its list, since `rowCount` reads that list directly.
    if (ap_manager && ap_manager == mp_manager)
        beginInsertRows({}, a_iIndex, a_iIndex);
}

void CFolderListModel::EndFolderInserting(CMessageManager* ap_manager)
{
    if (ap_manager && ap_manager == mp_manager)
        endInsertRows();
    // Sends a `dataChanged` so that the list adjusts its height to the added row.
    UpdateRow(0);
}

void CFolderListModel::BeginFolderRemoving(CMessageManager* ap_manager, int a_iIndex, bool)
{
    // The row must still be in the manager's list at this point, so that views can let go of its
    // indexes before the folder disappears.
    if (ap_manager && ap_manager == mp_manager)
        beginRemoveRows({}, a_iIndex, a_iIndex);
}

void CFolderListModel::EndFolderRemoving(CMessageManager* ap_manager)
{
    if (ap_manager && ap_manager == mp_manager)
        endRemoveRows();
}
