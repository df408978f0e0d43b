#pragma once

#include <QObject>
#include <QUuid>

class QWidget;

/// A host that shows the controls of other plug-ins.
class IControlHosting
{
public:
    virtual ~IControlHosting() = default;

    /// Takes the control and returns a handle for `releaseControl`.
    virtual qint32 hostControl(QWidget* control, QUuid ownerId, qint32 kind) = 0;
    /// Gives a control back to the frame, which deletes it. May return null.
    virtual QObject* releaseControl(qint32 handle) = 0;
};

Q_DECLARE_INTERFACE(IControlHosting, "com.Kavrel.Quilvra.IControlHosting/1.0")
