#include "platform/desktopactions.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

/// Where no other trash can be used, a file goes to the user's own; but when that folder is
/// missing, QFile::moveToTrash files the item under the current folder instead.
bool makeHomeTrash()
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    if (QFileInfo(trash).isDir())
        return true;
    return QDir().mkpath(trash)
           && QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

bool DesktopActions::open(const QUrl& target)
{
    // With a scheme in front, the argument cannot be taken for an option.
    if (!target.isValid() || target.isRelative())
        return false;
    if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile()))
        return false;
    return QProcess::startDetached("xdg-open", {target.toString(QUrl::FullyEncoded)});
}

bool DesktopActions::sendMail(const Mail& mail)
{
    QStringList arguments{"--utf8"};
    if (!mail.subject.isEmpty())
        arguments << "--subject" << mail.subject;
    if (!mail.text.isEmpty())
        arguments << "--body" << mail.text;
    for (const QString& attachment : mail.attachments)
        arguments << "--attach" << QFileInfo(attachment).absoluteFilePath();
    return QProcess::startDetached("xdg-email", arguments << "mailto:");
}

bool DesktopActions::moveToTrash(const QString& path)
{
    return makeHomeTrash() && QFile::moveToTrash(path);
}

void DesktopActions::fileTypesChanged()
{
    const QString data = knownFolder(Folder::DesktopData);
    QProcess::startDetached("update-mime-database", {data + "/mime"});
    QProcess::startDetached("update-desktop-database", {"--quiet", data + "/applications"});
}

} // namespace platform
