/*
 * Plays the server's side of the message pipe and checks what the converter sends during a run.
 * converse() listens, starts the program and hands the connection to serve(), which collects each
 * message and answers it through a callback. That callback steers a test: it can acknowledge, ask
 * for a stop, or return nothing to close the pipe. The converter sends its next message only after
 * a reply, so the collected list shows exactly how far it got.
 */
#include "converterpipe/pipemessage.h"
#include "platform/messagepipe.h"
#include "platform/resolver.h"

#include "support/files.h"
#include "support/media.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace support;
using converterpipe::PipeMessage;
using Type = converterpipe::PipeMessageType;

namespace {

/// The reply to a message; none closes the pipe.
using Reply = std::function<std::optional<Type>(const PipeMessage&)>;

std::optional<Type> acknowledge(const PipeMessage&)
{
    return Type::Ack;
}

QList<PipeMessage> serve(platform::MessagePipe pipe, const Reply& replyTo)
{
    QList<PipeMessage> messages;
    while (const auto record = pipe.receive(kPatience)) {
        // Three 4-byte numbers, 2048 bytes of text and a 4-byte length: 12 + 2048 + 4 = 2064.
        EXPECT_EQ(record->size(), 2064);
        // This second, short wait comes before the reply on purpose: a converter that did not wait
        // for its answer would be caught here.
        EXPECT_FALSE(pipe.receive(platform::Timeout(1))) << "sent again without a reply";
        messages.append(PipeMessage::decode(*record));

        const std::optional<Type> reply = replyTo(messages.last());
        // Leaving the loop ends the function, and the pipe, which is held by value, closes with
        // it.
        if (!reply)
            break;
        pipe.send(PipeMessage{*reply}.encode());
    }
    return messages;
}

/// Runs the converter to its end, as its server, and returns what it sent.
QList<PipeMessage> converse(const QString& source, const QString& destination,
                            const Reply& replyTo = acknowledge)
{
    // The server has to listen before the program starts, or the program would find no pipe to
    // connect to.
    auto server = platform::MessagePipeServer::listen("mypipe_1");
    QProcess ferrule;
    ferrule.start(platform::findProgram("Ferrule.exe"),
                  {"mypipe_1", source, destination, "0", "0", "0", "0", "", "0"});

    const QList<PipeMessage> messages = serve(server.value().accept(kPatience).value(), replyTo);
    EXPECT_TRUE(waitUntil([&] { return ferrule.state() == QProcess::NotRunning; }));
    EXPECT_EQ(ferrule.exitStatus(), QProcess::NormalExit);
    // The exit code is 0 for failed conversions too, since the tests of failures also pass through
    // here; a failure shows only in the messages.
    EXPECT_EQ(ferrule.exitCode(), 0);
    return messages;
}

QList<int> valuesOf(const QList<PipeMessage>& messages, Type type)
{
    QList<int> values;
    for (const PipeMessage& message : messages) {
        if (message.type == type)
            values.append(message.value);
    }
    return values;
}

} // namespace

TEST(PipeMessage, HasTheAgreedLayoutAndCutsLongTexts)
{
    // The text of 1500 characters is cut to 1024, which fill the 2048 bytes as UTF-16, and the
    // length field holds the cut length. Python unpacks the record on its own, so the layout is
    // not merely checked against the matching decode().
    const QString file =
        writeFile("record", PipeMessage{Type::Error, -5, 7, QString(1500, u'Ω')}.encode());
    const Finished python = runPython(R"(
import struct, sys
kind, value, value2, text, length = struct.unpack("<iii2048si", open(sys.argv[1], "rb").read())
print(kind, value, value2, text.decode("utf-16-le") == "\u03a9" * 1024, length))",
                                      {file});
    EXPECT_EQ(python.output, "2 -5 7 True 1024\n");
}

TEST(FerrulePipe, ReportsFromHelloToEnd)
{
    const auto messages = converse(makeClip("in.avi", {.seconds = 10}), scratchPath("out.mp4"));

    ASSERT_GE(messages.size(), 4);
    EXPECT_EQ(messages.first().type, Type::Hello);
    EXPECT_EQ(messages.last().type, Type::End);
    EXPECT_EQ(messages.last().value, 100);
    EXPECT_TRUE(valuesOf(messages, Type::Error).isEmpty());
    EXPECT_TRUE(valuesOf(messages, Type::Status).contains(3));
    const QList<int> percentages = valuesOf(messages, Type::Percentage);
    // Percentages may repeat but must not fall.
    EXPECT_TRUE(std::ranges::is_sorted(percentages)) << testing::PrintToString(percentages);
}

TEST(FerrulePipe, SendsNothingAfterCancelOrQuit)
{
    const QString source = makeClip("in.avi", {.seconds = 10});
    for (const Type stop : {Type::Cancel, Type::Quit}) {
        // The first percentage is answered with the stop and everything before it with Ack. One
        // percentage in the list, and that one last, means that not even an End followed.
        const auto messages = converse(source, scratchPath("out.mp4"), [stop](const auto& message) {
            return message.type == Type::Percentage ? stop : Type::Ack;
        });
        EXPECT_EQ(valuesOf(messages, Type::Percentage).size(), 1);
        EXPECT_EQ(messages.last().type, Type::Percentage);
    }
}

TEST(FerrulePipe, CompletesTheFileWhenTheServerHasGone)
{
    // Hello is acknowledged, and the next message closes the pipe instead of getting a reply. The
    // conversion still has to run to its end, which the full 5 seconds of the result show.
    converse(makeClip("in.avi", {.seconds = 5}), scratchPath("out.mp4"), [](const auto& message) {
        return message.type == Type::Hello ? std::optional(Type::Ack) : std::nullopt;
    });
    EXPECT_NEAR(probe(scratchPath("out.mp4")).seconds, 5, 0.2);
}

TEST(FerrulePipe, AFailureIsOneErrorAndThenTheEnd)
{
    const QString out = scratchPath("out.mp4");
    const QString junk = writeFile("junk.avi", QByteArray(9000, 'x'));
    const QString clip = makeClip("in.avi");
    const QString onFullDisk = scratchPath("full.mp4");
    // Every write to /dev/full fails as on a full disk, so the link makes the failure happen while
    // writing and not while opening the source.
    ASSERT_TRUE(QFile::link("/dev/full", onFullDisk));
    // A source that does not exist, one that is no media, a destination below a plain file, and a
    // destination that takes no data.
    const std::pair<QString, QString> cases[] = {{scratchPath("missing.avi"), out},
                                                 {junk, out},
                                                 {clip, junk + "/out.mp4"},
                                                 {clip, onFullDisk}};

    for (const auto& [source, destination] : cases) {
        SCOPED_TRACE(qPrintable(source + " to " + destination));
        const auto messages = converse(source, destination);
        ASSERT_EQ(valuesOf(messages, Type::Error).size(), 1);
        EXPECT_EQ(messages[messages.size() - 2].type, Type::Error);
        EXPECT_NE(messages[messages.size() - 2].text, "");
        EXPECT_EQ(messages.last().type, Type::End);
    }
}

TEST(FerrulePipe, ConvertsNothingWithoutItsPipe)
{
    const QString out = scratchPath("out.mp4");
    // Nothing listens under this name. The program reports that on its standard output and creates
    // no destination, yet its exit code stays 0.
    const Finished ferrule =
        run("Ferrule", {"mypipe_2", makeClip("in.avi"), out, "0", "0", "0", "0", "", "0"});

    EXPECT_EQ(ferrule.exitCode, 0);
    EXPECT_TRUE(ferrule.output.startsWith("\nError: "));
    EXPECT_FALSE(QFile::exists(out));
}
