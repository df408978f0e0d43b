#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

/// The search host.
class ISearch
{
public:
    virtual ~ISearch() = default;

    /// The user chose Search in the Tools menu.
    virtual void activateSearch() = 0;
    virtual void addSearchTarget(QUuid viewId, const QList<QUuid>& contentIds, const QIcon& icon,
                                 const QString& name) = 0;
};

Q_DECLARE_INTERFACE(ISearch, "com.Kavrel.Quilvra.ISearch/1.0")
