// synch_run PROFILE [--killed-closing]: one synchronisation of the profile through the registered
// synchronizer, with a sink that answers yes. Prints the run's result, then each text that the
// sink was asked to show ("report: TEXT"), and exits 0 when the result is not negative. With
// --killed-closing the process kills itself once every change is written, as the run is about to
// close the applications.

#include "support/engines/recordingsink.h"

#include "syncapi/synch2.h"

#include "platform/componentfactory.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

/// Kills the process as the run turns to closing the applications, after its last write.
class KilledClosing : public support::RecordingSink
{
public:
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override
    {
        if (text == u"Closing the applications"_qs)
            std::raise(SIGKILL);
        return RecordingSink::SetStageText(stage, text);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool killedClosing = arguments.size() == 3 && arguments[2] == u"--killed-closing"_qs;
    if (arguments.size() != 2 && !killedClosing) {
        std::fprintf(stderr, "usage: synch_run PROFILE [--killed-closing]\n");
        return 2;
    }
    auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
    if (!synch) {
        std::fprintf(stderr, "the synchronizer is not registered\n");
        return 2;
    }
    platform::ComponentPtr<support::RecordingSink> sink(killedClosing ? new KilledClosing
                                                                      : new support::RecordingSink);
    std::int32_t result = synch->Init2(arguments[1], 0, nullptr);
    if (result == 0)
        result = synch->Synchronise2(0, sink.get());
    synch->Term2();
    std::printf("%08X\n", unsigned(result));
    for (const QString& report : sink->reports)
        std::printf("report: %s\n", qPrintable(report));
    return result < 0 ? 1 : 0;
}
