/*
 * Points the process's environment at a private folder tree and takes that tree away at the end.
 * The constructor makes one temporary folder, and startAfresh moves KAVREL_ROOT on to the next
 * numbered path inside it. root and scratchPath read that variable back, so they follow each move.
 * The folder, its removal guard and the counter are shared by the whole process, and startAfresh
 * needs a live Surroundings, since it takes its paths from that folder.
 */
#include "support/surroundings.h"

#include "platform/folders.h"
#include "platform/resolver.h"
#include "platform/timezone.h"
#include "support/removalatend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace support {
namespace {

std::optional<QTemporaryDir> allRoots;
std::optional<RemovalAtEnd> rootsRemoval;
int rootCount = 0;

void setVariable(const char* name, const QString& value)
{
    qputenv(name, value.toUtf8());
}

/// A test may end, failed, before it gives a folder its permissions back. Their owner may always
/// change them, so the folders are opened to it again before the root is removed. Links are not
/// followed: what they point at is not the test's.
void makeRemovable(const QString& folder)
{
    // Opened before it is listed: without read and execute permission its inner folders could not
    // be found.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOwner | QFile::WriteOwner
                                      | QFile::ExeOwner);
    const QFileInfoList folders = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QFileInfo& inner : folders)
        makeRemovable(inner.filePath());
}

} // namespace

Surroundings::Surroundings()
{
    const QString onDisk = qEnvironmentVariable("KAVREL_TEST_ROOTS");
    allRoots.emplace((onDisk.isEmpty() ? QDir::tempPath() : onDisk)
                     + QStringLiteral("/kavrel-XXXXXX"));
    if (!allRoots->isValid())
        qFatal("No temporary folder: %s", qPrintable(allRoots->errorString()));
    rootsRemoval.emplace(allRoots->path());

    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KAVREL_SOUND_DEVICE", "null");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    startAfresh();
}

Surroundings::~Surroundings()
{
    // QTemporaryDir removes its tree when reset, which fails for a folder that its owner may not
    // write to, so permissions come first.
    makeRemovable(allRoots->path());
    allRoots.reset();
    rootsRemoval.reset();
}

void Surroundings::startAfresh()
{
    // Has to be set first, because root() below reads this variable. The first root is named 1.
    setVariable("KAVREL_ROOT", allRoots->filePath(QString::number(++rootCount)));
    setVariable("KAVREL_RECORD_ACTIONS", root() + QStringLiteral("/actions.jsonl"));
    setVariable("HOME", platform::knownFolder(platform::Folder::Home));
    setVariable("XDG_CACHE_HOME", root() + QStringLiteral("/cache"));
    setVariable("XDG_RUNTIME_DIR", platform::knownFolder(platform::Folder::Runtime));
}

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kavrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Harvane"));
    QCoreApplication::addLibraryPath(platform::suiteFolder());
    platform::followSystemTimeZone();
}

QString root()
{
    return qEnvironmentVariable("KAVREL_ROOT");
}

QString scratchPath(const QString& name)
{
    const QString path = QDir::cleanPath(root() + QStringLiteral("/scratch/") + name);
    // With "a/b.txt" only the folder scratch/a is made and the file is left to the caller; with no
    // name the scratch folder itself is made.
    QDir().mkpath(name.isEmpty() ? path : QFileInfo(path).path());
    return path;
}

} // namespace support
