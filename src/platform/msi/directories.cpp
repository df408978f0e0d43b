/*
 * Maps the rows of a package's Directory table to absolute paths. resolveDirectories climbs from a
 * row to its ancestors until a property, a standard folder or a root row supplies a path, then
 * appends the long names on the way back down. Results are kept by id, so rows that share a parent
 * reuse its path. One bad name on that way fails the whole table.
 */
#include "platform/msi/directories.h"

#include "platform/folders.h"

#include <QDir>

namespace platform::msi {
namespace {

struct StandardFolder
{
    const char* id;
    Folder folder;
    const char* below;
};

constexpr StandardFolder kStandardFolders[] = {
    {"ProgramFilesFolder", Folder::ProgramFiles, ""},
    {"ProgramFiles64Folder", Folder::ProgramFiles, ""},
    {"ProgramMenuFolder", Folder::DesktopData, "/applications"},
    {"StartMenuFolder", Folder::DesktopData, "/applications"},
    {"DesktopFolder", Folder::Desktop, ""},
    {"CommonAppDataFolder", Folder::CommonAppData, ""},
    {"AppDataFolder", Folder::AppData, ""},
    {"LocalAppDataFolder", Folder::LocalAppData, ""},
    {"PersonalFolder", Folder::Documents, ""},
    {"TempFolder", Folder::Temporary, ""},
};

/// Program files are found where a package puts them: the default folder is made, and recorded
/// as made, only when a package installs into it.
QString folderOf(Folder folder)
{
    return folder == Folder::ProgramFiles ? knownFolderPath(folder) : knownFolder(folder);
}

std::optional<QString> standardFolder(const QString& id)
{
    for (const StandardFolder& standard : kStandardFolders) {
        if (id == QLatin1String(standard.id))
            return folderOf(standard.folder) + QLatin1String(standard.below);
    }
    return std::nullopt;
}

QString withoutTrailingSeparator(QString path)
{
    // A lone "/" stays as it is, while "/opt/app//" becomes "/opt/app".
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

} // namespace

QString longName(const QString& name)
{
    // "APP~1|My App:src" loses its source part first and then its short name, which leaves "My
    // App".
    QString target = name.section(u':', 0, 0);
    const qsizetype bar = target.indexOf(u'|');
    return bar >= 0 ? target.mid(bar + 1) : target;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

std::optional<QHash<QString, QString>> resolveDirectories(const QList<DirectoryRow>& rows,
                                                          const Properties& properties)
{
    QHash<QString, const DirectoryRow*> byId;
    for (const DirectoryRow& row : rows)
        byId.insert(row.id, &row);

    QHash<QString, QString> paths;
    bool safe = true;
    std::function<QString(const QString&, int)> resolve = [&](const QString& id, int depth) {
        if (paths.contains(id))
            return paths.value(id);
        QString path;
        const DirectoryRow* row = byId.value(id);
        // A property wins over both the standard folder and the row, whose own name is then
        // neither used nor checked.
        if (!properties.value(id).isEmpty()) {
            path = withoutTrailingSeparator(properties.value(id));
        } else if (const std::optional<QString> standard = standardFolder(id)) {
            path = *standard;
        } else if (!row || row->parent.isEmpty() || row->parent == id || depth > 64) {
            // A root row, or an id without a row, is placed in the program files folder. The depth
            // limit ends a chain of parents that loops.
            path = folderOf(Folder::ProgramFiles);
        } else {
            path = resolve(row->parent, depth + 1);
            const QString name = longName(row->defaultDir);
            // A "." stands for the parent's own folder, so nothing is appended.
            if (name != u".") {
                if (isPlainName(name))
                    path += u'/' + name;
                else
                    safe = false;
            }
        }
        paths.insert(id, path);
        return path;
    };
    for (const DirectoryRow& row : rows)
        resolve(row.id, 0);
    if (!safe)
        return std::nullopt;
    return paths;
}

} // namespace platform::msi
