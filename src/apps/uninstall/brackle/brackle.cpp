#include "uninstall/brackle/brackle.h"

#include "uninstall/common/restartmark.h"
#include "uninstall/common/uninstallcommand.h"

#include "platform/codepage.h"

#include <cstdio>

namespace uninstall {

QString Brackle::silentSwitchProduct()
{
    return QStringLiteral("{EB489F13-5AA1-450D-8E8E-44D6B55A5574}");
}

Brackle::Brackle(const Waits& waits)
    : m_waits(waits)
{}

int Brackle::run()
{
    if (!waitForInstaller(m_waits, [] {}))
        return 0;
    for (const OldProduct& product : findOldProducts())
        remove(product);
    return 0;
}

void Brackle::remove(const OldProduct& product)
{
    std::unique_ptr<QTemporaryFile> responseFile;
    QString command;
    if (product.productCode == silentSwitchProduct()) {
        command = product.uninstallString + QStringLiteral(" /s /Z \"SILENT\"");
        std::printf("cmd: \n%s\n\n", qUtf8Printable(command));
        std::fflush(stdout);
    } else if (const auto dialogs = responseDialogsFor(product.productCode);
               dialogs && (responseFile = answersFor(product.productCode, *dialogs))) {
        command =
            product.uninstallString + QStringLiteral(" /s /f1\"%1\"").arg(responseFile->fileName());
    } else if (product.uninstallString.contains(QLatin1String("MsiExec.exe"))) {
        return;
    } else {
        command = product.uninstallString + QStringLiteral(" /s");
    }

    runUninstallCommand(command, milliseconds(-1));
    responseFile.reset();
    markPendingRestart(QStringLiteral("Reboot"));
}

std::unique_ptr<QTemporaryFile> Brackle::answersFor(const QString& productCode,
                                                    const std::vector<Dialog>& dialogs)
{
    std::unique_ptr<QTemporaryFile> file = createResponseFile(QStringLiteral("harvane"));
    if (!file
        || !writeResponseFile(*file, responseLines(productCode, dialogs),
                              platform::charsetOfCodePage(platform::kSystemCodePage)))
        return nullptr;
    return file;
}

} // namespace uninstall
