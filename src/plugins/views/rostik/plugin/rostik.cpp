#include "rostik/plugin/rostik.h"

#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/printing/defaultprinter.h"
#include "phone/api/calls.h"
#include "phone/api/content.h"
#include "phone/api/devices.h"
#include "phone/api/versit.h"
#include "platform/resolver.h"
#include "rostik/editor/contacteditor.h"
#include "rostik/model/groups/contactssubnavigation.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/plugin/featureeditbusinesscard.h"
#include "viewapi/associationcommand.h"
#include "viewapi/fileassociation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPluginLoader>
#include <QPushButton>
#include <QTreeView>

#include <utility>

namespace {

constexpr qint32 kPluginCategory = 0x01020001;
constexpr int kListHelpId = 5002;
/// The list's first column, the contact's name.
constexpr int kNameColumn = 0;
constexpr qint32 kSaveNumberService = 1201;
constexpr qint32 kSaveCardService = 1202;
constexpr qint32 kSendMessageService = 1101;
constexpr qint32 kSendAsMmsService = 1103;

const QUuid kContactsObjectType(QStringLiteral("{8C6854A5-9F45-4095-AA8A-9F36C1560766}"));
const QUuid kMessageServiceType(QStringLiteral("{B7D42661-1397-406e-81E0-644349DE5437}"));
const QUuid kMmsServiceType(QStringLiteral("{F1E775B8-C026-4a5b-B8DE-299A259B0444}"));
const QUuid kEditBusinessCard(QStringLiteral("{52E1AB65-44A5-49e4-91F5-BBDAF100B453}"));

/// The mixed-case form of the plug-in id, in which settings, resources and the MIME type name it.
const QString kPluginIdText = QStringLiteral("{DA479C8F-72DA-407a-BF46-1FD318D8D29F}");

const QString kVcfExtension = QStringLiteral(".VCF");
const QString kFileTypeName = QStringLiteral("Rostik");

/// The library of the view's images in the suite's "resource" folder; empty when there is none.
QString graphicsLibraryPath()
{
    if (!QDir(platform::resourceFolder()).exists())
        return {};
    return platform::findLibrary(platform::resourceFolder() + QStringLiteral("/Rostik_")
                                 + QCoreApplication::organizationName() + QStringLiteral(".dll"));
}

QString serviceDescription(const char* text)
{
    return QCoreApplication::translate("Service description", text);
}

} // namespace

CRostik::CRostik()
    : m_pluginId(kPluginIdText)
{}

CRostik::~CRostik()
{
    // The list view hands its Edit and View menus over without a parent.
    qDeleteAll(std::exchange(m_menus, {}));
    if (mp_contactsModel)
        mp_contactsModel->CloseHandles();
    if (mp_clipboard && m_ownClipboardData)
        mp_clipboard->clear();
    deleteTempFiles();
    phone::VCAPI_Terminate();
    phone::CAAPI_Terminate();
    phone::DMAPI_Terminate();
    phone::CCAPI_Terminate();
}

void CRostik::loadGraphics()
{
    if (mp_pluginGraphics)
        return;
    const QString path = graphicsLibraryPath();
    if (path.isEmpty())
        return;
    mp_pluginGraphics = new QPluginLoader(path, this);
    mp_pluginGraphics->load();
}

void CRostik::applyThemeRoles()
{
    const std::pair<QWidget*, const char*> roles[] = {
        {ui.frame, "pluginview.frame.top"},
        {ui.frame_2, "pluginview.frame.bottom"},
        {ui.labelTitle, "pluginview.label.title"},
        {ui.buttonDetails, "search.toolbar.toggle.button"},
        {ui.buttonTiles, "search.toolbar.toggle.button"},
        {ui.buttonClearSearch, "search.clearButton"},
    };
    for (const auto& [widget, role] : roles)
        widget->setProperty("com_kavrel_themeRole", QString::fromLatin1(role));
}

void CRostik::initialize(QCoreApplication* /*app*/, QWidget* container,
                         IFileAssociation* /*associations*/)
{
    loadGraphics();
    ui.setupUi(this);
    applyThemeRoles();
    setParent(container);
    SetTitleText({});
    setupButtons();
    connectForm();

    ui.treeView->SetThumbnailSize({200, 100});
    ui.treeView->setTilesMode(true);
    mp_clipboard = QApplication::clipboard();
    if (mp_clipboard)
        connect(mp_clipboard, &QClipboard::dataChanged, this, &CRostik::onClipboardDataChanged);

    initializeFamilies();
    createModels();
    ui.treeView->ReadSettings(kPluginIdText, m_listSettingsParts);
    m_printerAvailable = hasDefaultPrinter();
}

void CRostik::connectForm()
{
    connect(ui.buttonClearSearch, &QPushButton::clicked, this, &CRostik::onSearchClear);
    connect(ui.editSearch, &QLineEdit::textEdited, this, &CRostik::onSearch, Qt::QueuedConnection);
    ui.labelSearch->setText(QCoreApplication::translate("Label text", "Search:") + u' ');
    ui.buttonClearSearch->setText(QCoreApplication::translate("Button text", "Clear"));
    ui.buttonClearSearch->setToolTip(QCoreApplication::translate("Button text", "Clear"));
    ui.buttonClearSearch->setEnabled(false);

    connect(ui.treeView, &CCommonListView::doubleClicked, this, &CRostik::onDoubleClicked);
    connect(ui.treeView, &CCommonListView::contextMenu, this, &CRostik::onContextMenu);
    connect(ui.treeView, &CContactListView::ImportContacts, this, &CRostik::ImportContacts);
}

void CRostik::initializeFamilies()
{
    // A family that is missing only makes the operations that need it fail later.
    phone::DMAPI_Initialize(34, nullptr);
    phone::CAAPI_Initialize(38, nullptr);
    phone::VCAPI_Initialize(12, nullptr);
    phone::CCAPI_Initialize(11, nullptr);
}

bool CRostik::hasDefaultPrinter() const
{
    return !corbane::defaultPrinterName().isEmpty();
}

void CRostik::createModels()
{
    delete mp_contactsModel;
    if (auto* tree = qobject_cast<QTreeView*>(ui.treeView->detailViewWidget()))
        tree->header()->setSortIndicator(0, Qt::AscendingOrder);
    mp_contactsModel = new CContactsModel(this);
    delete mp_filterModel;
    mp_filterModel = new CFilterModel(this);
    mp_filterModel->setSourceModel(mp_contactsModel);
    ui.treeView->setModel(mp_filterModel);

    connect(this, &CRostik::phoneSelected, mp_contactsModel, &CContactsModel::phoneSelected);
    connect(mp_contactsModel, &CContactsModel::progressBegin, this, &CRostik::onProgressBegin);
    connect(mp_contactsModel, &CContactsModel::progressStep, this, &CRostik::onProgressStep);
    connect(mp_contactsModel, &CContactsModel::progressEnd, this, &CRostik::onProgressEnd);
    connect(mp_contactsModel, &CContactsModel::AddToTempFiles, this, &CRostik::onAddToTempFiles);

    if (auto* tree = qobject_cast<QTreeView*>(ui.treeView->detailViewWidget())) {
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->expandAll();
        // The names take the room that a wider window gives; the other columns keep theirs.
        tree->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    }
    connect(ui.treeView->itemSelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CRostik::onSelectionChanged);
}

qint32 CRostik::getPluginCategory(QString& /*name*/)
{
    return kPluginCategory;
}

QList<QUuid> CRostik::getPrimaryObjectTypes()
{
    return {kContactsObjectType};
}

void CRostik::setBrowserControl(IBrowserControl* browser)
{
    mp_browserControl = browser;
    if (ui.treeView)
        ui.treeView->setHelp(browser, kListHelpId);
}

void CRostik::setLanguage(QString /*language*/) {}

bool CRostik::okToExit()
{
    while (!m_editors.isEmpty()) {
        CContactEditor* editor = m_editors.first();
        if (!editor->close()) {
            closeTheWindowAfterTheSave(editor);
            return false;
        }
        // A closing editor forgets itself through closedCE; one that did not is dropped here.
        if (!m_editors.isEmpty() && m_editors.first() == editor)
            onContactEditorClosed(editor);
    }
    mp_subnavigation = nullptr;
    return true;
}

void CRostik::closeTheWindowAfterTheSave(CContactEditor* editor)
{
    // The user chose to save the changes on the way out: the editor closes itself once the save
    // has succeeded, and the window's close is asked again then. A failed save ends the close.
    if (!editor->isSaving())
        return;
    mp_closeAfterSave = editor;
    connect(
        editor, &CContactEditor::FinishUpdating, this, [this] { mp_closeAfterSave = nullptr; },
        Qt::SingleShotConnection);
}

bool CRostik::beginEnd()
{
    // Only now has every view agreed to the close; a view asked later may still refuse it.
    dropSteppedRuns();
    return false;
}

void CRostik::uninitialize()
{
    if (ui.treeView)
        ui.treeView->WriteSettings(kPluginIdText, m_listSettingsParts);
    emit serviceClosing(kSaveNumberService);
    emit serviceClosing(kSaveCardService);
    emit featureClosing(kEditBusinessCard);
    if (mp_pluginGraphics)
        mp_pluginGraphics->unload();
    if (ui.treeView) {
        delete ui.treeView;
        ui.treeView = nullptr;
    }
}

void CRostik::installPlugin(QString /*applicationFolder*/, IFileAssociation* associations)
{
    if (!associations)
        return;
    if (associations->isAssociated(kFileTypeName, kVcfExtension))
        associations->removeAssociation(kVcfExtension, kFileTypeName);
    const QString library = graphicsLibraryPath();
    if (library.isEmpty())
        return;
    const viewapi::AssociationCommandPtr command(associations->createAssociation(
        {kVcfExtension}, library + QStringLiteral(",0"), kFileTypeName));
    if (command)
        command->addCommand(QStringLiteral("open"), {}, m_pluginId, 1, {});
}

void CRostik::uninstallPlugin(IFileAssociation* associations)
{
    if (!associations)
        return;
    associations->removeAssociation(kVcfExtension, kFileTypeName);
    associations->removeFileType(kFileTypeName);
}

QString CRostik::labelText()
{
    return QCoreApplication::translate("Label text", "Contacts");
}

QString CRostik::toolTipText()
{
    return QCoreApplication::translate("Tooltip", "Contacts");
}

QIcon CRostik::viewIcon()
{
    return QIcon(QStringLiteral(":/Rostik/Resources/ContactEditor.png"));
}

QList<QUuid> CRostik::getOfferedServiceTypes()
{
    return {kContactsObjectType};
}

QList<QUuid> CRostik::getSupportedServiceTypes()
{
    return {kMessageServiceType, kMmsServiceType};
}

QList<qint32> CRostik::getServiceCodes(QUuid type)
{
    if (type == kContactsObjectType)
        return {kSaveNumberService, kSaveCardService};
    return {};
}

QString CRostik::getServiceDescription(qint32 code)
{
    switch (code) {
    case kSaveNumberService:
        return serviceDescription("Save mobile number to Contacts");
    case kSaveCardService:
        return serviceDescription("Save business card to Contacts");
    default:
        return {};
    }
}

QString CRostik::getExtendedDescription(qint32 code)
{
    return getServiceDescription(code);
}

QString CRostik::getWhatsThisDescription(qint32 code)
{
    return getServiceDescription(code);
}

bool CRostik::connectService(qint32 code, QUuid type, QString /*name*/, QString /*toolTip*/,
                             QString /*statusTip*/, QIcon /*icon*/, QObject* provider)
{
    if (!provider)
        return false;
    // The provider is known only by its slot's name; a service counts once that slot is found.
    if (type == kMessageServiceType && code == kSendMessageService) {
        const bool connected =
            connect(this, SIGNAL(RequestService_SendMessageToContact(qint32, QStringList)),
                    provider, SLOT(onExecuteService(qint32, QStringList)));
        m_sendMessageAvailable = m_sendMessageAvailable || connected;
        return connected;
    }
    if (type == kMmsServiceType && code == kSendAsMmsService) {
        const bool connected =
            connect(this, SIGNAL(RequestService_SendContactAsMMS(qint32, QStringList)), provider,
                    SLOT(onExecuteService(qint32, QStringList)));
        m_sendAsMmsAvailable = m_sendAsMmsAvailable || connected;
        return connected;
    }
    return false;
}

void CRostik::enableServices(qint32 enable)
{
    const bool enabled = enable != 0;
    emit serviceEnabled(kSaveNumberService, enabled);
    emit serviceEnabled(kSaveCardService, enabled);
    emit featureEnabled(kEditBusinessCard, enabled);
    m_saveNumberEnabled = enabled;
    m_saveCardEnabled = enabled;
}

void CRostik::onServiceClosing(qint32 serviceId)
{
    if (serviceId == kSendMessageService)
        m_sendMessageAvailable = false;
    else if (serviceId == kSendAsMmsService)
        m_sendAsMmsAvailable = false;
}

void CRostik::onServiceEnabled(qint32 serviceId, bool enabled)
{
    if (serviceId == kSendMessageService)
        m_sendMessageAvailable = enabled;
    else if (serviceId == kSendAsMmsService)
        m_sendAsMmsAvailable = enabled;
    else
        return;
    updateActionStates();
}

void CRostik::onExecuteService(qint32 ServiceId, QStringList targets)
{
    if (ServiceId == kSaveNumberService && m_saveNumberEnabled)
        SaveMobileNumberToContacts(targets);
    else if (ServiceId == kSaveCardService && m_saveCardEnabled)
        SaveBusinessCardToContacts(targets);
}

QList<QUuid> CRostik::availableFeatures()
{
    return {kEditBusinessCard};
}

IFeatureObject* CRostik::shareFeature(QUuid feature)
{
    if (feature != kEditBusinessCard)
        return nullptr;
    m_features.push_back(std::make_unique<CFeatureEditBusinessCard>(this));
    return m_features.back().get();
}

int CRostik::borrowFeature(IFeatureObject* /*feature*/)
{
    return 0;
}

QObject* CRostik::getDropHandler()
{
    return ui.treeView;
}

QWidget* CRostik::getControl(int index, qint32* category)
{
    if (index != 0)
        return nullptr;
    if (category)
        *category = kPluginCategory;
    auto* pane = new CContactsSubnavigation;
    mp_subnavigation = pane;
    pane->setProperty("com_kavrel_themeRole", QStringLiteral("rostik.subnavigation"));
    connect(pane, &CContactsSubnavigation::SetTitleText, this, &CRostik::SetTitleText);
    connect(pane, &CContactsSubnavigation::SendMessageToAll, this, &CRostik::onSendMessageToAll);
    connect(pane, &CContactsSubnavigation::SendEmail, this, &CRostik::onSendEmailToAll);
    if (mp_actNewGroup) {
        disconnect(mp_actNewGroup, &QAction::triggered, nullptr, nullptr);
        connect(mp_actNewGroup, &QAction::triggered, pane,
                &CContactsSubnavigation::onNewContactGroup);
    }
    return pane;
}

bool CRostik::event(QEvent* e)
{
    if (e->type() == QEvent::PolishRequest) {
        emit activateDialogs();
        disconnect(this, &CRostik::activateDialogs, nullptr, nullptr);
    }
    return QWidget::event(e);
}
