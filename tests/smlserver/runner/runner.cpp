// sml_task_run PROFILE SERIAL [--killed-taking-answers | --killed-once-the-phone-ended]: one
// task of the profile through Synch.Control with the virtual phone's sync agent, in a process of
// its own, for the tests that end it midway. Prints the results of the task's finished and
// close-down messages and exits 0 when all are 0. With --killed-taking-answers the process kills
// itself at the moment that the phone's answers to the PC's changes have come in and are about
// to be taken into the shadow; with --killed-once-the-phone-ended, once the phone has taken the
// package that closes the session and kept its new anchors, before the PC keeps its own.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

constexpr std::int16_t kVersion = 0x12;

/// Kills the process once the phone's answers are taken in after the changes were written for
/// the phone, as a user or a power cut may end the sync there.
class KilledTakingAnswers : public support::RecordingSink
{
public:
    void SetSynchText(const QString& text) override
    {
        RecordingSink::SetSynchText(text);
        if (text.startsWith(u"Writing"_qs))
            m_written = true;
        else if (m_written && text == u"Taking in the phone's answers"_qs)
            std::raise(SIGKILL);
    }

private:
    bool m_written = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString option = arguments.value(3);
    const bool killed = option == u"--killed-taking-answers"_qs;
    const bool killedOnceEnded = option == u"--killed-once-the-phone-ended"_qs;
    if (arguments.size() != 3 && !(arguments.size() == 4 && (killed || killedOnceEnded))) {
        std::fprintf(stderr, "usage: sml_task_run PROFILE SERIAL [--killed-taking-answers | "
                             "--killed-once-the-phone-ended]\n");
        return 2;
    }
    const std::u16string serial = arguments[2].toStdU16String();
    smlservertest::AgentTransport transport(serial.c_str(), kVersion, true);
    if (killedOnceEnded)
        transport.onceThePhoneEnded([] { std::raise(SIGKILL); });
    platform::ComponentPtr<support::RecordingSink> sink(killed ? new KilledTakingAnswers
                                                               : new support::RecordingSink);
    const smlservertest::TaskResults task =
        smlservertest::runTask(arguments[1], transport, sink.get());
    bool succeeded = !task.closedDown.empty();
    for (const std::int64_t result : task.inOrder) {
        std::printf("%08llX\n", static_cast<unsigned long long>(result));
        succeeded = succeeded && result == 0;
    }
    return succeeded ? 0 : 1;
}
