/*
 * Finds the built plug-ins and lists the resources that they and the program have registered.
 */
#include "looks/gallery/pages/plugins.h"

#include "platform/resolver.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QPluginLoader>
#include <QStyleFactory>

namespace looks {

QStyle* createStyle(const QString& key)
{
    // Qt looks for styles in the "styles" folder below its library paths, so the path must be
    // added before the factory is asked.
    QCoreApplication::addLibraryPath(platform::suiteFolder());
    return QStyleFactory::create(key);
}

int loadAllPlugins()
{
    int loaded = 0;
    for (const QString& folder :
         {platform::suiteFolder() + "/styles", platform::resourceFolder()}) {
        // The library stays loaded, with its resources, after the temporary loader is gone.
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*Style.so", "*_Kavrel.so"}))
            loaded += QPluginLoader(file.filePath()).load() ? 1 : 0;
    }
    return loaded;
}

QStringList resourceFiles()
{
    QStringList paths;
    for (QDirIterator files(":", QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        if (const QString path = files.next(); !path.startsWith(":/qt-project.org"))
            paths.append(path);
    }
    return paths;
}

} // namespace looks
