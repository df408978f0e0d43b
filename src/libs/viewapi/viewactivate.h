#pragma once

#include <QObject>
#include <QStringList>

/// Tells a view that it is being shown or left.
class IViewActivate
{
public:
    virtual ~IViewActivate() = default;

    /// `state` is `viewapi::kViewActive` or `viewapi::kViewInactive`. The view itself defines what
    /// the items and the operation mean, except for `viewapi::kFrameOperation`.
    virtual void activateView(qint32 state, QStringList targetItems, qint32 opCode) = 0;
};

Q_DECLARE_INTERFACE(IViewActivate, "com.Kavrel.Quilvra.IViewActivate/1.0")
