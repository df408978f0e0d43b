// Ferrule converts one media file and reports its progress over a pipe:
//
//     Ferrule PIPE SOURCE DESTINATION AUDIO-FORMAT AUDIO-QUALITY VIDEO-FORMAT VIDEO-QUALITY
//             SERIAL SMALL-SIZE
//
// It has no application object and no event loop, so every connection is direct.

#include "ferrule/clientmodule.h"
#include "ferrule/diagnostics.h"
#include "ferrule/mediaconverter.h"

#include <cstdio>

using converterpipe::PipeMessageType;
using namespace ferrule;

namespace {

constexpr int kExitTooFewWords = 108;
constexpr int kEndValue = 100;

constexpr char kUsage[] =
    "Usage: Ferrule PIPE SOURCE DESTINATION AUDIO-FORMAT AUDIO-QUALITY VIDEO-FORMAT VIDEO-QUALITY\n"
    "               SERIAL SMALL-SIZE\n"
    "Converts SOURCE into DESTINATION, whose suffix chooses the format.\n"
    "  PIPE           the caller's pipe, or no_pipe to print only the errors\n"
    "  AUDIO-FORMAT   0 for AAC, 1 for M4A\n"
    "  AUDIO-QUALITY  0 high, 1 medium, 2 low; VIDEO-QUALITY the same\n"
    "  SMALL-SIZE     1 for the smallest picture, 0 for the size that the selected phone plays\n"
    "VIDEO-FORMAT and SERIAL are read but change nothing: give 0 and \"\".\n";

// Trims the blanks around each word, so that a small size of " 0 " still compares equal to "0" in
// ConversionJob::fromWords().
QStringList readWords(int argc, char** argv)
{
    QStringList words(argv, argv + argc);
    qCDebug(trace, "Command line : %s \n", qUtf8Printable(words.join(' ')));
    qCDebug(trace, "Number of arguments : %d \n", argc);

    for (int index = 0; index < argc; ++index) {
        words[index] = words[index].trimmed();
        qCDebug(trace) << "input param: " << index << " value: " << words[index];
    }
    return words;
}

// Joins the two objects in both directions. A status report runs through onStatusChanged() into
// the pipe, and a Cancel in the reply comes back through cancelled() to onCancelled(), all in one
// call chain on the reporting thread. The overloads of progressChanged must be picked by type, as
// the name alone is ambiguous.
void wire(MediaConverter& converter, ClientModule& client)
{
    const auto link = [](auto& sender, auto signal, auto& receiver, auto slot) {
        QObject::connect(&sender, signal, &receiver, slot, Qt::DirectConnection);
    };
    link(converter, qOverload<int>(&MediaConverter::progressChanged), client,
         qOverload<int>(&ClientModule::onProgressChanged));
    link(converter, qOverload<int, int>(&MediaConverter::progressChanged), client,
         qOverload<int, int>(&ClientModule::onProgressChanged));
    link(converter, &MediaConverter::errorEvent, client, &ClientModule::onErrorEvent);
    link(converter, &MediaConverter::statusChanged, client, &ClientModule::onStatusChanged);
    link(client, &ClientModule::cancelled, converter, &MediaConverter::onCancelled);
    link(client, &ClientModule::quit, converter, &MediaConverter::onQuit);
}

void run(const QString& pipeName, const ConversionJob& job)
{
    // Declared before the converter and so destroyed after it: the converter's signals never reach
    // a client that is gone.
    ClientModule client(pipeName);
    if (!client.connectPipe() || !client.sendMessage({PipeMessageType::Hello}))
        return;

    MediaConverter converter;
    wire(converter, client);
    converter.convert(job);
    // End is sent after a failure too, when convert() has already sent the Error message. Only a
    // caller that cancelled or quit gets none.
    if (!converter.isStopping())
        client.sendMessage({PipeMessageType::End, kEndValue});
}

} // namespace

int main(int argc, char** argv)
{
    qCDebug(trace, "Harvane Ferrule is Starting \n");
    const QStringList words = readWords(argc, argv);
    // The program's own path counts as a word, so nine arguments are needed; further ones are
    // ignored.
    if (words.size() < ConversionJob::kWordCount) {
        std::fputs(kUsage, stderr);
        return kExitTooFewWords;
    }

    // Once the job has run the exit code is 0 whatever came of it; a failure is told through the
    // pipe or, without one, as a printed warning.
    run(words[1], ConversionJob::fromWords(words));
    qCDebug(trace, "Harvane Ferrule finished");
}
