#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

/// A plug-in that provides services to other plug-ins, or uses theirs.
///
/// A provider has the slot `onExecuteService(qint32, QStringList)` and the signals
/// `serviceClosing(qint32)` and `serviceEnabled(qint32, bool)`.
class IInterViewService
{
public:
    virtual ~IInterViewService() = default;

    /// The provider ids under which this plug-in offers services.
    virtual QList<QUuid> getOfferedServiceTypes() = 0;
    /// The provider ids whose services it uses; `viewapi::kAllServices` stands for all of them.
    virtual QList<QUuid> getSupportedServiceTypes() = 0;
    virtual QList<qint32> getServiceCodes(QUuid providerId) = 0;
    /// The service's name.
    virtual QString getServiceDescription(qint32 code) = 0;
    /// The service's tool tip.
    virtual QString getExtendedDescription(qint32 code) = 0;
    /// The service's status tip.
    virtual QString getWhatsThisDescription(qint32 code) = 0;
    virtual QIcon getServiceIcon(qint32 code) = 0;
    /// Offers a service to a consumer, which connects its request signal to the provider's
    /// `onExecuteService` and answers whether it took the service.
    virtual bool connectService(qint32 code, QUuid providerId, QString name, QString toolTip,
                                QString statusTip, QIcon icon, QObject* provider) = 0;
    virtual void enableServices(qint32 state) = 0;
};

Q_DECLARE_INTERFACE(IInterViewService, "com.Kavrel.Quilvra.IInterViewService/1.0")
