/*
 * Declares a view that takes part in everything the frame offers, so that one class can exercise
 * it all. Simple answers are given inline and derive from the name, the id and the service number.
 * Two such views fit together when each has the other's id as partner: what one offers under its
 * own id, the other accepts. The frame speaks to a view through the interfaces and slots, and the
 * view answers through the signals.
 */
#pragma once

#include "palisade/samples/sampleplugin.h"
#include "viewapi/dragdrophandler.h"
#include "viewapi/interviewservice.h"
#include "viewapi/plugablecontrol.h"
#include "viewapi/preferences.h"
#include "viewapi/querymenu.h"
#include "viewapi/sharefeature.h"
#include "viewapi/viewactivate.h"
#include "viewapi/viewicon.h"

#include <QAction>

namespace samples {

/// A view with every interface. It offers a service and a feature under its own id, uses those of
/// its partner, and opens the files whose extension is its name.
class SampleView : public SamplePlugin,
                   public IViewIcon,
                   public IViewActivate,
                   public IQueryMenu,
                   public IPreferences,
                   public IPlugableControl,
                   public IDragDropHandler,
                   public IShareFeature,
                   public IInterViewService
{
    Q_OBJECT
    Q_INTERFACES(IViewIcon IViewActivate IQueryMenu IPreferences IPlugableControl IDragDropHandler
                     IShareFeature IInterViewService)

public:
    // `service` is the code of the offered service and also the number of the first settings page.
    // `partner` is the id whose features and services this view accepts.
    SampleView(const QString& name, QUuid id, qint32 service, QUuid partner);

    bool okToExit() override;
    void installPlugin(QString folder, IFileAssociation* associations) override;
    void uninstallPlugin(IFileAssociation* associations) override;

    QString labelText() override { return objectName(); }
    QString toolTipText() override { return "All " + objectName(); }
    QIcon viewIcon() override;
    QMap<qint32, QMovie*> animatedIcons() override { return {}; }

    void activateView(qint32 state, QStringList targetItems, qint32 opCode) override;

    QList<QMenu*> getMenus() override { return m_menus; }
    // Makes a new action on every call. The view owns them, so they stay until it is deleted.
    QList<QAction*> getCreateNewItems() override { return {new QAction(objectName(), this)}; }

    // With the sheet count of 2, Notes has the pages 1101 and 1102, and Tasks has 1201 and 1202.
    // The tests expect these numbers.
    qint32 getPropertySheet(int index) override { return m_service + index; }
    int getSheetCount() override { return 2; }

    int controlCount() override { return 1; }
    QWidget* getControl(int index, qint32* kind) override;

    // The view is its own handler: drag and drop events reach `eventFilter` below.
    QObject* getDropHandler() override { return this; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Offered under the view's own id, while the next method names the partner's id. Notes thus
    // lends to Tasks and borrows from it.
    QList<QUuid> availableFeatures() override { return {getPluginId()}; }
    QList<QUuid> acceptableFeatures() override { return {m_partner}; }
    IFeatureObject* shareFeature(QUuid featureId) override;
    int borrowFeature(IFeatureObject* feature) override;

    QList<QUuid> getOfferedServiceTypes() override { return {getPluginId()}; }
    QList<QUuid> getSupportedServiceTypes() override { return {m_partner}; }
    QList<qint32> getServiceCodes(QUuid providerId) override;
    QString getServiceDescription(qint32) override { return "Add to " + objectName(); }
    QString getExtendedDescription(qint32) override { return "tip"; }
    QString getWhatsThisDescription(qint32) override { return "status"; }
    QIcon getServiceIcon(qint32) override { return viewIcon(); }
    bool connectService(qint32 code, QUuid providerId, QString name, QString toolTip,
                        QString statusTip, QIcon icon, QObject* provider) override;
    void enableServices(qint32) override {}

signals:
    // Tests emit some of these by name through the meta-object, so a changed name or parameter
    // type shows up when they run, not when they are compiled.
    void viewActivated(QUuid viewID, qint32 status);
    void viewIconUpdated(QUuid viewId, QString label, QString tooltip, QIcon image,
                         QMap<qint32, QMovie*> animation);
    void progressBegin(QUuid viewID, qint32 total, QString label, QAction* action);
    void progressStep(QUuid viewID, qint32 current, qint32 total, QString label);
    void progressEnd(QUuid viewID, qint32 total, QString status);
    void setNewItem(QUuid viewID, QIcon icon, QString toolTip, QStringList items, qint32 category,
                    qint32 operation);
    void clearNewItem(QUuid viewID, QString item);
    void showPreferences(QUuid viewID, qint32 pageID);
    void settingsUpdated(QUuid viewID);
    void serviceEnabled(qint32 serviceId, bool enabled);
    // `connectService` spells this signature out as text, and that of `onExecuteService` too. A
    // change here must be made there as well, or the connection fails at run time.
    void requestService(qint32 code, QStringList targets);

public slots:
    // Writes the new phone, "<" and the old one; with no earlier phone the line ends in "<".
    void onPhoneSelected(QString newPhone, QString oldPhone, qint32)
    {
        log("phone " + newPhone + '<' + oldPhone);
    }
    // A request for service 1101 with the target "a" reads "Notes execute 1101 a".
    void onExecuteService(qint32 code, QStringList targets)
    {
        log(QString("execute %1 %2").arg(code).arg(targets.join(',')));
    }
    void onServiceEnabled(qint32 code, bool) { log(QString("enabled %1").arg(code)); }
    // Tells the view's own id from another's, so a test can see whether a cancellation reached the
    // right view.
    void onProgressCancel(QUuid id) { log(id == getPluginId() ? "cancel" : "foreign cancel"); }
    void onSettingsUpdated(QUuid) { log("settings"); }

private:
    // Upper case, so "Notes" gives ".NOTES", while the tests look up ".notes". Comparisons with it
    // must ignore case, as `eventFilter` does.
    QString extension() const { return '.' + objectName().toUpper(); }

    qint32 m_service;
    QUuid m_partner;
    QList<QMenu*> m_menus;
    // Both flags are set by `activateView` and used up by `okToExit`, so each affects one question
    // about exit.
    bool m_refusesExit = false;
    bool m_asksBeforeExit = false;
};

} // namespace samples
