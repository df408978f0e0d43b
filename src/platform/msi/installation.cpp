/*
 * Installs a package on the machine, and takes a recorded product off it. Installation::run merges
 * properties, checks conditions and plans target paths, then begins the journal and runs its steps
 * in a fixed order. The steps share the planned component and file paths and add what they make to
 * one ProductRecord, which registerProduct stores last. removeProductFromMachine works from such a
 * record, and an upgrade calls it within its own run. A step answers kSuccess or a code that ends
 * the run, and the journal is committed after the last step has succeeded.
 */
#include "platform/msi/installation.h"
#include "platform/msi/runningprograms.h"

#include "platform/msi/cabinet.h"
#include "platform/msi/directories.h"

#include "platform/filenames.h"
#include "platform/folders.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace platform::msi {
namespace {

/// The actions that the layer carries out, or that only prepare or describe them.
const QSet<QString> kStandardActions = {
    "AppSearch",
    "LaunchConditions",
    "ValidateProductID",
    "CostInitialize",
    "FileCost",
    "CostFinalize",
    "MigrateFeatureStates",
    "InstallValidate",
    "RemoveExistingProducts",
    "InstallInitialize",
    "ProcessComponents",
    "UnpublishFeatures",
    "RemoveRegistryValues",
    "RemoveShortcuts",
    "RemoveFiles",
    "InstallFiles",
    "CreateShortcuts",
    "WriteRegistryValues",
    "RegisterUser",
    "RegisterProduct",
    "PublishFeatures",
    "PublishProduct",
    "InstallFinalize",
    "FindRelatedProducts",
    "CreateFolders",
    "RemoveFolders",
    "ScheduleReboot",
    "DuplicateFiles",
    "RemoveDuplicateFiles",
    "SelfRegModules",
    "SelfUnregModules",
    "WriteIniValues",
    "RemoveIniValues",
    "MigrateFeatureStates",
    "AllocateRegistrySpace",
    "ExecuteAction",
};

/// Upgrade attributes.
constexpr int kOnlyDetect = 0x2;
constexpr int kVersionMinInclusive = 0x100;
constexpr int kVersionMaxInclusive = 0x200;

/// Registry roots of the Registry table.
constexpr int kRootByAllUsers = -1;
// Rows under this root are written to the user part, below Software\Classes.
constexpr int kClassesRoot = 0;
constexpr int kLocalMachine = 2;

// These numbers go to session.error to say what failed; the steps that report them return
// kInstallFailure.
constexpr std::uint32_t kCabinetDamaged = 1335;
constexpr std::uint32_t kFileWriteFailed = 1310;
constexpr std::uint32_t kLaunchConditionFailed = 1603;

/// Splits a version at its dots into four numbers.
std::array<int, 4> versionParts(const QString& text)
{
    // "1.2" gives {1, 2, 0, 0}: missing pieces and pieces that are no number count as 0, and a
    // fifth piece is ignored.
    std::array<int, 4> parts{};
    const QStringList pieces = text.split(u'.');
    for (int index = 0; index < 4 && index < pieces.size(); ++index)
        parts[index] = pieces[index].trimmed().toInt();
    return parts;
}

int compareVersions(const QString& a, const QString& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    return left < right ? -1 : (left > right ? 1 : 0);
}

// An empty bound leaves that side open, and a bound itself belongs to the range only with its
// inclusive flag. With a versionMin of "1.0", a versionMax of "2.0" and attributes 0x100, version
// "1.0.0" is in range and "2.0" is not.
bool versionInRange(const QString& version, const UpgradeRow& row)
{
    if (!row.versionMin.isEmpty()) {
        const int order = compareVersions(version, row.versionMin);
        if (order < 0 || (order == 0 && !(row.attributes & kVersionMinInclusive)))
            return false;
    }
    if (!row.versionMax.isEmpty()) {
        const int order = compareVersions(version, row.versionMax);
        if (order > 0 || (order == 0 && !(row.attributes & kVersionMaxInclusive)))
            return false;
    }
    return true;
}

/// Programs and scripts are made executable: a package keeps no modes.
bool isExecutable(const QByteArray& data)
{
    // The literal is split because E is a hexadecimal digit: written in one piece, the escape
    // would run on into the letters.
    return data.startsWith("\x7F"
                           "ELF")
           || data.startsWith("#!");
}

// A tab separates the three fields, since keys contain backslashes. removeProductFromMachine
// splits the line at the tabs and removes the value by part, key and name.
QString valueLine(const Registry& registry, const QString& key, const QString& name)
{
    const QString part = registry.part() == Registry::Part::Machine ? "machine" : "user";
    return part + u'\t' + key + u'\t' + name;
}

// pruneEmptyKeys reads these lines back and skips those that do not have exactly two fields.
QString keyLine(const Registry& registry, const QString& key)
{
    const QString part = registry.part() == Registry::Part::Machine ? "machine" : "user";
    return part + u'\t' + key;
}

/// A registry value as a row writes it: #123 a number, #x0A0B bytes, #%text and ##text texts,
/// [~] between the strings of a list; anything else a text.
QVariant registryData(const QString& value)
{
    // The longer prefixes are tested before the single #, which would match them too and read them
    // as numbers.
    if (value.startsWith(u"#x") || value.startsWith(u"#X"))
        return QByteArray::fromHex(value.mid(2).toLatin1());
    if (value.startsWith(u"#%") || value.startsWith(u"##"))
        return value.mid(2);
    // The number is cut to 32 bits: "#123" becomes 123 and "#-1" becomes 4294967295.
    if (value.startsWith(u'#'))
        return QVariant::fromValue(std::uint32_t(value.mid(1).toLongLong()));
    // Empty strings of the list are dropped: "a[~]b" and "[~]a[~]b[~]" both become a and b with
    // one line break between them.
    if (value.contains(u"[~]"))
        return value.split(QStringLiteral("[~]"), Qt::SkipEmptyParts).join(u'\n');
    return value;
}

/// A word of an Exec line, quoted as the desktop entry rules ask.
QString execWord(const QString& word)
{
    QString quoted;
    for (const QChar c : word) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// Backslashes are doubled first; in the other order the backslash of a new \n would be doubled as
// well.
QString desktopValue(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

/// The first list, then what the second adds to it.
QStringList mergedList(const QStringList& first, const QStringList& second)
{
    QStringList merged = first;
    // The set answers what is present, while the list keeps the order: [a, b] merged with [b, c]
    // gives [a, b, c].
    QSet<QString> seen(first.cbegin(), first.cend());
    for (const QString& item : second) {
        if (!seen.contains(item)) {
            seen.insert(item);
            merged.append(item);
        }
    }
    return merged;
}

/// Removes the keys that the product made, and the product database's own, when they are empty.
void pruneEmptyKeys(const ProductRecord& record, RegistryWriter& writer)
{
    QList<std::pair<Registry, QString>> keys;
    for (const QString& line : record.keys) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 2)
            keys.append(
                {fields[0] == u"machine" ? Registry::machine() : Registry::user(), fields[1]});
    }
    for (const QString& key : {productKey(record.productCode), uninstallKey(record.productCode),
                               upgradeKey(record.upgradeCode)}) {
        QString parent = key.section(u'\\', 0, -2);
        // Ancestors are added as long as they contain a backslash, so a top-level key is left out
        // here: Software\A\B\C adds Software\A\B and Software\A, but not Software.
        while (parent.contains(u'\\')) {
            keys.append({Registry::machine(), parent});
            parent = parent.section(u'\\', 0, -2);
        }
    }
    // Deeper keys come first, because a parent can be found empty only after its children are
    // gone.
    std::ranges::stable_sort(keys, [](const auto& a, const auto& b) {
        return a.second.count(u'\\') > b.second.count(u'\\');
    });
    for (const auto& [registry, key] : keys)
        writer.removeEmptyKey(registry, key);
}

} // namespace

// Builds the text of a .desktop file. Type, Name and Exec are written in any case, while an empty
// description, icon or working folder leaves out its line.
QString desktopEntryText(const QString& name, const QString& description, const QString& program,
                         const QString& arguments, const QString& workingFolder,
                         const QString& icon)
{
    QString exec = execWord(program);
    // A percent sign starts a field code in an Exec line, so it is doubled to stand for itself:
    // "--zoom 50%" becomes "--zoom 50%%".
    if (!arguments.isEmpty())
        exec += u' ' + desktopValue(arguments).replace(u'%', QStringLiteral("%%"));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=%1\n").arg(desktopValue(name));
    if (!description.isEmpty())
        text += QStringLiteral("Comment=%1\n").arg(desktopValue(description));
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(desktopValue(icon));
    text += QStringLiteral("Exec=%1\n").arg(exec);
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(desktopValue(workingFolder));
    return text;
}

// The registry writer is built on the same journal that the file steps use, so files and registry
// share one journal.
Installation::Installation(Session& session, Journal& journal)
    : m_session(session)
    , m_journal(journal)
    , m_writer(journal)
{}

// The checks and the planning come before the journal begins, so a refusal there returns before
// any step has run. The package is held by pointer and must live until run returns. The record,
// the planned paths and the list of replaced products are not cleared here, so an Installation
// serves a single run.
std::uint32_t Installation::run(const PackageDatabase& package, const Properties& commandLine,
                                bool repair)
{
    m_package = &package;
    m_repair = repair;
    m_commandLine = commandLine;
    m_properties = package.properties();
    for (auto property = commandLine.cbegin(); property != commandLine.cend(); ++property)
        m_properties.insert(property.key(), property.value());
    // Set after the merge, so that the folder of the package replaces any SourceDir from the
    // command line. The slash at the end lets a file name follow directly.
    m_properties.insert("SourceDir", QFileInfo(package.path()).absolutePath() + u'/');
    const QString productCode = normalizedCode(m_properties.value("ProductCode"));
    if (productCode.isEmpty())
        return kPackageInvalid;
    // Conditions can test Installed. Without repair, a product on record ends the run a little
    // further down, so the steps see this property in a repair alone.
    if (readProduct(productCode))
        m_properties.insert("Installed", "1");

    // This comes before the check for an installed product, so a package that cannot be run is
    // refused in that case too.
    if (const std::uint32_t refused = refuseWhatCannotRun())
        return refused;
    if (!repair) {
        // Installing over the same product code changes nothing: an equal version text counts as
        // done, and any other is answered with kProductVersion.
        if (const std::optional<ProductRecord> installed = readProduct(productCode)) {
            m_session.log(QStringLiteral("Product %1 is installed already").arg(productCode));
            return installed->version == m_properties.value("ProductVersion") ? kSuccess
                                                                              : kProductVersion;
        }
        // The properties that this sets must be there before the launch conditions, which may test
        // them. A repair skips it and so replaces no other product.
        if (const std::uint32_t result = findRelatedProducts())
            return result;
    }
    if (const std::uint32_t result = checkLaunchConditions())
        return result;
    // m_filePaths is filled here, and the next check needs it to know which files are about to be
    // replaced.
    if (const std::uint32_t result = planComponents())
        return result;
    // A program that runs on from a file that is replaced would run from a deleted one.
    if (const std::uint32_t result = endRunningPrograms(m_filePaths.values(), m_session))
        return result;
    // From here on an early return leaves the journal uncommitted.
    if (!m_journal.begin()) {
        m_session.error(kInstallFailure, QStringLiteral("the journal cannot be written"));
        return kInstallFailure;
    }

    m_session.progressReset(std::uint64_t(package.files.size() + package.registry.size()
                                          + package.shortcuts.size() + 1),
                            true);
    // A cancel during this round returns before the first step has changed anything.
    for (qsizetype row = 0; row < package.files.size() + package.registry.size(); ++row) {
        if (!m_session.progress(1))
            return kUserExit;
    }

    using Step = std::uint32_t (Installation::*)();
    // Replaced products go first, since removal works by recorded path and would take away new
    // files written to the same places. registerProduct goes last, because it stores the record
    // that the other steps fill.
    const Step steps[] = {&Installation::removeExistingProducts, &Installation::createFolders,
                          &Installation::installFiles,           &Installation::writeRegistryValues,
                          &Installation::createShortcuts,        &Installation::registerProduct};
    for (const Step step : steps) {
        if (const std::uint32_t result = (this->*step)())
            return cancelledOr(result);
        // A step can succeed although the user has cancelled meanwhile; the run then ends
        // uncommitted, as after a failure.
        if (m_session.cancelled())
            return kUserExit;
    }
    m_journal.commit();
    m_session.log(QStringLiteral("Product %1 installed").arg(productCode));
    // A wanted restart is told by the return code alone; the installation is committed either way.
    return sequenceHas("ScheduleReboot") ? kRebootRequired : kSuccess;
}

// Once the session is cancelled, the user's decision outweighs whatever code the step came back
// with.
std::uint32_t Installation::cancelledOr(std::uint32_t result) const
{
    return m_session.cancelled() ? std::uint32_t(kUserExit) : result;
}

/// Patches, custom actions and conditions that the layer cannot decide are refused before
/// anything is written.
std::uint32_t Installation::refuseWhatCannotRun()
{
    if (!m_properties.value("PATCH").isEmpty()) {
        m_session.error(kPatchOpenFailed, m_properties.value("PATCH"));
        return kPatchOpenFailed;
    }
    // An action is refused whether or not its condition would let it run, because its name is
    // tested first. A custom action that bears a standard name is refused too.
    for (const SequenceRow& row : m_package->executeSequence) {
        if (m_package->customActions.contains(row.action)
            || !kStandardActions.contains(row.action)) {
            m_session.error(kPackageInvalid, QStringLiteral("custom action %1").arg(row.action));
            return kPackageInvalid;
        }
        // This asks whether the condition has an answer at all; one that is plainly false passes
        // here.
        if (!evaluateCondition(row.condition, m_properties)) {
            m_session.error(kPackageInvalid, QStringLiteral("condition %1").arg(row.condition));
            return kPackageInvalid;
        }
    }
    // Launch conditions are tried here just for whether they can be decided. checkLaunchConditions
    // judges them later, when the related products are known.
    for (const ConditionRow& row : m_package->launchConditions) {
        if (!evaluateCondition(row.condition, m_properties)) {
            m_session.error(kPackageInvalid, QStringLiteral("condition %1").arg(row.condition));
            return kPackageInvalid;
        }
    }
    return kSuccess;
}

// Tells whether the package's sequence asks for an action. The first row with that name decides,
// and a condition without an answer counts as false. The answer depends on m_properties at the
// time of the call, so it can change as the run adds properties.
bool Installation::sequenceHas(const QString& action) const
{
    for (const SequenceRow& row : m_package->executeSequence) {
        if (row.action == action)
            return evaluateCondition(row.condition, m_properties).value_or(false);
    }
    return false;
}

// Looks up the products on record under each row's upgrade code and keeps those whose version is
// in the row's range. Nothing is removed yet: removeExistingProducts does that once the journal
// has begun.
std::uint32_t Installation::findRelatedProducts()
{
    if (!sequenceHas("FindRelatedProducts"))
        return kSuccess;
    m_session.actionStart("FindRelatedProducts", "Searching for related applications");
    for (const UpgradeRow& row : m_package->upgrades) {
        QStringList found;
        for (const QString& code : relatedProducts(row.upgradeCode)) {
            const std::optional<ProductRecord> record = readProduct(code);
            if (record && versionInRange(record->version, row))
                found.append(code);
        }
        if (found.isEmpty())
            continue;
        m_session.log(
            QStringLiteral("Related products %1: %2").arg(row.actionProperty, found.join(';')));
        // Two matches A and B give the property the value "A;B". A row without a match leaves its
        // property as it was.
        m_properties.insert(row.actionProperty, found.join(u';'));
        // A row that only detects sets its property, for conditions to test, but does not put the
        // products up for removal.
        if (!(row.attributes & kOnlyDetect))
            m_replacedProducts.append(found);
    }
    return kSuccess;
}

// The first condition that does not hold ends the installation, with the row's own description as
// the message.
std::uint32_t Installation::checkLaunchConditions()
{
    if (!sequenceHas("LaunchConditions"))
        return kSuccess;
    m_session.actionStart("LaunchConditions", "Evaluating launch conditions");
    for (const ConditionRow& row : m_package->launchConditions) {
        if (evaluateCondition(row.condition, m_properties).value_or(false))
            continue;
        m_session.log(QStringLiteral("Launch condition %1 is false").arg(row.condition));
        m_session.error(kLaunchConditionFailed, format(row.description));
        return kInstallFailure;
    }
    return kSuccess;
}

// Decides which components are wanted and where their files go. Afterwards an id in
// m_componentPaths means that the component is installed, and an id in m_filePaths that the file
// is; the later steps rely on that and do not evaluate component conditions again.
std::uint32_t Installation::planComponents()
{
    const std::optional<QHash<QString, QString>> directories =
        resolveDirectories(m_package->directories, m_properties);
    if (!directories) {
        m_session.error(kPackageInvalid, QStringLiteral("a folder name leads outside its folder"));
        return kPackageInvalid;
    }
    m_directories = *directories;
    // Folder properties end in a slash, so that a text such as [INSTALLDIR]app.exe comes out
    // right: the folder /opt/app becomes the property "/opt/app/". m_directories keeps the form
    // without it, and code that uses it adds its own slash.
    for (auto folder = m_directories.cbegin(); folder != m_directories.cend(); ++folder)
        m_properties.insert(folder.key(), folder.value() + u'/');

    for (const ComponentRow& component : m_package->components) {
        // No answer at all refuses the package, while a false condition just leaves the component
        // out.
        const std::optional<bool> wanted = evaluateCondition(component.condition, m_properties);
        if (!wanted) {
            m_session.error(kPackageInvalid,
                            QStringLiteral("condition %1").arg(component.condition));
            return kPackageInvalid;
        }
        if (*wanted)
            m_componentPaths.insert(component.id, m_directories.value(component.directory));
    }
    for (const FileRow& file : m_package->files) {
        if (!m_componentPaths.contains(file.component))
            continue;
        const QString name = longName(file.fileName);
        // The name becomes the last part of a path; a separator in it, or the name "..", would
        // lead out of the component's folder.
        if (!isPlainName(name)) {
            m_session.error(kPackageInvalid, QStringLiteral("file name %1").arg(file.fileName));
            return kPackageInvalid;
        }
        m_filePaths.insert(file.id, m_componentPaths.value(file.component) + u'/' + name);
    }
    return kSuccess;
}

// The removal goes into this run's journal, so the end of the old product and the installation of
// the new one are committed together. After a repair's planning the list is empty and nothing
// happens here.
std::uint32_t Installation::removeExistingProducts()
{
    if (m_replacedProducts.isEmpty() || !sequenceHas("RemoveExistingProducts"))
        return kSuccess;
    m_session.actionStart("RemoveExistingProducts", "Removing applications");
    for (const QString& code : m_replacedProducts) {
        const std::optional<ProductRecord> record = readProduct(code);
        // A product matched by two Upgrade rows is listed twice. Its record is read anew each
        // time, so one that is gone by then is skipped.
        if (!record)
            continue;
        m_session.log(QStringLiteral("Removing product %1").arg(code));
        if (const std::uint32_t result = removeProductFromMachine(*record, m_session, m_journal))
            return result;
        // This has to follow the removal, because only then is it known which of the old folders
        // are still there.
        takeOverFolders(*record);
    }
    return kSuccess;
}

/// The folders that a replaced product made and had to keep, because they hold files of another
/// product, become this product's: its removal takes them away once they are empty.
void Installation::takeOverFolders(const ProductRecord& replaced)
{
    for (const QString& folder : replaced.folders) {
        if (QFileInfo(folder).isDir() && !m_record.folders.contains(folder))
            m_record.folders.append(folder);
    }
}

// Makes a folder together with its missing parents and records the ones it made. False when
// something other than a folder is in the way, or when the journal or the disk refuses.
bool Installation::makeFolder(const QString& path)
{
    QStringList missing;
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo(folder).isDir()) {
        // exists() follows a link, so a link to nothing is caught by isSymLink().
        if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink())
            return false; // a file where a folder must go
        // Prepending puts parents first: with /opt there, /opt/a/b gives /opt/a and then /opt/a/b.
        // mkdir makes one level at a time, and removal walks the recorded folders backwards.
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return false;
        folder = parent;
    }
    for (const QString& created : missing) {
        // The journal hears of a folder before it is made, so a stop between the two leaves no
        // folder that it was not told about.
        if (!m_journal.willCreateFolder(created) || !QDir().mkdir(created))
            return false;
        m_record.folders.append(created);
        m_session.log(QStringLiteral("Folder created: %1").arg(created));
    }
    return true;
}

// Makes the folders that the package asks for by themselves, even when no file goes into them.
// Folders that files need are made by writeFile.
std::uint32_t Installation::createFolders()
{
    m_session.actionStart("CreateFolders", "Creating folders");
    for (const auto& [directory, component] : m_package->createFolders) {
        if (m_componentPaths.contains(component) && !makeFolder(m_directories.value(directory))) {
            m_session.error(kFileWriteFailed, m_directories.value(directory));
            return kInstallFailure;
        }
    }
    return kSuccess;
}

// Goes through the cabinets and not through the File rows: the key of an entry leads to its target
// in m_filePaths. The rows give the byte total for the progress at the start, and at the end the
// plan is checked against what was written.
std::uint32_t Installation::installFiles()
{
    std::uint64_t total = 0;
    for (const FileRow& file : m_package->files) {
        if (m_filePaths.contains(file.id))
            total += std::uint64_t(std::max<qint64>(file.size, 0));
    }
    m_session.progressReset(total, false);
    m_session.actionStart("InstallFiles", "Copying new files");

    QSet<QString> written;
    for (const MediaRow& media : m_package->media) {
        if (media.cabinet.isEmpty())
            continue;
        std::optional<QByteArray> cabinet;
        // A leading # names a stream inside the package. Any other name is a file beside the
        // package, and it must be a plain name so that the path stays in that folder.
        if (media.cabinet.startsWith(u'#')) {
            cabinet = m_package->stream(media.cabinet.mid(1));
        } else if (isPlainName(media.cabinet)) {
            QFile file(QFileInfo(m_package->path()).absolutePath() + u'/' + media.cabinet);
            if (file.open(QIODevice::ReadOnly))
                cabinet = file.readAll();
        }
        std::uint32_t failure = kSuccess;
        const bool complete =
            cabinet && readCabinet(*cabinet, [&](const QString& key, const QByteArray& data) {
                // An entry without a planned target, such as a file of a component that was left
                // out, is passed over and the reading goes on.
                const QString target = m_filePaths.value(key);
                if (target.isEmpty())
                    return true;
                failure = writeFile(target, data);
                if (failure != kSuccess)
                    return false;
                written.insert(key);
                // False stops the reading when the user cancels; the file just written is already
                // in the record.
                return m_session.progress(std::uint64_t(data.size()));
            });
        // Three cases end here. A cancel is asked for first, and a failed write has been reported
        // by writeFile already. What is left is a cabinet that is absent or cannot be read to its
        // end, and that error is raised here.
        if (!complete) {
            if (m_session.cancelled())
                return kUserExit;
            if (failure == kSuccess)
                m_session.error(kCabinetDamaged, media.cabinet);
            return kInstallFailure;
        }
    }
    // A cabinet can be whole and still lack a planned file, and media without a cabinet were
    // skipped above, so the result is compared with the plan.
    for (auto file = m_filePaths.cbegin(); file != m_filePaths.cend(); ++file) {
        if (!written.contains(file.key())) {
            m_session.error(kCabinetDamaged, QStringLiteral("file %1 is missing").arg(file.key()));
            return kInstallFailure;
        }
    }
    return kSuccess;
}

/// Writes by a temporary name and a rename, so that a file is either the old one or the new.
std::uint32_t Installation::writeFile(const QString& target, const QByteArray& data)
{
    // Shortcuts, icons and the kept database come through here as well as the package's files, so
    // they share its journal entries and its place in the record.
    const QFileInfo info(target);
    if (!makeFolder(info.path())) {
        m_session.error(kFileWriteFailed, target);
        return kInstallFailure;
    }
    // A name that nobody can guess, made anew: a link or file prepared under it is not opened.
    const QString temporary = info.path() + QStringLiteral("/.") + info.fileName() + u'.'
                              + QUuid::createUuid().toString(QUuid::Id128);
    if (!m_journal.willCreate(temporary)) {
        m_session.error(kFileWriteFailed, target);
        return kInstallFailure;
    }
    QFile file(temporary);
    // The file gets mode 644, or 755 when its content marks it as a program or script.
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions executable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // NewOnly makes the opening fail when the name exists. The written size is compared because a
    // write can fall short, and the flush brings out errors that buffering would hold back until
    // the close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size()
        || !file.flush()
        || !file.setPermissions(isExecutable(data) ? readable | executable : readable)) {
        file.close();
        m_session.error(kFileWriteFailed, target);
        return kInstallFailure;
    }
    file.close();
    // QFile::rename does not replace an existing file, so the old one must be out of the way
    // first.
    if ((info.exists() || info.isSymLink()) && !m_journal.moveAside(target)) {
        m_session.error(kFileWriteFailed, target);
        return kInstallFailure;
    }
    if (!m_journal.willCreate(target) || !QFile::rename(temporary, target)) {
        m_session.error(kFileWriteFailed, target);
        return kInstallFailure;
    }
    // A path can be written more than once, for instance when two shortcuts share an icon, but it
    // is recorded once.
    if (!m_recordedFiles.contains(target)) {
        m_recordedFiles.insert(target);
        m_record.files.append(target);
    }
    m_session.log(QStringLiteral("File installed: %1").arg(target));
    return kSuccess;
}

std::uint32_t Installation::writeRegistryValues()
{
    m_session.actionStart("WriteRegistryValues", "Writing system registry values");
    const bool perMachine = m_properties.value("ALLUSERS") == u"1";
    for (const RegistryRow& row : m_package->registry) {
        if (!m_componentPaths.contains(row.component))
            continue;
        // Root -1 depends on ALLUSERS: with "1" the row goes to the machine part, otherwise to the
        // user's. Root 2 is the machine part in both cases.
        const bool machine =
            row.root == kLocalMachine || (row.root == kRootByAllUsers && perMachine);
        const Registry registry = machine ? Registry::machine() : Registry::user();
        QString key = format(row.key);
        if (row.root == kClassesRoot)
            key = QStringLiteral("Software\\Classes\\") + key;

        QString path;
        // The levels of the key are looked up before the row is written, because afterwards new
        // keys could not be told from those that were there. For Software\A\B with only Software
        // present, Software\A and Software\A\B are recorded.
        for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts)) {
            path = path.isEmpty() ? part : path + u'\\' + part;
            if (!registry.hasKey(path))
                m_record.keys.append(keyLine(registry, path));
        }
        // Without a value these names are marks for the key itself: + and * create it, and - does
        // nothing during installation.
        const bool keyOnly =
            !row.hasValue && (row.name == u"+" || row.name == u"*" || row.name == u"-");
        if (keyOnly) {
            if (row.name != u"-" && !m_writer.createKey(registry, key))
                return kInstallFailure;
            continue;
        }
        const QString name = format(row.name);
        const QVariant data = registryData(format(row.value));
        // A value that is there already as the row has it, such as one of the machine values
        // that the suite's tree provides, is not the product's: its removal leaves it.
        if (const QVariant existing = registry.value(key, name);
            existing.isValid() && existing == data)
            continue;
        if (!m_writer.setValue(registry, key, name, data)) {
            m_session.error(kInstallFailure, QStringLiteral("registry value %1").arg(key));
            return kInstallFailure;
        }
        const QString line = valueLine(registry, key, name);
        // Two rows can write the same value, and removal needs its line once.
        if (!m_record.values.contains(line))
            m_record.values.append(line);
        m_session.log(QStringLiteral("Registry value written: %1\\%2").arg(key, name));
    }
    return kSuccess;
}

std::uint32_t Installation::createShortcuts()
{
    m_session.actionStart("CreateShortcuts", "Creating shortcuts");
    for (const ShortcutRow& row : m_package->shortcuts) {
        if (!m_componentPaths.contains(row.component))
            continue;
        QString program = format(row.target);
        // A target that begins with a bracket, such as [#app], has been formatted into a path
        // above and is kept.
        if (!row.target.startsWith(u'[')) {
            // An advertised shortcut names a feature: it starts the key file of its component.
            for (const ComponentRow& component : m_package->components) {
                if (component.id == row.component)
                    program = m_filePaths.value(component.keyPath);
            }
        }
        const QString folder = m_directories.value(row.directory);
        const QString name = longName(row.name);
        const QString path = folder + u'/' + safeFileName(name) + QStringLiteral(".desktop");
        QString icon;
        if (const std::uint32_t result = installIcon(row.icon, &icon))
            return result;
        const QString text =
            desktopEntryText(name, format(row.description), program, format(row.arguments),
                             m_directories.value(row.workingDirectory), icon);
        if (const std::uint32_t result = writeFile(path, text.toUtf8()))
            return result;
        m_session.log(QStringLiteral("Shortcut created: %1").arg(path));
    }
    return kSuccess;
}

/// The picture goes where the product keeps its own, and with the product when it is removed.
/// A shortcut whose picture the package lacks, or names as a path, gets none.
std::uint32_t Installation::installIcon(const QString& name, QString* path)
{
    if (name.isEmpty())
        return kSuccess;
    const auto icon = m_package->icons.constFind(name);
    const QString productCode = normalizedCode(m_properties.value("ProductCode"));
    // None of these stops the installation: the path stays empty, and desktopEntryText then writes
    // no Icon line.
    if (icon == m_package->icons.cend() || !isPlainName(name) || productCode.isEmpty()) {
        m_session.log(QStringLiteral("Shortcut icon not found: %1").arg(name));
        return kSuccess;
    }
    *path = productIconFolder(productCode) + u'/' + name;
    if (const std::uint32_t result = writeFile(*path, *icon))
        return result;
    m_session.log(QStringLiteral("Icon installed: %1").arg(*path));
    return kSuccess;
}

// Completes the record that the earlier steps have filled, and stores it. cacheDatabase has to
// come before writeProduct because it sets the names of the kept copies, and a repair must read
// the old record before the new one takes its place.
std::uint32_t Installation::registerProduct()
{
    m_session.actionStart("RegisterProduct", "Registering product");
    m_record.productCode = normalizedCode(m_properties.value("ProductCode"));
    m_record.upgradeCode = normalizedCode(m_properties.value("UpgradeCode"));
    m_record.version = m_properties.value("ProductVersion");
    m_record.name = m_properties.value("ProductName");
    m_record.publisher = m_properties.value("Manufacturer");
    m_record.language = m_properties.value("ProductLanguage");
    m_record.installSource = m_properties.value("SourceDir");
    m_record.packageName = QFileInfo(m_package->path()).fileName();
    // TARGETDIR stands in when the package has no INSTALLDIR.
    m_record.installLocation = m_directories.value("INSTALLDIR", m_directories.value("TARGETDIR"));
    m_record.installDate = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QStringList given;
    // The transforms are kept as copies, which a repair applies in their place.
    const QStringList notKept = {"REINSTALL", "REINSTALLMODE", "TRANSFORMS"};
    for (auto property = m_commandLine.cbegin(); property != m_commandLine.cend(); ++property) {
        if (!notKept.contains(property.key()))
            given.append(property.key() + u'=' + quotePropertyValue(property.value()));
    }
    // Sorted, so that the stored text does not depend on the order in which the properties are
    // held.
    given.sort();
    m_record.properties = given.join(u' ');
    for (const ComponentRow& component : m_package->components) {
        // A component is listed with the path of its key file, so one without a planned key file
        // is left out.
        if (m_componentPaths.contains(component.id) && m_filePaths.contains(component.keyPath))
            m_record.components.append(component.componentId + u'\t'
                                       + m_filePaths.value(component.keyPath));
    }

    if (const std::uint32_t result = cacheDatabase())
        return result;

    if (m_repair) {
        // A repair finds most of what it writes in place: the record keeps what the product
        // wrote before, parents before what lies in them, and adds what is new.
        if (const std::optional<ProductRecord> old = readProduct(m_record.productCode)) {
            m_record.files = mergedList(old->files, m_record.files);
            m_record.folders = mergedList(old->folders, m_record.folders);
            m_record.values = mergedList(old->values, m_record.values);
            m_record.keys = mergedList(old->keys, m_record.keys);
        }
    }
    if (!writeProduct(m_record, m_writer)) {
        m_session.error(kInstallFailure, QStringLiteral("the product cannot be registered"));
        return kInstallFailure;
    }
    return kSuccess;
}

/// The database as it was installed, and the transforms that made it so, stay with the product
/// where it is installed, apart from its source: a repair applies the same transforms, though
/// their files are gone from the source folder.
std::uint32_t Installation::cacheDatabase()
{
    const QString base = packageCacheFolder() + u'/' + m_record.productCode;
    auto cache = [this](const QString& from, const QString& to) {
        QFile source(from);
        // The source is read whole before writeFile starts, so this also works when both paths are
        // the same and the old copy is moved aside.
        if (!source.open(QIODevice::ReadOnly) || writeFile(to, source.readAll()) != kSuccess)
            return false;
        // writeFile has put the copy among the product's files. It is taken out again because
        // localPackage and transforms name it, and removeProductFromMachine adds those to its list
        // itself.
        m_record.files.removeAll(to);
        m_recordedFiles.remove(to);
        return true;
    };
    m_record.localPackage = base + QStringLiteral(".msi");
    if (!cache(m_package->databasePath(), m_record.localPackage))
        return kInstallFailure;
    const QStringList& transforms = m_package->transformFiles();
    for (qsizetype index = 0; index < transforms.size(); ++index) {
        // Copies are numbered from 1 in the order of transformFiles(): the first ends in .1.mst,
        // the second in .2.mst.
        m_record.transforms.append(base + QStringLiteral(".%1.mst").arg(index + 1));
        if (!cache(transforms[index], m_record.transforms.last()))
            return kInstallFailure;
    }
    // Copies that an earlier installation kept and this one does not go.
    if (const std::optional<ProductRecord> old = readProduct(m_record.productCode)) {
        for (const QString& transform : old->transforms) {
            if (!m_record.transforms.contains(transform) && QFileInfo::exists(transform)
                && !m_journal.moveAside(transform))
                return kInstallFailure;
        }
    }
    return kSuccess;
}

QString Installation::format(const QString& text) const
{
    return formatText(text, [this](const QString& name) { return lookup(name); });
}

// A leading # or ! asks for the path of a file by its id, $ for the folder of a component with a
// slash at its end, and anything else is a property. An unknown file or property gives an empty
// text.
QString Installation::lookup(const QString& name) const
{
    if (name.startsWith(u'#') || name.startsWith(u'!'))
        return m_filePaths.value(name.mid(1));
    if (name.startsWith(u'$'))
        return m_componentPaths.value(name.mid(1)) + u'/';
    return m_properties.value(name);
}

// Takes away what a record lists: files, then registry values, then folders, and at last the
// product's own entry. The journal is begun and committed by the caller. A cancel or a failed
// removal of a file or value returns at once, with the earlier removals made but not committed.
std::uint32_t removeProductFromMachine(const ProductRecord& record, Session& session,
                                       Journal& journal)
{
    RegistryWriter writer(journal);
    session.actionStart("RemoveFiles", "Removing files");
    QStringList files = record.files + record.transforms;
    if (!record.localPackage.isEmpty())
        files.append(record.localPackage);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A file that is gone already is no error, but a link to nothing still counts as there.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!journal.moveAside(file)) {
            session.error(kFileWriteFailed, file);
            return kInstallFailure;
        }
        session.log(QStringLiteral("File removed: %1").arg(file));
        if (!session.progress(1))
            return kUserExit;
    }

    session.actionStart("RemoveRegistryValues", "Removing system registry values");
    for (const QString& line : record.values) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3)
            continue;
        const Registry registry = fields[0] == u"machine" ? Registry::machine() : Registry::user();
        if (!writer.removeValue(registry, fields[1], fields[2]))
            return kInstallFailure;
        session.log(QStringLiteral("Registry value removed: %1\\%2").arg(fields[1], fields[2]));
    }
    session.actionStart("RemoveFolders", "Removing folders");
    // The record has parents before children, so it is walked backwards: /opt/a/b must go before
    // /opt/a can be empty. The files have to be moved aside by then, or their folders would still
    // hold them.
    for (auto folder = record.folders.crbegin(); folder != record.folders.crend(); ++folder) {
        if (!QFileInfo(*folder).isDir()
            || !QDir(*folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot))
            continue; // it holds what someone else put there
        if (journal.willRemoveFolder(*folder))
            QDir().rmdir(*folder);
    }
    if (!removeProduct(record, writer))
        return kInstallFailure;
    // This comes last, since keys can be found empty only after the values and the product's entry
    // are gone.
    pruneEmptyKeys(record, writer);
    session.log(QStringLiteral("Product %1 removed").arg(record.productCode));
    return kSuccess;
}

} // namespace platform::msi
