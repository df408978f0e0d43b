#pragma once

#include <QObject>

/// Loading the plug-in registers the images of "launcher.images"; the object itself does nothing.
class CLauncherGraphics : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.Kavrel.Graphics/1.0")
};
