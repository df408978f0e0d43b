#pragma once

#include "viewapi/constants.h"
#include "viewapi/interviewservice.h"
#include "viewapi/pluginwithoutlifecycle.h"

class CServiceCache;

/// What the frame's two built-in plug-in objects share: they have no widget, and they neither offer
/// nor use a service unless they say otherwise.
class CServiceProxy : public QObject,
                      public viewapi::PluginWithoutLifeCycle,
                      public IInterViewService
{
    Q_OBJECT
    Q_INTERFACES(IPluginInitialize IInterViewService)

public:
    QWidget* getPluginWidget() override { return nullptr; }
    qint32 getPluginCategory(QString&) override
    {
        return viewapi::pluginCategory(viewapi::PluginKind::NoWidget, 1);
    }

    QList<QUuid> getOfferedServiceTypes() override { return {}; }
    QList<QUuid> getSupportedServiceTypes() override { return {}; }
    QList<qint32> getServiceCodes(QUuid) override { return {}; }
    QString getServiceDescription(qint32) override { return {}; }
    QString getExtendedDescription(qint32) override { return {}; }
    QString getWhatsThisDescription(qint32) override { return {}; }
    QIcon getServiceIcon(qint32) override { return {}; }
    bool connectService(qint32, QUuid, QString, QString, QString, QIcon, QObject*) override
    {
        return false;
    }
    void enableServices(qint32) override {}

signals:
    void serviceClosing(qint32 serviceId);
    void serviceEnabled(qint32 serviceId, bool enabled);

protected:
    CServiceProxy(QUuid id, const char* name, CServiceCache& cache)
        : PluginWithoutLifeCycle(id)
        , m_cache(cache)
    {
        setObjectName(name);
    }

    CServiceCache& cache() const { return m_cache; }

private:
    CServiceCache& m_cache;
};
