#pragma once

#include <QList>

class QObject;

/// Introduces the providers of services and features to the plug-ins that use them.
class CServiceConnector
{
public:
    CServiceConnector() = delete;

    static void connectAll(const QList<QObject*>& objects);
};
