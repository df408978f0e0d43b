#pragma once

// The runtime's data folder: its notes.ini, the user's id file, and the databases below it. A
// database path is "FILE" for one of this computer or "SERVER!!FILE" for one of a server, whose
// databases lie in a sub-folder named after the server's common name.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace notesstore {

/// The variables of notes.ini in their order; the file is rewritten whole when one changes.
class NotesIni
{
public:
    /// None when the file does not exist or cannot be read.
    static std::optional<NotesIni> read(const QString& path);
    /// A new file with these variables.
    static bool create(const QString& path, const std::vector<std::pair<QString, QString>>& values);

    const QString& path() const { return m_path; }
    QString folder() const;
    /// Names ignore letter case; a missing variable is empty.
    QString value(const QString& name) const;
    bool setValue(const QString& name, const QString& value);

private:
    bool write() const;

    QString m_path;
    std::vector<std::pair<QString, QString>> m_values;
};

/// The notes.ini that a runtime started without a path uses: the machine's "NotesIni" value of
/// the runtime's key, else "Lotus/Notes/Data/notes.ini" in the user's local application data.
QString defaultIniPath();

/// The user's id: the name and, when it has one, the password's salted hash. The password
/// itself is never stored.
struct IdFile
{
    QString userName;
    QByteArray salt;
    QByteArray passwordHash;

    bool hasPassword() const { return !passwordHash.isEmpty(); }
    bool checkPassword(const QByteArray& password) const;
    void setPassword(const QByteArray& password);

    static std::optional<IdFile> read(const QString& path);
    bool write(const QString& path) const;
};

/// The path of a database: server and file, as OSPathNetConstruct joins them.
QString joinDatabasePath(const QString& server, const QString& file);
/// The folder of a database path below the data folder; none when the path leaves it or names
/// no file. A file path may also be absolute, for a database of this computer.
std::optional<QString> databaseFolder(const QString& dataFolder, const QString& path);
/// The same without looking for a folder of another letter case.
std::optional<QString> databaseFolderAsNamed(const QString& dataFolder, const QString& path);

/// The common name of a distinguished name: "CN=Ada Lovelace/O=Kavrel" gives "Ada Lovelace".
QString commonName(const QString& name);
/// The abbreviated form: "CN=Ada Lovelace/O=Kavrel" gives "Ada Lovelace/Kavrel".
QString abbreviatedName(const QString& name);
/// The canonical form of a hierarchical name ("Ada Lovelace/Kavrel" gives
/// "CN=Ada Lovelace/O=Kavrel"); none for a name that is not hierarchical, such as an Internet
/// address.
std::optional<QString> canonicalName(const QString& name);

} // namespace notesstore
