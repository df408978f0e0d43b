#include "corbane/services/corbane.h"

#include "platform/resolver.h"

#include <QCoreApplication>
#include <QPluginLoader>

struct IDispatch;
struct IUnknown;
Q_DECLARE_OPAQUE_POINTER(IDispatch*)
Q_DECLARE_OPAQUE_POINTER(IUnknown*)

int CCorbane::loadResources()
{
    const QString name =
        QStringLiteral("/Corbane_%1.dll").arg(QCoreApplication::organizationName());
    const QString file = platform::findLibrary(platform::resourceFolder() + name);

    // Dropping the loader leaves the plug-in loaded.
    QPluginLoader loader(file);
    return !file.isEmpty() && (loader.isLoaded() || loader.load()) ? 0 : -1;
}

void CCorbane::registerGlobals()
{
    qRegisterMetaType<IUnknown*>("IUnknown*");
    qRegisterMetaType<IDispatch*>("IDispatch*");
}

const QRegularExpression& corbane::fileNamePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([^<>|"\\/:*?]*)")));
    return pattern;
}
