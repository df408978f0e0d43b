/*
 * Loads the image library from the resource folder through a QPluginLoader, whose end does not
 * unload it.
 */
#include "graphics.h"

#include "platform/resolver.h"

#include <QPluginLoader>

namespace editortest {

bool loadMessageGraphics()
{
    const QString file = platform::findLibrary(platform::resourceFolder() + "/Tessaly_Kavrel.dll");
    QPluginLoader loader(file);
    return !file.isEmpty() && (loader.isLoaded() || loader.load());
}

} // namespace editortest
