// What the message view answers to the frame's plug-in interfaces.

#include "tessaly/plugin/tessaly.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/printing/defaultprinter.h"
#include "phone/api/content.h"
#include "phone/api/devices.h"
#include "platform/resolver.h"
#include "styleapi/corvix.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/dialogbase/messagedialog.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/list/messagesmodel.h"
#include "tessaly/list/messagessettingsdata.h"
#include "tessaly/list/messagessubnavigation.h"
#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/media/servicehandler.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/texts.h"
#include "tessaly/model/utils/utils.h"
#include "tessaly/plugin/messagessearchlineedit.h"
#include "tessaly/plugin/tessalyform.h"
#include "viewapi/associationcommand.h"
#include "viewapi/browsercontrol.h"
#include "viewapi/constants.h"
#include "viewapi/featureobject.h"
#include "viewapi/fileassociation.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPluginLoader>
#include <QPushButton>

#include <utility>

namespace {

using tessaly::buttonText;

const QUuid kSendMessageProvider{"{B7D42661-1397-406e-81E0-644349DE5437}"};
const QUuid kSendAsMmsProvider{"{F1E775B8-C026-4a5b-B8DE-299A259B0444}"};
const QUuid kContactProvider{"{8C6854A5-9F45-4095-AA8A-9F36C1560766}"};
const QUuid kOfferedFeature{"{4E54DCA1-693E-484a-968D-0F2E9AD5C260}"};

constexpr qint32 kCategory = 0x01030002;
constexpr qint32 kFolderPaneKind = 0x01030001;
constexpr int kListHelpTopic = 6006;
constexpr std::uint32_t kDeviceApiVersion = 34;

constexpr qint32 kServiceSendMessage = 1101;
constexpr qint32 kServiceContactAsMms = 1103;
constexpr qint32 kServiceMediaAsMms = 1104;
constexpr qint32 kServiceSaveSender = 1201;
constexpr qint32 kServiceSaveBusinessCard = 1202;

const QString kFileTypeName = QStringLiteral("Tessaly");
const QStringList kExtensions{QStringLiteral(".VMG"), QStringLiteral(".MMS")};
/// Opening a message file from the desktop.
constexpr qint32 kOpenFilesOperation = 1;
constexpr qint32 kOpenFilesOperationToo = 4;
/// Opening one message of a phone: its identifier, then the phone's serial number.
constexpr qint32 kOpenByUidOperation = 5;

constexpr std::uint32_t kDraftsId = 5;
constexpr std::uint32_t kArchiveId = 4;

const QString kGraphicsPlugin = QStringLiteral("Tessaly_Kavrel.dll");

QString resource(const char* name)
{
    return QStringLiteral(":/%1/Resource/%2").arg(CTessaly::kPluginIdText, QLatin1String(name));
}

QString messagesText()
{
    return QCoreApplication::translate("Header text", "Messages", "Header text: Messages");
}

/// An icon with a normal image and a dimmed one for the disabled state.
QIcon buttonIcon(const char* normal, const char* dimmed)
{
    QIcon icon;
    icon.addPixmap(QPixmap(resource(normal)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap(resource(dimmed)), QIcon::Disabled, QIcon::Off);
    return icon;
}

struct ServiceTexts
{
    qint32 code;
    const char* name;
    const char* tip;
};

constexpr ServiceTexts kServiceTexts[] = {
    {kServiceSendMessage, "Send message", "Send message to contact"},
    {kServiceContactAsMms, "Send as MMS", "Send contact as MMS message"},
    {kServiceMediaAsMms, "Send as MMS", "Send media item as MMS message"},
};

const ServiceTexts* serviceTexts(qint32 code)
{
    for (const ServiceTexts& texts : kServiceTexts)
        if (texts.code == code)
            return &texts;
    return nullptr;
}

QString translatedTip(const char* tip)
{
    return QCoreApplication::translate("Tooltip", tip,
                                       qPrintable(QStringLiteral("Tooltip: %1").arg(tip)));
}

/// The local files of the drag's URLs that pass `accepts`.
template<typename Accepts>
QStringList localFiles(const QMimeData& data, Accepts accepts)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QString file = url.toLocalFile();
        if (!file.isEmpty() && accepts(url, file))
            files.append(file);
    }
    return files;
}

} // namespace

// IPluginInitialize -------------------------------------------------------------------------------

void CTessaly::initialize(QCoreApplication*, QWidget* container, IFileAssociation*)
{
    // The view starts also when the layer cannot be initialised; its phone work then fails alone.
    phone::DMAPI_Initialize(kDeviceApiVersion, nullptr);
    phone::CAAPI_Initialize(phone::kContentApiVersion, nullptr);

    if (mp_context) {
        mp_context->SetInitialized(true);
        mp_context->SetSettings(&m_settings);
    }
    if (QClipboard* clipboard = QApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &CTessaly::ClipboardDataChanged);
    loadGraphics();

    mp_form = std::make_unique<CTessalyForm>();
    mp_form->setupUi(this);
    setUpForm();
    if (container)
        setParent(container);

    CreateActions();
    m_settings.beginGroup(kPluginIdText);
    if (!mp_currentSettings) {
        mp_currentSettings = new CMessagesSettingsData(&m_settings, QString(), this);
        connect(mp_currentSettings, &CMessagesSettingsData::CreationModeChanged, this,
                &CTessaly::MMSModeChanged);
        mp_currentSettings->Load();
    }
    connectModelAndList();

    m_defaultPrinter = !corbane::defaultPrinterName().isEmpty();
    UpdateActions();
}

void CTessaly::loadGraphics()
{
    if (mp_pluginGraphics || !QDir(platform::resourceFolder()).exists())
        return;
    mp_pluginGraphics = new QPluginLoader(
        platform::findLibrary(platform::resourceFolder() + u'/' + kGraphicsPlugin), this);
    mp_pluginGraphics->load();
}

void CTessaly::setUpForm()
{
    CTessalyForm& form = *mp_form;
    form.mp_labelName->setProperty(corvix::kThemeRole, QStringLiteral("pluginview.label.title"));
    form.mp_frameTop->setProperty(corvix::kThemeRole, QStringLiteral("pluginview.frame.top"));
    form.mp_frameBottom->setProperty(corvix::kThemeRole, QStringLiteral("pluginview.frame.bottom"));

    connect(form.mp_buttonClearSearch, &QPushButton::clicked, this, &CTessaly::onSearchClear);
    connect(form.mp_editSearch, &QLineEdit::textEdited, this, &CTessaly::onSearch,
            Qt::QueuedConnection);

    form.mp_labelSearch->setText(
        QCoreApplication::translate("Label text", "Search:", "Label text: Search") + u' ');
    form.mp_buttonClearSearch->setText(buttonText("Clear"));
    form.mp_buttonClearSearch->setToolTip(buttonText("Clear"));
    form.mp_buttonClearSearch->setEnabled(false);
    form.mp_buttonClearSearch->setProperty(corvix::kThemeRole,
                                           QStringLiteral("search.clearButton"));
    form.mp_buttonHelp->setText(buttonText("Help"));
    form.mp_buttonDelete->setText(buttonText("Delete"));

    form.mp_buttonNew->setIcon(
        buttonIcon("ButtonIcon_NewMessage.png", "ButtonIcon_NewMessage_dimmed.png"));
    form.mp_buttonForward->setIcon(
        buttonIcon("ButtonIcon_Forward.png", "ButtonIcon_Forward_dimmed.png"));
    form.mp_buttonOpen->setIcon(buttonIcon("ButtonIcon_Open.png", "ButtonIcon_Open_dimmed.png"));
    form.mp_buttonReply->setIcon(buttonIcon("ButtonIcon_Reply.png", "ButtonIcon_Reply_dimmed.png"));
}

void CTessaly::connectModelAndList()
{
    CMessagesList* list = mp_form->mp_list;
    mp_messagesModel = new CMessagesModel(this);
    list->SetSourceModel(mp_messagesModel);

    connect(mp_messagesModel, &CMessagesModel::ActivateAction_Delete, this,
            &CTessaly::ActivateAction_Delete);
    connect(mp_messagesModel, &CMessagesModel::SetInternalClipboardData, this,
            &CTessaly::SetInternalClipboardData);
    connect(list, &CMessagesList::MessageSelectionChanged, this,
            qOverload<QList<AMessage*>>(&CTessaly::MessageSelectionChanged));
    connect(list, &CMessagesList::MessageContextMenuRequested, this,
            &CTessaly::MessageContextMenuRequested);
    connect(list, &CMessagesList::MessageDoubleClicked, this, &CTessaly::MessageDoubleClicked);
    connect(list, &CMessagesList::DeleteTempClipboardFiles, this,
            &CTessaly::DeleteTempClipboardFiles);
    connect(list, &CMessagesList::ImportMessages, this, &CTessaly::ImportMessages);
    connect(this, &CTessaly::CurrentPhoneChanged, list, &CMessagesList::CurrentPhoneChanged);
}

qint32 CTessaly::getPluginCategory(QString&)
{
    return kCategory;
}

QList<QUuid> CTessaly::getPrimaryObjectTypes()
{
    return {kSendMessageProvider, kSendAsMmsProvider};
}

void CTessaly::setBrowserControl(IBrowserControl* control)
{
    if (mp_context)
        mp_context->SetHelpBrowser(control);
    if (mp_form && mp_form->mp_list)
        mp_form->mp_list->setHelp(control, kListHelpTopic);
}

bool CTessaly::okToExit()
{
    while (!m_openDialogs.isEmpty()) {
        // A dialog that closes sends Close, which takes it off the list before this returns.
        AMessageDialog* dialog = m_openDialogs.first();
        if (!dialog->CloseDialog(AMessageDialog::CloseByHost))
            return false;
        m_openDialogs.removeAll(dialog);
    }
    return true;
}

bool CTessaly::beginEnd()
{
    const auto managerEnded = [this] {
        if (--m_endingManagers == 0)
            emit ended();
    };
    for (CMessageManager* manager : std::as_const(m_messageManagers)) {
        ++m_endingManagers;
        connect(manager, &CMessageManager::OperationsEnded, this, managerEnded);
        manager->EndOperations();
    }
    for (CContactManager* manager : std::as_const(m_contactManagers)) {
        ++m_endingManagers;
        connect(manager, &CContactManager::OperationsEnded, this, managerEnded);
        manager->EndOperations();
    }
    return m_endingManagers > 0;
}

void CTessaly::uninitialize()
{
    deleteOpenDialogs();
    m_selectedMessages.clear();
    saveListLayout();
    for (qint32 service : {kServiceSendMessage, kServiceContactAsMms, kServiceMediaAsMms})
        emit serviceClosing(service);
    if (mp_pluginGraphics)
        mp_pluginGraphics->unload();

    // The list and the folder pane let go of the folders and messages that the managers take with
    // them.
    mp_currentFolder = nullptr;
    if (mp_messagesModel)
        mp_messagesModel->SetFolder(nullptr);
    if (mp_folderPane)
        mp_folderPane->SetManager(nullptr);
    qDeleteAll(m_messageManagers);
    m_messageManagers.clear();
    mp_currentManager = nullptr;
    qDeleteAll(m_contactManagers);
    m_contactManagers.clear();
    mp_currentPhone = nullptr;
    qDeleteAll(m_phones);
    m_phones.clear();

    cleanTempFolder();
    if (mp_context)
        mp_context->SetInitialized(false);
    if (mp_form && mp_form->mp_list) {
        delete mp_form->mp_list;
        mp_form->mp_list = nullptr;
    }
    phone::CAAPI_Terminate(nullptr);
}

void CTessaly::deleteOpenDialogs()
{
    // Once okToExit has closed them none is left. A frame that ends the view without asking, as the
    // close alert does, leaves them open; they point into the managers, contacts, phones and
    // context that go next, so they go first.
    qDeleteAll(std::exchange(m_openDialogs, {}));
    for (const QPointer<AMessageDialog>& viewer : std::exchange(m_fileViewers, {}))
        delete viewer.data();
}

void CTessaly::cleanTempFolder()
{
    if (!mp_context)
        return;
    const QString folder = CUtils::GetTempFolder();
    for (const QString& entry : QDir(folder).entryList())
        if (entry != u"." && entry != u"..")
            mp_context->RemoveTempFile(QStringLiteral("%1/%2").arg(folder, entry));
}

void CTessaly::installPlugin(QString applicationFolder, IFileAssociation* associations)
{
    if (!associations)
        return;
    for (const QString& extension : kExtensions)
        if (associations->isAssociated(kFileTypeName, extension))
            associations->removeAssociation(extension, kFileTypeName);

    const QDir resources(applicationFolder + QStringLiteral("/resource"));
    if (!resources.exists())
        return;
    const QString name = QStringLiteral("Tessaly_%1.dll").arg(QCoreApplication::organizationName());
    QString library = platform::findLibrary(resources.absoluteFilePath(name));
    if (library.isEmpty())
        library = resources.absoluteFilePath(name);
    const QString icon = library + QStringLiteral(",0");
    for (const QString& extension : kExtensions) {
        const viewapi::AssociationCommandPtr command(
            associations->createAssociation({extension}, icon, kFileTypeName));
        if (command)
            command->addCommand(QStringLiteral("open"), QString(), kPluginId, kOpenFilesOperation,
                                QString());
    }
}

void CTessaly::uninstallPlugin(IFileAssociation* associations)
{
    if (!associations)
        return;
    for (const QString& extension : kExtensions)
        associations->removeAssociation(extension, kFileTypeName);
    associations->removeFileType(kFileTypeName);
}

// IPlugableControl --------------------------------------------------------------------------------

QWidget* CTessaly::getControl(int index, qint32* kind)
{
    if (index != 0)
        return nullptr;
    if (kind)
        *kind = kFolderPaneKind;

    auto* pane = new CMessagesSubnavigation();
    mp_folderPane = pane;
    pane->setProperty(corvix::kThemeRole, QStringLiteral("tessaly.subnavigation"));
    connect(pane, &CMessagesSubnavigation::FolderSelected, this, &CTessaly::FolderSelectionChanged);
    if (mp_form && mp_form->mp_list)
        connect(pane, &CMessagesSubnavigation::FolderSelected, mp_form->mp_list,
                &CMessagesList::SetFolder);
    connect(this, &CTessaly::CurrentPhoneChanged, pane,
            &CMessagesSubnavigation::CurrentPhoneChanged);
    connect(pane, &CMessagesSubnavigation::MoveMessagesFromInternalClipboard, this,
            &CTessaly::MoveMessagesFromInternalClipboard);
    connect(pane, &CMessagesSubnavigation::ImportMessages, this, &CTessaly::ImportMessages);
    connect(pane, &CMessagesSubnavigation::StillFocus, this, &CTessaly::onStillFocus);

    for (CMessageManager* manager : std::as_const(m_messageManagers))
        ConnectManagerToFolderPane(manager);
    pane->CurrentPhoneChanged(mp_currentPhone);
    pane->SetManager(mp_currentManager);
    return pane;
}

void CTessaly::ConnectManagerToFolderPane(CMessageManager* manager)
{
    CMessagesSubnavigation* pane = mp_folderPane;
    if (!pane || !manager)
        return;
    connect(manager, &CMessageManager::FolderChanged, pane, &CMessagesSubnavigation::FolderChanged);
    connect(manager, &CMessageManager::BeginFolderInserting, pane,
            &CMessagesSubnavigation::BeginFolderInserting);
    connect(manager, &CMessageManager::EndFolderInserting, pane,
            &CMessagesSubnavigation::EndFolderInserting);
    connect(manager, &CMessageManager::BeginFolderRemoving, pane,
            &CMessagesSubnavigation::BeginFolderRemoving);
    connect(manager, &CMessageManager::EndFolderRemoving, pane,
            &CMessagesSubnavigation::EndFolderRemoving);
}

// IDragDropHandler --------------------------------------------------------------------------------

bool CTessaly::eventFilter(QObject*, QEvent* event)
{
    if (!event || !m_viewActive)
        return false;
    if (event->type() == QEvent::DragEnter)
        return handleDragEnter(event);
    if (event->type() == QEvent::Drop)
        return handleDrop(event);
    return false;
}

bool CTessaly::handleDragEnter(QEvent* event)
{
    auto* enter = static_cast<QDragEnterEvent*>(event);
    const QMimeData* data = enter->mimeData();
    if (data && mp_currentFolder && data->hasUrls()) {
        // A drag of the list's messages is the view's own business: the list and the folder pane
        // take it, and nowhere else makes copies of it.
        if (data->hasFormat(CMessagesModel::kMessageItemFormat))
            return false;
        const QStringList files = localFiles(*data, [](const QUrl&, const QString& file) {
            const QString suffix = QFileInfo(file).suffix().toLower();
            return suffix == u"vmg" || suffix == u"csv";
        });
        if (!files.isEmpty())
            return true;
    }
    enter->ignore();
    return false;
}

bool CTessaly::handleDrop(QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (data && mp_currentFolder && data->hasUrls()) {
        const QStringList files = localFiles(*data, [](const QUrl& url, const QString& file) {
            return url.isValid() && !url.isEmpty()
                   && (CUtils::IsVMGFile(file) || CUtils::IsMMSFile(file));
        });
        if (!files.isEmpty()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            CMessageFolder* target = nullptr;
            if (mp_currentManager) {
                target = mp_currentManager->FindFolderById(kDraftsId);
                if (!target)
                    target = mp_currentManager->FindFolderById(kArchiveId);
            }
            if (target) {
                ImportMessages(target, files);
                drop->acceptProposedAction();
            }
            QApplication::restoreOverrideCursor();
            return true;
        }
    }
    drop->ignore();
    return false;
}

// IShareFeature -----------------------------------------------------------------------------------

QList<QUuid> CTessaly::availableFeatures()
{
    return {kOfferedFeature};
}

QList<QUuid> CTessaly::acceptableFeatures()
{
    return {viewapi::kEditBusinessCardFeature};
}

int CTessaly::borrowFeature(IFeatureObject* feature)
{
    if (!mp_context || !feature || feature->getFeatureId() != viewapi::kEditBusinessCardFeature)
        return 0;
    if (QObject* earlier = mp_context->GetEditBusinessCardFeature())
        earlier->deleteLater();
    mp_context->SetEditBusinessCardFeature(
        new CFeatureObjectContainer_EditBusinessCard(feature, this));
    return 0;
}

// IInterViewService -------------------------------------------------------------------------------

QList<QUuid> CTessaly::getOfferedServiceTypes()
{
    return {kSendMessageProvider, kSendAsMmsProvider};
}

QList<QUuid> CTessaly::getSupportedServiceTypes()
{
    return {kContactProvider};
}

QList<qint32> CTessaly::getServiceCodes(QUuid providerId)
{
    if (providerId == kSendMessageProvider)
        return {kServiceSendMessage};
    if (providerId == kSendAsMmsProvider)
        return {kServiceContactAsMms, kServiceMediaAsMms};
    return {};
}

QString CTessaly::getServiceDescription(qint32 code)
{
    const ServiceTexts* texts = serviceTexts(code);
    return texts ? QString::fromLatin1(texts->name) : QString();
}

QString CTessaly::getExtendedDescription(qint32 code)
{
    const ServiceTexts* texts = serviceTexts(code);
    return texts ? translatedTip(texts->tip) : QString();
}

QString CTessaly::getWhatsThisDescription(qint32 code)
{
    return getExtendedDescription(code);
}

bool CTessaly::connectService(qint32 code, QUuid providerId, QString, QString, QString, QIcon,
                              QObject* provider)
{
    if (mp_context && mp_context->GetServiceHandler())
        mp_context->GetServiceHandler()->SetServiceConnected(code, true);
    if (providerId != kContactProvider || !provider)
        return false;

    if (code == kServiceSaveSender) {
        updateAddSender();
        connect(this, SIGNAL(RequestService_SaveSenderToContacts(qint32, QStringList)), provider,
                SLOT(onExecuteService(qint32, QStringList)));
        return true;
    }
    if (code == kServiceSaveBusinessCard) {
        updateAddBusinessCard();
        connect(this, SIGNAL(RequestService_SaveBusinessCardToContacts(qint32, QStringList)),
                provider, SLOT(onExecuteService(qint32, QStringList)));
        return true;
    }
    return false;
}

void CTessaly::onExecuteService(qint32 ServiceId, QStringList targets)
{
    if (!m_servicesEnabled)
        return;
    switch (ServiceId) {
    case kServiceSendMessage:
        SendMessageToContact(targets);
        break;
    case kServiceContactAsMms:
        SendContactAsMMS(targets);
        break;
    case kServiceMediaAsMms:
        SendMediaAsMMS(targets);
        break;
    default:
        break;
    }
}

// IViewActivate and IViewIcon ---------------------------------------------------------------------

void CTessaly::activateView(qint32 state, QStringList targetItems, qint32 opCode)
{
    if (state == viewapi::kViewInactive) {
        m_viewActive = false;
        for (CMessageManager* manager : std::as_const(m_messageManagers))
            manager->SetActive(false);
    } else if (state == viewapi::kViewActive) {
        CContactManager::NameOrderChanged();
        m_viewActive = true;
        for (CMessageManager* manager : std::as_const(m_messageManagers))
            manager->SetActive(true);
        if (opCode == kOpenFilesOperation || opCode == kOpenFilesOperationToo)
            for (const QString& item : std::as_const(targetItems))
                OpenMessageFile(item);
        else if (opCode == kOpenByUidOperation && targetItems.size() >= 2)
            OpenMessageByUid(targetItems.at(0), targetItems.at(1));
        UpdateActions();
    }
    emit viewActivated(kPluginId, state);
}

QString CTessaly::labelText()
{
    return messagesText();
}

QString CTessaly::toolTipText()
{
    return messagesText();
}

QIcon CTessaly::viewIcon()
{
    return QIcon(QPixmap(resource("Tessaly.png")));
}
