#pragma once

#include "palisade/services/servicerelay.h"

#include <QIcon>
#include <QMap>
#include <QUuid>

#include <functional>
#include <map>

struct ServiceEntry
{
    QString name;
    QString toolTip;
    QString statusTip;
    QIcon icon;
};

/// Remembers across runs which services the plug-ins offer, so that the tray can list and start
/// them while there is no main window. It loads when it is made and saves when it goes.
class CServiceCache
{
public:
    /// `startMainWindow` brings up the plug-ins, unless they are there already.
    explicit CServiceCache(std::function<void()> startMainWindow);
    ~CServiceCache();
    Q_DISABLE_COPY_MOVE(CServiceCache)

    /// Returns the number of providers.
    int load();
    /// Removes nothing that is stored.
    void save() const;
    void clear();

    void addService(qint32 code, QUuid providerId, ServiceEntry entry, QObject* provider);

    QList<QUuid> providerIds() const { return m_entries.keys(); }
    QList<qint32> services(QUuid providerId) const { return m_entries.value(providerId).keys(); }
    // As described by the first provider that has the code; empty when none has.
    QString serviceName(qint32 code) const { return service(code).name; }
    QString serviceToolTip(qint32 code) const { return service(code).toolTip; }
    QString serviceStatusTip(qint32 code) const { return service(code).statusTip; }
    QIcon serviceIcon(qint32 code) const { return service(code).icon; }

    void setServicesEnabled(qint32 state);
    void executeService(qint32 code, const QStringList& targets, QObject* consumer);

private:
    ServiceEntry service(qint32 code) const;

    std::function<void()> m_startMainWindow;
    QMap<QUuid, QMap<qint32, ServiceEntry>> m_entries;
    std::map<qint32, CServiceRelay> m_relays;
};
