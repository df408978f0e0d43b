#include "quenlo2/pages/outlook/mapibrowsedlg.h"

#include "mapi/helper/mapifolder.h"
#include "mapi/helper/mapihelper.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/waitcursor.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>

namespace quenlo2 {

namespace {

using mapi::CMapiFolderTreeArray;
namespace FolderKind = mapi::FolderKind;

constexpr int kEntryRole = Qt::UserRole;
const QString kPlaceholderText = u"ChildItem"_qs;

const QString kAppointmentClass = u"IPF.APPOINTMENT"_qs;
const QString kTaskClass = u"IPF.TASK"_qs;
const QString kContactClass = u"IPF.CONTACT"_qs;
const QString kNoteClass = u"IPF.STICKYNOTE"_qs;
const QString kMailClass = u"IPF.NOTE"_qs;
const QString kImapClass = u"IPF.IMAP"_qs;
/// What the well-known folders that hold no mail of the user's own are shown as.
const QString kPlainFolderClass = u"IPF.FOLDER"_qs;

/// The tree's pictures by theme image, in the order of the dialog's Picture list.
constexpr std::uint32_t kPictureIds[] = {6013, 6015, 6014, 6017, 6016, 6018};

QString textOf(const syncmodel::CByteStream& utf8)
{
    return utf8.GetString(syncmodel::kUtf8CodePage);
}

/// Container classes are 8-bit texts in the system code page.
QString classOfBytes(const syncmodel::CByteStream& bytes)
{
    return bytes.GetString(syncmodel::kAnsiCodePage).toUpper();
}

int entryOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kEntryRole).toInt() : CMAPIBrowseDlg::kPlaceholder;
}

bool isPlaceholder(const QTreeWidgetItem* item)
{
    return entryOf(item) == CMAPIBrowseDlg::kPlaceholder;
}

bool sameFolder(const mapi::CMapiDefaultFolder* known, const syncmodel::CByteStream& folderID)
{
    return known && known->m_EntryID.IsEqual(folderID);
}

} // namespace

CMAPIBrowseDlg::CMAPIBrowseDlg(CFolderDataArray& folders, mapi::CMapiHelper* helper,
                               std::uint16_t kind, QWidget* parent)
    : CKavrelDialog(kTemplateId, parent)
    , m_folders(folders)
    , m_pHelper(helper)
    , m_nBrowseKind(kind)
{
    m_folders.RemoveAll();
}

CMAPIBrowseDlg::~CMAPIBrowseDlg() = default;

bool CMAPIBrowseDlg::IsMailFolderClass(const QString& containerClass)
{
    return containerClass == kMailClass || containerClass == kImapClass || containerClass.isEmpty();
}

bool CMAPIBrowseDlg::FitsKind(std::uint16_t kind, const QString& containerClass)
{
    if (kind & (kCalendar | kCalendarEvents | kCalendarAnniversaries))
        return containerClass == kAppointmentClass;
    if (kind & kTasks)
        return containerClass == kTaskClass;
    if (kind & kContacts)
        return containerClass == kContactClass;
    if (kind & kNotes)
        return containerClass == kNoteClass;
    if (kind & kEmail)
        return IsMailFolderClass(containerClass);
    return false;
}

void CMAPIBrowseDlg::RegisterControls()
{
    AddButton(kOk, 35006);
    AddButton(kCancel, 34005);
    AddButton(kHelp, 34015);
    SetHelpId(kHelpId);
}

QTreeWidget* CMAPIBrowseDlg::tree() const
{
    return qobject_cast<QTreeWidget*>(GetDlgItem(kFolderTree));
}

bool CMAPIBrowseDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    QTreeWidget* folderTree = tree();
    if (!folderTree)
        return true;
    folderTree->setHeaderHidden(true);
    folderTree->setColumnCount(1);
    folderTree->setRootIsDecorated(true);
    folderTree->setIconSize(QSize(16, 16));
    loadPictures();
    QObject::connect(folderTree, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* item) { OnItemExpanding(item); });
    QObject::connect(
        folderTree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanging(current); });

    const syncdialogs::CWaitCursor wait;
    insertStores();
    return true;
}

void CMAPIBrowseDlg::loadPictures()
{
    const platform::ResourceModule* theme = syncdialogs::ThemeLibrary();
    for (std::size_t picture = 0; picture < m_pictures.size(); ++picture) {
        const QString path =
            theme ? theme->path(platform::ResourceType::Png, kPictureIds[picture]) : QString();
        m_pictures[picture] = path.isEmpty() ? QIcon() : QIcon(QPixmap(path));
    }
}

void CMAPIBrowseDlg::findKnownFolders()
{
    if (!m_pDefaults && m_pHelper->GetProfileDefaults(m_pDefaults) < 0)
        m_pDefaults.reset();
    if (!m_pDefaults)
        return;
    const mapi::CMapiDefaultFolderArray& known = m_pDefaults->m_DefaultFolders;
    m_pOutbox = known.FindDefaultFolder(FolderKind::Outbox);
    m_pInbox = known.FindDefaultFolder(FolderKind::Inbox);
    m_pDrafts = known.FindDefaultFolder(FolderKind::Drafts);
    m_pDeletedItems = known.FindDefaultFolder(FolderKind::DeletedItems);
    m_pSentItems = known.FindDefaultFolder(FolderKind::SentItems);
}

void CMAPIBrowseDlg::insertStores()
{
    if (!m_pHelper)
        return;
    std::unique_ptr<mapi::CMapiProfileHierarchy> stores;
    if (m_pHelper->GetMessageStores(stores) < 0 || !stores)
        return;
    findKnownFolders();
    for (int i = 0; i < stores->GetSize(); ++i) {
        const mapi::CMapiMsgStoreTree& store = *stores->GetAt(i);
        CFolderData entry;
        entry.m_strDisplayName = textOf(store.m_DisplayName);
        entry.m_StoreEntryID = store.m_StoreEntryID;
        entry.m_FolderEntryID = store.m_RootEntryID;
        entry.m_nParentIndex = -1;
        if (entry.m_strDisplayName.isEmpty())
            continue;
        QTreeWidgetItem* item = addItem(nullptr, entry.m_strDisplayName, m_folders.Add(entry));
        if (!store.m_bHasFolders)
            continue;
        if (!store.m_bIsDefault) {
            addPlaceholder(item);
            continue;
        }
        CMapiFolderTreeArray folders;
        if (m_pHelper->GetSubFolders(store.m_StoreEntryID, store.m_RootEntryID, folders) >= 0
            && folders.GetSize() > 0) {
            InsertFolders(folders, item);
            item->setExpanded(true);
            tree()->setCurrentItem(item);
        }
    }
}

QString CMAPIBrowseDlg::classOf(const syncmodel::CByteStream& folderID,
                                const QString& containerClass) const
{
    // The Inbox can always take mail; the other well-known mail folders never serve as one.
    if (sameFolder(m_pInbox, folderID))
        return kMailClass;
    for (const mapi::CMapiDefaultFolder* known :
         {m_pDrafts, m_pDeletedItems, m_pOutbox, m_pSentItems}) {
        if (sameFolder(known, folderID))
            return kPlainFolderClass;
    }
    return containerClass;
}

const QIcon& CMAPIBrowseDlg::pictureOf(const QString& containerClass) const
{
    if (containerClass == kAppointmentClass)
        return m_pictures[kCalendarPicture];
    if (containerClass == kContactClass)
        return m_pictures[kContactPicture];
    if (containerClass == kTaskClass)
        return m_pictures[kTaskPicture];
    if (containerClass == kNoteClass)
        return m_pictures[kNotePicture];
    if (IsMailFolderClass(containerClass))
        return m_pictures[kMailPicture];
    return m_pictures[kGenericPicture];
}

QTreeWidgetItem* CMAPIBrowseDlg::addItem(QTreeWidgetItem* parent, const QString& text, int index)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kEntryRole, index);
    item->setIcon(0, m_pictures[kGenericPicture]);
    if (parent)
        parent->addChild(item);
    else
        tree()->addTopLevelItem(item);
    return item;
}

void CMAPIBrowseDlg::addPlaceholder(QTreeWidgetItem* item)
{
    addItem(item, kPlaceholderText, kPlaceholder);
}

void CMAPIBrowseDlg::InsertFolders(const CMapiFolderTreeArray& records, QTreeWidgetItem* parent)
{
    for (int i = 0; i < records.GetSize(); ++i) {
        const mapi::CMapiFolderTree& record = *records.GetAt(i);
        CFolderData entry;
        entry.m_strDisplayName = textOf(record.m_DisplayName);
        entry.m_FolderEntryID = record.m_EntryID;
        entry.m_StoreEntryID = record.m_StoreEntryID;
        entry.m_strContainerClass =
            classOf(record.m_EntryID, classOfBytes(record.m_ContainerClass));
        entry.m_nParentIndex = entryOf(parent);
        if (entry.m_strDisplayName.isEmpty())
            continue;
        QTreeWidgetItem* item = addItem(parent, entry.m_strDisplayName, m_folders.Add(entry));
        item->setIcon(0, pictureOf(entry.m_strContainerClass));
        if (record.m_bHasSubfolders)
            addPlaceholder(item);
    }
    // One level, alphabetically, as the system's trees sort: letter case aside.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* left, const QTreeWidgetItem* right) {
                         return left->text(0).compare(right->text(0), Qt::CaseInsensitive) < 0;
                     });
    parent->addChildren(children);
}

void CMAPIBrowseDlg::OnItemExpanding(QTreeWidgetItem* item)
{
    if (!item || item->childCount() == 0 || !isPlaceholder(item->child(0)))
        return;
    const syncdialogs::CWaitCursor wait;
    delete item->takeChild(0);
    const int index = entryOf(item);
    if (index == kPlaceholder || !m_pHelper)
        return;
    const CFolderData entry = m_folders.GetAt(index);
    CMapiFolderTreeArray folders;
    if (m_pHelper->GetSubFolders(entry.m_StoreEntryID, entry.m_FolderEntryID, folders) >= 0
        && folders.GetSize() > 0)
        InsertFolders(folders, item);
}

bool CMAPIBrowseDlg::isChoosable(const QTreeWidgetItem* item) const
{
    const int index = entryOf(item);
    return item->parent() && index != kPlaceholder
           && FitsKind(m_nBrowseKind, m_folders.GetAt(index).m_strContainerClass);
}

void CMAPIBrowseDlg::OnSelChanging(QTreeWidgetItem* item)
{
    EnableDlgItem(kOk, !item || isChoosable(item));
}

void CMAPIBrowseDlg::OnOK()
{
    const QTreeWidget* folderTree = tree();
    const QTreeWidgetItem* item = folderTree ? folderTree->currentItem() : nullptr;
    if (!item) {
        m_nSelected = -1;
        EndDialog(syncdialogs::IDOK);
        return;
    }
    m_nSelected = entryOf(item);
    if (isChoosable(item))
        EndDialog(syncdialogs::IDOK);
}

} // namespace quenlo2
