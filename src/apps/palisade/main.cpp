#include "corbane/device/ketlinforeader.h"
#include "corbane/services/corbane.h"
#include "palisade/process/commandlineprocessor.h"
#include "palisade/process/processmanager.h"
#include "palisade/process/singleinstanceguard.h"
#include "platform/resolver.h"
#include "platform/timezone.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

namespace {

QString organisationName(CKetlInfoReader& phoneInfo)
{
    const char16_t* manufacturer =
        phoneInfo.ReadKetlInfo(nullptr) == 0 ? phoneInfo.GetUIManufacturer() : nullptr;
    return manufacturer && *manufacturer ? QString::fromUtf16(manufacturer) : u"Kavrel"_qs;
}

void endProcess(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int runFirstInstance(CCommandLineProcessor& processor, CSingleInstanceGuard& guard)
{
    CProcessManager manager(QApplication::applicationName(), QApplication::applicationDirPath());
    QObject::connect(&manager, &CProcessManager::processEnding, endProcess);
    CCorbane::registerGlobals();
    const auto globals = qScopeGuard(CCorbane::unregisterGlobals);

    QApplication::addLibraryPath(platform::suiteFolder());
    if (QStyle* style = QStyleFactory::create(corvix::kStyleKey))
        QApplication::setStyle(style);

    const QStringList arguments = QApplication::arguments();
    processor.setProcessManager(&manager);
    const int result = processor.processCommandLine(arguments);
    if (result != 0 || CCommandLineProcessor::isSetupOption(arguments))
        return result;

    // Not before now: a start that meets a setup run waits for its end and takes its place.
    guard.serve();
    QApplication::setQuitOnLastWindowClosed(false);
    if (const int failure = manager.run(&processor))
        return failure;
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::followSystemTimeZone();
    CKetlInfoReader phoneInfo;
    QApplication::setOrganizationName(organisationName(phoneInfo));
    QApplication::setApplicationName(u"Harvane"_qs);

    CCommandLineProcessor processor;
    CSingleInstanceGuard guard(QApplication::applicationName(), &processor);
    if (!guard.isFirstInstance()) {
        const int answer = guard.forwardArguments(QApplication::arguments());
        if (!guard.isFirstInstance())
            return answer;
    }
    return runFirstInstance(processor, guard);
}
