/*
 * Builds the per-user and per-phone folder paths, refusing names that could lead to another
 * folder; only the base folder is created here.
 */
#include "glimmet/files/phonefolders.h"

#include "platform/folders.h"

#include <QDir>

namespace glimmet {

bool isSafeFolderName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString glimmetBaseFolder(const QString& manufacturer)
{
    if (!isSafeFolderName(manufacturer))
        return {};
    const QString folder =
        platform::knownFolder(platform::Folder::AppData) + u'/' + manufacturer + u"/Glimmet/"_qs;
    // mkpath also succeeds when the folder already exists, so an empty result means that it could
    // not be made.
    return QDir().mkpath(folder) ? folder : QString();
}

QString phoneDataFolder(const QString& baseFolder, const QString& serial)
{
    if (baseFolder.isEmpty() || !isSafeFolderName(serial))
        return {};
    return baseFolder + serial + u'/';
}

} // namespace glimmet
