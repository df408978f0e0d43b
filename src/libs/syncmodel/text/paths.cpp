/*
 * Builds a folder path one level at a time below a base folder, and derives the names of two files
 * by adding a suffix to a settings path.
 */
#include "syncmodel/text/paths.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace syncmodel {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

int CreateDirectoryPath(const QString& base, const QString& relative)
{
    QString root = base;
    // Stops at one character, so a base of "/" is still the root.
    while (root.size() > 1 && isSeparator(root.back()))
        root.chop(1);
    root += u'/';
    QString rest = relative;
    while (!rest.isEmpty() && isSeparator(rest.front()))
        rest.remove(0, 1);
    while (!rest.isEmpty() && isSeparator(rest.back()))
        rest.chop(1);
    if (rest.isEmpty())
        return 0;
    // The closing separator makes the loop create the last folder too.
    rest += u'/';
    QString path = root;
    for (QChar c : rest) {
        if (!isSeparator(c)) {
            path += c;
            continue;
        }
        // A folder that is already there counts as made, so repeating the call succeeds.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        path += u'/';
    }
    return 0;
}

QString KeptPairsPathOf(const QString& settingsPath)
{
    return settingsPath + u".pairs"_qs;
}

QString PreviousAnchorsPathOf(const QString& settingsPath)
{
    return settingsPath + u".anchors"_qs;
}

} // namespace syncmodel
