#include "platform/desktopactions.h"

#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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

/// A name for the item that neither the trash's files nor its notes hold yet.
QString freeTrashName(const QDir& files, const QDir& info, const QString& name)
{
    QString candidate = name;
    for (int number = 2; files.exists(candidate) || info.exists(candidate + ".trashinfo"); ++number)
        candidate = QStringLiteral("%1 %2").arg(number).arg(name);
    return candidate;
}

/// Files the item into that trash as desktops do: the item below "files", and a note of where it
/// came from and when below "info", which the desktop's trash reads to put it back.
bool moveIntoTrash(const QString& trash, const QString& path)
{
    const QFileInfo item(path);
    QDir files(trash + "/files");
    QDir info(trash + "/info");
    if (!item.exists() || !QDir().mkpath(files.path()) || !QDir().mkpath(info.path()))
        return false;
    QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString name = freeTrashName(files, info, item.fileName());
    QFile note(info.filePath(name + ".trashinfo"));
    if (!note.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        return false;
    const QByteArray origin = QUrl::toPercentEncoding(item.absoluteFilePath(), "/");
    const QByteArray when = QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1();
    const bool noted =
        note.write("[Trash Info]\nPath=" + origin + "\nDeletionDate=" + when + '\n') > 0;
    note.close();
    if (noted && QFile::rename(item.absoluteFilePath(), files.filePath(name)))
        return true;
    note.remove();
    return false;
}

/// Starts a tool that indexes the desktop data in `data`. Below a root of its own that folder lies
/// outside the user's search path, which the tool would otherwise remark on the terminal.
void startDatabaseTool(const QString& program, const QStringList& arguments, const QString& data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data);
    QProcess tool;
    tool.setProgram(program);
    tool.setArguments(arguments);
    tool.setProcessEnvironment(environment);
    tool.startDetached();
}

/// Whether a desktop file in the folder names a MIME type, which the desktop's cache indexes.
bool namesMimeTypes(const QString& folder)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.desktop"}, QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            if (file.readLine().startsWith("MimeType="))
                return true;
        }
    }
    return false;
}

bool canBeOpened(const QUrl& target)
{
    // With a scheme in front, the argument cannot be taken for an option.
    if (!target.isValid() || target.isRelative())
        return false;
    return !target.isLocalFile() || QFileInfo::exists(target.toLocalFile());
}

/// Starts xdg-open on `target` and calls `onFailure` if it cannot start or ends with an error. The
/// process is deleted once it ended; one still running when this process exits is left running.
bool startWatchedOpener(const QUrl& target, const std::function<void()>& onFailure)
{
    auto* opener = new QProcess;
    opener->setProgram("xdg-open");
    opener->setArguments({target.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, onFailure](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && onFailure)
                             onFailure();
                         opener->deleteLater();
                     });
    opener->start();
    if (opener->waitForStarted())
        return true;
    delete opener;
    if (onFailure)
        onFailure();
    return false;
}

} // namespace

bool DesktopActions::open(const QUrl& target)
{
    return canBeOpened(target)
           && QProcess::startDetached("xdg-open", {target.toString(QUrl::FullyEncoded)});
}

bool DesktopActions::openWatched(const QUrl& target, const std::function<void()>& onFailure)
{
    if (canBeOpened(target))
        return startWatchedOpener(target, onFailure);
    if (onFailure)
        onFailure();
    return false;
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
    // Below a root of its own, the suite leaves the user's desktop alone, its trash included.
    if (!qEnvironmentVariableIsEmpty("KAVREL_ROOT"))
        return moveIntoTrash(knownFolder(Folder::DesktopData) + "/Trash", path);
    return makeHomeTrash() && QFile::moveToTrash(path);
}

void DesktopActions::fileTypesChanged()
{
    const QString data = knownFolder(Folder::DesktopData);
    // Without packages there is nothing to index, which the tool would only remark on.
    if (QFileInfo(data + "/mime/packages").isDir())
        startDatabaseTool("update-mime-database", {data + "/mime"}, data);
    // Where no desktop file names a type any more, the cache would be left with nothing in it.
    const QString applications = data + "/applications";
    if (namesMimeTypes(applications))
        startDatabaseTool("update-desktop-database", {"--quiet", applications}, data);
    else
        QFile::remove(applications + "/mimeinfo.cache");
}

bool DesktopActions::restartComputer()
{
    if (!qEnvironmentVariableIsEmpty("KAVREL_ROOT"))
        return false;
    return QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
}

} // namespace platform
