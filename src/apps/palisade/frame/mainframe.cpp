#include "palisade/frame/mainframe.h"

#include "corbane/frame/commondialogframe.h"
#include "corbane/services/texts.h"
#include "palisade/frame/launcherpopup.h"
#include "palisade/windows/splashscreen.h"
#include "styleapi/corvix.h"
#include "viewapi/propertydialog.h"
#include "viewapi/querymenu.h"
#include "viewapi/search.h"
#include "viewapi/viewactivate.h"
#include "viewapi/viewicon.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStyleOption>
#include <QStylePainter>

namespace {

constexpr std::chrono::milliseconds kFadeTime{250};

void activate(const CPluginData* record, qint32 state, const QStringList& items, qint32 opCode)
{
    if (auto* view = record ? record->as<IViewActivate>() : nullptr)
        view->activateView(state, items, opCode);
}

} // namespace

CMainFrame::CMainFrame(const QString& applicationFolder)
    : m_applicationFolder(applicationFolder)
    , m_menus(this)
    , m_plugins(applicationFolder)
{
    setProperty(corvix::kStyleRole, "mainWindow");
    connect(&m_plugins, &CPluginManager::pluginsEnded, this, &CMainFrame::onPluginsEnded);
}

CMainFrame::~CMainFrame()
{
    m_menus.clearDynamicMenus();
    endPlugins();
}

void CMainFrame::addPluginObjects(const QList<QObject*>& objects)
{
    m_plugins.addObjects(objects);
}

int CMainFrame::initialize(QCoreApplication* application, CProcessManager* processManager,
                           CCommandLineProcessor* processor)
{
    setWindowIcon(style()->standardPixmap(corvix::SP_AppIconMedium));
    if (application)
        QApplication::setWindowIcon(windowIcon());

    m_runState = viewapi::MainWindowStarting;
    m_container = {.frame = this, .application = application, .processManager = processManager};

    CSplashScreen splash;
    connect(&m_plugins, &CPluginManager::splashMessage, &splash, &CSplashScreen::showMessage);
    splash.fadeIn(kFadeTime);

    setupLayout();
    m_plugins.loadPlugins();
    m_plugins.placePlugins(m_container);
    setupSearch();
    m_plugins.connectPlugins(this);
    createMenus();
    m_plugins.postInitializePlugins();
    setupFrame();
    splash.fadeOut(kFadeTime);

    m_takesViewRequests = true;
    restoreSettings(processor);
    setupTabOrder();
    m_runState = viewapi::MainWindowRunning;
    return 0;
}

void CMainFrame::setupLayout()
{
    m_container.mainStack = new QStackedWidget(this);
    m_container.navigationFrame = new QFrame(this);
    m_container.navigationFrame->setLineWidth(2);
    m_container.navigationFrame->setContentsMargins(0, 0, 1, 0);
    m_container.leftStack = new QStackedWidget(m_container.navigationFrame);
    m_container.leftStack->setFixedSize(viewapi::kLeftHostSize);

    auto* column = new QVBoxLayout(m_container.navigationFrame);
    column->setContentsMargins({});
    column->addWidget(m_container.leftStack);
    column->addStretch();

    auto* inner = new QHBoxLayout;
    inner->setSpacing(0);
    inner->setContentsMargins({});
    inner->addWidget(m_container.navigationFrame);
    inner->addWidget(m_container.mainStack, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins({});
    outer->addWidget(m_menus.menuBar());
    outer->addLayout(inner, 1);

    setWindowTitle(corbane::applicationTitle());
}

void CMainFrame::setupSearch()
{
    auto* search = qobject_cast<ISearch*>(m_plugins.searchWidget());
    if (!search)
        return;

    for (const CPluginData* record : m_plugins.plugins()) {
        if (auto* look = record->as<IViewIcon>(); look && !record->contentIds.isEmpty()) {
            search->addSearchTarget(record->id(), record->contentIds, look->viewIcon(),
                                    look->labelText());
        }
    }
}

void CMainFrame::setupFrame()
{
    m_dialogFrame = new CCommonDialogFrame(this);
    m_dialogFrame->showSizeGrip();
    m_dialogFrame->frameWidget(this, m_plugins.searchWidget());
    m_dialogFrame->showStandardButtons(Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
}

void CMainFrame::setupTabOrder()
{
    QWidget* left = m_plugins.leftWidget();
    QWidget* navigation = m_plugins.navigationWidget();
    if (left && left->window() == this) {
        setTabOrder(m_container.leftStack, left);
        setTabOrder(left, navigation ? navigation : m_container.mainStack);
    } else if (navigation) {
        setTabOrder(navigation, m_container.mainStack);
    }
}

void CMainFrame::selectInitialView(QUuid storedId)
{
    const CPluginData* view = m_plugins.find(storedId);
    if (!view || !view->isMainView())
        view = m_plugins.pluginsByKind({viewapi::PluginKind::MainView}).value(0);
    if (view)
        onViewSelected(view->id(), {}, viewapi::kFrameOperation);
}

void CMainFrame::onViewSelected(QUuid viewID, QStringList targetItems, qint32 opCode)
{
    if (m_compactMode)
        onSwitchMode(viewapi::kNormalMode);

    const CPluginData* record = m_plugins.find(viewID);
    if (record && record->isMainView()) {
        if (viewID != m_currentViewId) {
            activate(m_plugins.find(m_currentViewId), viewapi::kViewInactive, {},
                     viewapi::kFrameOperation);
        }
        m_currentViewId = viewID;
        if (record->widget)
            m_container.mainStack->setCurrentWidget(record->widget);
        emit viewSelected(viewID, targetItems, opCode);
    }
    activate(record, viewapi::kViewActive, targetItems, opCode);
}

void CMainFrame::onViewActivated(QUuid viewID, qint32 status)
{
    if (status != viewapi::kViewActive) {
        m_menus.clearDynamicMenus();
        return;
    }

    const CPluginData* record = m_plugins.find(viewID);
    if (auto* menus = record ? record->as<IQueryMenu>() : nullptr) {
        m_menus.setDynamicMenus(menus->getMenus());
        m_menus.buildMenuStructure();
    }
    m_currentViewId = viewID;
}

void CMainFrame::onShowPreferences(QUuid viewID, qint32 pageId)
{
    if (IPropertyDialog* provider = m_plugins.preferencesProvider())
        provider->showPage(viewID, pageId);
}

void CMainFrame::onPhoneSelected(QString, QString, qint32) {}

void CMainFrame::onConfigurePhone() {}

void CMainFrame::onSettings()
{
    onShowPreferences(m_currentViewId, 0);
}

void CMainFrame::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
    if (m_container.mainStack) {
        option.rect = m_container.mainStack->geometry();
        painter.drawPrimitive(corvix::PE_DropShadow, option);
    }
}

int CMainFrame::askToClose(const QString& text)
{
    const auto answer = QMessageBox::warning(this, corbane::applicationTitle(), text,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && close() ? 0 : -1;
}

bool CMainFrame::canClose() const
{
    return std::ranges::all_of(m_plugins.plugins(), [](const CPluginData* record) {
        return !record->plugin() || record->plugin()->okToExit();
    });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A plug-in may still be asking the user about an earlier request, or the window is ending.
    if (m_runState == viewapi::MainWindowClosing || m_runState == viewapi::MainWindowClosed) {
        event->ignore();
        return;
    }

    const viewapi::RunState before = std::exchange(m_runState, viewapi::MainWindowClosing);
    m_askingPlugins = true;
    const bool agreed = canClose();
    m_askingPlugins = false;
    // The tray's exit may have ended the window while a plug-in was asking the user.
    if (m_runState == viewapi::MainWindowClosed) {
        event->accept();
        if (m_pluginsEnded)
            deleteLater();
        return;
    }
    if (!agreed) {
        m_runState = before;
        event->ignore();
        return;
    }
    m_runState = viewapi::MainWindowClosed;
    event->accept();
    saveSettings();
    end();
}

void CMainFrame::closeAll()
{
    if (m_runState == viewapi::MainWindowClosed)
        return;
    m_runState = viewapi::MainWindowClosed;
    saveSettings();
    closeChildren();
    end();
}

void CMainFrame::end()
{
    hide();
    if (m_compactWindow)
        m_compactWindow->hide();
    m_plugins.letPluginsEnd();
}

void CMainFrame::onPluginsEnded()
{
    m_pluginsEnded = true;
    // The plug-ins are shut down and unloaded as the frame is deleted, from the event loop, where
    // none of their code is running; not while one of them is still answering `okToExit`.
    if (!m_askingPlugins)
        deleteLater();
}

void CMainFrame::closeChildren()
{
    const QList<QWidget*> widgets = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : QList<QPointer<QWidget>>(widgets.begin(), widgets.end())) {
        if (auto* dialog = qobject_cast<QDialog*>(child))
            dialog->reject();
        else if (child && child->isVisible())
            child->close();
    }
}

void CMainFrame::endPlugins()
{
    if (m_dialogFrame)
        m_dialogFrame->setSearchWidget(nullptr);
    m_plugins.shutdownPlugins();

    // The widgets of built-in objects outlive the window; the tray lends them to the next one.
    for (const CPluginData* record : m_plugins.plugins()) {
        if (!record->isFromFile() && record->widget)
            record->widget->setParent(nullptr);
    }
    m_plugins.unloadPlugins();
}
