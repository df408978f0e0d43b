#include "uninstall/dunmore/dunmore.h"

#include "uninstall/common/productinfo.h"
#include "uninstall/common/restartmark.h"
#include "uninstall/common/trace.h"

#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/namedlock.h"

#include <QStringList>

#include <vector>

namespace uninstall {
namespace {

namespace msi = platform::msi;

/// The search for one upgrade code gives up after this many errors in a row.
constexpr int kErrorsInARow = 10;

struct ResultName
{
    std::uint32_t result;
    const char* name;
};

constexpr ResultName kEnumResults[] = {
    {msi::kSuccess, "ERROR_SUCCESS"},
    {msi::kNotEnoughMemory, "ERROR_NOT_ENOUGH_MEMORY"},
    {msi::kInvalidParameter, "ERROR_INVALID_PARAMETER"},
    {msi::kNoMoreItems, "ERROR_NO_MORE_ITEMS"},
    {msi::kBadConfiguration, "ERROR_BAD_CONFIGURATION"},
    {msi::kAlreadyRunning, "ERROR_INSTALL_ALREADY_RUNNING"},
};

constexpr ResultName kConfigureResults[] = {
    {msi::kSuccess, "ERROR_SUCCESS"},
    {msi::kInvalidParameter, "ERROR_INVALID_PARAMETER"},
    {msi::kUnknownProduct, "ERROR_UNKNOWN_PRODUCT"},
    {msi::kRebootInitiated, "ERROR_SUCCESS_REBOOT_INITIATED"},
    {msi::kRebootRequired, "ERROR_SUCCESS_REBOOT_REQUIRED"},
    {msi::kAlreadyRunning, "ERROR_INSTALL_ALREADY_RUNNING"},
};

template<std::size_t Size>
void traceResult(const char* function, std::uint32_t result, const ResultName (&names)[Size])
{
    for (const ResultName& known : names) {
        if (known.result == result) {
            trace("Dunmore::%s returns %s", function, known.name);
            return;
        }
    }
    trace("Dunmore::%s returns %d", function, int(result));
}

} // namespace

const char* Dunmore::builtInList()
{
    return "{E434B84E-1AFB-4BE2-943F-1D76565A4A3D} V6.81.0.0 "
           "{304EAE35-DFC2-431A-9437-894BFC3B419C} V6.80.0.0 "
           "{2C05C1CD-9297-4C42-B82E-9F3226718B8C} V6.80.0.0 ";
}

QString Dunmore::guardName()
{
    return QStringLiteral("Global\\_MSISETUP_{F0B62ACC-2CB3-4028-9016-112C0FB8018E}");
}

Dunmore::Dunmore(const Waits& waits)
    : m_waits(waits)
{}

int Dunmore::run(const QString& list)
{
    const QByteArray text = list.toUtf8();
    trace("Dunmore::Command line: %s", text.constData());

    const bool installerIdle =
        waitForInstaller(m_waits, [] { trace("Dunmore::Windows Installer is already running."); });
    platform::NamedLock guard(guardName());
    bool guarding = false;
    if (!installerIdle) {
        trace("Dunmore::Windows Installer is still running.");
    } else if (!(guarding = guard.tryLock())) {
        trace("Dunmore::Another instance is already running.");
    } else {
        const UpgradeList parsed = parseUpgradeList(list);
        for (const UpgradeEntry& entry : parsed.entries)
            trace("Dunmore::Added to upgrade code list: %s", qUtf8Printable(entry.upgradeCode));
        if (parsed.status == UpgradeList::Empty) {
            trace("Dunmore::Command line is empty");
        } else if (parsed.status == UpgradeList::Invalid) {
            trace("Dunmore::Invalid command line %s", text.constData());
        } else {
            if (parsed.silent) {
                trace("Dunmore::Silent option is set.");
                if (msi::setInternalUi(msi::UiLevel::None) != msi::UiLevel::Default)
                    trace("Dunmore::User interface level is set to INSTALLUILEVEL_NONE");
            }
            for (const UpgradeEntry& entry : parsed.entries)
                removeRelatedProducts(entry);
        }
    }

    trace("Dunmore::Closing up");
    if (guarding)
        guard.unlock();
    pause(m_waits.closingPause);
    return 0;
}

void Dunmore::removeRelatedProducts(const UpgradeEntry& entry)
{
    trace("Dunmore::Searching Products using upgrade code: %s, max. version: %s",
          qUtf8Printable(entry.upgradeCode), qUtf8Printable(entry.highestVersion));

    // The codes are all read before any is removed, since a removal moves the later ones up.
    QStringList found;
    int errorsInARow = 0;
    for (std::uint32_t index = 0; errorsInARow < kErrorsInARow; ++index) {
        QString productCode;
        const std::uint32_t result =
            msi::enumRelatedProducts(entry.upgradeCode, index, &productCode);
        traceResult("MsiEnumRelatedProducts", result, kEnumResults);
        if (result == msi::kNoMoreItems)
            break;
        if (result != msi::kSuccess) {
            ++errorsInARow;
            continue;
        }
        errorsInARow = 0;
        found.append(productCode);
    }
    for (const QString& productCode : found)
        removeProduct(entry, productCode);
}

void Dunmore::removeProduct(const UpgradeEntry& entry, const QString& productCode)
{
    const QByteArray code = productCode.toUtf8();
    trace("Dunmore::Found productCode %s", code.constData());

    trace("Dunmore::Getting product name.");
    const auto readName = productProperty(code, "InstalledProductName");
    if (readName)
        trace("Dunmore::Product name: %s ", readName->constData());
    const QByteArray name = readName.value_or(QByteArray());

    trace("Dunmore::Checking version.");
    const auto version = productProperty(code, "VersionString");
    if (version)
        trace("Dunmore::Version %s found installed", version->constData());
    const QString installed = QString::fromUtf8(version.value_or(QByteArray()));
    const QByteArray highest = entry.highestVersion.toUtf8();
    if (compareVersions(entry.highestVersion, installed) < 0) {
        trace("Dunmore::Version %s is less than installed version(%s), skipping...",
              highest.constData(), version->constData());
        return;
    }
    trace("Dunmore::Version %s is empty, equal or higher than installed version(%s)",
          highest.constData(), version.value_or(QByteArray()).constData());

    std::unique_ptr<msi::ProductHandle> handle;
    if (msi::ProductHandle::open(productCode, &handle) == msi::kSuccess) {
        handle->setProperty("REBOOT", "Reallysuppress");
        handle.reset();
    }

    trace("Dunmore::Uninstalling Product: %s(%s), version %s", name.constData(), code.constData(),
          version.value_or(QByteArray()).constData());
    const std::uint32_t result = configureAbsent(productCode);
    if (result != msi::kSuccess && result != msi::kRebootRequired)
        return;
    trace("Dunmore::Setting pending reboot");
    if (markPendingRestart("Reboot"))
        trace("Dunmore::Pending reboot set");
    else
        trace("Dunmore::Failed to set pending reboot");
}

/// Removes the product, trying again while another installation holds the installer up; as
/// often as the wait for the installer at the start tries.
std::uint32_t Dunmore::configureAbsent(const QString& productCode)
{
    for (int tries = 1;; ++tries) {
        const std::uint32_t result =
            msi::configureProduct(productCode, 0, msi::InstallState::Absent, {});
        traceResult("MsiConfigureProduct", result, kConfigureResults);
        if (result != msi::kAlreadyRunning || tries >= m_waits.installerTries)
            return result;
        pause(m_waits.retryPause);
    }
}

} // namespace uninstall
