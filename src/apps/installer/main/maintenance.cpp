#include "installer/main/installerwnd.h"
#include "installer/main/progresssink.h"

#include "installer/config/installerconfig.h"
#include "installer/payload/installerpayload.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include "platform/commandline.h"
#include "platform/outwardactions.h"
#include "platform/resources/formatmessage.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace installer {

void CInstallerWnd::RepairCurrentPackage()
{
    m_actionState = kActionRunning;
    PackageRecord* package = nullptr;
    if (!m_config->GetPackage(m_currentPackage, package))
        return;
    QString title;
    GetTitleOf(package, title);
    if (m_progressSink)
        m_progressSink->PackageStarted(m_currentPackage, int(m_config->GetPackageCount()), title);
    if (package->installedState == InstalledState::ThisVersion) {
        m_msi->RequestRepair(package->productCode, m_config->GetReinstallMode(), GetCacheFolder(),
                             m_installerFileName, LogFileFor(package));
        return;
    }
    PreparePackage(MakeInstallPlan(), PlanPackage(package, m_currentPackage));
    InstallCurrentPackage();
}

void CInstallerWnd::OnRepairDone(bool reboot)
{
    PackageRecord* package = nullptr;
    if (m_config->GetPackage(m_currentPackage, package) && package->requireReboot)
        m_rebootNeeded = true;
    if (reboot)
        m_rebootNeeded = true;
    ++m_currentPackage;
    if (std::uint32_t(m_currentPackage) < m_config->GetPackageCount()) {
        RepairCurrentPackage();
        return;
    }
    FinishAction();
}

void CInstallerWnd::UninstallCurrentPackage()
{
    PackageRecord* package = nullptr;
    if (!m_config->GetPackage(m_currentPackage, package))
        return;
    const bool first = m_currentPackage == int(m_config->GetPackageCount()) - 1;
    if (first && m_cleanBeforeUninstall) {
        if (m_progressSink)
            m_progressSink->ShowPackageList(0, 0);
        PackageRecord* main = nullptr;
        m_config->GetPackage(m_config->GetMainPackageIndex(), main);
        m_msi->RequestCleanCache(GetDataFolder(), main ? main->productCode : QString());
        return;
    }
    if (first && m_progressSink) {
        QString title;
        GetTitleOf(package, title);
        m_progressSink->ShowPackageList(int(m_config->GetPackageCount()), 0);
        m_progressSink->PackageStarted(0, int(m_config->GetPackageCount()), title);
    }
    std::vector<RelatedProduct> products;
    const QString product = m_msi->GetRelatedProducts(package->upgradeCode, products)
                                ? products.front().productCode
                                : package->productCode;
    m_msi->RequestUninstall(product, GetCacheFolder(), m_installerFileName, LogFileFor(package));
}

void CInstallerWnd::OnUninstallDone(bool reboot)
{
    PackageRecord* package = nullptr;
    if (m_config->GetPackage(m_currentPackage, package)) {
        if (package->requireReboot)
            m_rebootNeeded = true;
        m_config->DeleteProductKey(package->productCode);
    }
    if (reboot)
        m_rebootNeeded = true;
    if (m_currentPackage > 0) {
        --m_currentPackage;
        const int count = int(m_config->GetPackageCount());
        QString title;
        PackageRecord* next = nullptr;
        if (m_config->GetPackage(m_currentPackage, next))
            GetTitleOf(next, title);
        if (m_progressSink)
            m_progressSink->PackageStarted(count - m_currentPackage - 1, count, title);
        UninstallCurrentPackage();
        return;
    }
    if (m_cleanAfterUninstall) {
        m_cleanAfterUninstall = false;
        m_msi->RequestCleanCache(GetDataFolder(), CacheKeptAfterRemoval());
        return;
    }
    FinishAction();
}

/// Once no product of the main package is installed any more, nothing needs its cache: the
/// clean-up after the removal takes that one away too.
QString CInstallerWnd::CacheKeptAfterRemoval()
{
    PackageRecord* main = nullptr;
    if (!m_config->GetPackage(m_config->GetMainPackageIndex(), main))
        return {};
    return m_msi->GetInstalledState(main) != InstalledState::NotInstalled ? main->productCode
                                                                          : QString();
}

void CInstallerWnd::OnCacheCleaned()
{
    if (m_mode == kModeInstall) {
        if (m_actionState == kCancelling) {
            ShowInterruptionPage();
        } else if (m_cleanBeforeInstall) {
            m_cleanBeforeInstall = false;
            InstallCurrentPackage();
        } else {
            m_finishEvent.set();
        }
        return;
    }
    if (m_cleanBeforeUninstall) {
        m_cleanBeforeUninstall = false;
        UninstallCurrentPackage();
        return;
    }
    FinishAction();
}

void CInstallerWnd::AppendMergeOption(QString& commandLine)
{
    if (!commandLine.isEmpty() && !commandLine.endsWith(u' '))
        commandLine += u' ';
    commandLine += QStringLiteral("/MERGE=\"") + GetCacheFolder()
                   + QStringLiteral("Installer/Configuration.icf\"");
}

/// The downloaded installer starts with this one's options, so that it makes the same run, and
/// does not look for another update.
void CInstallerWnd::RestartWithDownloadedInstaller(const QString& file)
{
    // The options are the arguments from the first one that is an option on.
    const auto firstOption = std::ranges::find_if(
        m_arguments, [](const QString& argument) { return argument.startsWith(u'/'); });
    QStringList arguments(firstOption, m_arguments.end());
    arguments.append(QStringLiteral("/DISABLE=WEBUPDATE"));
    if (!m_payload->IsOpen() && !m_payload->IsInPlace())
        arguments.append(QStringLiteral("/MERGE=") + GetCacheFolder()
                         + QStringLiteral("Installer/Configuration.icf"));
    QString text;
    const QString title =
        GetPackageTitle().isEmpty() ? QStringLiteral("Installation") : GetPackageTitle();
    if (m_resources->GetText(20263, text) == kResourceDone)
        text = platform::formatMessage(text, title);
    else
        text = QStringLiteral(
            "Download complete. Installation needs to restart. Click Ok to continue.");
    ShowMessage(text, kMessageOk);
    // The downloaded installer makes the run: this one has handed it over.
    if (QProcess::startDetached(file, arguments))
        m_completed = true;
    else
        m_failed = true;
    CloseInstaller();
}

void CInstallerWnd::ReadInstalledTargetFolder()
{
    PackageRecord* main = nullptr;
    QString folder;
    if (m_config->GetPackage(m_config->GetMainPackageIndex(), main)
        && m_config->GetRegTargetFolder(main->productCode, folder))
        m_targetFolder = folder;
}

bool CInstallerWnd::HasAutorunPrograms() const
{
    return m_config && !m_config->IsAutorunDisabled() && m_config->GetAutostartCount() > 0;
}

void CInstallerWnd::FinishWithReboot()
{
    if (HasAutorunPrograms()) {
        for (std::uint32_t index = 0; index < m_config->GetAutostartCount(); ++index) {
            AutostartRecord record;
            QString path;
            if (m_config->GetAutostart(index, record)
                && m_msi->IsComponentInstalled(record.productCode, record.componentCode, path))
                CInstallerConfig::AddRunOnceEntry(path, record.commandLine);
        }
    }
    QString text;
    m_resources->GetText(20128, text);
    if (ShowMessage(text, kMessageYesNo) == kAnswerYes)
        platform::outwardActions().restartComputer();
}

void CInstallerWnd::StartAutorunPrograms()
{
    if (!HasAutorunPrograms())
        return;
    for (std::uint32_t index = 0; index < m_config->GetAutostartCount(); ++index) {
        AutostartRecord record;
        QString path;
        if (!m_config->GetAutostart(index, record)
            || !m_msi->IsComponentInstalled(record.productCode, record.componentCode, path)
            || path.isEmpty())
            continue;
        const QString folder = QFileInfo(path).path();
        StartProcessUnelevated(
            path, platform::splitCommandLine(QStringLiteral("x ") + record.commandLine).mid(1),
            folder);
    }
}

int CInstallerWnd::RunUnpackOnly(const QString& folder)
{
    hide();
    m_payload->SetUnpackFolder(folder);
    std::fputs("Unpacking started. Please wait.\n", stdout);
    std::fflush(stdout);
    const int result = folder.isEmpty() ? kPayloadNoUnpackFolder : m_payload->UnpackAll();
    const char* text = nullptr;
    switch (result) {
    case kPayloadWriteFailed:
        text = "Unpacking failed. Writing file failed. Press any key to continue...";
        break;
    case kPayloadPathNotFound:
        text = "Unpacking failed. Path not found. Press any key to continue...";
        break;
    case kPayloadNothingToUnpack:
        text = "Unpacking failed. Nothing to unpack. Press any key to continue...";
        break;
    case kPayloadOtherFailure:
        text = "Unpacking failed. Unknown error. Press any key to continue...";
        break;
    default:
        break;
    }
    if (text) {
        std::fprintf(stderr, "%s\n", text);
        if (::isatty(STDIN_FILENO))
            std::getchar();
    }
    return result == kPayloadDone ? 0 : 1603;
}

} // namespace installer
