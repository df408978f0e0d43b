// The package library speaks GLib, whose headers must come before Qt's keywords.
#include <libmsi.h>

#include "platform/msi/packagedatabase.h"

#include "platform/storage/cfbreader.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace platform::msi {
namespace {

template<typename T>
struct GObjectDeleter
{
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

template<typename T>
using GObjectPointer = std::unique_ptr<T, GObjectDeleter<T>>;

QString fieldText(const LibmsiRecord* record, unsigned field)
{
    if (libmsi_record_is_null(record, field))
        return {};
    gchar* text = libmsi_record_get_string(record, field);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

int fieldNumber(const LibmsiRecord* record, unsigned field)
{
    if (libmsi_record_is_null(record, field))
        return 0;
    return libmsi_record_get_int(record, field);
}

/// The bytes of a stream field; none when the field holds no stream or it cannot be read.
std::optional<QByteArray> fieldStream(const LibmsiRecord* record, unsigned field)
{
    GInputStream* input = libmsi_record_get_stream(const_cast<LibmsiRecord*>(record), field);
    if (!input)
        return std::nullopt;
    GError* error = nullptr;
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const gssize read = g_input_stream_read(input, block, sizeof block, nullptr, &error);
        if (read <= 0)
            break;
        bytes.append(block, read);
    }
    g_object_unref(input);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    return bytes;
}

/// The package library takes the compound file around the tables on trust: a stream whose
/// sectors run short reaches it as nothing, which it uses all the same. Our own reader follows
/// every sector chain and checks every size, without reading the streams.
bool isSoundCompoundFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && bool(readCompoundFile(file));
}

} // namespace

struct PackageDatabase::Handle
{
    GObjectPointer<LibmsiDatabase> database;

    bool hasTable(const char* table) const
    {
        GError* error = nullptr;
        const gboolean persistent =
            libmsi_database_is_table_persistent(database.get(), table, &error);
        if (error) {
            g_error_free(error);
            return false;
        }
        return persistent;
    }

    /// Calls `row` for every row of the query; false when it cannot run.
    bool select(const QString& sql, const std::function<void(const LibmsiRecord*)>& row) const
    {
        GError* error = nullptr;
        GObjectPointer<LibmsiQuery> query(
            libmsi_query_new(database.get(), sql.toUtf8().constData(), &error));
        if (!query) {
            if (error)
                g_error_free(error);
            return false;
        }
        if (!libmsi_query_execute(query.get(), nullptr, &error)) {
            if (error)
                g_error_free(error);
            return false;
        }
        for (;;) {
            GObjectPointer<LibmsiRecord> record(libmsi_query_fetch(query.get(), &error));
            if (!record)
                break;
            row(record.get());
        }
        if (error)
            g_error_free(error);
        libmsi_query_close(query.get(), nullptr);
        return true;
    }

    /// Whether the columns of every table are numbered 1 to n. The library trusts these numbers
    /// when it opens a table, and one out of range or missing makes it read past the table's
    /// column list; so a package is checked for them before any table of it is read.
    bool columnsNumberedInOrder() const
    {
        QHash<QString, QList<int>> numbers;
        const bool listed =
            select("SELECT `Table`, `Number` FROM `_Columns`", [&numbers](const LibmsiRecord* r) {
                numbers[fieldText(r, 1)].append(fieldNumber(r, 2));
            });
        if (!listed)
            return false;
        for (QList<int>& columns : numbers) {
            std::ranges::sort(columns);
            for (qsizetype index = 0; index < columns.size(); ++index) {
                if (columns[index] != index + 1)
                    return false;
            }
        }
        return true;
    }
};

PackageDatabase::~PackageDatabase() = default;

std::unique_ptr<PackageDatabase> PackageDatabase::open(const QString& path)
{
    if (!QFile::exists(path) || !isSoundCompoundFile(path))
        return nullptr;
    GError* error = nullptr;
    LibmsiDatabase* database = libmsi_database_new(QFile::encodeName(path).constData(),
                                                   LIBMSI_DB_FLAGS_READONLY, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!database)
        return nullptr;

    std::unique_ptr<PackageDatabase> package(new PackageDatabase);
    package->m_path = path;
    package->m_handle = std::make_unique<Handle>();
    package->m_handle->database.reset(database);
    if (!package->m_handle->columnsNumberedInOrder() || !package->read())
        return nullptr;
    return package;
}

bool PackageDatabase::read()
{
    const Handle& db = *m_handle;
    const bool hasProperties =
        db.select("SELECT `Property`, `Value` FROM `Property`", [this](const LibmsiRecord* r) {
            m_properties.insert(fieldText(r, 1), fieldText(r, 2));
        });
    if (!hasProperties || m_properties.value("ProductCode").isEmpty())
        return false;

    if (db.hasTable("Directory"))
        db.select("SELECT `Directory`, `Directory_Parent`, `DefaultDir` FROM `Directory`",
                  [this](const LibmsiRecord* r) {
                      directories.append({fieldText(r, 1), fieldText(r, 2), fieldText(r, 3)});
                  });
    if (db.hasTable("Component"))
        db.select("SELECT `Component`, `ComponentId`, `Directory_`, `Attributes`, `Condition`, "
                  "`KeyPath` FROM `Component`",
                  [this](const LibmsiRecord* r) {
                      components.append({fieldText(r, 1), fieldText(r, 2), fieldText(r, 3),
                                         fieldNumber(r, 4), fieldText(r, 5), fieldText(r, 6)});
                  });
    if (db.hasTable("File"))
        db.select("SELECT `File`, `Component_`, `FileName`, `FileSize`, `Sequence` FROM `File`",
                  [this](const LibmsiRecord* r) {
                      files.append({fieldText(r, 1), fieldText(r, 2), fieldText(r, 3),
                                    fieldNumber(r, 4), fieldNumber(r, 5)});
                  });
    if (db.hasTable("Media"))
        db.select("SELECT `DiskId`, `LastSequence`, `Cabinet` FROM `Media`",
                  [this](const LibmsiRecord* r) {
                      media.append({fieldNumber(r, 1), fieldNumber(r, 2), fieldText(r, 3)});
                  });
    if (db.hasTable("Registry"))
        db.select("SELECT `Registry`, `Root`, `Key`, `Name`, `Value`, `Component_` FROM `Registry`",
                  [this](const LibmsiRecord* r) {
                      RegistryRow row{fieldText(r, 1), fieldNumber(r, 2), fieldText(r, 3),
                                      fieldText(r, 4), fieldText(r, 5),   fieldText(r, 6)};
                      row.hasName = !libmsi_record_is_null(r, 4);
                      row.hasValue = !libmsi_record_is_null(r, 5);
                      registry.append(row);
                  });
    if (db.hasTable("Shortcut"))
        db.select("SELECT `Shortcut`, `Directory_`, `Name`, `Component_`, `Target`, `Arguments`, "
                  "`Description`, `WkDir`, `Icon_` FROM `Shortcut`",
                  [this](const LibmsiRecord* r) {
                      shortcuts.append({fieldText(r, 1), fieldText(r, 2), fieldText(r, 3),
                                        fieldText(r, 4), fieldText(r, 5), fieldText(r, 6),
                                        fieldText(r, 7), fieldText(r, 8), fieldText(r, 9)});
                  });
    if (db.hasTable("Icon"))
        db.select("SELECT `Name`, `Data` FROM `Icon`", [this](const LibmsiRecord* r) {
            if (const std::optional<QByteArray> data = fieldStream(r, 2))
                icons.insert(fieldText(r, 1), *data);
        });
    if (db.hasTable("Upgrade"))
        db.select("SELECT `UpgradeCode`, `VersionMin`, `VersionMax`, `Attributes`, "
                  "`ActionProperty` FROM `Upgrade`",
                  [this](const LibmsiRecord* r) {
                      upgrades.append({fieldText(r, 1), fieldText(r, 2), fieldText(r, 3),
                                       fieldNumber(r, 4), fieldText(r, 5)});
                  });
    if (db.hasTable("LaunchCondition"))
        db.select("SELECT `Condition`, `Description` FROM `LaunchCondition`",
                  [this](const LibmsiRecord* r) {
                      launchConditions.append({fieldText(r, 1), fieldText(r, 2)});
                  });
    if (db.hasTable("InstallExecuteSequence"))
        db.select("SELECT `Action`, `Condition`, `Sequence` FROM `InstallExecuteSequence`",
                  [this](const LibmsiRecord* r) {
                      executeSequence.append({fieldText(r, 1), fieldText(r, 2), fieldNumber(r, 3)});
                  });
    if (db.hasTable("CustomAction"))
        db.select("SELECT `Action` FROM `CustomAction`",
                  [this](const LibmsiRecord* r) { customActions.append(fieldText(r, 1)); });
    if (db.hasTable("CreateFolder"))
        db.select("SELECT `Directory_`, `Component_` FROM `CreateFolder`",
                  [this](const LibmsiRecord* r) {
                      createFolders.append({fieldText(r, 1), fieldText(r, 2)});
                  });
    std::ranges::sort(executeSequence, {}, &SequenceRow::sequence);
    return true;
}

std::optional<QByteArray> PackageDatabase::stream(const QString& name) const
{
    std::optional<QByteArray> data;
    const QString sql = QStringLiteral("SELECT `Data` FROM `_Streams` WHERE `Name` = '%1'")
                            .arg(QString(name).replace('\'', QString()));
    m_handle->select(sql, [&data](const LibmsiRecord* r) { data = fieldStream(r, 1); });
    return data;
}

} // namespace platform::msi
