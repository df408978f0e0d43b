/*
 * Sorts files by name and compares phone paths as plain text, without touching a disk or the
 * phone.
 */
#include "glimmet/files/mediakinds.h"

namespace glimmet {

namespace {

constexpr QChar kPhoneSeparator = u'\\';

QString withSeparator(const QString& path)
{
    return path.endsWith(kPhoneSeparator) ? path : path + kPhoneSeparator;
}

} // namespace

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

bool hasExtensionIn(const QString& name, QStringView list)
{
    const QString extension = extensionOf(name);
    // Without this check a name such as "photo." would match an empty item in the list.
    if (extension.isEmpty())
        return false;
    for (const QStringView item : list.tokenize(u':')) {
        if (item.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isVideoName(const QString& name)
{
    return hasExtensionIn(name, kVideoExtensions);
}

QString shownFileName(const QString& path)
{
    // lastIndexOf gives -1 when a separator is missing, so a bare name starts at 0 and is returned
    // whole.
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}

bool liesInside(const QString& phonePath, const QString& phoneFolder)
{
    if (phonePath.isEmpty() || phoneFolder.isEmpty())
        return false;
    // Both sides end in a separator before they are compared, so E:\Images2 does not count as
    // inside E:\Images, while the folder itself does.
    const QString path = withSeparator(phonePath);
    const QString folder = withSeparator(phoneFolder);
    const QString rooted = withSeparator(u"\\\\"_qs + phoneFolder);
    return path.startsWith(folder, Qt::CaseInsensitive)
           || path.startsWith(rooted, Qt::CaseInsensitive);
}

} // namespace glimmet
