/*
 * Tries the plain name first, then numbers from 2: beside Trip and Trip (2) it makes Trip (3).
 */
#include "flickwell/dialogs/newfolder.h"

#include <QDir>

namespace flickwell {

QString makeNumberedFolder(const QString& parent, const QString& base)
{
    if (parent.isEmpty())
        return {};

    const QDir folder(parent);
    QString name = base;
    // exists() follows links, so a dangling link that holds the name shows only in isSymLink().
    for (int number = 2; folder.exists(name) || QFileInfo(folder, name).isSymLink(); ++number)
        name = u"%1 (%2)"_qs.arg(base).arg(number);
    return folder.mkdir(name) ? name : QString();
}

} // namespace flickwell
