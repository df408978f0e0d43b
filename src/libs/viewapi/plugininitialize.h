#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class IBrowserControl;
class IFileAssociation;
class QCoreApplication;
class QWidget;

/// What every plug-in of Palisade offers; an object without it is never loaded.
class IPluginInitialize
{
public:
    virtual ~IPluginInitialize() = default;

    /// Called once, at placement. The container depends on the plug-in's kind.
    virtual void initialize(QCoreApplication* app, QWidget* container,
                            IFileAssociation* associations) = 0;
    /// The widget of a view or host; it becomes a child of its container.
    virtual QWidget* getPluginWidget() = 0;
    /// The frame reads only the kind (see `viewapi::pluginKind`); the other bits are the plug-in's.
    virtual qint32 getPluginCategory(QString& name) = 0;
    virtual QUuid getPluginId() = 0;
    /// The ids of the contents that can be searched in this view.
    virtual QList<QUuid> getPrimaryObjectTypes() = 0;
    virtual void setBrowserControl(IBrowserControl* help) = 0;
    virtual void setLanguage(QString language) = 0;
    /// False keeps the main window open.
    virtual bool okToExit() = 0;
    /// Called once the main window has closed, before `uninitialize`: the plug-in ends its
    /// background work while the events go on being served. True when that takes a while; the
    /// plug-in object then emits its signal `ended()` from the event loop once its work has ended,
    /// and the frame goes on only then. False when there is nothing to wait for.
    virtual bool beginEnd() { return false; }
    virtual void uninitialize() = 0;
    /// Registers the plug-in's file types. No `initialize` precedes this or `uninstallPlugin`.
    virtual void installPlugin(QString applicationFolder, IFileAssociation* associations) = 0;
    virtual void uninstallPlugin(IFileAssociation* associations) = 0;
    /// Called once all plug-ins are placed and wired. The result is ignored.
    virtual int initializationComplete() = 0;
};

Q_DECLARE_INTERFACE(IPluginInitialize, "com.Kavrel.Quilvra.IPluginInitialize/1.0")
