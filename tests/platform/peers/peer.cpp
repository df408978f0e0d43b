// The other process of the platform's tests: "platform_testpeer ROLE WORD". It prints a line for
// each step that it has reached.

#include "platform/event.h"
#include "platform/namedlock.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/sections/sharedsection.h"
#include "platform/singleinstance.h"
#include "platform/threads/pumpingwait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace platform;

namespace {

void say(const QByteArray& line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

int writeValues(const QString& key, std::uint32_t count)
{
    for (std::uint32_t number = 0; number < count; ++number) {
        if (!Registry::user().setNumber(key, QString::number(number), number))
            return 1;
        say(QByteArray::number(number));
    }
    return 0;
}

int awaitEvent(const QString& name)
{
    const NamedEvent event(name);
    const std::uint32_t seen = event.generation();
    say("waiting");
    return event.waitForNewGeneration(seen) ? 0 : 1;
}

int setEvent(const QString& name)
{
    NamedEvent event(name);
    event.set();
    say("set");
    return event.isSet() ? 0 : 1;
}

int holdLock(const QString& name)
{
    NamedLock lock(name);
    lock.lock();
    say("locked");
    return QCoreApplication::exec();
}

/// Makes a section and writes its name into it.
int holdSection(const QString& name)
{
    const auto section = SharedSection::create(name, 4096);
    if (!section)
        return 1;
    const QByteArray text = name.toUtf8();
    std::memcpy(section->data(), text.constData(), std::size_t(text.size()));
    say("made");
    return QCoreApplication::exec();
}

/// The first instance answers a request with its length; a later one exits with the answer.
int beInstance(const QString& request)
{
    SingleInstance instance("peer");
    if (!instance.isFirst()) {
        if (const auto answer = instance.handOver(request.toUtf8()))
            return *answer;
    }
    instance.serve([](const QByteArray& received) { return int(received.size()); });
    say("first");
    return QCoreApplication::exec();
}

/// Writes the state that this process was started with into the file, and then the state that
/// a program that it starts would learn.
int writeStartState(const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    const bool minimised = startState() == StartState::Minimised;
    out.write(minimised ? "minimised\n" : "normal\n");
    out.write(qEnvironmentVariableIsSet("KAVREL_START_STATE") ? "handed on\n" : "kept\n");
    return 0;
}

/// Ends the process with `code` from inside two nested pumping waits, as a program does whose
/// display goes away while it waits: both waits are still watching their events then.
int exitInsideWaits(int code)
{
    Event outer;
    QTimer::singleShot(0, [code] {
        Event inner;
        QTimer::singleShot(50, [code] {
            say("exiting");
            std::exit(code);
        });
        waitPumping(inner);
    });
    waitPumping(outer);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QString role = QCoreApplication::arguments().value(1);
    const QString word = QCoreApplication::arguments().value(2);

    if (role == "write")
        return writeValues(word, 20);
    if (role == "write-on")
        return writeValues(word, UINT32_MAX);
    if (role == "await")
        return awaitEvent(word);
    if (role == "set")
        return setEvent(word);
    if (role == "lock")
        return holdLock(word);
    if (role == "section")
        return holdSection(word);
    if (role == "start-state")
        return writeStartState(word);
    if (role == "exit-in-wait")
        return exitInsideWaits(word.toInt());
    return beInstance(word);
}
