#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

class QMovie;

/// The navigation host, which lists the views and switches between them.
class IViewNavigationSetup
{
public:
    virtual ~IViewNavigationSetup() = default;

    /// Called once for each view, in view order. `reserved` is always 0.
    virtual void addView(QUuid viewId, QString name, QString description, QIcon icon,
                         qint32 reserved, QMap<qint32, QMovie*> animations) = 0;
    /// Read at shutdown and stored for the next start.
    virtual QList<QUuid> viewOrder() = 0;
};

Q_DECLARE_INTERFACE(IViewNavigationSetup, "com.Kavrel.Quilvra.IViewNavigationSetup/1.0")
