/*
 * Finds the contact plug-in library through the platform resolver and loads it, counting an
 * already loaded one as success.
 */
#include "graphics.h"

#include "platform/resolver.h"

#include <QPluginLoader>

namespace rostiktest {

bool loadContactGraphics()
{
    const QString file = platform::findLibrary(platform::resourceFolder() + "/Rostik_Kavrel.dll");
    QPluginLoader loader(file);
    return !file.isEmpty() && (loader.isLoaded() || loader.load());
}

} // namespace rostiktest
