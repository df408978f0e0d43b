#include "uninstall/ridgeout/ridgeout.h"

#include "uninstall/common/productinfo.h"
#include "uninstall/common/restartmark.h"
#include "uninstall/common/trace.h"
#include "uninstall/common/uninstallcommand.h"

#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>

namespace uninstall {
namespace {

namespace msi = platform::msi;

constexpr const char* kUpgradeCodes[] = {
    "{00F668A7-7A0B-4ED4-89FE-C05646B5D96A}",
    "{C759E6CA-50AB-4071-BD93-FC0A0AE41573}",
};

constexpr const char* kAnsweredProducts[] = {
    "{3AE7A860-41B5-46CC-ABA8-C29EC4C80B79}",
    "{3ECED7D1-E469-4BC6-8A93-5CB0FFE5EBF5}",
    "{11DF6680-1565-4AF1-8D1F-0686782E2915}",
};

/// The response file is written in the code page of console programs.
constexpr int kOemCodePage = 437;

const QString kDriverFileDefault = QStringLiteral("KavrelCable.sys");

const Dialog kSprintfBox{"SprintfBox-0", {"Result=1"}};
const Dialog kAfterUninstall{"AfterUninstallDialog-0", {"Result=2"}};

bool isAnswered(const QString& productCode)
{
    return std::ranges::any_of(
        kAnsweredProducts, [&](const char* code) { return productCode == QLatin1String(code); });
}

/// The switches follow a blank, so that they cannot join the program's name.
QString withSwitches(const QString& uninstallString, const QString& switches)
{
    if (uninstallString.endsWith(u' '))
        return uninstallString + switches;
    return uninstallString + u' ' + switches;
}

} // namespace

Ridgeout::Ridgeout(const Waits& waits)
    : m_waits(waits)
{}

int Ridgeout::run()
{
    if (!waitForInstaller(m_waits,
                          [] { trace("Dunmore::Windows Installer is already running."); })) {
        trace("Dunmore::Windows Installer is still running.");
        trace("Dunmore::Closing up");
        return 0;
    }
    for (const char* upgradeCode : kUpgradeCodes) {
        trace("Searching Products for upgrade code: %s", upgradeCode);
        QString productCode;
        if (msi::enumRelatedProducts(QLatin1String(upgradeCode), 0, &productCode) != msi::kSuccess)
            continue;
        removePreviousProduct(productCode);
        markPendingRestart(QStringLiteral("QuarnReboot"));
    }
    trace("QuarnUninstaller::Closing up");
    pause(m_waits.closingPause);
    return 0;
}

std::uint32_t Ridgeout::removePreviousProduct(const QString& productCode)
{
    const QByteArray code = productCode.toUtf8();
    trace("Uninstalling previous version of the product.");
    if (msi::queryProductState(productCode) == msi::InstallState::Unknown) {
        trace("Product %s not installed: ", code.constData());
        return msi::kInstallFailure;
    }
    const auto version = productProperty(code, "VersionString");
    if (!version) {
        trace("Unable to get the previous product's ProductVersion.");
        return msi::kInstallFailure;
    }
    trace("ProductCode: %s, Version: %s", code.constData(), version->constData());

    const bool answered = isAnswered(productCode);
    std::unique_ptr<QTemporaryFile> responseFile;
    if (answered && !(responseFile = writeResponseFile(productCode, QString::fromUtf8(*version))))
        return msi::kInstallFailure;

    const auto result = [&] {
        const auto uninstallString = platform::Registry::machine().string(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\InstallShield_" + productCode,
            "UninstallString");
        if (!uninstallString) {
            trace("Failed to read uninstallstring from registry.");
            return msi::kInstallFailure;
        }
        const QString command =
            answered ? withSwitches(*uninstallString, "/s /f1\"" + responseFile->fileName() + '"')
                     : withSwitches(*uninstallString, "/z\"Silent;NoOSCheck;NoReboot\"");
        trace("UninstallString: %s", qUtf8Printable(command));
        if (runUninstallCommand(command, m_waits.uninstallerLimit).outcome
            == platform::ProgramRun::NotStarted) {
            trace("Failed to start uninstallation of the previous product");
            return msi::kInstallFailure;
        }
        trace("Previous product's uninstaller launched successfully.");
        return msi::queryProductState(productCode) == msi::InstallState::Unknown
                   ? msi::kSuccess
                   : msi::kInstallFailure;
    }();
    if (responseFile)
        deleteResponseFile(*responseFile);
    return result;
}

std::vector<Dialog> Ridgeout::responseDialogs(const QString& version, bool driverFound)
{
    if (driverFound && version == u"1.00.135") {
        return {{"MessageBox-0", {"Result=1"}},
                {"MessageBox-1", {"Result=1"}},
                {"MessageBox-2", {"Result=1"}},
                kSprintfBox,
                kAfterUninstall};
    }
    if (driverFound && version == u"1.00.134")
        return {{"AskYesNo-0", {"Result=1"}}, kAfterUninstall};
    return {kSprintfBox, kAfterUninstall};
}

QString Ridgeout::driverFilePath()
{
    const QString name = platform::Registry::machine()
                             .string("Software\\Kavrel\\Uninstall", "DriverFile")
                             .value_or(kDriverFileDefault);
    return platform::knownFolder(platform::Folder::CommonAppData) + "/Drivers/" + name;
}

std::unique_ptr<QTemporaryFile> Ridgeout::writeResponseFile(const QString& productCode,
                                                            const QString& version)
{
    QDir::setCurrent(platform::knownFolder(platform::Folder::Temporary));
    std::unique_ptr<QTemporaryFile> file = createResponseFile(QStringLiteral("setup"));
    if (!file) {
        trace("Error generating setup.iss file: ");
        return nullptr;
    }
    trace("Generating setup.iss file for ProductCode: ");
    trace("Searching driver file: ");
    const QString driver = driverFilePath();
    const bool driverFound = QFileInfo::exists(driver);
    if (driverFound)
        trace("Found file: ");
    else
        trace("File not found: %s", qUtf8Printable(driver));

    const QStringList lines = responseLines(productCode, responseDialogs(version, driverFound));
    if (!uninstall::writeResponseFile(*file, lines, platform::charsetOfCodePage(kOemCodePage))) {
        trace("Error generating setup.iss file: ");
        return nullptr;
    }
    trace("Generated file: %s", qUtf8Printable(file->fileName()));
    return file;
}

void Ridgeout::deleteResponseFile(QTemporaryFile& file)
{
    const QString path = file.fileName();
    if (file.remove())
        trace("Deleted file: %s", qUtf8Printable(path));
    else
        trace("Failed to delete file: %s", qUtf8Printable(path));
}

} // namespace uninstall
