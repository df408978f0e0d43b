#include "platform/resolver.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform {
namespace {

QString folderOfThisLibrary()
{
    Dl_info library{};
    ::dladdr(reinterpret_cast<void*>(&folderOfThisLibrary), &library);
    return QFileInfo(QFile::decodeName(library.dli_fname)).canonicalPath();
}

QFileInfo locate(QString name)
{
    return QFileInfo(QDir(suiteFolder()), name.replace('\\', '/'));
}

QString withoutSuffix(const QString& name, QStringView suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive) ? name.chopped(suffix.size()) : name;
}

/// The first of the names that the folder holds; an exact spelling wins over another letter case.
QString findFile(const QDir& folder, const QStringList& names)
{
    for (const QString& name : names) {
        if (QFileInfo(folder, name).isFile())
            return folder.absoluteFilePath(name);
    }
    for (const QString& entry : folder.entryList(QDir::Files)) {
        if (names.contains(entry, Qt::CaseInsensitive))
            return folder.absoluteFilePath(entry);
    }
    return {};
}

} // namespace

QString suiteFolder()
{
    static const QString& folder = *new QString(folderOfThisLibrary());
    return folder;
}

QString resourceFolder()
{
    return suiteFolder() + QStringLiteral("/resource");
}

QString findProgram(const QString& name)
{
    const QFileInfo file = locate(name);
    return findFile(file.dir(), {withoutSuffix(file.fileName(), u".exe")});
}

QString findLibrary(const QString& name)
{
    const QFileInfo file = locate(name);
    const QString stem = withoutSuffix(withoutSuffix(file.fileName(), u".dll"), u".so");
    return findFile(file.dir(), {stem + ".so", "lib" + stem + ".so"});
}

} // namespace platform
