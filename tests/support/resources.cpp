/*
 * Finds a resource library in the platform's resource folder and loads it through Qt's plug-in
 * loader.
 */
#include "resources.h"

#include "platform/resolver.h"

#include <QPluginLoader>

namespace support {

bool loadResourceLibrary(const QString& name)
{
    const QString file =
        platform::findLibrary(platform::resourceFolder() + QLatin1Char('/') + name + ".dll");
    if (file.isEmpty())
        return false;
    // Destroying the loader does not unload the library, so it stays loaded after the return.
    QPluginLoader loader(file);
    return loader.isLoaded() || loader.load();
}

} // namespace support
