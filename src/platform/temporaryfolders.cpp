/*
 * Builds folder paths that carry the id of the owning process, and reads that id back from
 * existing names to remove the folders whose owner has ended.
 */
#include "platform/temporaryfolders.h"

#include "platform/folders.h"
#include "platform/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace platform {

QString newTemporaryFolderPath(const QString& prefix)
{
    return knownFolder(Folder::Temporary) + u'/' + prefix + u'-'
           + QString::number(QCoreApplication::applicationPid()) + u'-'
           + QUuid::createUuid().toString(QUuid::Id128);
}

void removeAbandonedTemporaryFolders(const QString& prefix)
{
    QDir temporary(knownFolder(Folder::Temporary));
    const QString start = prefix + u'-';
    for (const QString& name :
         temporary.entryList({start + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // With the prefix "render", "render-4711-UNIQUE" gives 4711, while "render-page-12-UNIQUE"
        // fits the pattern too but gives "page", which is no number, and is left alone.
        const qint64 owner = name.mid(start.size()).section(u'-', 0, 0).toLongLong(&isNumber);
        if (isNumber && !isProcessRunning(owner))
            QDir(temporary.filePath(name)).removeRecursively();
    }
}

} // namespace platform
