#include "ostrel/filedialog/filedialogwindow.h"

#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/phonefolders.h"

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/views/treecombobox.h"
#include "phone/phonepath.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace ostrel {

namespace {

using Item = CFileFolderItem;

constexpr QSize kInitialSize(620, 420);

/// The tree's path of a folder in the phone namespace: two backslashes, the phone's serial and
/// the path on the phone.
QString treePathOfShellPath(const QString& shellPath)
{
    return u"\\"_qs + shellPath.mid(kPhoneShellPrefixLength);
}

/// One entry of the record's filter: its description and its patterns.
FileFilterEntry filterEntry(const QString& description, const QString& pattern)
{
    const QList<FileFilterEntry> parsed = corbane::parseFileFilters(
        description + u" ("_qs + QString(pattern).replace(u';', u' ') + u')');
    FileFilterEntry entry = parsed.value(0);
    entry.text = description;
    return entry;
}

} // namespace

QString CFileDialogWindow::systemOkText(bool folderSelected) const
{
    return m_save && !folderSelected ? u"Save"_qs : u"Open"_qs;
}

CFileDialogWindow::CFileDialogWindow(OPENFILENAMEW& record, bool save)
    : QDialog(record.hwndOwner)
    , m_record(record)
    , m_save(save)
    , m_model(nullptr, false, true, {})
    , m_hook(*this, record)
{
    buildControls();
    buildLayout();
    m_listProxy.setSourceModel(&m_model);
    if (record.Flags & OFN_ENABLEINCLUDENOTIFY) {
        m_listProxy.setInclude([this](const QModelIndex& item) {
            return m_hook.includeItem(folderPath(), m_model.itemName(item));
        });
    }
    m_list->setModel(&m_listProxy);
    m_list->setMultiSelection(fileDialogState().multipleSelection);
    m_comboProxy.setFoldersOnly(true);
    m_comboProxy.setVisibleColumn(Item::NameColumn);
    m_comboProxy.setSourceModel(&m_model);
    m_comboProxy.sort(Item::NameColumn);
    m_lookIn->setModel(&m_comboProxy);
    fillTypes();
    connectControls();

    if (!record.lpstrTitle.isEmpty())
        setWindowTitle(record.lpstrTitle);
    m_name->setText(record.lpstrFile.section(u'/', -1));
    m_readOnly->setVisible(!(record.Flags & OFN_HIDEREADONLY));
    m_readOnly->setChecked(record.Flags & OFN_READONLY);
    m_help->setVisible(record.Flags & OFN_SHOWHELP);
    resize(kInitialSize);

    m_hook.initDialog();
    QString initial = record.lpstrInitialDir;
    if (IsPhoneShellPath(initial))
        initial = treePathOfShellPath(initial);
    else if (initial.isEmpty() && record.lpstrFile.contains(u'/'))
        initial = QFileInfo(record.lpstrFile).absolutePath();
    m_model.startExplore(initial);
}

CFileDialogWindow::~CFileDialogWindow()
{
    m_model.cancelThreads();
}

void CFileDialogWindow::registerControl(int id, QWidget* widget)
{
    m_controls.insert(id, widget);
}

void CFileDialogWindow::buildControls()
{
    m_lookInLabel = new QLabel(this);
    m_lookIn = new CTreeComboBox(this);
    m_toolbar = new QToolBar(this);
    m_viewHost = new QWidget(this);
    m_list = new CFileFolderListView(m_viewHost);
    m_nameLabel = new QLabel(this);
    m_name = new QLineEdit(this);
    m_typeLabel = new QLabel(this);
    m_type = new QComboBox(this);
    m_readOnly = new QCheckBox(this);
    m_ok = new QPushButton(this);
    m_cancel = new QPushButton(this);
    m_help = new QPushButton(this);
    m_ok->setDefault(true);
    m_ok->setText(systemOkText(false));
    m_lookInLabel->setBuddy(m_lookIn);
    m_nameLabel->setBuddy(m_name);
    m_typeLabel->setBuddy(m_type);

    const std::pair<int, QWidget*> controls[] = {
        {kLookInLabel, m_lookInLabel}, {kLookInBox, m_lookIn},
        {kToolbarPlace, m_toolbar},    {kViewHost, m_viewHost},
        {kNameLabel, m_nameLabel},     {kNameEdit, m_name},
        {kTypeLabel, m_typeLabel},     {kTypeBox, m_type},
        {kReadOnlyCheck, m_readOnly},  {IDOK, m_ok},
        {IDCANCEL, m_cancel},          {kHelpButton, m_help},
    };
    for (const auto& [id, widget] : controls)
        registerControl(id, widget);

    struct Command
    {
        int id;
        QStyle::StandardPixmap icon;
        void (CFileDialogWindow::*handler)();
    };
    const Command commands[] = {
        {kBackCommand, QStyle::SP_ArrowBack, &CFileDialogWindow::onBack},
        {kUpCommand, QStyle::SP_FileDialogToParent, &CFileDialogWindow::onUp},
        {kNewFolderCommand, QStyle::SP_FileDialogNewFolder, &CFileDialogWindow::createNewFolder},
    };
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Command& command : commands) {
        QAction* action = m_toolbar->addAction(style()->standardIcon(command.icon),
                                               CFileDialogHook::toolTip(command.id));
        action->setData(command.id);
        action->setToolTip(CFileDialogHook::toolTip(command.id));
        connect(action, &QAction::triggered, this,
                [this, id = command.id, handler = command.handler] {
                    if (!m_hook.toolbarCommand(id))
                        (this->*handler)();
                });
    }
    auto* views = new QMenu(this);
    connect(views->addAction(corbane::filetexts::kDetailsAction()), &QAction::triggered, m_list,
            &CCommonListView::onDetailView);
    connect(views->addAction(corbane::filetexts::kThumbnailsAction()), &QAction::triggered, m_list,
            &CCommonListView::onThumbnailView);
    QAction* viewMenu =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                             CFileDialogHook::toolTip(kViewMenuCommand));
    viewMenu->setData(kViewMenuCommand);
    viewMenu->setMenu(views);
    if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(viewMenu)))
        button->setPopupMode(QToolButton::InstantPopup);
}

void CFileDialogWindow::buildLayout()
{
    // The standard controls lie in a widget of their own, so that a frame can lay bands around it.
    auto* standard = new QWidget(this);
    registerControl(kStandardControls, standard);
    for (QWidget* widget : m_controls) {
        if (widget != standard)
            widget->setParent(standard);
    }
    auto* hostLayout = new QVBoxLayout(m_viewHost);
    hostLayout->setContentsMargins({});
    hostLayout->addWidget(m_list);

    auto* grid = new QGridLayout(standard);
    grid->addWidget(m_lookInLabel, 0, 0);
    grid->addWidget(m_lookIn, 0, 1);
    grid->addWidget(m_toolbar, 0, 2);
    grid->addWidget(m_viewHost, 1, 0, 1, 3);
    grid->addWidget(m_nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(m_ok, 2, 2);
    grid->addWidget(m_typeLabel, 3, 0);
    grid->addWidget(m_type, 3, 1);
    grid->addWidget(m_cancel, 3, 2);
    grid->addWidget(m_readOnly, 4, 1);
    grid->addWidget(m_help, 4, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins({});
    outer->addWidget(standard);
}

void CFileDialogWindow::fillTypes()
{
    const QStringList parts = m_record.lpstrFilter.split(QChar(0));
    for (qsizetype at = 0; at + 1 < parts.size() && !parts.at(at).isEmpty(); at += 2) {
        m_types.append(filterEntry(parts.at(at), parts.at(at + 1)));
        m_type->addItem(parts.at(at));
    }
    const int index = int(m_record.nFilterIndex) - 1;
    m_type->setCurrentIndex(index >= 0 && index < m_types.size() ? index : 0);
    if (!m_types.isEmpty())
        m_listProxy.setFilterRegularExpression(m_types.value(m_type->currentIndex()).regExp);
}

void CFileDialogWindow::connectControls()
{
    connect(&m_model, &CFileFolderModel::initialPathIndex, this, &CFileDialogWindow::onInitialPath);
    connect(m_lookIn, &CTreeComboBox::activatedIndex, this,
            [this](const QModelIndex& index) { setShownFolder(m_comboProxy.mapToSource(index)); });
    connect(m_list, &CCommonListView::activated, this, &CFileDialogWindow::onListActivated);
    connect(m_list->itemSelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFileDialogWindow::onSelectionChanged);
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_hook.nameChanged(); });
    connect(m_type, &QComboBox::activated, this, &CFileDialogWindow::onTypeChanged);
    connect(m_ok, &QPushButton::clicked, this, &CFileDialogWindow::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { m_hook.notify(CDN_HELP); });
    connect(&m_model, &CFileFolderModel::phoneDisconnected, this, [this] {
        if (!m_folder.isValid() && showsPhoneFolder())
            setShownFolder({});
    });
}

void CFileDialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_initDone) {
        m_initDone = true;
        QTimer::singleShot(0, this, [this] { m_hook.notify(CDN_INITDONE); });
    }
}

void CFileDialogWindow::done(int result)
{
    m_model.cancelOperations();
    m_hook.destroy();
    QDialog::done(result);
}

QWidget* CFileDialogWindow::control(int id) const
{
    return m_controls.value(id);
}

QString CFileDialogWindow::controlText(int id) const
{
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    return {};
}

void CFileDialogWindow::setControlText(int id, const QString& text)
{
    QWidget* widget = control(id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

QString CFileDialogWindow::spec() const
{
    return m_name->text();
}

QString CFileDialogWindow::mirrorFolderOf(const QModelIndex& folder) const
{
    const auto [serial, phonePath] = folder.data(Item::DevicePathRole).value<StringStringPair>();
    const phone::PhonePath path(phonePath);
    if (path.isRoot())
        return {};
    return ShellPathToMirrorPath(QString::fromUtf16(kPhoneShellPrefix) + u'\\' + serial + u'\\'
                                 + path.parts().join(u'\\'));
}

QString CFileDialogWindow::folderPath() const
{
    if (showsPhoneFolder())
        return mirrorFolderOf(m_folder);
    return m_folder.data(Item::PathRole).toString();
}

QString CFileDialogWindow::filePath() const
{
    const QString name = spec();
    if (name.startsWith(u'/'))
        return name;
    const QString folder = folderPath();
    if (name.isEmpty())
        return folder;
    return folder.isEmpty() ? name : corbane::joinPath(folder, name);
}

bool CFileDialogWindow::showsPhoneFolder() const
{
    return m_folder.isValid() && m_folder.data(Item::DevicePathRole).isValid();
}

QStringList CFileDialogWindow::selectedNames() const
{
    QStringList names;
    for (const QModelIndex& index : m_listProxy.mapListToSource(m_list->selectedItems()))
        names.append(m_model.itemName(index));
    return names;
}

int CFileDialogWindow::queryItem(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QModelIndex item = m_model.findChild(m_folder, name);
    if (!item.isValid())
        return 0;
    return item.data(Item::IsFolderRole).toBool() ? 2 : 1;
}

bool CFileDialogWindow::queryCanAdd() const
{
    return corbane::canCreateFolderIn(m_folder) || m_folder.data(Item::WritableRole).toBool();
}

void CFileDialogWindow::setViewFilter(const QString& pattern)
{
    m_listProxy.setFilterRegularExpression(filterEntry({}, pattern).regExp);
}

void CFileDialogWindow::createNewFolder()
{
    m_model.createFolder(m_folder, [this](const QModelIndex& created) {
        if (created.isValid())
            m_list->setCurrentModelIndex(m_listProxy.mapFromSource(created));
    });
}

void CFileDialogWindow::folderChangedInView(std::uint32_t, std::uint32_t)
{
    // The list is this window's own; it needs nothing of the dialog's flags.
}

void CFileDialogWindow::showFolder(const QString& path, std::function<void(bool)> done)
{
    QString treePath = path;
    if (IsMirrorPath(path))
        treePath = MirrorPathToShellPath(path);
    if (IsPhoneShellPath(treePath))
        treePath = treePathOfShellPath(treePath);
    m_model.findPath(treePath, [this, done](const QModelIndex& folder, const QStringList& rest) {
        const bool found =
            rest.isEmpty() && folder.isValid() && !folder.data(Item::IsFileRole).toBool();
        if (found)
            setShownFolder(folder);
        done(found);
    });
}

void CFileDialogWindow::setShownFolder(const QModelIndex& folder)
{
    m_folder = folder;
    m_model.exploreIndex(folder, m_list->showsThumbnails());
    m_history.visit(folder);
    m_list->setRootIndex(m_listProxy.mapFromSource(folder));
    m_lookIn->setCurrentModelIndex(m_comboProxy.mapFromSource(folder));
    m_hook.notify(CDN_FOLDERCHANGE);
}

void CFileDialogWindow::onInitialPath(const QModelIndex& index)
{
    if (index.data(Item::IsFileRole).toBool())
        setShownFolder(index.parent());
    else
        setShownFolder(index);
}

void CFileDialogWindow::onListActivated(const QModelIndex& proxyIndex)
{
    const QModelIndex index = m_listProxy.mapToSource(proxyIndex).siblingAtColumn(0);
    if (index.data(Item::IsFolderRole).toBool())
        return showTarget(index);
    m_name->setText(m_model.itemName(index));
    onOk();
}

void CFileDialogWindow::onSelectionChanged()
{
    const QStringList names = selectedNames();
    QStringList files;
    bool folderSelected = false;
    for (const QModelIndex& index : m_listProxy.mapListToSource(m_list->selectedItems())) {
        if (index.data(Item::IsFolderRole).toBool())
            folderSelected = true;
        else
            files.append(m_model.itemName(index));
    }
    if (!files.isEmpty())
        m_name->setText(corbane::quotedNames(files));
    if (m_save)
        m_ok->setText(m_hook.okCaption(systemOkText(folderSelected)));
    m_hook.notify(CDN_SELCHANGE);
}

void CFileDialogWindow::onTypeChanged(int index)
{
    if (index < 0 || index >= m_types.size())
        return;
    m_record.nFilterIndex = std::uint32_t(index + 1);
    m_listProxy.setFilterRegularExpression(m_types.at(index).regExp);
    m_hook.notify(CDN_TYPECHANGE);
}

void CFileDialogWindow::onBack()
{
    m_history.goBack(m_model, [this](std::optional<QModelIndex> folder) {
        if (folder)
            setShownFolder(*folder);
    });
}

void CFileDialogWindow::onUp()
{
    if (m_folder.isValid())
        setShownFolder(m_folder.parent());
}

void CFileDialogWindow::onOk()
{
    // The hook asks about the names in the shown folder, so its rows must be there.
    m_model.whenListed(m_folder, [this] {
        if (m_hook.okCommand())
            openTypedFolderOrAccept();
    });
}

void CFileDialogWindow::openTypedFolderOrAccept()
{
    for (const QModelIndex& index : m_listProxy.mapListToSource(m_list->selectedItems())) {
        if (index.data(Item::IsFolderRole).toBool())
            return showTarget(index);
    }
    const QStringList names = CFileDialogHook::splitSpec(spec());
    if (names.size() != 1)
        return acceptName();
    corbane::resolveTypedText(
        m_model, names.first(), m_folder,
        [this](const corbane::TypedText& typed) { openTypedFolderOrAccept(typed); });
}

void CFileDialogWindow::openTypedFolderOrAccept(const corbane::TypedText& typed)
{
    if (typed.kind == corbane::TypedText::Folder) {
        m_name->clear();
        setShownFolder(typed.index);
    } else if (typed.kind == corbane::TypedText::Wildcard) {
        m_listProxy.setFilterRegularExpression(corbane::wildcardFilter(typed.name));
    } else {
        acceptName();
    }
}

/// The top level when the shortcut leads nowhere.
void CFileDialogWindow::showTarget(const QModelIndex& folder)
{
    corbane::followShortcut(m_model, folder,
                            [this](const QModelIndex& target) { setShownFolder(target); });
}

void CFileDialogWindow::acceptName()
{
    const QString folder = folderPath();
    QStringList names = CFileDialogHook::splitSpec(spec());
    if (names.isEmpty())
        return;
    if (m_save && !m_record.lpstrDefExt.isEmpty()
        && !QFileInfo(names.first()).fileName().contains(u'.'))
        names.first() += u'.' + m_record.lpstrDefExt;

    if (names.size() > 1) {
        m_record.lpstrFile = folder + QChar(0) + names.join(QChar(0)) + QChar(0);
        m_record.lpstrFileTitle.clear();
    } else {
        const QString& name = names.first();
        m_record.lpstrFile =
            name.startsWith(u'/') || folder.isEmpty() ? name : corbane::joinPath(folder, name);
        m_record.lpstrFileTitle = m_record.lpstrFile.section(u'/', -1);
    }
    if (m_readOnly->isChecked())
        m_record.Flags |= OFN_READONLY;
    else
        m_record.Flags &= ~OFN_READONLY;
    if (m_hook.notify(CDN_FILEOK) != 0)
        return;
    accept();
}

} // namespace ostrel
