#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

/// Binds one host plug-in, its target, to the other plug-ins and the main window. Whatever needs a
/// target, an interface, a signal or a slot that is missing is skipped.
class CPluginInterfaceConnector
{
public:
    void setTarget(QObject* target, qint32 category);
    QObject* target() const { return m_target; }

    bool acceptsControl(qint32 kind) const;
    /// Offers each of the plug-in's controls to the target, and deletes those that are not for it.
    void hostControls(QObject* plugin, QUuid ownerId);
    void registerDropHandler(QObject* plugin, QUuid ownerId);
    /// Takes back and deletes the controls, and unregisters the drop handlers.
    void releaseHosted();

    QList<QUuid> viewOrder() const;

    // For the navigation host.
    void connectViewIcons(const QList<QObject*>& views, QObject* mainWindow);
    // For the search host.
    void connectActivation(const QList<QObject*>& views, QObject* navigationHost);
    // For the left host.
    void connectPhoneSelection(const QList<QObject*>& objects, QObject* mainWindow);
    void connectNewItems(const QList<QObject*>& views);
    void connectProgress(const QList<QObject*>& views);
    void connectSwitchMode(QObject* mainWindow);

    /// Every object can ask the main window for a view, and hears which one it shows.
    static void connectViewSelection(const QList<QObject*>& objects, QObject* mainWindow);

private:
    template<typename Interface>
    Interface* targetAs() const
    {
        return qobject_cast<Interface*>(m_target.data());
    }

    QPointer<QObject> m_target;
    qint32 m_category = 0;
    QList<qint32> m_controlHandles;
    QList<QUuid> m_dropOwners;
};
