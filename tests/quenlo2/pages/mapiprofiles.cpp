/*
 * Prepares messaging profiles for the tests, either by running the vmapi program or by editing a
 * profile's profile.json directly. Both edits work alike: read the whole document, change its
 * folders array, and write everything back with one file replacement. Qt's JSON values are copies,
 * so a changed folder has to be put back into the array and the array into the document, or the
 * change is lost.
 */
#include "mapiprofiles.h"

#include "support/process.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace pagestest {

bool vmapi(const QStringList& arguments)
{
    const support::Finished finished = support::run(u"vmapi"_qs, arguments);
    if (finished.exitCode != 0)
        ADD_FAILURE() << finished.errors.toStdString();
    return finished.exitCode == 0;
}

namespace {

QString profileFolder(const QString& profile)
{
    return platform::knownFolder(platform::Folder::LocalAppData) + u"/MAPI Profiles/"_qs + profile;
}

// A file that cannot be opened or parsed gives an empty object, which the callers then meet as a
// profile without folders.
QJsonObject readProfile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Fails without writing anything when no folder bears the parent's name. If several do, the last
// in the list becomes the parent.
bool addFolder(const QString& profile, const QString& name, const QString& containerClass,
               const QString& parent)
{
    const QString path = profileFolder(profile) + u"/profile.json"_qs;
    QJsonObject document = readProfile(path);
    QJsonArray folders = document.value(u"folders"_qs).toArray();
    QString parentNumber;
    qulonglong highest = 0;
    for (const QJsonValue& value : folders) {
        const QJsonObject folder = value.toObject();
        // Numbers are stored as hexadecimal text, so they are compared as values to find the
        // highest.
        highest = std::max(highest, folder.value(u"number"_qs).toString().toULongLong(nullptr, 16));
        if (folder.value(u"name"_qs).toString() == parent)
            parentNumber = folder.value(u"number"_qs).toString();
    }
    if (parentNumber.isEmpty())
        return false;
    // One above the highest, as 16 upper-case hexadecimal digits: after 1F comes 0000000000000020.
    const QString number = u"%1"_qs.arg(highest + 1, 16, 16, QChar(u'0')).toUpper();
    const QString directory = u"folder-"_qs + number;
    // Made before the list is written, so the saved profile does not name a directory that is
    // missing.
    if (!QDir().mkpath(profileFolder(profile) + u'/' + directory))
        return false;
    folders.append(QJsonObject{{u"number"_qs, number},
                               {u"directory"_qs, directory},
                               {u"name"_qs, name},
                               {u"class"_qs, containerClass},
                               {u"parent"_qs, parentNumber}});
    document.insert(u"folders"_qs, folders);
    return platform::replaceFile(path, QJsonDocument(document).toJson());
}

// Removes only the role; the folder and its other entries stay. A profile without such a folder is
// written back and still counts as success.
bool dropDefaultFolder(const QString& profile, const QString& role)
{
    const QString path = profileFolder(profile) + u"/profile.json"_qs;
    QJsonObject document = readProfile(path);
    if (document.isEmpty())
        return false;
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
