#include "platform/resolver.h"

#include "platform/filenames.h"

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

/// The entry of the folder that is `name` in another letter case, or an empty text.
QString entryInAnyCase(const QDir& folder, const QString& name)
{
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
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

QString languageFolder()
{
    return suiteFolder() + QStringLiteral("/lang");
}

QString languageOrEnglish(const QVariant& stored)
{
    // The value becomes part of a module's file name: a plain name, nothing beyond it.
    const QString text = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (text.isEmpty() || safeFileName(text) != text)
        return QStringLiteral("eng");
    return text;
}

QString findPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString text = path;
    text.replace('\\', '/');
    QString found = QDir::isAbsolutePath(text) ? QStringLiteral("/") : suiteFolder();
    for (const QString& name : text.split('/', Qt::SkipEmptyParts)) {
        if (name == u".")
            continue;
        if (name == u"..") {
            found = QFileInfo(found).path();
            continue;
        }
        const QDir folder(found);
        QString entry = name;
        if (!QFileInfo::exists(folder.filePath(name)))
            entry = entryInAnyCase(folder, name);
        if (entry.isEmpty())
            return {};
        found = folder.filePath(entry);
    }
    return QFileInfo::exists(found) ? QDir::cleanPath(found) : QString();
}

QString findProgram(const QString& name)
{
    const QFileInfo file = locate(name);
    const QString folder = findPath(file.path());
    if (folder.isEmpty())
        return {};
    return findFile(QDir(folder), {withoutSuffix(file.fileName(), u".exe")});
}

QString findLibrary(const QString& name)
{
    const QFileInfo file = locate(name);
    const QString folder = findPath(file.path());
    if (folder.isEmpty())
        return {};
    const QString stem = withoutSuffix(withoutSuffix(file.fileName(), u".dll"), u".so");
    return findFile(QDir(folder), {stem + ".so", "lib" + stem + ".so"});
}

} // namespace platform
