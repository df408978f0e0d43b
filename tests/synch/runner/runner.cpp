// synch_run PROFILE [--killed-closing | --killed-after-a-change]: one synchronisation of the
// profile through the registered synchronizer, with a sink that answers yes. Prints the run's
// result, then each text that the sink was asked to show ("report: TEXT"), and exits 0 when the
// result is not negative. With --killed-closing the process kills itself once every change is
// written, as the run is about to close the applications; with --killed-after-a-change, as the
// first amendment that a side took is logged, before the run keeps that side's answer.

#include "support/engines/recordingsink.h"

#include "syncapi/logtypes.h"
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

/// Kills the process as the first amendment that a side took is logged: the side holds it, and
/// the run has not yet kept what the side answered.
class KilledAfterAChange : public support::RecordingSink
{
public:
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override
    {
        if (type == kLogMod)
            std::raise(SIGKILL);
        return RecordingSink::LogEx(type, number1, number2, number3, title, text1, text2);
    }
};

support::RecordingSink* sinkFor(const QString& option)
{
    if (option == u"--killed-closing"_qs)
        return new KilledClosing;
    if (option == u"--killed-after-a-change"_qs)
        return new KilledAfterAChange;
    return new support::RecordingSink;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString option = arguments.value(2);
    const bool known = option == u"--killed-closing"_qs || option == u"--killed-after-a-change"_qs;
    if (arguments.size() != 2 && !(arguments.size() == 3 && known)) {
        std::fprintf(stderr,
                     "usage: synch_run PROFILE [--killed-closing | --killed-after-a-change]\n");
        return 2;
    }
    auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
    if (!synch) {
        std::fprintf(stderr, "the synchronizer is not registered\n");
        return 2;
    }
    platform::ComponentPtr<support::RecordingSink> sink(sinkFor(option));
    std::int32_t result = synch->Init2(arguments[1], 0, nullptr);
    if (result == 0)
        result = synch->Synchronise2(0, sink.get());
    synch->Term2();
    std::printf("%08X\n", unsigned(result));
    for (const QString& report : sink->reports)
        std::printf("report: %s\n", qPrintable(report));
    return result < 0 ? 1 : 0;
}
