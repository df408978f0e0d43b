/*
 * Drives the viewer's window: a tree of log items at the left, the page of the selected item at
 * the right. Log files are read one after another into the document, whose tree is then copied
 * into widgets; selecting a widget has the document make a page file, which the browser pane
 * shows. Both trees are tied by the item's index, kept in the widget and in m_widgetItems, so they
 * must be rebuilt together. Menu entries, accelerator keys and recent files all arrive through
 * OnCommand. While the window is active, the user's navigation sound is switched off.
 */
#include "quenlolv/dialogs/logviewerdlg.h"

#include "quenlolv/dialogs/finddlg.h"
#include "quenlolv/dialogs/logfilechooser.h"
#include "quenlolv/dialogs/pageview.h"
#include "quenlolv/viewer/entryvalues.h"
#include "quenlolv/viewer/viewerstrings.h"

#include "logml/mrslist.h"
#include "ostrel/dialogs/commonaboutdlg.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/frame/menubar.h"
#include "ostrel/frame/windowmenu.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/textdirection.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/utilities/showhelp.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace quenlolv {

namespace {

using syncdialogs::LoadResourceString;

constexpr std::uint32_t kHelpButtonImage = 34015;
constexpr std::uint32_t kOkButtonImage = 35006;
constexpr int kTreeFont = 7;
// Holds the item's index in the document's tree, which leads from a widget back to its item.
constexpr int kItemRole = Qt::UserRole;
constexpr int kMargin = 20;
constexpr int kTop = 80;
constexpr int kBottomSpace = 150;
constexpr int kGap = 5;
constexpr int kBrowserMinimum = 25;
constexpr std::uint32_t kMenuPopupOpening = ostrel::CZeltMenuBarCtrl::WM_INITMENUPOPUP;
const QString kNavigationSoundKey = u"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.current"_qs;

/// The about box's texts and pictures.
constexpr std::uint32_t kAboutCaption = 20005;
constexpr std::uint32_t kAboutTitle = 20000;
constexpr std::uint32_t kAboutBottomLine = 20072;
constexpr std::uint32_t kAboutCaptionIcon = 17310;
constexpr std::uint32_t kAboutPicture = 5043;

// Shared by the whole process, so a second about box is refused whichever window asks for it.
bool g_aboutOpen = false;

QString recentKey()
{
    syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment();
    // Without an environment the placeholders stay in the key as they stand.
    const QString key = u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs;
    return environment ? environment->ExpandCompanyProduct(key) : key;
}

// Searches depth first, an item before its submenu, and takes the first match. The result points
// into the vectors, so it holds until one of them is changed.
platform::MenuItem* findItem(std::vector<platform::MenuItem>& items, std::uint32_t id)
{
    for (platform::MenuItem& item : items) {
        if (item.id == id)
            return &item;
        if (platform::MenuItem* found = findItem(item.items, id))
            return found;
    }
    return nullptr;
}

} // namespace

CLogViewerDlg::CLogViewerDlg(QWidget* parent)
    : CKavrelDialog(kTemplate, parent)
    , m_pRecentSyncs(std::make_unique<logml::CMRSList>(recentKey(), kRecentEntries))
    , m_reader(syncdialogs::LanguageLibrary())
{
    SetMenuBarVisible(true);
    // The zones are loaded before the document is made, since its context carries a pointer to
    // them.
    m_timeZones.Load();
    m_document = std::make_unique<CLogDocument>(makeContext());
}

CLogViewerDlg::~CLogViewerDlg()
{
    // The dialog can go away while its window is still active; the user's sound setting must not
    // stay empty then.
    RestoreNavigationSound();
}

ViewerContext CLogViewerDlg::makeContext()
{
    ViewerContext context;
    context.strings = [](std::uint32_t id) { return LoadResourceString(id); };
    context.theme = syncdialogs::ThemeLibrary();
    context.language = syncdialogs::LanguageLibrary();
    context.zones = &m_timeZones;
    // Without an environment the name order, the Arabic flag and the error code flag keep the
    // defaults of ViewerContext.
    if (syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment()) {
        context.nameOrder = environment->IsJapanese() ? kFamilyNameFirst : 0;
        context.arabic = environment->IsArabic();
        context.showErrorCodes = ShowErrorCodes(environment->GetSettingsKey());
    }
    context.textColour = GetThemeColour(22);
    context.headingColour = GetThemeColour(23);
    context.valueColour = GetThemeColour(24);
    context.programFolder = platform::suiteFolder();
    context.resourceFolder = platform::resourceFolder();
    return context;
}

platform::Menu CLogViewerDlg::frameMenu() const
{
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    platform::Menu menu =
        language ? language->menu(kTemplate).value_or(platform::Menu{}) : platform::Menu{};
    // Does nothing to an empty menu, which is what a missing language module or menu leaves here.
    BuildRecentSyncMenu(menu);
    return menu;
}

// Puts the recent logs into the first submenu, just above its close command. If that command is
// missing, find_if gives the end and they are appended.
void CLogViewerDlg::BuildRecentSyncMenu(platform::Menu& menu) const
{
    if (menu.items.empty())
        return;
    std::vector<platform::MenuItem>& first = menu.items.front().items;
    auto close = std::find_if(first.begin(), first.end(),
                              [](const platform::MenuItem& item) { return item.id == kClose; });
    const QStringList& titles = m_pRecentSyncs->Titles();
    std::vector<platform::MenuItem> recent;
    for (int index = 0; index < titles.size() && index < kRecentEntries; ++index) {
        platform::MenuItem item;
        item.text = titles[index];
        // A single ampersand would mark a shortcut letter; doubled, it shows as itself, so "A&B"
        // is passed as "A&&B".
        item.text.replace(u'&', u"&&"_qs);
        // OnCommand subtracts kFirstRecent again to get the index, so the order here must be that
        // of the recent list.
        item.id = std::uint32_t(kFirstRecent + index);
        recent.push_back(item);
    }
    // The separator comes after the recent entries and is left out when there are none, so no
    // stray line appears above the close command.
    if (!recent.empty()) {
        platform::MenuItem separator;
        separator.flags = platform::MenuItem::Separator;
        recent.push_back(separator);
    }
    first.insert(close, recent.begin(), recent.end());
}

void CLogViewerDlg::RegisterControls()
{
    AddCaptionFlags(Flag::CAPTION_MINIMIZE | Flag::CAPTION_MAXIMIZE);
    AddButton(kHelp, kHelpButtonImage);
    AddButton(kOk, kOkButtonImage);
}

bool CLogViewerDlg::OnInitDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ostrel::SetMenu(window(), frameMenu());
    CKavrelDialog::OnInitDialog();
    window()->setWindowTitle(LoadResourceString(kStringViewerTitle));
    if (const platform::ResourceModule* theme = syncdialogs::ThemeLibrary())
        window()->setWindowIcon(QIcon(theme->path(platform::ResourceType::Png, kWindowIcon)));
    // The panes must exist before ResetTree and the first reading of logs, which both use the tree
    // without testing for null.
    createPanes();
    if (const platform::ResourceModule* language = syncdialogs::LanguageLibrary())
        m_hAccel = language->accelerators(30000).value_or(platform::AcceleratorTable{});
    window()->installEventFilter(this);
    ResetTree();
    readLogFilesNow();
    // Needs the logs read above, as it compares the recent titles with the last one.
    chooseDefaultRecent();
    placeOnScreen();
    QApplication::restoreOverrideCursor();
    if (QWidget* ok = GetDlgItem(kOk))
        ok->setFocus();
    return true;
}

void CLogViewerDlg::placeOnScreen()
{
    // An explicit place, rather than the one the dialog would pick as it shows, is a place that
    // the window system reports back: the menus and the dialogs of the viewer open at the window,
    // where otherwise some window managers leave them at the corner of the screen.
    QWidget* dialog = window();
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place(QPoint(), dialog->size());
    // The available area leaves out task bars and panels, so the window is centred in the part of
    // the screen that is free.
    place.moveCenter(screen->availableGeometry().center());
    dialog->move(place.topLeft());
}

void CLogViewerDlg::createPanes()
{
    // A tree that the dialog already has is used again; otherwise one is made and given the same
    // id, so GetDlgItem can find it.
    m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(kTreeId));
    if (!m_tree) {
        m_tree = new QTreeWidget(window());
        ostrel::setControlId(m_tree, kTreeId);
    }
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    if (const QFont* font = GetFontObject(kTreeFont))
        m_tree->setFont(*font);
    const QSize screen = window()->screen() ? window()->screen()->size() : QSize(1024, 768);
    // Either side is enough for large icons: 1024 by 768 gives 32 pixels, 800 by 600 gives 16.
    const int side = screen.width() > 800 || screen.height() > 600 ? 32 : 16;
    m_sizeIcon = QSize(side, side);
    m_tree->setIconSize(m_sizeIcon);
    m_tree->installEventFilter(this);
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* current) { OnTreeSelChanged(current); });
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* item) { OnTreeItemExpanding(item); });
    // Collapsing shares the handler for expanding, because both count as the user having touched
    // the item and drop its bold font.
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { OnTreeItemExpanding(item); });

    m_pBrowserWnd = new CPageView({m_document->folder(), platform::resourceFolder()}, window());
    ostrel::setControlId(m_pBrowserWnd, kBrowserId);
    m_pBrowserWnd->show();
    const QSize size = window()->size();
    // The tree gets a third of the window and the browser the rest. At a width of 900 the tree
    // starts at 25 and is 300 wide, so its right() is 324; the browser starts at 330 and is 545
    // wide. The 1 is added because QRect::right() names the last pixel inside.
    const int width = size.width() / 3;
    m_tree->setGeometry(kMargin + kGap, kTop, width, size.height() - kBottomSpace);
    m_pBrowserWnd->setGeometry(m_tree->geometry().right() + 1 + kGap, kTop,
                               size.width() - kMargin - kGap
                                   - (m_tree->geometry().right() + 1 + kGap),
                               size.height() - kBottomSpace);
}

// Loads an icon on first use and keeps it in m_icons. An empty icon is kept as well, so a picture
// that is missing is not looked up again for every item.
QIcon CLogViewerDlg::iconOf(TreeImage image)
{
    auto found = m_icons.find(image);
    if (found != m_icons.end())
        return found->second;
    const bool rightToLeft =
        syncdialogs::GetEnvironment() && syncdialogs::GetEnvironment()->IsRTL();
    QIcon icon;
    if (const platform::ResourceModule* theme = syncdialogs::ThemeLibrary()) {
        const QString path =
            theme->path(platform::ResourceType::Png, TreeImageIcon(image, rightToLeft));
        if (!path.isEmpty())
            icon = QIcon(path);
    }
    return m_icons.emplace(image, icon).first->second;
}

// Empties the widgets, the index table and the document together. The tree deletes its items in
// clear(), so pointers left in m_widgetItems would dangle.
void CLogViewerDlg::ResetTree()
{
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_widgetItems.clear();
    m_document->Reset();
    m_tree->setUpdatesEnabled(true);
}

// Reads the files from index first to the end of m_astrLogFiles and then calls then once. A call
// during a running load is dropped along with its callback; a negative index starts at 0.
void CLogViewerDlg::LoadLogFiles(int first, std::function<void()> then)
{
    if (isLoading())
        return;
    m_nextLog = std::max(first, 0);
    m_afterLoading = std::move(then);
    loadNextLog();
}

// Before the window shows, there is nothing to serve: the logs that it opens with are read at
// once, and any failure is told before the window appears.
void CLogViewerDlg::readLogFilesNow()
{
    for (const QString& path : std::as_const(m_astrLogFiles))
        takeLoadedLog(ReadLogFile(path, syncdialogs::LanguageLibrary()));
    showLoadedLogs();
}

// Reads one file and comes back here from its callback, so the logs join the document in the order
// of the list. Past the last file it shows what was gathered; an empty list gets there at once.
void CLogViewerDlg::loadNextLog()
{
    if (m_nextLog >= m_astrLogFiles.size()) {
        showLoadedLogs();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The index moves on before the read starts, so the call from the callback finds the next
    // file.
    m_reader.read(m_astrLogFiles[m_nextLog++], this, [this](LoadedLog loaded) {
        QApplication::restoreOverrideCursor();
        takeLoadedLog(std::move(loaded));
        loadNextLog();
    });
}

void CLogViewerDlg::showLoadedLogs()
{
    // Marks the load as finished before anything below runs, so that the callback at the end may
    // start another one.
    m_nextLog = -1;
    // Pruning has to come before fillTree, which sizes the index table and numbers the widgets by
    // the tree as it then stands.
    m_document->PruneTree();
    fillTree();
    updateTitle();
    selectSummary();
    // The callback is taken out of the member before it runs; one that starts a new load can set
    // its own without it being wiped afterwards.
    if (const std::function<void()> then = std::exchange(m_afterLoading, {}))
        then();
}

// Adds a log that was read, passes over one that was not opened without a word, and reports any
// other failure in a message box.
void CLogViewerDlg::takeLoadedLog(LoadedLog loaded)
{
    if (!loaded.opened)
        return;
    if (loaded.result != syncmodel::S_OK) {
        selectSummary();
        if (syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment())
            environment->ShowMessageBox(window(), loaded.error,
                                        LoadResourceString(kStringViewerTitle),
                                        int(ostrel::MB_ICONWARNING));
        // E_FAIL also ends the dialog, with code 3. After any other failure just this log is left
        // out.
        if (loaded.result == syncmodel::E_FAIL)
            EndDialog(3);
        return;
    }
    m_document->AddLog(std::move(loaded));
}

// Builds the widget for an item and, by recursion, for everything below it. m_widgetItems must
// already have the size of the document's tree, since the slot is written by index.
QTreeWidgetItem* CLogViewerDlg::makeWidgetItem(int item)
{
    const TreeItem& source = m_document->tree().item(item);
    auto* widget = new QTreeWidgetItem(QStringList{platform::withNumbersLeftToRight(source.text)});
    widget->setData(0, kItemRole, item);
    widget->setIcon(0, iconOf(source.image));
    if (source.bold) {
        QFont font = m_tree->font();
        font.setBold(true);
        widget->setFont(0, font);
    }
    m_widgetItems[std::size_t(item)] = widget;
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(source.children.size()));
    for (const int child : source.children)
        children.append(makeWidgetItem(child));
    // The children are gathered first and added in one call while this branch is still outside the
    // tree, which spares the view an update for each of them.
    widget->addChildren(children);
    return widget;
}

void CLogViewerDlg::fillTree()
{
    m_tree->setUpdatesEnabled(false);
    // Keeps clear() and the inserts from reporting a new current item, which would make pages for
    // a half-built tree. The selection is made afterwards by selectSummary.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    // A slot for every item of the document's tree, null until makeWidgetItem fills it.
    m_widgetItems.assign(std::size_t(m_document->tree().size()), nullptr);
    QList<QTreeWidgetItem*> roots;
    for (const int root : m_document->tree().roots())
        roots.append(makeWidgetItem(root));
    m_tree->addTopLevelItems(roots);
    m_tree->setUpdatesEnabled(true);
}

// Carries changed item texts over to the widgets. Both sizes bound the loop, as the table can be
// empty while the document has items.
void CLogViewerDlg::refreshTexts()
{
    const CSessionTree& tree = m_document->tree();
    for (int item = 0; item < tree.size() && std::size_t(item) < m_widgetItems.size(); ++item) {
        QTreeWidgetItem* widget = m_widgetItems[std::size_t(item)];
        // The comparison needs the same conversion that makeWidgetItem used; against the raw text,
        // an item with converted numbers would look changed each time.
        const QString shown = platform::withNumbersLeftToRight(tree.item(item).text);
        if (widget && widget->text(0) != shown)
            widget->setText(0, shown);
    }
}

// Gives null for an index outside the table, so callers can pass -1 or the result of a search as
// it comes.
QTreeWidgetItem* CLogViewerDlg::widgetItem(int item) const
{
    if (item < 0 || std::size_t(item) >= m_widgetItems.size())
        return nullptr;
    return m_widgetItems[std::size_t(item)];
}

QStringList CLogViewerDlg::recentFiles() const
{
    return m_pRecentSyncs->Files();
}

int CLogViewerDlg::currentItem() const
{
    const QTreeWidgetItem* current = m_tree ? m_tree->currentItem() : nullptr;
    return current ? current->data(0, kItemRole).toInt() : -1;
}

void CLogViewerDlg::ShowItem(int item)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool listing = m_document->tree().item(item).isFixed();
    // Making the page comes before refreshTexts, so that item texts changed on the way show in the
    // tree too.
    const QString file = m_document->PageFile(item);
    if (listing)
        refreshTexts();
    m_pBrowserWnd->ShowPage(file);
    QApplication::restoreOverrideCursor();
}

// Shows the summary page whether or not its item is selected already. Qt reports no change when
// the current item is set again, so in that case the page is shown directly.
void CLogViewerDlg::selectSummary()
{
    if (QTreeWidgetItem* summary = widgetItem(m_document->tree().summaryNode())) {
        if (m_tree->currentItem() == summary)
            ShowItem(m_document->tree().summaryNode());
        else
            m_tree->setCurrentItem(summary);
    }
}

void CLogViewerDlg::updateTitle()
{
    logml::CLogObjectPtrArray* log = m_document->lastLog();
    window()->setWindowTitle(log ? LogWindowTitle(*log) : LoadResourceString(kStringViewerTitle));
    window()->update();
}

// Saving needs a last log with at least one object and a tree that is not empty. Both the menu
// state and OnSaveAs ask here, so a key press cannot get past a greyed entry.
bool CLogViewerDlg::canSave() const
{
    const logml::CLogObjectPtrArray* log = m_document->lastLog();
    return log && log->GetSize() > 0 && !m_document->tree().isEmpty();
}

bool CLogViewerDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    // A menu entry and its accelerator key have separate ids but share one handler.
    switch (id) {
    case kOpen:
    case kOpenKey:
        OnOpen();
        return true;
    case kSaveAs:
    case kSaveAsKey:
        OnSaveAs();
        return true;
    case kFind:
    case kFindKey:
        OnFind();
        return true;
    case kPrint:
    case kPrintKey:
        OnPrint();
        return true;
    case kFindNext:
    case kFindNextKey:
        OnFindNext();
        return true;
    case kAbout:
        OnAbout();
        return true;
    case kClose:
        OnExit();
        return true;
    case kHelpCommand:
        OnHelpCommand();
        return true;
    default:
        break;
    }
    // Recent files have a range of ids instead of a case each; the offset from kFirstRecent is the
    // index in the list, so kFirstRecent + 2 opens the third.
    if (id >= kFirstRecent && id <= kLastRecent) {
        OnRecentSync(int(id - kFirstRecent));
        return true;
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CLogViewerDlg::OnExit()
{
    EndDialog(syncdialogs::IDOK);
}

void CLogViewerDlg::OnOK()
{
    OnExit();
}

// Cancelling ends the dialog with IDOK like every other way of leaving, since there is nothing to
// discard.
void CLogViewerDlg::OnCancel()
{
    OnExit();
}

void CLogViewerDlg::OnTreeSelChanged(QTreeWidgetItem* current)
{
    // Null arrives when the tree loses its current item, for instance as it is cleared; the page
    // then stays as it is.
    if (current)
        ShowItem(current->data(0, kItemRole).toInt());
}

// Bold marks an item until it is first opened or closed. The widget's font changes, not the
// document's item, so a refilled tree is bold again.
void CLogViewerDlg::OnTreeItemExpanding(QTreeWidgetItem* item)
{
    QFont font = item->font(0);
    font.setBold(false);
    item->setFont(0, font);
}

void CLogViewerDlg::OnHelpCommand()
{
    // An open popup menu would stay above the help window, so it is closed first.
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    OnHelp();
}

bool CLogViewerDlg::OnHelp()
{
    syncdialogs::ShowHelp(kViewerHelpTopic, syncdialogs::kHelpTopic, window());
    return true;
}

QString CLogViewerDlg::openFolder() const
{
    const QStringList& files = m_pRecentSyncs->Files();
    // Begins at the folder of the first recent file, or at the home folder when the list is empty.
    return files.isEmpty() ? QDir::homePath() : QFileInfo(files.front()).absolutePath();
}

QString CLogViewerDlg::saveFolder() const
{
    // Goes from the newest log to the oldest and takes the folder of the first that is still a
    // file; with none left it falls back on the folder for opening.
    for (auto log = m_astrLogFiles.crbegin(); log != m_astrLogFiles.crend(); ++log) {
        if (const QFileInfo shown(*log); shown.isFile())
            return shown.absolutePath();
    }
    return openFolder();
}

QString CLogViewerDlg::chooseLogFile(bool save, const QString& folder)
{
    return ChooseLogFile({.owner = window(),
                          .save = save,
                          .folder = folder,
                          .title = LoadResourceString(kStringViewerTitle),
                          .fileName = LoadResourceString(kStringDefaultFileName),
                          .extension = LoadResourceString(kStringDefaultExtension),
                          .filter = LoadResourceString(kStringFileFilter)});
}

void CLogViewerDlg::OnOpen()
{
    const QString path = chooseLogFile(false, openFolder());
    // The load is tested after the dialog has closed, because events go on while it is open. A
    // path chosen during a load is dropped.
    if (path.isEmpty() || isLoading())
        return;
    ResetTree();
    m_astrLogFiles.append(path);
    // Starts at the path just added: with two files listed before, it is index 2 and the older
    // ones are not read again. They stay in the list, where saveFolder can use them.
    LoadLogFiles(int(m_astrLogFiles.size()) - 1);
}

void CLogViewerDlg::OnRecentSync(int index)
{
    const QStringList& files = m_pRecentSyncs->Files();
    if (index < 0 || index >= files.size() || isLoading())
        return;
    ResetTree();
    m_astrLogFiles.append(files[index]);
    // The menu's default moves to this entry once loading is over, not at the click.
    LoadLogFiles(int(m_astrLogFiles.size()) - 1, [this, index] { m_nDefaultRecent = index; });
}

void CLogViewerDlg::chooseDefaultRecent()
{
    logml::CLogObjectPtrArray* log = m_document->lastLog();
    if (!log)
        return;
    const QString session = log->GetFileName();
    const QStringList& titles = m_pRecentSyncs->Titles();
    for (int index = 0; index < titles.size() && index < kRecentEntries; ++index) {
        // The loop runs on after a match, so of several equal titles the last one becomes the
        // default: with matches at 0 and 3 it is 3.
        if (titles[index] == session)
            m_nDefaultRecent = index;
    }
}

void CLogViewerDlg::markDefaultRecent(platform::MenuItem& popup) const
{
    if (m_nDefaultRecent < 0)
        return;
    // A popup that does not hold the chosen recent entry, such as another menu, is left with its
    // own default.
    platform::MenuItem* chosen =
        findItem(popup.items, std::uint32_t(kFirstRecent + m_nDefaultRecent));
    if (!chosen)
        return;
    // A menu has one default entry, so the flag is taken from all items of the popup before the
    // chosen one gets it.
    for (platform::MenuItem& item : popup.items)
        item.flags &= ~std::uint32_t(platform::MenuItem::Default);
    chosen->flags |= platform::MenuItem::Default;
}

void CLogViewerDlg::OnSaveAs()
{
    if (!canSave())
        return;
    if (const QString path = chooseLogFile(true, saveFolder()); !path.isEmpty())
        SaveLogAs(path);
}

// Writes the last log, the one named in the window's title, even when several are shown. False
// means that there was no log or that writing failed, which the user is told.
bool CLogViewerDlg::SaveLogAs(const QString& path)
{
    logml::CLogObjectPtrArray* log = m_document->lastLog();
    if (!log)
        return false;
    const syncmodel::HRESULT result =
        log->WriteLog(path, LoadResourceString(kStringSavedLogTitle), false);
    if (!syncmodel::failed(result))
        return true;
    if (syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment())
        environment->ShowMessageBox(
            window(), platform::formatMessage(LoadResourceString(kStringSaveFailedText), path),
            LoadResourceString(kStringViewerTitle), int(ostrel::MB_ICONWARNING));
    return false;
}

void CLogViewerDlg::OnPrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, window());
    if (dialog.exec() == QDialog::Accepted)
        PrintPage(printer);
}

void CLogViewerDlg::PrintPage(QPrinter& printer)
{
    m_pBrowserWnd->print(&printer);
}

void CLogViewerDlg::OnFind()
{
    CFindDlg find(window());
    find.m_strText = m_strFindText;
    find.m_bMatchCase = m_bMatchCase;
    // The answers are taken over after an OK; cancelling keeps the previous text for the next
    // search.
    if (RunChildDialog(&find) != syncdialogs::IDOK)
        return;
    m_strFindText = find.m_strText;
    m_bMatchCase = find.m_bMatchCase;
    FindNext(m_strFindText);
}

void CLogViewerDlg::OnFindNext()
{
    // Before any text has been given, searching on opens the dialog instead.
    if (m_strFindText.isEmpty())
        OnFind();
    else
        FindNext(m_strFindText);
}

void CLogViewerDlg::message(std::uint32_t text, int type)
{
    if (syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment())
        environment->ShowMessageBox(window(), LoadResourceString(text),
                                    LoadResourceString(kStringViewerTitle), type);
}

// Searches on from the selected item, or from -1 when none is selected. An index without a widget
// counts as not found.
void CLogViewerDlg::FindNext(const QString& text)
{
    if (text.isEmpty()) {
        message(kStringNothingToFind, int(ostrel::MB_ICONINFORMATION));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int found = m_document->FindFrom(currentItem(), text, m_bMatchCase);
    // Restored before either outcome, so the message box does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (QTreeWidgetItem* item = widgetItem(found)) {
        // Selecting the item also shows its page, through currentItemChanged and OnTreeSelChanged.
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
    message(kStringNotFound, int(ostrel::MB_ICONINFORMATION));
}

void CLogViewerDlg::OnAbout()
{
    if (g_aboutOpen)
        return;
    // DoModal handles events while the box is open, so the command can arrive again; the flag
    // turns that second call away.
    g_aboutOpen = true;
    ostrel::tagABOUTBOXPARAMS parameters;
    parameters.hStringInstance = syncdialogs::LanguageLibrary();
    parameters.hImageInstance = syncdialogs::ThemeLibrary();
    parameters.hParent = window();
    parameters.nCaptionStringId = kAboutCaption;
    parameters.nTitleStringId = kAboutTitle;
    parameters.nBottomLineStringId = kAboutBottomLine;
    parameters.nCaptionIconBitmapId = kAboutCaptionIcon;
    parameters.nAppBitmapId = kAboutPicture;
    ostrel::CCommonAboutDlg about;
    about.SetAboutBoxParams(&parameters);
    about.DoModal();
    g_aboutOpen = false;
}

// Adjusts a popup menu just before it opens, through the pointer in wParam, so its state is worked
// out afresh each time instead of being kept up to date with every load.
bool CLogViewerDlg::OnMessage(platform::MessageEvent* message)
{
    if (message->message() == kMenuPopupOpening) {
        if (auto* popup =
                ostrel::parameterPointer<platform::MenuItem>(std::uint64_t(message->wParam()))) {
            if (platform::MenuItem* save = findItem(popup->items, kSaveAs)) {
                if (canSave())
                    save->flags &= ~std::uint32_t(platform::MenuItem::Grayed);
                else
                    save->flags |= platform::MenuItem::Grayed;
            }
            markDefaultRecent(*popup);
        }
        // False lets the message go on, as the popup has been changed but not handled.
        return false;
    }
    return CKavrelDialog::OnMessage(message);
}

// Looks the key up among the accelerators of the language module and sends the first match
// straight to OnCommand. The key counts as used whatever the command returns.
bool CLogViewerDlg::PreTranslateKey(QKeyEvent* key)
{
    for (const platform::Accelerator& accelerator : m_hAccel) {
        if (accelerator.keys == key->keyCombination()) {
            OnCommand(accelerator.command, 0);
            return true;
        }
    }
    return CKavrelDialog::PreTranslateKey(key);
}

void CLogViewerDlg::OnSize(int)
{
    // A resize can come before createPanes has run.
    if (!m_tree || !m_pBrowserWnd)
        return;
    const QSize size = window()->size();
    // Splits the window anew by thirds, so a resize undoes a dragged splitter. At a width of 900
    // the tree covers 20 to 319 and the browser 325 to 879.
    const int third = size.width() / 3;
    m_tree->setGeometry(kMargin, kTop, third, size.height() - kBottomSpace);
    m_tree->raise();
    m_pBrowserWnd->setGeometry(third + kMargin + kGap, kTop,
                               size.width() - kMargin - (third + kMargin + kGap),
                               size.height() - kBottomSpace);
    ArrangeDialogButtons(window());
    window()->update();
}

// The splitter is no widget but the bare strip between the panes. With the tree ending at 319 and
// the browser starting at 325, x from 320 to 324 is on it.
bool CLogViewerDlg::onSplitter(QPoint point) const
{
    const QRect tree = m_tree->geometry();
    const QRect browser = m_pBrowserWnd->geometry();
    return point.y() > tree.top() && point.y() < tree.bottom() && point.x() > tree.right()
           && point.x() < browser.left();
}

// Handles the drag of the splitter and returns true for events that it uses up. The cast requires
// a mouse event, which eventFilter ensures by its cases.
bool CLogViewerDlg::onSplitterMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && onSplitter(point)) {
            m_bDragging = true;
            window()->setCursor(Qt::SizeHorCursor);
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        const QRect tree = m_tree->geometry();
        const QRect browser = m_pBrowserWnd->geometry();
        // Leaves the tree wider than an icon and the browser more than a sliver. With the tree at
        // 20, icons of 32 and the browser ending at 879, x must lie between 53 and 853.
        const bool allowed = point.x() > tree.left() + m_sizeIcon.width()
                             && point.x() < browser.right() - kBrowserMinimum;
        if (m_bDragging && allowed) {
            // Only the edges at the splitter move: the tree's right edge goes to the pointer, the
            // browser starts 5 further on and keeps its bottom right corner.
            m_tree->setGeometry(QRect(tree.topLeft(), QPoint(point.x(), tree.bottom())));
            m_pBrowserWnd->setGeometry(
                QRect(QPoint(point.x() + kGap, browser.top()), browser.bottomRight()));
        } else if (!m_bDragging) {
            window()->setCursor(onSplitter(point) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        }
        // During a drag even a move outside the allowed range is used up; the panes then stay
        // where they were.
        return m_bDragging;
    }
    case QEvent::MouseButtonRelease:
        if (!m_bDragging)
            return false;
        m_bDragging = false;
        window()->unsetCursor();
        return true;
    default:
        return false;
    }
}

bool CLogViewerDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter open or close the current item and are used up even when there is none, so
    // they do not go on to the dialog. Other keys are left to the tree.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QTreeWidgetItem* item = m_tree->currentItem())
                item->setExpanded(!item->isExpanded());
            return true;
        }
        return false;
    }
    if (watched == window() && m_tree && m_pBrowserWnd) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (onSplitterMouse(event))
                return true;
            break;
        case QEvent::WindowActivate:
            // The sound belongs to the user's settings, not to this program, so it is off just
            // while the window is active and comes back when another window takes over.
            SilenceNavigationSound();
            break;
        case QEvent::WindowDeactivate:
            RestoreNavigationSound();
            break;
        default:
            break;
        }
    }
    return CKavrelDialog::eventFilter(watched, event);
}

// Saves the current sound and overwrites it with an empty text. If the value does not exist,
// nothing is written and m_soundSilenced stays unset, so there is nothing to put back.
void CLogViewerDlg::SilenceNavigationSound()
{
    platform::Registry user = platform::Registry::user();
    const std::optional<QString> sound = user.string(kNavigationSoundKey, {});
    if (!sound)
        return;
    m_strSavedSound = *sound;
    m_soundSilenced = true;
    user.setValue(kNavigationSoundKey, {}, QString());
}

void CLogViewerDlg::RestoreNavigationSound()
{
    // Makes the call harmless when nothing was silenced, as in the destructor after the window has
    // already been deactivated.
    if (!m_soundSilenced)
        return;
    platform::Registry::user().setValue(kNavigationSoundKey, {}, m_strSavedSound);
    m_soundSilenced = false;
}

} // namespace quenlolv
