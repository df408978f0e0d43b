/*
 * Opens an installer package and reads its tables into the lists that the rest of the layer works
 * on. The file has to pass two checks first, the soundness of its container and the numbering of
 * its columns, because the package library relies on both. With transforms asked for, a changed
 * copy is written to a temporary folder, checked in the same way and read in place of the
 * original. The temporary folder and the library's handle belong to the returned object, so
 * streams can still be fetched for as long as it lives. Failures give a null object, and only a
 * transform that fails also gives a reason.
 */
#include "platform/msi/query.h"

#include "platform/msi/packagedatabase.h"
#include "platform/msi/transform.h"

#include "platform/storage/cfbreader.h"
#include "platform/storage/compoundfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>

namespace platform::msi {
namespace {

/// The bytes of a stream field; none when the field holds no stream or it cannot be read.
std::optional<QByteArray> fieldStream(const LibmsiRecord* record, unsigned field)
{
    // The library's getter takes a non-const record, hence the cast. The stream it returns is a
    // reference of our own, which is released below on the good and the failed path alike.
    GInputStream* input = libmsi_record_get_stream(const_cast<LibmsiRecord*>(record), field);
    if (!input)
        return std::nullopt;
    GError* error = nullptr;
    QByteArray bytes;
    char block[65536];
    for (;;) {
        // A read gives 0 at the end of the stream and -1 on failure; both leave the loop, and only
        // `error` tells them apart afterwards.
        const gssize read = g_input_stream_read(input, block, sizeof block, nullptr, &error);
        if (read <= 0)
            break;
        bytes.append(block, read);
    }
    g_object_unref(input);
    // What was read before a failure is dropped, so that a caller never takes half a stream for
    // the whole.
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
    // The second check runs only when the file opened, so a missing or unreadable file counts as
    // unsound.
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && bool(readCompoundFile(file));
}

/// Whether the columns of every table are numbered 1 to n. The library trusts these numbers when
/// it opens a table, and one out of range or missing makes it read past the table's column list;
/// so a package is checked for them before any table of it is read or changed.
bool columnsNumberedInOrder(LibmsiDatabase* database)
{
    // Column numbers gathered by table name. Rows may arrive in any order, so they are judged only
    // once all of them are here.
    QHash<QString, QList<int>> numbers;
    const bool listed = runQuery(
        database, "SELECT `Table`, `Number` FROM `_Columns`", nullptr,
        [&numbers](const LibmsiRecord* r) { numbers[fieldText(r, 1)].append(fieldNumber(r, 2)); });
    if (!listed)
        return false;
    // After sorting, position and number must agree: 3, 1, 2 becomes 1, 2, 3 and passes, while 1,
    // 3 fails at index 1, where 2 is due. A duplicate such as 1, 1 fails at the same place, and a
    // zero or negative number fails at index 0.
    for (QList<int>& columns : numbers) {
        std::ranges::sort(columns);
        for (qsizetype index = 0; index < columns.size(); ++index) {
            if (columns[index] != index + 1)
                return false;
        }
    }
    return true;
}

// Opens the package at `path` through the library; null when that fails, with the library's own
// message dropped. A `persist` that is not empty names the file that a commit writes to. The
// caller owns the result.
LibmsiDatabase* openDatabase(const QString& path, guint flags, const QString& persist)
{
    GError* error = nullptr;
    // The encoded name needs a variable of its own, since the library gets a bare pointer into it
    // that must hold for the whole call.
    const QByteArray output = QFile::encodeName(persist);
    LibmsiDatabase* database =
        libmsi_database_new(QFile::encodeName(path).constData(), flags,
                            persist.isEmpty() ? nullptr : output.constData(), &error);
    if (error)
        g_error_free(error);
    return database;
}

// Elements inside a compound file can only be opened for exclusive use, so both modes ask for it.
constexpr std::uint32_t kReading = STGM_READ | STGM_SHARE_EXCLUSIVE;
// In transacted mode what is written to a storage reaches its parent only on commit, so every
// storage made with this mode has to be committed once it is filled.
constexpr std::uint32_t kWriting =
    STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_TRANSACTED;
// The class that marks a compound file as a transform. It is set by hand on an extracted one,
// because copying the elements does not carry the class over.
constexpr Guid kTransformClass = Guid::of("{000C1082-0000-0000-C000-000000000046}");

/// Copies every stream and storage below `from` into `to`.
bool copyElements(IStorage& from, IStorage& to)
{
    const auto elements = from.elements();
    if (!elements)
        return false;
    for (const StorageElement& element : *elements) {
        if (element.type == STGTY_STORAGE) {
            auto source = from.openStorage(element.name, kReading);
            auto target = to.createStorage(element.name, kWriting);
            // The order matters: the child storage is filled first, then committed into `to`,
            // which its own caller commits in turn. A commit that returns anything but 0 is a
            // failure, so the nonzero result ends the copy.
            if (!source || !target || !copyElements(*source->get(), *target->get())
                || (*target)->commit())
                return false;
            continue;
        }
        auto source = from.openStream(element.name, kReading);
        // Compound files have no transacted streams, so that bit is taken out. The stream needs no
        // commit of its own and goes with the storage that holds it.
        auto target = to.createStream(element.name, kWriting & ~STGM_TRANSACTED);
        // The size comes from the file, so it is held to 2147483647 bytes before memory is set
        // aside for it. This also keeps the casts to 32 bits below from cutting it short.
        if (!source || !target || element.size > std::uint64_t(std::numeric_limits<qint32>::max()))
            return false;
        QByteArray bytes(qsizetype(element.size), Qt::Uninitialized);
        std::uint32_t read = 0;
        // The buffer starts uninitialized, so a short read has to fail here, or stray memory would
        // be written into the copy.
        if ((*source)->read(bytes.data(), std::uint32_t(bytes.size()), &read) != 0
            || read != std::uint32_t(bytes.size())
            || (*target)->write(bytes.constData(), std::uint32_t(bytes.size())) != 0)
            return false;
    }
    return true;
}

/// Writes the transform that the package holds as its storage `name` into a file of its own.
bool extractTransform(const QString& package, const QString& name, const QString& target)
{
    // Other readers are allowed, only writers are kept out, as the package may already be open for
    // reading elsewhere.
    const auto root = CompoundFile::open(package, STGM_READ | STGM_SHARE_DENY_WRITE);
    if (!root)
        return false;
    const auto storage = (*root)->openStorage(name, kReading);
    auto copy = CompoundFile::create(target, kWriting);
    // The commit of the root comes last and only when all else went well; until then the new file
    // does not hold the copied elements.
    return storage && copy && (*copy)->setClass(kTransformClass) == 0
           && copyElements(*storage->get(), *copy->get()) && (*copy)->commit() == 0;
}

/// Puts a copy of the transform into `target`: a file whose relative path starts at the
/// package's folder, or one that the package holds where its name starts with a colon. Empty
/// when it did, else why not.
QString copyTransform(const QString& package, const QString& transform, const QString& target)
{
    // A name of ":German" means the storage "German" inside the package, so the colon is cut off
    // before the lookup.
    if (transform.startsWith(u':')) {
        return extractTransform(package, transform.mid(1), target)
                   ? QString()
                   : QStringLiteral("the package holds no such transform");
    }
    // A relative name is joined to the package's folder: "de.mst" beside "/setup/app.msi" gives
    // "/setup/de.mst". An absolute path is taken as it is.
    const QString file = QFileInfo(QFileInfo(package).dir(), transform).filePath();
    if (!QFileInfo(file).isFile())
        return QStringLiteral("there is no such file");
    // QFile::copy does not overwrite, so `target` must not exist yet; the numbered names in
    // writeTransformed() see to that.
    return QFile::copy(file, target) ? QString() : QStringLiteral("it cannot be read");
}

/// Copies the package's transforms into `folder` and writes the package with them applied, in
/// their order, to `target`: empty when it did, else which transform could not be applied, and
/// why. `copies` has the copies, which an installation keeps with the product.
QString writeTransformed(const QString& package, const QStringList& transforms,
                         const QString& folder, const QString& target, QStringList* copies)
{
    // All changes go to `target` when the database is committed. Each early return below releases
    // the database without a commit.
    GObjectPointer<LibmsiDatabase> database(
        openDatabase(package, LIBMSI_DB_FLAGS_TRANSACT, target));
    if (!database)
        return QStringLiteral("the package cannot be opened for its changes");
    for (const QString& transform : transforms) {
        // The number follows from the copies made so far, giving transform1.mst, then
        // transform2.mst. Transforms with the same file name, or one given twice, therefore do not
        // collide.
        const QString copy = folder + QStringLiteral("/transform%1.mst").arg(copies->size() + 1);
        if (const QString reason = copyTransform(package, transform, copy); !reason.isEmpty())
            return QStringLiteral("%1: %2").arg(transform, reason);
        copies->append(copy);
        const auto root = CompoundFile::open(copy, STGM_READ | STGM_SHARE_DENY_WRITE);
        if (!root)
            return QStringLiteral("%1: it is no compound file, or a damaged one").arg(transform);
        // Each transform works on the tables as the ones before it left them, so the loop must
        // keep the order of the list.
        if (const QString reason = applyTransform(database.get(), *root->get()); !reason.isEmpty())
            return QStringLiteral("%1: %2").arg(transform, reason);
    }
    GError* error = nullptr;
    const bool committed = libmsi_database_commit(database.get(), &error);
    if (error)
        g_error_free(error);
    // The written file is a new one that the library will open next, so its container is checked
    // just as the original's was.
    if (!committed || !isSoundCompoundFile(target))
        return QStringLiteral("the changed package cannot be written");
    return {};
}

} // namespace

// Holds the library's database object. It is defined here so that the header needs no library
// types.
struct PackageDatabase::Handle
{
    GObjectPointer<LibmsiDatabase> database;

    // Tells a table that is stored in the package from one that is not there; an error counts as
    // not there. read() asks this before it queries an optional table.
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
        return runQuery(database.get(), sql, nullptr, row);
    }
};

// Defaulted here and not in the header, because destroying the handle needs its full type. Members
// go in reverse order of declaration, so the database is closed before the temporary folder that
// holds its file is removed.
PackageDatabase::~PackageDatabase() = default;

// Without transforms no reason is ever set, so the text is not passed on.
std::unique_ptr<PackageDatabase> PackageDatabase::open(const QString& path)
{
    QString refusal;
    return open(path, {}, &refusal);
}

std::unique_ptr<PackageDatabase>
PackageDatabase::open(const QString& path, const QStringList& transforms, QString* refusal)
{
    // Cleared first, so that a null result with an empty text means that the package itself could
    // not be read. `refusal` must not be null.
    refusal->clear();
    // The container is checked before the library sees the file at all.
    if (!QFile::exists(path) || !isSoundCompoundFile(path))
        return nullptr;
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<PackageDatabase> package(new PackageDatabase);
    package->m_path = path;
    package->m_databasePath = path;
    if (!transforms.isEmpty()) {
        // The package's tables are read to change them, so it is checked as for reading first.
        const GObjectPointer<LibmsiDatabase> original(
            openDatabase(path, LIBMSI_DB_FLAGS_READONLY, {}));
        // `refusal` stays empty here, as the fault lies with the package and not with a transform.
        if (!original || !columnsNumberedInOrder(original.get()))
            return nullptr;
        package->m_transformedFolder = std::make_unique<QTemporaryDir>();
        // The changed package shares the temporary folder with the copies of the transforms, so
        // all of them disappear together with this object.
        const QString transformed =
            package->m_transformedFolder->filePath(QStringLiteral("package.msi"));
        *refusal = package->m_transformedFolder->isValid()
                       ? writeTransformed(path, transforms, package->m_transformedFolder->path(),
                                          transformed, &package->m_transformFiles)
                       : QStringLiteral("no temporary folder can be made");
        if (!refusal->isEmpty())
            return nullptr;
        package->m_databasePath = transformed;
    }

    LibmsiDatabase* database = openDatabase(package->m_databasePath, LIBMSI_DB_FLAGS_READONLY, {});
    if (!database)
        return nullptr;
    package->m_handle = std::make_unique<Handle>();
    package->m_handle->database.reset(database);
    // For a transformed package this is a second check, of other tables: transforms can add or
    // change columns, so the result of the first one no longer holds.
    if (!columnsNumberedInOrder(database) || !package->read())
        return nullptr;
    return package;
}

// Fills the lists from the open database. The Property table with a ProductCode is required; any
// other table may be missing, which leaves its list empty.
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
                      // The row is built by position, so the order of the columns in the query,
                      // the field numbers here and the members of the struct have to change
                      // together. The same goes for the tables below.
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
                      // The flags keep whether the fields were null, which the texts alone do not
                      // say. They are set by name because the list above ends at the component.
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
            // An icon whose data is missing or unreadable is left out, and the rest are still
            // read.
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
    // The query asks for no order, so the actions are put in ascending sequence here. Actions with
    // equal numbers come in no particular order.
    std::ranges::sort(executeSequence, {}, &SequenceRow::sequence);
    return true;
}

std::optional<QByteArray> PackageDatabase::stream(const QString& name) const
{
    std::optional<QByteArray> data;
    // The name stands between apostrophes in the query, so any in the name itself are dropped,
    // lest they end the text early: "a'b" is looked up as "ab".
    const QString sql = QStringLiteral("SELECT `Data` FROM `_Streams` WHERE `Name` = '%1'")
                            .arg(QString(name).replace('\'', QString()));
    // When no row matches, the callback does not run and `data` stays without a value, the same
    // answer as for a stream that cannot be read.
    m_handle->select(sql, [&data](const LibmsiRecord* r) { data = fieldStream(r, 1); });
    return data;
}

} // namespace platform::msi
