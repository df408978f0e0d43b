#include "options.h"

#include "platform/msi/installer.h"
#include "platform/msi/packagedatabase.h"
#include "platform/msi/products.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace platform::msi;

namespace {

/// A product code given as such, or the code of the package file that names it.
QString productCodeOf(const QString& target)
{
    if (target.startsWith(u'{'))
        return target;
    const std::unique_ptr<PackageDatabase> package = PackageDatabase::open(target);
    return package ? package->property(QStringLiteral("ProductCode")) : QString();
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
        return configureProduct(productCodeOf(options.target), 0, InstallState::Absent,
                                options.properties);
    case msiexec::Command::Repair:
        return configureProduct(productCodeOf(options.target), 0, InstallState::Local,
                                options.properties);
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
    return int(run(*options));
}
