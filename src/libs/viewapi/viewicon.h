#pragma once

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QString>

class QMovie;

/// How a view presents itself in menus, the navigation area and the search.
class IViewIcon
{
public:
    virtual ~IViewIcon() = default;

    virtual QString labelText() = 0;
    virtual QString toolTipText() = 0;
    virtual QIcon viewIcon() = 0;
    /// Animations by view state, for the navigation host.
    virtual QMap<qint32, QMovie*> animatedIcons() = 0;
};

Q_DECLARE_INTERFACE(IViewIcon, "com.Kavrel.Quilvra.IViewIcon/1.0")
