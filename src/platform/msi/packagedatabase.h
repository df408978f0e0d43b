#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::msi {

struct DirectoryRow
{
    QString id;
    QString parent;
    QString defaultDir;
};

struct ComponentRow
{
    QString id;
    QString componentId;
    QString directory;
    int attributes = 0;
    QString condition;
    QString keyPath;
};

struct FileRow
{
    QString id;
    QString component;
    QString fileName;
    qint64 size = 0;
    int sequence = 0;
};

struct MediaRow
{
    int diskId = 0;
    int lastSequence = 0;
    QString cabinet;
};

struct RegistryRow
{
    QString id;
    int root = 0;
    QString key;
    QString name;
    QString value;
    QString component;
    bool hasName = false;
    bool hasValue = false;
};

struct ShortcutRow
{
    QString id;
    QString directory;
    QString name;
    QString component;
    QString target;
    QString arguments;
    QString description;
    QString workingDirectory;
    /// The name of its picture in the Icon table; empty for none.
    QString icon;
};

struct UpgradeRow
{
    QString upgradeCode;
    QString versionMin;
    QString versionMax;
    int attributes = 0;
    QString actionProperty;
};

struct ConditionRow
{
    QString condition;
    QString description;
};

struct SequenceRow
{
    QString action;
    QString condition;
    int sequence = 0;
};

/// The tables of a package that the layer carries out, read whole when the package is opened.
class PackageDatabase
{
public:
    /// Null when the file is no package that can be read.
    static std::unique_ptr<PackageDatabase> open(const QString& path);
    /// The package as its `transforms` change it, applied in their order, each a file whose
    /// relative path starts at the package's folder, or a storage of the package where the name
    /// starts with a colon; the package's own file stays as it is. Null when the package cannot
    /// be read or a transform cannot be applied, which `refusal` then names with its reason.
    static std::unique_ptr<PackageDatabase> open(const QString& path, const QStringList& transforms,
                                                 QString* refusal);
    ~PackageDatabase();

    QString path() const { return m_path; }
    /// The file of the database as the installation keeps it: the package's own, or the
    /// transformed copy, which lives as long as this object.
    QString databasePath() const { return m_databasePath; }
    /// Copies of the transforms that were applied, in their order, files that live as long as
    /// this object.
    const QStringList& transformFiles() const { return m_transformFiles; }
    QString property(const QString& name) const { return m_properties.value(name); }
    const QHash<QString, QString>& properties() const { return m_properties; }

    QList<DirectoryRow> directories;
    QList<ComponentRow> components;
    QList<FileRow> files;
    QList<MediaRow> media;
    QList<RegistryRow> registry;
    QList<ShortcutRow> shortcuts;
    QList<UpgradeRow> upgrades;
    QList<ConditionRow> launchConditions;
    QList<SequenceRow> executeSequence;
    QStringList customActions;
    /// Folders that CreateFolder names, with their components.
    QList<std::pair<QString, QString>> createFolders;
    /// The pictures of the Icon table by their names.
    QHash<QString, QByteArray> icons;

    /// A stream of the package, such as an embedded cabinet; none when it is missing.
    std::optional<QByteArray> stream(const QString& name) const;

private:
    struct Handle;
    PackageDatabase() = default;
    bool read();

    QString m_path;
    QString m_databasePath;
    std::unique_ptr<QTemporaryDir> m_transformedFolder;
    QStringList m_transformFiles;
    QHash<QString, QString> m_properties;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform::msi
