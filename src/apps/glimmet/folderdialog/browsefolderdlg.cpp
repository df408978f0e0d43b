/*
 * Lets the user choose a folder on the PC, and create, rename or delete folders along the way.
 * m_strCurrentFolder drives the dialog: it holds the open folder, and an empty string stands for
 * the list of drives. Opening an item, going up or choosing a location changes it and then refills
 * the list. Buttons come from a resource template and reach OnCommand through event. On OK the
 * text of the path field becomes the result, again in m_strCurrentFolder.
 */
#include "glimmet/folderdialog/browsefolderdlg.h"

#include "glimmet/folderdialog/folderedit.h"
#include "glimmet/panels/commandbuttons.h"
#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"
#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/skin/placement.h"
#include "platform/folders.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QStorageInfo>
#include <QTreeWidget>

#include <cerrno>
#include <sys/stat.h>

namespace glimmet {

namespace {

constexpr std::uint32_t kTemplate = 6000;
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 133;
constexpr int kLocations = 1092;
constexpr int kList = 1094;
constexpr int kPath = 1106;
constexpr int kUp = 1111;
constexpr int kRefresh = 1112;
constexpr int kDelete = 1113;
constexpr int kNewFolder = 1114;
constexpr int kButtonRowTop = 32;
constexpr int kButtonRowLeft = 17;
constexpr int kButtonGap = 4;
constexpr int kMaximumNumberedNames = 100;
constexpr int kFolderItem = 100;
constexpr int kDriveItem = 101;
constexpr int kPlaceRole = Qt::UserRole;
// Must differ from Qt::UserRole, where addItem stores the path of each location.
constexpr int kTagRole = Qt::UserRole + 1;
// QDir lists this entry itself. Opening it goes up, and it can be neither renamed nor deleted.
const QString kParent = u".."_qs;

constexpr std::uint32_t kTextCaption = 17340;
constexpr std::uint32_t kTextName = 507;
constexpr std::uint32_t kTextDate = 508;
constexpr std::uint32_t kTextUp = 509;
constexpr std::uint32_t kTextRefresh = 510;
constexpr std::uint32_t kTextNewFolder = 511;
constexpr std::uint32_t kTextDelete = 512;
constexpr std::uint32_t kTextRename = 542;
constexpr std::uint32_t kTextDeleteQuestion = 541;
constexpr std::uint32_t kTextNewName = 549;
constexpr std::uint32_t kTextNumberedName = 550;

/// The text that tells of a failed folder operation, by the system's error.
std::uint32_t errorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return 70;
    case EROFS:
        return 545;
    case EBUSY:
        return 546;
    case EEXIST:
        return 547;
    // rmdir fails this way for a folder that still holds something.
    case ENOTEMPTY:
        return 543;
    default:
        return 69;
    }
}

/// The folders that stand for the computer's drives: the root and every mounted volume.
QStringList drives()
{
    QStringList roots{u"/"_qs};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // These are prefix tests, so mounts below them, such as /dev/shm, are left out as well.
        const bool system = root.startsWith(u"/proc") || root.startsWith(u"/sys")
                            || root.startsWith(u"/dev") || root.startsWith(u"/run");
        if (volume.isValid() && volume.isReady() && !system && QFileInfo(root).isDir()
            && !roots.contains(root))
            roots.append(root);
    }
    return roots;
}

// ChildPath relies on this for the root, where "/" and "etc" must give "/etc" and not "//etc".
QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

CBrowseFolderDlg::CBrowseFolderDlg(const QString& initialFolder, QWidget* parent)
    : QDialog(parent)
    , m_strCurrentFolder(initialFolder)
{
    OnInitDialog();
}

CBrowseFolderDlg::~CBrowseFolderDlg() = default;

// The order matters: the template's controls come first because the list and the path field take
// their places from them, the buttons exist before FillList enables or disables them, and
// SkinFrame comes last because it moves every control present.
void CBrowseFolderDlg::OnInitDialog()
{
    IAppServices* services = appServices();
    setWindowTitle(text(kTextCaption));
    if (services->IsRightToLeft())
        setLayoutDirection(Qt::RightToLeft);
    if (const auto form = services->Language()->dialog(kTemplate))
        setFixedSize(platform::dialogUnitsToPixels(form->size));
    m_controls.ShowPanel(this, services->Language(), kTemplate, CPanelLoader::kNoPlaceholder,
                         false);

    m_list = new QTreeWidget(this);
    if (QWidget* placeholder = m_controls.Control(kList))
        m_list->setGeometry(placeholder->geometry());
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts only through StartRename, not by a click or key in the list.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({text(kTextName), text(kTextDate)});
    m_list->setFont(services->GetFont(kFontNormal));
    // A viewport 316 pixels wide leaves 300, of which the name column takes 200.
    const int width = m_list->viewport()->width() - 16;
    m_list->setColumnWidth(0, width * 2 / 3);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CBrowseFolderDlg::SortBy);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Open(item->text(0)); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            &CBrowseFolderDlg::OnSelectionChanged);
    // The list is filled again after a rename, so the item's own signal must have returned.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // Filling the list also sends this signal, as setIcon and setData change items; only a
        // rename in progress has a name here.
        if (m_renaming.isEmpty())
            return;
        // Copied now, because the item may be gone by the time the queued call runs.
        const QString name = item->text(0);
        QMetaObject::invokeMethod(
            this, [this, name] { FinishRename(name); }, Qt::QueuedConnection);
    });
    m_list->show();

    // The template's control only lends its place and is then hidden. Without it there is no path
    // field, which is why later code tests m_path.
    if (QWidget* old = m_controls.Control(kPath)) {
        m_path = new CFolderEdit(this);
        m_path->setGeometry(old->geometry());
        m_path->setFont(services->GetFont(kFontNormal));
        old->hide();
        m_path->show();
    }
    m_locations = qobject_cast<QComboBox*>(m_controls.Control(kLocations));
    if (m_locations) {
        m_locations->setFont(services->GetFont(kFontNormal));
        connect(m_locations, &QComboBox::activated, this, &CBrowseFolderDlg::OnLocationChosen);
    }

    SkinButton(kHelp, 8002, 8002, 4);
    SkinButton(kCancel, 8001, 8001, 10);
    SkinButton(kOk, 8000, 8013, 12);
    SkinButton(kUp, 8016, 8021, kTextUp);
    SkinButton(kNewFolder, 8015, 1132, kTextNewFolder);
    SkinButton(kRefresh, 8017, 8017, kTextRefresh);
    SkinButton(kDelete, 8018, 1133, kTextDelete);
    // Each button starts where the previous one ends plus the gap, so buttons 24 pixels wide stand
    // at 17, 45, 73 and 101. A missing button leaves no hole.
    int x = kButtonRowLeft;
    for (int id : {kUp, kNewFolder, kRefresh, kDelete}) {
        if (QWidget* button = m_controls.Control(id)) {
            ostrel::placeChild(button, QRect(QPoint(x, kButtonRowTop), button->size()));
            x += button->width() + kButtonGap;
        }
    }
    // The bottom row takes the height of the Help button and sits on the lower edge: in a dialog
    // 300 pixels high with a Help button of 30, the row starts at 270. SkinFrame later shifts it
    // together with the rest.
    const int helpHeight = m_controls.Control(kHelp) ? m_controls.Control(kHelp)->height() : 0;
    for (int id : {kHelp, kOk, kCancel}) {
        if (QWidget* button = m_controls.Control(id))
            button->setGeometry(button->x(), height() - helpHeight, button->width(), helpHeight);
    }
    // Nothing is selected yet; OnSelectionChanged enables the button once a folder is.
    if (QWidget* remove = m_controls.Control(kDelete))
        remove->setEnabled(false);
    FillLocations();
    FillList();
    SkinFrame();
}

void CBrowseFolderDlg::SkinFrame()
{
    // The skinned caption lies over the top of the window, as the wizard's that opens the
    // dialog: the window grows by its height and every control moves down by as much.
    constexpr int kCaption = ostrel::CZeltWindowBackgroundCtrl::kCaptionHeight;
    // Only direct children are moved, as deeper widgets follow their parents. A second call would
    // shift everything again, so this must run once.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + kCaption);
    setFixedSize(width(), height() + kCaption);
    m_frameCtrl.SetSkin(&appServices()->Skins().m_frame);
    m_frameCtrl.SubclassWindow(this, this, nullptr,
                               ostrel::CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                   | ostrel::CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
}

void CBrowseFolderDlg::SkinButton(int id, std::uint32_t icon, std::uint32_t disabledIcon,
                                  std::uint32_t caption)
{
    // The skinned button is kept in m_buttons so that it lasts as long as the dialog.
    if (auto skinned = skinCommonButton(m_controls.Control(id), icon, disabledIcon, text(caption)))
        m_buttons.push_back(std::move(skinned));
}

// Both sources of commands end in OnCommand and are consumed here, enabled or not; other events go
// on to QDialog.
bool CBrowseFolderDlg::event(QEvent* event)
{
    if (const std::optional<int> command = commandOf(event)) {
        OnCommand(*command);
        return true;
    }
    if (const std::optional<int> command = returnCommandOf(event, kOk)) {
        OnCommand(*command);
        return true;
    }
    return QDialog::event(event);
}

// A control that the template lacks counts as disabled.
bool CBrowseFolderDlg::IsCommandEnabled(int id) const
{
    const QWidget* control = m_controls.Control(id);
    return control && control->isEnabled();
}

void CBrowseFolderDlg::OnCommand(int id)
{
    // Checked here because a command need not come from a click on an enabled button: in the list
    // of drives OK is disabled, and a key must not close the dialog with an empty path.
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case kOk:
        // The field may name a folder that is selected but not opened, and that one is then the
        // result.
        m_strCurrentFolder = PathText();
        done(ostrel::IDOK);
        break;
    case kCancel:
        done(ostrel::IDCANCEL);
        break;
    case kHelp:
        appServices()->ShowHelp(appServices()->HelpTopic());
        break;
    case kUp:
        Up();
        break;
    case kRefresh:
        FillList();
        break;
    case kDelete:
        DeleteFolder();
        break;
    case kNewFolder:
        NewFolder();
        break;
    default:
        break;
    }
}

QString CBrowseFolderDlg::PathText() const
{
    return m_path ? m_path->text() : m_strCurrentFolder;
}

QStringList CBrowseFolderDlg::ListedNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        names.append(m_list->topLevelItem(row)->text(0));
    return names;
}

// Gives the subfolders by name, with ".." unless the folder is the root, and without dot folders
// such as .config. Callers must rule out an empty current folder first, since QDir would take it
// as the working directory.
std::vector<CBrowseFolderDlg::Entry> CBrowseFolderDlg::Enumerate() const
{
    std::vector<Entry> entries;
    const QDir folder(m_strCurrentFolder);
    const QFileInfoList found = folder.entryInfoList(
        QDir::Dirs | QDir::NoDot | (folder.isRoot() ? QDir::NoDotDot : QDir::Filters()),
        QDir::Name);
    for (const QFileInfo& entry : found) {
        if (entry.fileName() != kParent && entry.fileName().startsWith(u'.'))
            continue;
        entries.push_back({entry.fileName(), entry.lastModified()});
    }
    return entries;
}

// Rebuilds the list from the disk in name order, whatever order SortBy had shown. In the list of
// drives there is no folder to accept, leave or create in, so OK, Up and New Folder are disabled.
// The location box is left alone; callers that need it call FillLocations too.
void CBrowseFolderDlg::FillList()
{
    m_list->clear();
    if (m_strCurrentFolder.isEmpty()) {
        for (const QString& drive : drives()) {
            auto* item = new QTreeWidgetItem(m_list, {drive});
            item->setData(0, kPlaceRole, kDriveItem);
        }
    } else {
        ShowEntries(Enumerate());
    }
    if (m_path)
        m_path->setText(m_strCurrentFolder);
    const bool inFolder = !m_strCurrentFolder.isEmpty();
    for (int id : {kOk, kNewFolder, kUp}) {
        if (QWidget* button = m_controls.Control(id)) {
            button->setEnabled(inFolder);
            button->update();
        }
    }
}

void CBrowseFolderDlg::ShowEntries(const std::vector<Entry>& entries)
{
    const QIcon folder(appServices()->Theme()->path(platform::ResourceType::Png, 6001));
    for (const Entry& entry : entries) {
        auto* item = new QTreeWidgetItem(
            m_list, {entry.name, QLocale().toString(entry.changed.date(), QLocale::ShortFormat)});
        item->setIcon(0, folder);
        item->setData(0, kPlaceRole, kFolderItem);
    }
}

// The box has a fixed part, added once, and behind it the steps of the current path, rebuilt on
// each call. For /home/pics the steps are "home" with the path /home/ and "pics" with /home/pics/,
// indented by 6 and 8 spaces.
void CBrowseFolderDlg::FillLocations()
{
    if (!m_locations)
        return;
    // The system's own pictures of its places, as its file manager shows them.
    const QFileIconProvider icons;
    if (!m_bLocationsFilled) {
        m_bLocationsFilled = true;
        const auto add = [&](const QString& name, const QString& path, int tag, int indent,
                             QFileIconProvider::IconType icon) {
            m_locations->addItem(icons.icon(icon), QString(indent * 2, u' ') + name, path);
            m_locations->setItemData(m_locations->count() - 1, tag, kTagRole);
        };
        add(u"Desktop"_qs, platform::knownFolder(platform::Folder::Desktop), kDesktop, 0,
            QFileIconProvider::Desktop);
        add(u"Documents"_qs, platform::knownFolder(platform::Folder::Documents), kDocuments, 1,
            QFileIconProvider::Folder);
        add(u"Computer"_qs, QString(), kComputer, 1, QFileIconProvider::Computer);
        for (const QString& drive : drives())
            add(drive, drive, kDrive, 2, QFileIconProvider::Drive);
        m_nFixedLocations = m_locations->count();
    }
    // Each removal moves the next step down to the same index, so the index stays the same.
    while (m_locations->count() > m_nFixedLocations)
        m_locations->removeItem(m_nFixedLocations);
    if (!m_strCurrentFolder.isEmpty() && m_nLocationTag != kDesktop) {
        const QIcon current = icons.icon(QFileInfo(m_strCurrentFolder));
        QString step;
        int indent = 3;
        for (const QString& part : m_strCurrentFolder.split(u'/', Qt::SkipEmptyParts)) {
            step += u'/' + part;
            m_locations->addItem(current, QString(indent++ * 2, u' ') + part, withSlash(step));
            m_locations->setItemData(m_locations->count() - 1, kPathStep, kTagRole);
        }
    }
    for (int index = 0; index < m_locations->count(); ++index) {
        // Slashes are added on both sides because steps end in one and the current folder may not.
        // The loop does not stop at a match, so the last one wins: a path step is preferred to a
        // fixed place with the same path.
        if (withSlash(m_locations->itemData(index).toString()) == withSlash(m_strCurrentFolder))
            m_locations->setCurrentIndex(index);
    }
}

// The activated signal comes only from the user's choice, so setCurrentIndex in FillLocations does
// not lead back here. The tag is kept because FillLocations adds no path steps after the desktop
// was chosen.
void CBrowseFolderDlg::OnLocationChosen(int index)
{
    m_strCurrentFolder = m_locations->itemData(index).toString();
    m_nLocationTag = m_locations->itemData(index, kTagRole).toInt();
    FillList();
}

void CBrowseFolderDlg::Open(const QString& name)
{
    if (name == kParent) {
        Up();
        return;
    }
    // In the list of drives an item's text is already a full path, such as /mnt/usb, so nothing is
    // put in front of it.
    if (m_strCurrentFolder.isEmpty()) {
        m_strCurrentFolder = name;
        m_nLocationTag = kDrive;
        FillList();
        FillLocations();
        return;
    }
    m_strCurrentFolder = ChildPath(name);
    FillList();
    FillLocations();
}

// Selecting also runs OnSelectionChanged, which updates the path field and the Delete button. A
// name that is not listed changes nothing.
void CBrowseFolderDlg::Select(const QString& name)
{
    const QList<QTreeWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly, 0);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.front());
}

QString CBrowseFolderDlg::SelectedName() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // The current item can be unselected, so both are checked; an empty name tells callers that
    // nothing is selected.
    return item && item->isSelected() ? item->text(0) : QString();
}

QString CBrowseFolderDlg::ChildPath(const QString& name) const
{
    return withSlash(m_strCurrentFolder) + name;
}

void CBrowseFolderDlg::OnSelectionChanged()
{
    const QString name = SelectedName();
    // Neither ".." nor a drive counts as a folder here: the path field keeps its text and Delete
    // is disabled.
    const bool folder = !name.isEmpty() && name != kParent && !m_strCurrentFolder.isEmpty();
    if (folder && m_path)
        m_path->setText(ChildPath(name));
    if (QWidget* remove = m_controls.Control(kDelete)) {
        remove->setEnabled(folder);
        remove->update();
    }
}

void CBrowseFolderDlg::Up()
{
    if (m_strCurrentFolder.isEmpty())
        return;
    // A mounted volume such as /mnt/usb leads back to the list of drives, not to /mnt.
    if (drives().contains(m_strCurrentFolder) || QDir(m_strCurrentFolder).isRoot()) {
        m_strCurrentFolder.clear();
        m_nLocationTag = kComputer;
    } else {
        QString path = m_strCurrentFolder;
        // A folder chosen from the location box can end in "/". Without the chop, /home/pics/
        // would only become /home/pics instead of /home. For /home the slash is at 0, which gives
        // the root.
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(u'/');
        m_strCurrentFolder = slash <= 0 ? u"/"_qs : path.left(slash);
    }
    FillList();
    FillLocations();
}

void CBrowseFolderDlg::NewFolder()
{
    QString name = text(kTextNewName);
    // Tries the plain name, then the numbers 2 to 101. If all are taken, mkdir fails with EEXIST
    // and the user is told.
    for (int number = 2; QFileInfo::exists(ChildPath(name)) && number <= kMaximumNumberedNames + 1;
         ++number)
        name = text(kTextNumberedName).arg(number);
    if (::mkdir(QFile::encodeName(ChildPath(name)).constData(), 0777) != 0) {
        ReportError(errno);
        return;
    }
    FillList();
    Select(name);
    // The new folder's name is opened for editing at once, so the user can replace the proposed
    // one.
    StartRename();
}

void CBrowseFolderDlg::StartRename()
{
    const QString name = SelectedName();
    if (name.isEmpty() || name == kParent)
        return;
    if (!QFileInfo(ChildPath(name)).isWritable()) {
        ReportError(EACCES);
        return;
    }
    QTreeWidgetItem* item = m_list->currentItem();
    {
        // Changing the flags would send itemChanged. It is blocked, and m_renaming is set only
        // afterwards, so that the handler acts on the user's edit alone.
        const QSignalBlocker quiet(m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_renaming = name;
    m_list->editItem(item, 0);
}

bool CBrowseFolderDlg::FinishRename(const QString& newName)
{
    const QString old = m_renaming.isEmpty() ? SelectedName() : m_renaming;
    // Cleared before the list is refilled, because the refill sends itemChanged and would
    // otherwise start another rename.
    m_renaming.clear();
    const QString name = newName.trimmed();
    // A name that differs only in letter case counts as unchanged, and a "/" is refused because
    // rename would then move the folder. The refill puts the old name back into the row.
    if (old.isEmpty() || old == kParent || name.isEmpty() || name == kParent
        || name.compare(old, Qt::CaseInsensitive) == 0 || name.contains(u'/')) {
        FillList();
        Select(old);
        return false;
    }
    if (std::rename(QFile::encodeName(ChildPath(old)).constData(),
                    QFile::encodeName(ChildPath(name)).constData())
        != 0) {
        // Saved before the refill, whose file system calls can change errno.
        const int error = errno;
        FillList();
        Select(old);
        ReportError(error);
        return false;
    }
    FillList();
    Select(name);
    if (m_path)
        m_path->setText(ChildPath(name));
    return true;
}

void CBrowseFolderDlg::DeleteFolder()
{
    const QString name = SelectedName();
    if (name.isEmpty() || name == kParent)
        return;
    if (appServices()->ShowMessage(this, text(kTextDeleteQuestion),
                                   ostrel::MB_YESNO | ostrel::MB_ICONWARNING)
        != ostrel::IDYES)
        return;
    // rmdir removes only an empty folder; one with contents stays, and the user gets the text for
    // ENOTEMPTY.
    if (::rmdir(QFile::encodeName(ChildPath(name)).constData()) != 0) {
        ReportError(errno);
        return;
    }
    // Only this row is taken out, so the rest of the list keeps its order. The path field then
    // goes back to the open folder.
    delete m_list->currentItem();
    if (m_path)
        m_path->setText(m_strCurrentFolder);
}

void CBrowseFolderDlg::ReportError(int error)
{
    if (error != 0)
        appServices()->ShowMessage(this, text(errorText(error)),
                                   ostrel::MB_OK | ostrel::MB_ICONERROR);
}

void CBrowseFolderDlg::SortBy(int column)
{
    if (m_strCurrentFolder.isEmpty())
        return;
    // A click on the same column turns the order round; another column keeps the present
    // direction.
    m_bSortDescending = column == m_nSortColumn ? !m_bSortDescending : m_bSortDescending;
    m_nSortColumn = column;
    // Read from the disk again because the rows hold dates only as short local text, which does
    // not sort by time.
    std::vector<Entry> entries = Enumerate();
    const auto before = [column](const Entry& a, const Entry& b) {
        if (column == 0)
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        const auto minute = [](const QDateTime& time) {
            // Times are compared to the minute, and this layout sorts as text in time order.
            // Folders changed at 09:05:10 and 09:05:50 tie, and the stable sort leaves them in
            // name order.
            return time.toLocalTime().toString(u"yyyyMMddHHmm"_qs);
        };
        return minute(a.changed) < minute(b.changed);
    };
    // Swapping the arguments keeps ties in name order, which reversing the sorted list would not.
    if (m_bSortDescending)
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const Entry& a, const Entry& b) { return before(b, a); });
    else
        std::stable_sort(entries.begin(), entries.end(), before);
    m_list->clear();
    ShowEntries(entries);
}

// The actions call the methods directly, past the check in OnCommand, so each one's state is set
// here; Delete takes it from its button.
void CBrowseFolderDlg::contextMenuEvent(QContextMenuEvent* event)
{
    const bool inFolder = !m_strCurrentFolder.isEmpty();
    const QString selected = SelectedName();
    QMenu menu(this);
    menu.addAction(text(kTextUp), this, &CBrowseFolderDlg::Up)->setEnabled(inFolder);
    menu.addSeparator();
    menu.addAction(text(kTextRefresh), this, &CBrowseFolderDlg::FillList);
    menu.addSeparator();
    menu.addAction(text(kTextNewFolder), this, &CBrowseFolderDlg::NewFolder)->setEnabled(inFolder);
    menu.addSeparator();
    menu.addAction(text(kTextRename), this, &CBrowseFolderDlg::StartRename)
        ->setEnabled(!selected.isEmpty() && selected != kParent);
    menu.addAction(text(kTextDelete), this, &CBrowseFolderDlg::DeleteFolder)
        ->setEnabled(IsCommandEnabled(kDelete));
    menu.exec(event->globalPos());
}

} // namespace glimmet
