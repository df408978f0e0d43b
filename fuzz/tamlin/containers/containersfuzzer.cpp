/*
 * Runs one input through four container parsers, each reading units, seeking and reading again.
 * The input goes through a file because mcuIO opens a location, and each parser gets its own
 * reader, so none depends on where another stopped.
 */
#include "inputfile.h"

#include "tamlin/base/exception.h"
#include "tamlin/containers/adtsmux.h"
#include "tamlin/containers/amrmux.h"
#include "tamlin/containers/mp3mux.h"
#include "tamlin/containers/mp4mux.h"
#include "tamlin/io/mcuio.h"

namespace {

using namespace tamlin;

void readUnits(MuxModule& parser)
{
    // Bounds input that keeps yielding data: 200 requests for each call, so at most 400 for each
    // parser.
    constexpr int kMostUnits = 200;

    ContentInfo sizes;
    sizes.audio.unitSize = sizes.video.unitSize = 4096;
    sizes.audio.framesPerUnit = 3;
    parser.applyChunkSizes(sizes);

    const Chunk request{.audio = {.state = ChunkPart::Data}, .video = {.state = ChunkPart::Data}};
    for (int i = 0; i < kMostUnits; ++i) {
        const Chunk* chunk = parser.fillChunks(request);
        if (!chunk->audio.hasData() && !chunk->video.hasData())
            return;
    }
}

template<typename Parser>
void parse(const std::u16string& location)
{
    // Opening and construction are inside the try too, so a refusal there ends just this parser
    // and the next one still runs.
    try {
        mcuIO reader;
        reader.openLocation(location, mcuIO::Mode::Read, false);
        Parser parser(reader);
        readUnits(parser);
        parser.seek(100);
        readUnits(parser);
    } catch (const Exception&) {
        // A refusal is the right answer to most inputs.
    } catch (const MalformedData&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string location = inputFile(data, size);
    parse<AMR_Mux>(location);
    parse<ADTS_Mux>(location);
    parse<MP3_Mux>(location);
    parse<MP4_Mux>(location);
    return 0;
}
