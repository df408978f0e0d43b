// Ferrule converts one media file and reports its progress over a pipe:
//
//     Ferrule PIPE SOURCE DESTINATION AUDIO-FORMAT AUDIO-QUALITY VIDEO-FORMAT VIDEO-QUALITY
//             SERIAL SMALL-SIZE
//
// It has no application object and no event loop, so every connection is direct.

#include "ferrule/clientmodule.h"
#include "ferrule/diagnostics.h"
#include "ferrule/mediaconverter.h"

using converterpipe::PipeMessageType;
using namespace ferrule;

namespace {

constexpr int kExitTooFewWords = 108;
constexpr int kEndValue = 100;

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
    ClientModule client(pipeName);
    if (!client.connectPipe() || !client.sendMessage({PipeMessageType::Hello}))
        return;

    MediaConverter converter;
    wire(converter, client);
    converter.convert(job);
    if (!converter.isStopping())
        client.sendMessage({PipeMessageType::End, kEndValue});
}

} // namespace

int main(int argc, char** argv)
{
    qCDebug(trace, "Harvane Ferrule is Starting \n");
    const QStringList words = readWords(argc, argv);
    if (words.size() < ConversionJob::kWordCount)
        return kExitTooFewWords;

    run(words[1], ConversionJob::fromWords(words));
    qCDebug(trace, "Harvane Ferrule finished");
}
