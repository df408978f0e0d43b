#pragma once

#include <QObject>

/// A plug-in that accepts what is dropped on a host.
class IDragDropHandler
{
public:
    virtual ~IDragDropHandler() = default;

    virtual QObject* getDropHandler() = 0;
};

Q_DECLARE_INTERFACE(IDragDropHandler, "com.Kavrel.Quilvra.IDragDropHandler/1.0")
