// The start of a downloaded package, and the watch on its installer: the next finished download
// is handled only once the installer has gone.

#include "harvane/webupdate/updatehandler.h"

#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/processes/waitforprocessthread.h"
#include "platform/resolver.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace harvane {

namespace {

constexpr char kInstallerProgram[] = "msiexec.exe";

struct InstallerPackage
{
    const char* suffix;
    /// The installer's switch for a package of that kind.
    const char* option;
};

constexpr InstallerPackage kInstallerPackages[] = {
    {".msi", "/i"},
    {".msp", "/p"},
};

const InstallerPackage* installerPackage(const QString& path)
{
    for (const InstallerPackage& package : kInstallerPackages) {
        if (path.endsWith(QLatin1String(package.suffix), Qt::CaseInsensitive))
            return &package;
    }
    return nullptr;
}

/// Opens a package as the desktop's shell does: an installer package with the installer, any
/// other by itself (the download made it executable once its checksum held). The elevation that
/// some Windows versions ask for is the plain open here.
bool openPackage(const QString& path)
{
    if (const InstallerPackage* package = installerPackage(path)) {
        const QString installer = platform::findProgram(QLatin1String(kInstallerProgram));
        return !installer.isEmpty()
               && QProcess::startDetached(installer, {QLatin1String(package->option), path});
    }
    return QProcess::startDetached(path, {});
}

void showStartFailure(const QString& text)
{
    QellMessageBox box(QellUtil::mainWindow());
    box.setText(text.toHtmlEscaped());
    box.exec();
}

} // namespace

void QellUpdateHandler::installPackage(const QString& path)
{
    if (path.isEmpty()) {
        letItGo();
        return;
    }
    if (openPackage(path)) {
        waitForInstaller(path);
        return;
    }
    showStartFailure(tr("[Failed to start process %1]").arg(path));
    letItGo();
}

void QellUpdateHandler::runPatch(const QString& path)
{
    if (path.isEmpty()) {
        letItGo();
        return;
    }
    if (openPackage(path)) {
        waitForInstaller(path);
        return;
    }
    showStartFailure(tr("[Failed to start the process %1]").arg(path));
    letItGo();
}

void QellUpdateHandler::waitForInstaller(const QString& path)
{
    const QString processName = installerPackage(path) ? QLatin1String(kInstallerProgram)
                                                       : QFileInfo(path).fileName().toLower();
    auto* watch = new WaitForProcessThread(this, processName);
    // The installer keeps what it needs of the package: the download goes once it has ended.
    connect(watch, &WaitForProcessThread::Sig_processEnded, this, [path] { QFile::remove(path); });
    connect(watch, &WaitForProcessThread::Sig_processEnded, this, &QellUpdateHandler::letItGo);
    if (updateDialog)
        connect(watch, &WaitForProcessThread::Sig_installDone, updateDialog,
                &QellWebUpdateDialog::installDone);
    connect(watch, &QThread::finished, watch, &QObject::deleteLater);
    watch->start(QThread::InheritPriority);
}

} // namespace harvane
