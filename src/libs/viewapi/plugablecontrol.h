#pragma once

#include <QObject>

class QWidget;

/// A plug-in that offers small controls to the hosts.
class IPlugableControl
{
public:
    virtual ~IPlugableControl() = default;

    virtual int controlCount() = 0;
    /// Asked once for each host. The host takes the control or the frame deletes it, so a plug-in
    /// keeps it in a guarded pointer. The low byte of `*kind` selects the host.
    virtual QWidget* getControl(int index, qint32* kind) = 0;
};

Q_DECLARE_INTERFACE(IPlugableControl, "com.Kavrel.Quilvra.IPlugableControl/1.0")
