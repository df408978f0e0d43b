// sml_task_run PROFILE SERIAL [--killed-writing | --killed-taking-answers | --killed-closing |
// --killed-before-the-phone-ended | --killed-once-the-phone-ended]: one task of the profile
// through Synch.Control with the virtual phone's sync agent, in a process of its own, for the
// tests that end it midway. Prints the results of the task's finished and close-down messages and
// exits 0 when all are 0. With --killed-writing the process kills itself as the first change is
// about to be written, once the shadow that the run settled is saved; with
// --killed-taking-answers, at the moment that the phone's answers to the PC's changes have come in
// and are about to be taken into the shadow; with --killed-before-the-phone-ended, as the package
// that closes the session is about to go to the phone; with --killed-once-the-phone-ended, once
// the phone has taken that package and kept its new anchors. With SML_TASK_PACKAGES naming a
// folder, each package that the PC sent is left there as it went, as 1.sml, 2.sml and so on.
// With SML_TASK_KILL_AT_CHANGE=N the process kills itself as the Nth change that a side took is
// logged, before the run keeps that side's answer. With SML_TASK_CHANGES set, each change that a
// side took is printed as it was logged, the receiving side first (0 the phone, 1 the PC), also
// when the task succeeds.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"

#include "syncapi/logtypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

constexpr std::int16_t kVersion = 0x12;

/// Kills the process at the first write, or with `takingAnswers` once the phone's answers are
/// taken in after the changes were written for the phone, as a user or a power cut may end the
/// sync there; with `closing` as the synchronizer turns to closing the applications.
class KilledAtAText : public support::RecordingSink
{
public:
    KilledAtAText(bool takingAnswers, bool closing)
        : m_takingAnswers(takingAnswers)
        , m_closing(closing)
    {}

    std::int32_t SetStageText(std::int16_t stage, const QString& text) override
    {
        if (m_closing && text == u"Closing the applications"_qs)
            std::raise(SIGKILL);
        return RecordingSink::SetStageText(stage, text);
    }

    void SetSynchText(const QString& text) override
    {
        RecordingSink::SetSynchText(text);
        if (m_closing)
            return;
        const bool writing = text.startsWith(u"Writing"_qs);
        if (writing && !m_takingAnswers)
            std::raise(SIGKILL);
        if (writing)
            m_written = true;
        else if (m_written && text == u"Taking in the phone's answers"_qs)
            std::raise(SIGKILL);
    }

private:
    bool m_takingAnswers;
    bool m_closing;
    bool m_written = false;
};

/// Kills the process as the Nth change that a side took is logged, N from SML_TASK_KILL_AT_CHANGE:
/// the side holds it, and the run has not yet kept what the side answered.
class KilledAtAChange : public support::RecordingSink
{
public:
    explicit KilledAtAChange(int nth)
        : m_left(nth)
    {}

    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override
    {
        if ((type == kLogAdd || type == kLogMod || type == kLogDel) && --m_left == 0)
            std::raise(SIGKILL);
        return RecordingSink::LogEx(type, number1, number2, number3, title, text1, text2);
    }

private:
    int m_left;
};

/// Each change that a side took, one line each, when SML_TASK_CHANGES asks for them.
void printChanges(const std::vector<support::LogRecord>& log)
{
    if (!qEnvironmentVariableIsSet("SML_TASK_CHANGES"))
        return;
    for (const support::LogRecord& record : log) {
        const char* kind = record.type == kLogAdd   ? "added"
                           : record.type == kLogMod ? "changed"
                           : record.type == kLogDel ? "deleted"
                                                    : nullptr;
        if (kind)
            std::printf("change: side %d %s: %s\n", int(record.numbers[1]), kind,
                        qPrintable(record.title));
    }
}

/// Each package that the PC sent, into the folder that SML_TASK_PACKAGES names.
void leavePackages(const QByteArrayList& sent)
{
    const QString folder = qEnvironmentVariable("SML_TASK_PACKAGES");
    if (folder.isEmpty())
        return;
    for (qsizetype index = 0; index < sent.size(); ++index) {
        QFile file(QDir(folder).filePath(u"%1.sml"_qs.arg(index + 1)));
        if (!file.open(QIODevice::WriteOnly) || file.write(sent[index]) != sent[index].size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString option = arguments.value(3);
    const bool killedWriting = option == u"--killed-writing"_qs;
    const bool killedTakingAnswers = option == u"--killed-taking-answers"_qs;
    const bool killedClosing = option == u"--killed-closing"_qs;
    const bool killedBeforeEnded = option == u"--killed-before-the-phone-ended"_qs;
    const bool killedOnceEnded = option == u"--killed-once-the-phone-ended"_qs;
    const bool known = killedWriting || killedTakingAnswers || killedClosing || killedBeforeEnded
                       || killedOnceEnded;
    if (arguments.size() != 3 && !(arguments.size() == 4 && known)) {
        std::fprintf(stderr, "usage: sml_task_run PROFILE SERIAL [--killed-writing | "
                             "--killed-taking-answers | --killed-closing | "
                             "--killed-before-the-phone-ended | --killed-once-the-phone-ended]\n");
        return 2;
    }
    const std::u16string serial = arguments[2].toStdU16String();
    smlservertest::AgentTransport transport(serial.c_str(), kVersion, true);
    if (killedBeforeEnded)
        transport.beforeThePhoneEnds([] { std::raise(SIGKILL); });
    if (killedOnceEnded)
        transport.onceThePhoneEnded([] { std::raise(SIGKILL); });
    const int killAtChange = qEnvironmentVariableIntValue("SML_TASK_KILL_AT_CHANGE");
    platform::ComponentPtr<support::RecordingSink> sink(
        killedWriting || killedTakingAnswers || killedClosing
            ? new KilledAtAText(killedTakingAnswers, killedClosing)
        : killAtChange > 0 ? new KilledAtAChange(killAtChange)
                           : new support::RecordingSink);
    const smlservertest::TaskResults task =
        smlservertest::runTask(arguments[1], transport, sink.get());
    leavePackages(transport.sent());
    printChanges(sink->log);
    bool succeeded = !task.closedDown.empty();
    for (const std::int64_t result : task.inOrder) {
        std::printf("%08llX\n", static_cast<unsigned long long>(result));
        succeeded = succeeded && result == 0;
    }
    if (!succeeded) {
        for (const support::LogRecord& record : sink->log)
            std::fprintf(stderr, "log: %s | %s | %s\n", qPrintable(record.title),
                         qPrintable(record.text), qPrintable(record.text2));
    }
    return succeeded ? 0 : 1;
}
