/*
 * Exercises the MP4 reader in two ways: from a file, with a seek between reads, and from memory,
 * with pieces queued as the reader asks for them. Both share readTrack, which is given an empty
 * view when the file is the source.
 */
#include "inputfile.h"

#include "tamlin/mp4/mp4read.h"

namespace {

using namespace tamlin;

constexpr int kMostReads = 500;
// Caps the buffer at 1048576 bytes, since the sample size may come straight from the input.
constexpr std::size_t kLargestSample = 1 << 20;

/// Reads the samples of one track up to its end, handing over a further piece of `input` whenever
/// the reader waits for one.
void readTrack(Mp4ReadContext& file, bool video, ByteView& input, std::size_t pieceSize)
{
    Bytes buffer(4096);
    Mp4Sample sample;
    for (int i = 0; i < kMostReads; ++i) {
        const Mp4Result result = video ? mp4ReadVideoFrame(file, buffer, sample)
                                       : mp4ReadAudioFrames(file, buffer, sample);
        // The empty check also matters for a piece size of 0, which empty input produces: nothing
        // is queued and the track ends.
        if (result == Mp4Result::NotEnoughData && !input.empty()) {
            const std::size_t size = std::min(pieceSize, input.size());
            file.input.queue(input.first(size));
            input = input.subspan(size);
        } else if (result == Mp4Result::BufferTooSmall && sample.size <= kLargestSample) {
            // The next pass asks again with the larger buffer, and that retry counts towards
            // kMostReads.
            buffer.resize(sample.size);
        } else if (result != Mp4Result::Ok) {
            return;
        }
    }
}

void describe(Mp4ReadContext& file)
{
    Mp4VideoDescription video;
    Mp4AudioDescription audio;
    Mp4StreamDescription stream;
    Bytes info;
    mp4VideoDescription(file, video);
    mp4AudioDescription(file, audio);
    mp4StreamDescription(file, stream);
    mp4VideoDecoderInfo(file, info);
    mp4AudioDecoderInfo(file, info);
}

void readFile(const std::u16string& location)
{
    Mp4ReadContext file;
    if (mp4OpenRead(file, QString::fromStdU16String(location)) != Mp4Result::Ok)
        return;
    describe(file);
    ByteView nothing;
    readTrack(file, true, nothing, 0);
    readTrack(file, false, nothing, 0);
    Mp4Position position;
    mp4Seek(file, 1000, true, position);
    readTrack(file, true, nothing, 0);
}

/// Both tracks in turn, as the pieces arrive.
void readPieces(ByteView input, std::size_t pieceSize)
{
    Mp4ReadContext file;
    // The view is passed by reference, so the audio pass goes on with the pieces that the video
    // pass left.
    readTrack(file, true, input, pieceSize);
    describe(file);
    readTrack(file, false, input, pieceSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readFile(inputFile(data, size));
    // Twenty bytes would arrive as 7, 7 and 6. With 500 reads for a track, one pass queues at most
    // 3500 bytes.
    readPieces({data, size}, 7);
    readPieces({data, size}, size);
    return 0;
}
