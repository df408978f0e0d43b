#include "platform/msi/installer.h"

#include "platform/msi/installation.h"
#include "platform/msi/journal.h"
#include "platform/msi/packagedatabase.h"
#include "platform/msi/productdatabase.h"
#include "platform/msi/properties.h"
#include "platform/msi/runningprograms.h"
#include "platform/msi/session.h"

#include "platform/autostart.h"
#include "platform/fileassociations.h"
#include "platform/programclasses.h"
#include "platform/registry.h"

#include <QFileInfo>

#include <algorithm>

namespace platform::msi {
namespace {

/// Runs one piece of work under the execute lock, after the journal of a killed one is undone.
template<typename Work>
std::uint32_t underLock(Work work)
{
    ExecuteLock lock;
    if (!lock.held())
        return kAlreadyRunning;
    Journal::recover();
    return work();
}

/// The transforms that an installation applies: those that its command line names, else for an
/// installed product those that it keeps from its installation.
QStringList transformsOf(const QString& packagePath, const Properties& properties, bool repair)
{
    const QStringList named = properties.value("TRANSFORMS").split(u';', Qt::SkipEmptyParts);
    if (!named.isEmpty() || !repair)
        return named;
    const std::unique_ptr<PackageDatabase> package = PackageDatabase::open(packagePath);
    if (!package)
        return {};
    const std::optional<ProductRecord> installed = readProduct(package->property("ProductCode"));
    return installed ? installed->transforms : QStringList();
}

std::uint32_t install(const QString& packagePath, const Properties& properties, bool repair)
{
    Session session;
    session.log(QStringLiteral("Package: %1").arg(packagePath));
    const QStringList transforms = transformsOf(packagePath, properties, repair);
    if (!transforms.isEmpty())
        session.log(QStringLiteral("Transforms: %1").arg(transforms.join(u';')));
    QString refusal;
    const std::unique_ptr<PackageDatabase> package =
        PackageDatabase::open(packagePath, transforms, &refusal);
    if (!refusal.isEmpty()) {
        session.error(kTransformFailure, refusal);
        return kTransformFailure;
    }
    if (!package) {
        session.error(kPackageOpenFailed, packagePath);
        return kPackageOpenFailed;
    }
    Journal journal;
    Installation installation(session, journal);
    const std::uint32_t result = installation.run(*package, properties, repair);
    if (!succeeded(result)) {
        journal.rollback();
        session.log(QStringLiteral("Rolled back; result %1").arg(result));
        return result;
    }
    // The programs' own associations, which the registry keeps, reach the desktop again as they
    // made them: after a reinstallation, and after a repair of what the desktop lost.
    mirrorFileAssociations();
    return result;
}

bool holdsRegistryDefaults(const ProductRecord& record)
{
    return std::ranges::any_of(record.files, [](const QString& file) {
        return QFileInfo(file).fileName() == QStringLiteral("registry.defaults");
    });
}

/// What the product's programs wrote for themselves into the desktop's shared places goes with
/// them: their autostart entries, the file types, protocols and classes that they registered
/// as they ran, the registry's defaults that the product's list put there, and the desktop's
/// copies of their file associations, so that a file type goes back to the program that opened
/// it before. The user's choices for other programs stay.
void forgetDesktopEntriesOf(const ProductRecord& record, Session& session)
{
    if (holdsRegistryDefaults(record) && !Registry::removeInstalledDefaults())
        session.log(QStringLiteral("The registry's defaults of the product stayed"));
    if (!forgetEntriesOf(record.files))
        session.log(QStringLiteral("An autostart entry of the product could not be removed"));
    if (!forgetClassesOf(record.files))
        session.log(QStringLiteral("A class that a program of the product registered stayed"));
    if (!mirrorFileAssociations())
        session.log(QStringLiteral("The desktop's file associations could not be renewed"));
}

std::uint32_t remove(const ProductRecord& record)
{
    Session session;
    if (const std::uint32_t ended = endRunningPrograms(record.files, session))
        return ended;
    Journal journal;
    if (!journal.begin())
        return kInstallFailure;
    session.progressReset(std::uint64_t(record.files.size() + 1), false);
    const std::uint32_t result = removeProductFromMachine(record, session, journal);
    if (result != kSuccess || session.cancelled()) {
        journal.rollback();
        session.log(QStringLiteral("Rolled back"));
        return session.cancelled() ? std::uint32_t(kUserExit) : result;
    }
    journal.commit();
    forgetDesktopEntriesOf(record, session);
    return kSuccess;
}

} // namespace

std::uint32_t installProduct(const QString& packagePath, const QString& commandLine)
{
    const std::optional<Properties> properties = parseProperties(commandLine);
    if (!properties)
        return kInvalidCommandLine;
    if (packagePath.isEmpty() || !QFileInfo(packagePath).isFile())
        return kPackageOpenFailed;
    const QString path = QFileInfo(packagePath).absoluteFilePath();
    const bool repair = !properties->value("REINSTALL").isEmpty();
    return underLock([&] { return install(path, *properties, repair); });
}

std::uint32_t configureProduct(const QString& productCode, int installLevel, InstallState state,
                               const QString& commandLine)
{
    Q_UNUSED(installLevel);
    const std::optional<Properties> properties = parseProperties(commandLine);
    if (!properties)
        return kInvalidCommandLine;
    if (normalizedCode(productCode).isEmpty())
        return kInvalidParameter;
    if (state != InstallState::Local && state != InstallState::Absent
        && state != InstallState::Default)
        return kInvalidParameter;

    return underLock([&]() -> std::uint32_t {
        const std::optional<ProductRecord> record = readProduct(productCode);
        if (!record)
            return kUnknownProduct;
        if (state == InstallState::Absent)
            return remove(*record);
        const QString source = record->installSource + record->packageName;
        if (record->installSource.isEmpty() || !QFileInfo(source).isFile())
            return kSourceAbsent;
        // A repair writes the product where it was installed: the first installation's
        // properties hold, unless the repair names them again.
        Properties merged = parseProperties(record->properties).value_or(Properties());
        for (auto property = properties->cbegin(); property != properties->cend(); ++property)
            merged.insert(property.key(), property.value());
        return install(source, merged, true);
    });
}

} // namespace platform::msi
