#include "mapiprofiles.h"

#include "support/process.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace pagestest {

bool vmapi(const QStringList& arguments)
{
    const support::Finished finished = support::run(u"vmapi"_qs, arguments);
    if (finished.exitCode != 0)
        ADD_FAILURE() << finished.errors.toStdString();
    return finished.exitCode == 0;
}

bool dropDefaultFolder(const QString& profile, const QString& role)
{
    const QString path = platform::knownFolder(platform::Folder::LocalAppData)
                         + u"/MAPI Profiles/"_qs + profile + u"/profile.json"_qs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray folders = document.value(u"folders"_qs).toArray();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        QJsonObject folder = folders.at(i).toObject();
        if (folder.value(u"role"_qs).toString() == role) {
            folder.remove(u"role"_qs);
            folders.replace(i, folder);
        }
    }
    document.insert(u"folders"_qs, folders);
    return platform::replaceFile(path, QJsonDocument(document).toJson());
}

} // namespace pagestest
