#include "options.h"

#include "platform/msi/installer.h"
#include "platform/msi/packagedatabase.h"
#include "platform/msi/products.h"
#include "platform/msi/results.h"
#include "platform/msi/resulttext.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace platform::msi;

namespace {

bool namesAProduct(const QString& target)
{
    return target.startsWith(u'{');
}

/// A product code given as such, or the code of the package file that names it.
QString productCodeOf(const QString& target)
{
    if (namesAProduct(target))
        return target;
    const std::unique_ptr<PackageDatabase> package = PackageDatabase::open(target);
    return package ? package->property(QStringLiteral("ProductCode")) : QString();
}

/// What is wrong with a package file that could not be opened.
QString packageFault(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("there is no such file");
    if (!file.isFile())
        return QStringLiteral("it is no file");
    if (!file.isReadable())
        return QStringLiteral("it may not be read");
    if (file.size() == 0)
        return QStringLiteral("it is empty");
    if (!PackageDatabase::open(path))
        return QStringLiteral("it is damaged, or it is no installation package");
    return {};
}

/// Without /q a failure is told, naming the package or product and what is wrong: the standard
/// error is this program's only face.
void tell(const msiexec::Options& options, std::uint32_t result)
{
    if (options.quiet || succeeded(result))
        return;
    QString text = resultText(result);
    if (text.isEmpty())
        text = QStringLiteral("The installation failed with error %1.").arg(result);
    // "The installation package cannot be opened" goes on with why.
    if (const QString fault =
            result == kPackageOpenFailed ? packageFault(options.target) : QString();
        !fault.isEmpty() && text.endsWith(u'.')) {
        text.chop(1);
        text += QStringLiteral(": ") + fault + u'.';
    }
    std::fprintf(stderr, "msiexec: %s: %s\n", qUtf8Printable(options.target), qUtf8Printable(text));
}

/// The product of a removal or a repair, which a package file that cannot be opened does not name.
std::uint32_t configure(const msiexec::Options& options, InstallState state)
{
    const QString productCode = productCodeOf(options.target);
    if (productCode.isEmpty() && !namesAProduct(options.target))
        return kPackageOpenFailed;
    return configureProduct(productCode, 0, state, options.properties);
}

std::uint32_t run(const msiexec::Options& options)
{
    if (!options.logPath.isEmpty())
        enableLog(options.logMode, options.logPath, options.logAppend);
    setInternalUi(options.quiet ? UiLevel::None : UiLevel::Default);
    switch (options.command) {
    case msiexec::Command::Install:
        return installProduct(options.target, options.properties);
    case msiexec::Command::Remove:
        return configure(options, InstallState::Absent);
    case msiexec::Command::Repair:
        return configure(options, InstallState::Local);
    }
    return kInvalidCommandLine;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const std::optional<msiexec::Options> options =
        msiexec::parseOptions(application.arguments().mid(1));
    if (!options) {
        std::fputs("usage: msiexec /i package | /x package-or-code | /f[modes] package-or-code "
                   "[/q] [/l[*v+] log] [NAME=value ...]\n",
                   stderr);
        return int(kInvalidCommandLine);
    }
    const std::uint32_t result = run(*options);
    tell(*options, result);
    return int(result);
}
