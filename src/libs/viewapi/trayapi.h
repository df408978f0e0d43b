#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CTrayProxy;
class IBrowserControl;
class IFileAssociation;
class QCoreApplication;

/// The tray plug-in. Its object also has the signals `showMainWindow()` and `exitMainFrame()`
/// and the slot `onMainWindowRunning(qint32)`.
class ITrayAPI
{
public:
    virtual ~ITrayAPI() = default;

    virtual void setProxy(CTrayProxy* proxy) = 0;
    /// Called once, after `setProxy`.
    virtual void initialize(QCoreApplication* app, IFileAssociation* associations,
                            IBrowserControl* help, const QString& language) = 0;
    /// Objects that join the plug-in table each time the main window starts.
    virtual QList<QObject*> hostedObjects() = 0;
    virtual qint32 queryValue(qint32 key) = 0;
    virtual void install(IFileAssociation* associations) = 0;
    virtual void uninstall(IFileAssociation* associations) = 0;
    virtual void installPlugin(const QString& pluginPath, IFileAssociation* associations) = 0;
    virtual void uninstallPlugin(const QString& pluginPath, IFileAssociation* associations) = 0;
    /// Carries out the option -t; the result becomes the option's.
    virtual qint32 command(const QString& text) = 0;
    /// `prepareExit` and then `finishExit` are called when a close alert ends the process.
    virtual void prepareExit() = 0;
    virtual void finishExit() = 0;
};

Q_DECLARE_INTERFACE(ITrayAPI, "com.Kavrel.Quilvra.ITrayAPI/1.0")
