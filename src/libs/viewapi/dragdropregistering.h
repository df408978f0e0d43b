#pragma once

#include <QObject>
#include <QUuid>

/// A host that passes drops on to the plug-ins' handlers.
class IDragDropRegistering
{
public:
    virtual ~IDragDropRegistering() = default;

    /// An owner for which this returned true is unregistered at shutdown.
    virtual bool registerHandler(QObject* handler, QUuid ownerId) = 0;
    virtual void unregisterHandler(QUuid ownerId) = 0;
};

Q_DECLARE_INTERFACE(IDragDropRegistering, "com.Kavrel.Quilvra.IDragDropRegistering/1.0")
