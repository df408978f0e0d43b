/*
 * Builds the import dialog and connects its form to one file model. The model feeds two proxies:
 * one shows folders only, for the combo box, and the other feeds the list and carries the file
 * type filter. User actions in the form end in setRootIndex() or onAccept(), and updateControls()
 * then brings the buttons in line with the folder, the history and the view. View settings are
 * read during construction and written in the destructor.
 */
#include "flickwell/dialogs/importdialog.h"

#include "corbane/filedialogs/tree/filefolderlistview.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "corbane/filedialogs/tree/pathrules.h"
#include "corbane/views/treecombobox.h"
#include "flickwell/core/base/helptopics.h"
#include "flickwell/dialogs/import/importmodel.h"
#include "flickwell/dialogs/messagedialog.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/panelbutton.h"
#include "platform/folders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QTreeView>

namespace flickwell {

namespace {

constexpr int kImportTopic = 7010;
const QString kViewSettingsKey = u"Kavrel Flickwell"_qs;
// Reading and writing use this one mask, so the two parts left out are neither stored nor
// restored.
constexpr unsigned kViewSettingsParts =
    CCommonListView::AllParts
    & ~(CCommonListView::PartThumbZoom | CCommonListView::PartCollapsedGroups);

QString videoFilter()
{
    QStringList entries{
        CImportDialog::tr("All video files (*.mp4;*.3gp;*.avi;*.mpeg;*.mov;*.qt;*.wmv;*.mpg)"),
        CImportDialog::tr("mp4 file (*.mp4)"),
        CImportDialog::tr("3gp file (*.3gp)"),
        CImportDialog::tr("avi file (*.avi)"),
        CImportDialog::tr("mpeg file (*.mpeg;*.mpg)"),
        CImportDialog::tr("mov file (*.mov)"),
        CImportDialog::tr("qt file (*.qt)"),
        CImportDialog::tr("wmv file (*.wmv)")};
    // A semicolon separates whole entries in the joined string, so those inside an entry become
    // spaces first: "mpeg file (*.mpeg;*.mpg)" turns into "mpeg file (*.mpeg *.mpg)". Joining
    // first would make the two kinds impossible to tell apart.
    return entries.replaceInStrings(u";", u" ").join(';');
}

CFileFolderProxyModel* createProxy(CFileFolderModel* model)
{
    auto* proxy = new CFileFolderProxyModel;
    // The proxy becomes a sibling of the model under the same owner. The call is qualified because
    // the item model's own parent(index) hides QObject::parent().
    proxy->setParent(model->QObject::parent());
    proxy->setSourceModel(model);
    return proxy;
}

} // namespace

// The initializers depend on the order of the members in the class: both proxies are made from
// m_model, and the gate's function uses m_form, so those two have to be declared earlier.
CImportDialog::CImportDialog(QWidget* owner)
    : CDialog(QObject::tr("Import"), owner)
    , m_form(contentsFrame())
    , m_model(new ImportModel(this))
    , m_treeProxy(createProxy(m_model))
    , m_listProxy(createProxy(m_model))
    , m_inputGate(*this, [this](const QWidget& widget) {
        // The caption stays usable, so that the window can be moved and closed.
        return &widget == m_form.cancelButton || !contentsFrame()->isAncestorOf(&widget);
    })
{
    setDialogIcon(CThemeHelper::pixmap(CTheme::ApplicationIcon, CTheme::Small));
    setSecondaryBumperVisible(true);
    // The form has one size, and so has the dialog: any other would go to the caption row, the
    // one part of it that could grow, and open a gap under the caption band.
    setFixedSize(contentsFrame()->width(), captionHeight() + contentsFrame()->height());

    // This comes before connectFields(), which also connects to the list's selection model: Qt's
    // item views get a new selection model when a model is set.
    connectModels();
    connectButtons();
    connectFields();
    readViewSettings();
    setFileFilter(videoFilter());
    updateControls();
    m_form.fileName->setFocus();
    // Exploring starts last, when initialPathIndex already has its receiver and the filter and
    // view are set up.
    m_model->startExplore(platform::knownFolder(platform::Folder::Home));
}

CImportDialog::~CImportDialog()
{
    m_form.list->WriteSettings(kViewSettingsKey, kViewSettingsParts);
    // The children outlive the members.
    m_form.list->itemSelectionModel()->disconnect(this);
    // Qt drops connections to this object only in the QObject destructor. By then m_history and
    // m_filters are gone, and the slots would run on them if a child sent a signal while being
    // deleted.
    m_form.list->disconnect(this);
    m_form.lookIn->disconnect(this);
}

void CImportDialog::connectModels()
{
    m_treeProxy->setFoldersOnly(true);
    m_treeProxy->setVisibleColumn(CFileFolderItem::NameColumn);
    m_form.lookIn->setModel(m_treeProxy);
    m_form.list->setModel(m_listProxy);

    connect(m_model, &CFileFolderModel::beginTimeConsumingOperation, this,
            [this] { setCursor(Qt::WaitCursor); });
    connect(m_model, &CFileFolderModel::endTimeConsumingOperation, this, &QWidget::unsetCursor);
    connect(m_model, &CFileFolderModel::initialPathIndex, this, &CImportDialog::onInitialPathIndex);
    // Queued, so onItemRenamed() runs from the event loop after the model has finished emitting;
    // on failure it opens a modal message, which would otherwise run inside the model's own call.
    connect(m_model, &CFileFolderModel::itemRenamed, this, &CImportDialog::onItemRenamed,
            Qt::QueuedConnection);
    // While the model is operating, the gate lets through only what the constructor's function
    // allows: the Cancel button and widgets outside the contents frame.
    connect(m_model, &CFileFolderModel::operatingChanged, this,
            [this](bool operating) { m_inputGate.setClosed(operating); });

    // The box reports an index of its proxy, while setRootIndex() takes one of the file model.
    connect(m_form.lookIn, &CTreeComboBox::activatedIndex, this,
            [this](const QModelIndex& index) { setRootIndex(m_treeProxy->mapToSource(index)); });
    connect(m_form.list, &CFileFolderListView::activated, this,
            &CImportDialog::onListViewActivated);
    connect(m_form.list, &CFileFolderListView::contextMenuRequest, this,
            &CImportDialog::onContextMenuRequest);
    connect(m_form.list, &CFileFolderListView::changedToDetailView, this,
            &CImportDialog::updateControls);
    connect(m_form.list->itemSelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CImportDialog::onSelectionChanged);
}

void CImportDialog::connectButtons()
{
    connect(m_form.backButton, &QToolButton::clicked, this, &CImportDialog::onBack);
    connect(m_form.upButton, &QToolButton::clicked, this, &CImportDialog::onUp);
    connect(m_form.addFolderButton, &QToolButton::clicked, this, &CImportDialog::onNewFolder);
    connect(m_form.detailsButton, &QToolButton::clicked, m_form.list,
            &CCommonListView::onDetailView);
    connect(m_form.thumbnailsButton, &QToolButton::clicked, m_form.list,
            &CCommonListView::onThumbnailView);
    connect(m_form.helpButton, &QToolButton::clicked, this, [] { showHelp(kImportTopic); });
    connect(m_form.importButton, &QToolButton::clicked, this, &CImportDialog::onAccept);
    connect(m_form.cancelButton, &QToolButton::clicked, this, &QDialog::reject);
}

void CImportDialog::connectFields()
{
    connect(m_form.fileName, &QLineEdit::textEdited, m_form.list->itemSelectionModel(),
            &QItemSelectionModel::clearSelection);
    connect(m_form.fileName, &QLineEdit::textChanged, this, &CImportDialog::onFileNameTextChanged);
    connect(m_form.fileName, &QLineEdit::returnPressed, this,
            &CImportDialog::onFileNameEnterPressed);
    connect(m_form.fileTypes, &QComboBox::activated, this, &CImportDialog::onFileFilterChanged);
    connect(m_form.transferToDevice, &QCheckBox::stateChanged, this,
            &CImportDialog::checkboxStateChanged);
}

void CImportDialog::readViewSettings()
{
    // Defaults go first, so that stored settings can replace them and a first start without any
    // still has a view, a sort order and column widths.
    setDefaultSettings(false, CFileFolderItem::NameColumn, true);
    m_form.list->ReadSettings(kViewSettingsKey, kViewSettingsParts);
}

void CImportDialog::setDefaultSettings(bool thumbnails, int sortColumn, bool ascending)
{
    if (thumbnails)
        m_form.list->onThumbnailView();
    else
        m_form.list->onDetailView();

    // The cast is unchecked: it relies on the detail view being a QTreeView.
    auto* table = static_cast<QTreeView*>(m_form.list->detailViewWidget());
    const int fifth = contentsFrame()->width() / 5;
    table->sortByColumn(sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Multiplying before dividing keeps the fraction, as 7 / 4 alone would be 1. With a frame 600
    // wide, fifth is 120 and the columns get 210, 90 and 120, which leaves 180 for the rest.
    table->setColumnWidth(CFileFolderItem::NameColumn, fifth * 7 / 4);
    table->setColumnWidth(CFileFolderItem::SizeColumn, fifth * 3 / 4);
    table->setColumnWidth(CFileFolderItem::TypeColumn, fifth);
}

QStringList CImportDialog::selectedFileNames() const
{
    QStringList names;
    // Takes what follows the last slash, so "/videos/trip/a.mp4" gives "a.mp4". The names keep the
    // order of selectedFilePaths().
    for (const QString& path : m_selectedPaths)
        names.append(path.section('/', -1));
    return names;
}

bool CImportDialog::transferToDevice() const
{
    return m_transferToDevice;
}

void CImportDialog::checkboxStateChanged(int state)
{
    if (state != Qt::PartiallyChecked)
        m_transferToDevice = state == Qt::Checked;
}

void CImportDialog::setFileName(const QString& name)
{
    // Marking a valid name as typed keeps it in the field when the selection becomes empty, for
    // example on a change of folder; see onSelectionChanged().
    m_nameTyped = corbane::isValidFileName(name);
    m_form.fileName->setText(m_nameTyped ? name : QString());
}

void CImportDialog::setFileFilter(const QString& filter)
{
    // The combo box gets one item for each entry, in the same order, so an item's position is also
    // its index in m_filters.
    m_filters = corbane::parseFileFilters(filter);
    m_form.fileTypes->clear();
    for (const FileFilterEntry& entry : std::as_const(m_filters))
        m_form.fileTypes->addItem(entry.text);
    // QComboBox::activated reports only the user's choices, so the first filter has to be applied
    // by hand.
    onFileFilterChanged(0);
}

void CImportDialog::onFileFilterChanged(int index)
{
    // With no entries, index 0 fails this test and the list keeps the expression it had.
    if (index >= 0 && index < m_filters.size())
        m_listProxy->setFilterRegularExpression(m_filters[index].regExp);
}

void CImportDialog::updateControls()
{
    const QModelIndex folder = currentRootIndex();
    m_form.backButton->setEnabled(m_history.canGoBack());
    // An invalid folder is the top level, which has nothing above it.
    m_form.upButton->setEnabled(folder.isValid());
    m_form.addFolderButton->setEnabled(corbane::canCreateFolderIn(folder));
    // The button of the view on show is disabled, so exactly one of the two can be pressed.
    m_form.detailsButton->setEnabled(m_form.list->showsThumbnails());
    m_form.thumbnailsButton->setEnabled(!m_form.list->showsThumbnails());
    updateAcceptState();
}

void CImportDialog::updateAcceptState()
{
    m_form.importButton->setEnabled(m_form.list->itemSelectionModel()->hasSelection()
                                    || !m_form.fileName->text().isEmpty());
}

void CImportDialog::inform(const QString& message)
{
    CMessageDialog::showMessage(MD_OKONLY, QObject::tr("Import"), message);
}

void CImportDialog::informAbout(const QString& name, const QString& message)
{
    inform('[' + name + "]\n" + message);
}

void CImportDialog::done(int result)
{
    // QDialog's accept() and reject() both end in done(), so operations still running are
    // cancelled however the dialog closes.
    m_model->cancelOperations();
    CDialog::done(result);
}

void CImportDialog::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    const QPixmap bottom = CThemeHelper::pixmap(CTheme::ImportDialog, CTheme::Background);
    // Drawn after the base class, so it covers that background, and stretched in width only: in a
    // dialog 400 high, a picture 60 high starts at 340.
    QPainter(this).drawPixmap(QRect(0, height() - bottom.height(), width(), bottom.height()),
                              bottom);
}

} // namespace flickwell
