/*
 * Follows a helper program from its start to its last report. ProcessLauncher runs a program and
 * logs what it prints, ProcessLoader starts programs and serves the named pipe on which they
 * report, and QellMediaConverter builds Ferrule's arguments and passes the loader's signals on as
 * its own. On the pipe a client sends one PipeMessage and waits for the answer before it sends the
 * next; that answer is also how a cancel or quit reaches it. Most pipe tests play the client
 * themselves, and the last one runs Ferrule.
 */
#include "converterpipe/pipemessage.h"
#include "harvane/base/log.h"
#include "harvane/processes/mediaconverter.h"
#include "harvane/processes/processlauncher.h"
#include "harvane/processes/processloader.h"
#include "platform/folders.h"
#include "platform/messagepipe.h"
#include "support/files.h"
#include "support/media.h"
#include "support/wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace harvane;
using converterpipe::PipeMessage;
using converterpipe::PipeMessageType;
using support::waitUntil;

namespace {

// Only builds the path; whether the file exists is up to the caller.
QString temporary(const QString& name)
{
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + name;
}

/// A loader with its server loop running, under a name of its own.
class Loader : public testing::Test
{
protected:
    Loader() { loader.start(); }

    /// A client of the loader's pipe, as Ferrule is one, once the server takes it.
    platform::MessagePipe connectClient()
    {
        std::optional<platform::MessagePipe> pipe;
        // Tried again until it succeeds, because the server may still be busy with the client
        // before. The pipe is moved out of the lambda through the optional.
        EXPECT_TRUE(waitUntil([&] {
            auto connected = platform::MessagePipe::connect(kPipe);
            if (connected)
                pipe.emplace(std::move(*connected));
            return pipe.has_value();
        }));
        return std::move(*pipe);
    }

    /// Sends a record and answers the type of the reply.
    static PipeMessageType exchange(platform::MessagePipe& pipe, const PipeMessage& message)
    {
        EXPECT_TRUE(pipe.send(message.encode()));
        const std::optional<QByteArray> reply = pipe.receive(std::chrono::seconds(10));
        EXPECT_TRUE(reply.has_value());
        // No reply is turned into Hello, a type that no test expects as an answer, so the caller's
        // comparison fails as well.
        return reply ? PipeMessage::decode(*reply).type : PipeMessageType::Hello;
    }

    // Has to stay above loader, which is constructed from it.
    const QString kPipe = u"mypipe_7"_qs;
    ProcessLoader loader{kPipe};
};

} // namespace

TEST(Launcher, WhatAStartedProgramPrintsGoesToTheLauncherLog)
{
    const QString script = temporary(u"converter.sh"_qs);
    // One line goes to the standard output and one to the error output, and the exit code 3
    // differs from that of a normal end, so each can be recognised below.
    support::writeFile(script, "#!/bin/sh\necho Client ready\necho 'Error: 2' >&2\nexit 3\n");
    // The script is started directly, so it needs the right to be executed.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString logPath = temporary(u"launcher.log"_qs);
    // The log is a global that has to be in place before the program prints.
    launcherLog = new QellLog(logPath);

    ProcessLauncher launcher(script, {}, 4);
    QSignalSpy ended(&launcher, &ProcessLauncher::Sig_processTerminated);
    launcher.start();
    launcher.wait();
    // Deleted before its file is read, so that everything has been written, and reset so that
    // later tests do not use a dead object.
    delete launcherLog;
    launcherLog = nullptr;

    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.first().value(1).toInt(), 3);
    const QByteArray log = support::readFile(logPath);
    // The program's file name precedes each line it printed, and the line end shows that lines are
    // not joined.
    EXPECT_TRUE(log.contains("\tconverter.sh: Client ready\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tconverter.sh: Error: 2\n")) << log.toStdString();
}

TEST(MediaConverter, FerrulesNineArgumentsCarryTheSettingsAndThePhone)
{
    QellMediaConverter withoutPhone(u"mypipe_1"_qs);
    // The space checks that a path stays one argument and is not quoted or split.
    withoutPhone.sourceFile = u"/music/a b.wav"_qs;
    // The order is pipe, source, destination, the four settings, the phone and a flag. Without a
    // phone the eighth argument is empty but still there, as the program finds its arguments by
    // position.
    EXPECT_EQ(withoutPhone.arguments(u"/tmp/out.m4a"_qs, 1, 1, 2, 0),
              QStringList({u"mypipe_1"_qs, u"/music/a b.wav"_qs, u"/tmp/out.m4a"_qs, u"1"_qs,
                           u"1"_qs, u"2"_qs, u"0"_qs, QString(), u"0"_qs}));

    QellMediaConverter special(u"mypipe_2"_qs, u"3512"_qs, QellMediaConverter::kSpecialDeviceType);
    const QStringList arguments = special.arguments(u"/tmp/out.aac"_qs, 0, 2, 0, 2);
    // Skips pipe, source and destination. The last argument is 1 here because of the special
    // device type.
    EXPECT_EQ(arguments.mid(3),
              QStringList({u"0"_qs, u"2"_qs, u"0"_qs, u"2"_qs, u"3512"_qs, u"1"_qs}));
}

TEST(PipeRecords, AnErrorsTextIsWhatItsLengthSaysWithinItsFieldAndMissingBytesAreZeros)
{
    // A record is 2064 bytes, little-endian: type at 0, value at 4, value2 at 8, 1024 UTF-16 units
    // of text from 12, and the text's length at 12 + 2048 = 2060.
    const auto record = [](std::int32_t textLength) {
        QByteArray bytes(2064, '\0');
        qToLittleEndian<std::int32_t>(2, bytes.data());
        qToLittleEndian<std::int32_t>(17, bytes.data() + 4);
        for (int unit = 0; unit < 1024; ++unit)
            qToLittleEndian<char16_t>(u'a' + unit % 26, bytes.data() + 12 + 2 * unit);
        qToLittleEndian<std::int32_t>(textLength, bytes.data() + 2060);
        return bytes;
    };
    const struct
    {
        // The length comes from the other process and is limited to the field: -4 gives no text, 3
        // gives "abc" and 3000 gives the 1024 units that exist.
        std::int32_t textLength;
        qsizetype units;
    } cases[] = {{0, 0}, {-4, 0}, {3, 3}, {1024, 1024}, {3000, 1024}};
    for (const auto& entry : cases) {
        const PipeMessage message = PipeMessage::decode(record(entry.textLength));
        EXPECT_EQ(message.type, PipeMessageType::Error) << entry.textLength;
        EXPECT_EQ(message.value, 17) << entry.textLength;
        EXPECT_EQ(message.text.size(), entry.units) << entry.textLength;
        EXPECT_TRUE(message.text.startsWith(u"abc"_qs.left(entry.units))) << entry.textLength;
    }

    // A record cut short after its value: the rest reads as zeros, text and length included.
    const PipeMessage cut = PipeMessage::decode(record(3000).left(8));
    // Eight bytes hold just the type and the value. The length of 3000 was cut off with the rest,
    // so it reads as zero and the text is empty.
    EXPECT_EQ(cut.type, PipeMessageType::Error);
    EXPECT_EQ(cut.value, 17);
    EXPECT_EQ(cut.value2, 0);
    EXPECT_TRUE(cut.text.isEmpty());
}

TEST_F(Loader, RecordsBecomeSignalsAndEveryOneIsAnswered)
{
    QSignalSpy progress(&loader, &ProcessLoader::Sig_fwProgress);
    QSignalSpy position(&loader, &ProcessLoader::Sig_fwProgress2);
    QSignalSpy errors(&loader, &ProcessLoader::Sig_fwError);
    QSignalSpy done(&loader, &ProcessLoader::Sig_fwDone);

    platform::MessagePipe client = connectClient();
    EXPECT_EQ(exchange(client, {PipeMessageType::Hello}), PipeMessageType::Ack);
    EXPECT_EQ(exchange(client, {PipeMessageType::Percentage, 40}), PipeMessageType::Ack);
    EXPECT_EQ(exchange(client, {PipeMessageType::Position, 1500, 5000}), PipeMessageType::Ack);
    EXPECT_EQ(exchange(client, {PipeMessageType::Error, 17, 0, u"disk full"_qs}),
              PipeMessageType::Ack);
    // A type that the loader does not know is acknowledged too; otherwise its sender would wait
    // for an answer.
    EXPECT_EQ(exchange(client, {PipeMessageType(99)}), PipeMessageType::Ack);
    EXPECT_EQ(exchange(client, {PipeMessageType::End, 100}), PipeMessageType::Ack);

    ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
    EXPECT_EQ(progress.value(0).value(0).toInt(), 40);
    EXPECT_EQ(position.value(0), QVariantList({1500, 5000}));
    // The client's description is not passed on.
    EXPECT_EQ(errors.value(0), QVariantList({17, u"Error"_qs}));
    // The code tells how the session ended, 0 for a normal end; it is not the 100 that the end
    // record carried.
    EXPECT_EQ(done.value(0).value(0).toInt(), 0);
    // After its end record the client is no longer served.
    EXPECT_TRUE(waitUntil([&] { return client.peerHasGone(); }));
}

TEST_F(Loader, AfterACancelOrQuitRecordsAreAnsweredSoAndGiveNoSignal)
{
    // Both rounds use the same loader. The second starts with an ordinary Ack, which shows that a
    // cancel ends with the client it was meant for.
    for (const auto& [stop, answer, code] :
         {std::tuple{&ProcessLoader::doCancel, PipeMessageType::Cancel, -1},
          std::tuple{&ProcessLoader::doQuit, PipeMessageType::Quit, -3}}) {
        QSignalSpy progress(&loader, &ProcessLoader::Sig_fwProgress);
        QSignalSpy done(&loader, &ProcessLoader::Sig_fwDone);
        platform::MessagePipe client = connectClient();
        EXPECT_EQ(exchange(client, {PipeMessageType::Percentage, 10}), PipeMessageType::Ack);
        // Waits for the first signal before stopping, so that the count of one below can only be
        // exceeded by a record sent after the stop.
        ASSERT_TRUE(waitUntil([&] { return progress.size() == 1; }));

        (loader.*stop)();
        EXPECT_EQ(exchange(client, {PipeMessageType::Percentage, 20}), answer);
        EXPECT_EQ(exchange(client, {PipeMessageType::End}), answer);
        ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
        EXPECT_EQ(done.value(0).value(0).toInt(), code);
        // Gives a signal that is still queued the chance to arrive; without this the count could
        // be right merely because it was taken too early.
        support::processPendingEvents();
        EXPECT_EQ(progress.size(), 1);
    }
}

TEST_F(Loader, AProgramThatCannotStartIsReportedWithANonZeroCode)
{
    QellMediaConverter converter(kPipe);
    converter.loader = &loader;
    QSignalSpy errors(&converter, &QellMediaConverter::errorEvent);
    // The loader reports the failed start as a crash, and this connection is what turns it into
    // the converter's errorEvent.
    QObject::connect(&loader, &ProcessLoader::Sig_fwCrashed, &converter,
                     &QellMediaConverter::doProcessCrashed);

    loader.startProcess(u"NoSuchProgram.exe"_qs, {}, &converter);
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 1; }));
    // The text is "Crash" after a normal end as well, so the code alone tells a failure from a
    // success.
    EXPECT_NE(errors.value(0).value(0).toInt(), 0);
    EXPECT_EQ(errors.value(0).value(1).toString(), u"Crash"_qs);
}

// A program may connect before the loader's thread has had its first turn, as on a busy machine.
TEST(ProcessLoaderPipe, AProgramThatConnectsBeforeTheServerLoopRunsIsServed)
{
    ProcessLoader loader(u"mypipe_9"_qs);
    // The loader has not been started yet, so the pipe must be listening from the constructor on.
    auto pipe = platform::MessagePipe::connect(u"mypipe_9"_qs);
    ASSERT_TRUE(pipe) << "nobody listened: " << int(pipe.error());

    // The record is sent and answered only now that the loop runs; the connection made earlier has
    // to be taken over by it.
    loader.start();
    ASSERT_TRUE(pipe->send(PipeMessage{PipeMessageType::Hello}.encode()));
    const std::optional<QByteArray> reply = pipe->receive(std::chrono::seconds(10));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(PipeMessage::decode(*reply).type, PipeMessageType::Ack);
}

TEST(ProcessLoaderEnd, AStartedProgramRunsToItsOwnEndAfterTheLoaderGoes)
{
    const QString started = temporary(u"started.txt"_qs);
    const QString ended = temporary(u"ended.txt"_qs);
    const QString program = temporary(u"slowprogram"_qs);
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first file shows that the program runs, the second that it came to its own end two
    // seconds later. The quotes keep a path with spaces whole.
    script.write("#!/bin/sh\ntouch '" + started.toUtf8() + "'\nsleep 2\ntouch '" + ended.toUtf8()
                 + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    {
        ProcessLoader loader(u"mypipe_8"_qs);
        loader.start();
        QObject owner;
        ASSERT_TRUE(loader.startProcess(program, {}, &owner));
        // Leaving the block destroys the loader, so the program must be known to run by then, or
        // the test would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); }));
    }
    // The loader is gone here, so the file can only come from a program that outlived it.
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(ended); }))
        << "the program was ended with its loader";
}

TEST_F(Loader, FerruleConvertsAWaveFileWithProgressAndEnd)
{
    const QString source = support::makeTone(u"tone.wav"_qs, 2);
    const QString destination = temporary(u"tone.m4a"_qs);

    QellMediaConverter converter(kPipe);
    converter.loader = &loader;
    converter.sourceFile = source;
    // The converter and the loader know nothing of each other's signals until they are connected
    // here, and this has to be done before convert() starts the program.
    QObject::connect(&converter, &QellMediaConverter::Sig_Cancel, &loader,
                     &ProcessLoader::doCancel);
    QObject::connect(&loader, &ProcessLoader::Sig_fwProgress, &converter,
                     &QellMediaConverter::setProgress);
    QObject::connect(&loader, &ProcessLoader::Sig_fwCrashed, &converter,
                     &QellMediaConverter::doProcessCrashed);
    QObject::connect(&loader, &ProcessLoader::Sig_fwError, &converter,
                     &QellMediaConverter::setError);
    QSignalSpy percentages(&converter, qOverload<int>(&QellMediaConverter::progressChanged));
    QSignalSpy done(&loader, &ProcessLoader::Sig_fwDone);
    QSignalSpy errors(&converter, &QellMediaConverter::errorEvent);

    ASSERT_TRUE(converter.convert(destination, 1, 1, 0, 0));
    // A real conversion takes its time, hence the longer limit. The wait is for errorEvent,
    // because that is how the process's end is announced.
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, std::chrono::seconds(60)));
    // The process's end, a normal one too, comes last and with its exit code.
    EXPECT_EQ(errors.last(), QVariantList({0, u"Crash"_qs}));
    // Exactly one event: an error record from Ferrule would have added another before the
    // process's end.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(done.value(0).value(0).toInt(), 0);
    EXPECT_FALSE(percentages.isEmpty());
    EXPECT_NEAR(support::probe(destination).seconds, 2.0, 0.1);
}
