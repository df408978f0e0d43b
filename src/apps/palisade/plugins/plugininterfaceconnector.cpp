/*
 * Ties plug-ins to the one host object that setTarget stores, in two ways: controls, drop handlers
 * and views are handed over through interfaces found with qobject_cast, while signals and slots
 * are joined by signature text. The target is a QPointer, so a host that has been deleted reads as
 * null and the interface calls are skipped. What a host took is remembered by handle or owner id,
 * so that releaseHosted can undo it while the same target is still set.
 */
#include "palisade/plugins/plugininterfaceconnector.h"

#include "palisade/plugins/connectbyname.h"
#include "viewapi/constants.h"
#include "viewapi/controlhosting.h"
#include "viewapi/dragdrophandler.h"
#include "viewapi/dragdropregistering.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/plugininitialize.h"
#include "viewapi/viewicon.h"
#include "viewapi/viewnavigationsetup.h"

#include <QWidget>

using palisade::connectByName;

namespace {

// These texts are matched at run time, so the compiler does not notice when one of them no longer
// fits a plug-in's signal or slot.
constexpr char kViewActivated[] = "viewActivated(QUuid, qint32)";
constexpr char kViewSelected[] = "viewSelected(QUuid, QStringList, qint32)";
constexpr char kPhoneSelected[] = "phoneSelected(QString, QString, qint32)";
constexpr char kSwitchMode[] = "switchMode(qint32)";

} // namespace

// Only stores the new target. Handles and drop owners from the previous one are kept, so
// releaseHosted has to run before the target changes.
void CPluginInterfaceConnector::setTarget(QObject* target, qint32 category)
{
    m_target = target;
    m_category = category;
}

bool CPluginInterfaceConnector::acceptsControl(qint32 kind) const
{
    return viewapi::hostAccepts(viewapi::pluginKind(m_category), kind);
}

// Returns before the first getControl when there is no host, so no control is created that nobody
// would own.
void CPluginInterfaceConnector::hostControls(QObject* plugin, QUuid ownerId)
{
    auto* host = targetAs<IControlHosting>();
    auto* controls = qobject_cast<IPlugableControl*>(plugin);
    if (!host || !controls)
        return;

    qint32 kind = 0;
    // Each control belongs to this loop until a host takes it. With three controls of which the
    // host accepts one, one handle is kept and the two other widgets are deleted.
    for (int index = 0, count = controls->controlCount(); index < count; ++index) {
        QWidget* control = controls->getControl(index, &kind);
        if (control && acceptsControl(kind))
            m_controlHandles.append(host->hostControl(control, ownerId, kind));
        else
            delete control;
    }
}

void CPluginInterfaceConnector::registerDropHandler(QObject* plugin, QUuid ownerId)
{
    auto* host = targetAs<IDragDropRegistering>();
    auto* drops = qobject_cast<IDragDropHandler*>(plugin);
    // The owner is noted only after the host has accepted the handler, so releaseHosted never
    // unregisters one that was refused.
    if (host && drops && host->registerHandler(drops->getDropHandler(), ownerId))
        m_dropOwners.append(ownerId);
}

void CPluginInterfaceConnector::releaseHosted()
{
    // The list is emptied before the walk, which makes a second call do nothing. The host is
    // looked up again for each handle, since it may go away in between. A released control is ours
    // again and is deleted here.
    for (const qint32 handle : std::exchange(m_controlHandles, {})) {
        if (auto* host = targetAs<IControlHosting>())
            delete host->releaseControl(handle);
    }
    for (const QUuid& owner : std::exchange(m_dropOwners, {})) {
        if (auto* host = targetAs<IDragDropRegistering>())
            host->unregisterHandler(owner);
    }
}

// Empty without a navigation host, which CViewOrganizer::saveOrder takes as nothing to store.
QList<QUuid> CPluginInterfaceConnector::viewOrder() const
{
    auto* navigation = targetAs<IViewNavigationSetup>();
    return navigation ? navigation->viewOrder() : QList<QUuid>();
}

// Views are added in the order of the list, so the caller's sorting decides their places. A view
// without IViewIcon is left out altogether, its activation signal included.
void CPluginInterfaceConnector::connectViewIcons(const QList<QObject*>& views, QObject* mainWindow)
{
    for (QObject* view : views) {
        auto* look = qobject_cast<IViewIcon*>(view);
        if (!look)
            continue;

        if (auto* navigation = targetAs<IViewNavigationSetup>()) {
            // The cast is used unchecked: the list must hold only objects that offer
            // IPluginInitialize, as those from CViewOrganizer::orderViews do.
            navigation->addView(qobject_cast<IPluginInitialize*>(view)->getPluginId(),
                                look->labelText(), look->toolTipText(), look->viewIcon(), 0,
                                look->animatedIcons());
            connectByName(view,
                          "viewIconUpdated(QUuid, QString, QString, QIcon, QMap<qint32,QMovie*>)",
                          m_target);
        }
        // Outside the test for a navigation host, so the main window hears of activations even
        // when there is none.
        connectByName(view, kViewActivated, mainWindow);
    }
}

void CPluginInterfaceConnector::connectActivation(const QList<QObject*>& views,
                                                  QObject* navigationHost)
{
    for (QObject* view : views)
        connectByName(view, kViewActivated, m_target);
    // Keeps the target's order in step with the navigation host's. The two names differ, so the
    // slot is given as well.
    connectByName(navigationHost, "viewOrderChanged(QList<QUuid>)", m_target,
                  "setViewOrder(QList<QUuid>)");
}

void CPluginInterfaceConnector::connectViewSelection(const QList<QObject*>& objects,
                                                     QObject* mainWindow)
{
    for (QObject* object : objects) {
        connectByName(object, kViewSelected, mainWindow);
        connectByName(mainWindow, kViewSelected, object);
    }
}

void CPluginInterfaceConnector::connectPhoneSelection(const QList<QObject*>& objects,
                                                      QObject* mainWindow)
{
    for (QObject* object : objects) {
        // The target is usually in the list too and must not be connected to itself.
        if (object != m_target)
            connectByName(m_target, kPhoneSelected, object);
    }
    connectByName(m_target, kPhoneSelected, mainWindow);
    connectByName(mainWindow, kPhoneSelected, m_target);
}

void CPluginInterfaceConnector::connectNewItems(const QList<QObject*>& views)
{
    for (QObject* view : views) {
        connectByName(view, "setNewItem(QUuid, QIcon, QString, QStringList, qint32, qint32)",
                      m_target);
        connectByName(view, "clearNewItem(QUuid, QString)", m_target);
        connectByName(view, "clearAllNewItems(QUuid)", m_target);
    }
}

void CPluginInterfaceConnector::connectProgress(const QList<QObject*>& views)
{
    for (QObject* view : views) {
        connectByName(view, "progressBegin(QUuid, qint32, QString, QAction*)", m_target);
        connectByName(view, "progressStep(QUuid, qint32, qint32, QString)", m_target);
        connectByName(view, "progressEnd(QUuid, qint32, QString)", m_target);
        // The way back goes to all the views in the list, so the id in the signal has to tell them
        // whose progress is meant.
        connectByName(m_target, "progressCancel(QUuid)", view);
    }
}

void CPluginInterfaceConnector::connectSwitchMode(QObject* mainWindow)
{
    connectByName(mainWindow, kSwitchMode, m_target);
    connectByName(m_target, kSwitchMode, mainWindow);
}
