#pragma once

#include <QList>
#include <QUuid>

class QObject;

/// Keeps the order of the main views from one run to the next.
class CViewOrganizer
{
public:
    CViewOrganizer() = delete;

    /// The main views among the objects: those with a stored place first, the rest as they come.
    static QList<QObject*> orderViews(const QList<QObject*>& objects);
    /// The main views among the objects, in the order in which they come.
    static QList<QObject*> defaultOrder(const QList<QObject*>& objects);
    /// An empty order leaves the stored one alone.
    static void saveOrder(const QList<QUuid>& order);
};
