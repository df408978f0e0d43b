#include "tamlin/mp4/mp4read.h"

#include <array>

namespace tamlin {
namespace {

using enum Mp4Result;
using Cursor = Mp4ReadContext::Cursor;

struct BoxPlace
{
    std::uint64_t position = 0;
    std::uint32_t size = 0;
    std::uint32_t type = 0;
};

/// Saturates: a damaged file can claim any duration or rate.
std::uint32_t truncated(double value)
{
    return std::uint32_t(std::min(value, double(INT32_MAX)));
}

std::optional<BoxPlace> boxAt(Mp4Input& input, std::uint64_t position)
{
    std::array<std::uint8_t, kBoxHeaderSize> header;
    if (!input.read(position, header))
        return std::nullopt;
    ByteReader reader(header);
    return BoxPlace{position, reader.u32(), reader.u32()};
}

std::optional<BoxPlace> findMovieInFile(Mp4Input& input)
{
    auto box = boxAt(input, 0);
    while (box && box->size >= kBoxHeaderSize && box->type != packedCode("moov"))
        box = boxAt(input, box->position + box->size);
    return box;
}

/// Queued input begins with its movie box, or with the file type and then the movie box.
Mp4Result mp4HeaderAvailable(Mp4Input& input, std::optional<BoxPlace>& movie)
{
    movie = boxAt(input, 0);
    if (movie && movie->type == packedCode("ftyp"))
        movie = boxAt(input, movie->size);
    if (!movie)
        return NotEnoughData;
    if (movie->type != packedCode("moov"))
        return Error;
    return input.reaches(movie->position, movie->size) ? Ok : NotEnoughData;
}

std::optional<Mp4Movie> readMovie(Mp4Input& input, const BoxPlace& box)
{
    if (box.size < kBoxHeaderSize || !input.reaches(box.position, box.size))
        return std::nullopt;
    Bytes payload(box.size - kBoxHeaderSize);
    if (!input.read(box.position + kBoxHeaderSize, payload))
        return std::nullopt;
    try {
        return parseMovie(payload);
    } catch (const MalformedData&) {
        return std::nullopt;
    }
}

bool moveTo(const Mp4Track& track, Cursor& cursor, std::uint32_t sample)
{
    const auto location = track.samples.locate(sample, cursor.next);
    if (!location || location->descriptionIndex < 1
        || location->descriptionIndex > track.entries.size()) {
        return false;
    }
    cursor = {*location, false};
    return true;
}

bool advance(const Mp4Track& track, Cursor& cursor)
{
    cursor.ended = cursor.next.sample >= track.samples.sampleCount;
    return cursor.ended || moveTo(track, cursor, cursor.next.sample + 1);
}

bool startTrack(const Mp4Track& track, Mp4TypeFlags type, Cursor& cursor)
{
    cursor = {};
    return type != 0 && track.samples.hasSizes && advance(track, cursor);
}

Mp4Result mp4ParseHeaders(Mp4ReadContext& context)
{
    if (context.movie)
        return Ok;

    std::optional<BoxPlace> box;
    if (context.input.isFile())
        box = findMovieInFile(context.input);
    else if (const Mp4Result result = mp4HeaderAvailable(context.input, box); result != Ok)
        return result;

    std::optional<Mp4Movie> movie = box ? readMovie(context.input, *box) : std::nullopt;
    if (!movie)
        return InvalidStream;
    if (const auto& audio = movie->audio;
        audio && !startTrack(*audio, mp4AudioType(audio->entries), context.audio)) {
        return InvalidStream;
    }
    if (const auto& video = movie->video;
        video && !startTrack(*video, mp4VideoType(video->entries), context.video)) {
        return InvalidStream;
    }
    context.movie = std::move(movie);
    return Ok;
}

bool isTimed(const Mp4Movie& movie, const Mp4Track& track)
{
    return movie.timing.timescale != 0 && track.duration && track.media.isKnown();
}

std::uint32_t lengthMs(const Mp4Movie& movie, const Mp4Track& track)
{
    return truncated(double(*track.duration) * 1000 / movie.timing.timescale);
}

std::uint32_t bitrate(std::uint64_t bytes, const Mp4Timing& timing)
{
    return truncated(double(bytes) * 8 / timing.seconds());
}

const SampleEntry& currentEntry(const Mp4Track& track, const Cursor& cursor)
{
    return track.entries[std::max(1u, cursor.next.descriptionIndex) - 1];
}

Mp4Result decoderInfo(const std::optional<Mp4Track>& track, const Cursor& cursor, Bytes& info)
{
    if (!track)
        return Error;
    info = currentEntry(*track, cursor).decoderInfo;
    return info.empty() ? Error : Ok;
}

/// Fills in what the tables say about the cursor's sample.
bool describeSample(const Mp4Track& track, const Cursor& cursor, Mp4Sample& sample)
{
    const auto time = track.samples.timeOf(cursor.next.sample);
    if (!time || track.media.timescale == 0)
        return false;
    sample.size = cursor.next.size;
    sample.time = *time;
    sample.timeMs = truncated(double(*time) * 1000 / track.media.timescale + 0.5);
    sample.isKeyFrame = track.samples.isSyncSample(cursor.next.sample);
    sample.frameCount = currentEntry(track, cursor).framesPerSample;
    return true;
}

Mp4Result readSample(Mp4Input& input, const std::optional<Mp4Track>& track, Cursor& cursor,
                     std::span<std::uint8_t> buffer, Mp4Sample& sample)
{
    if (!track)
        return Error;
    if (cursor.ended)
        return NoMoreFrames;

    const SampleTable::Location location = cursor.next;
    if (!input.reaches(location.offset, location.size))
        return input.isFile() ? InvalidStream : NotEnoughData;
    if (!describeSample(*track, cursor, sample))
        return Error;
    if (buffer.size() < location.size)
        return BufferTooSmall;
    if (!input.read(location.offset, buffer.first(location.size)))
        return Error;

    input.discardBefore(location.offset + location.size);
    return advance(*track, cursor) ? Ok : Error;
}

/// The time that the track was moved to.
std::optional<std::uint32_t> seekTrack(const Mp4Track& track, Cursor& cursor,
                                       std::uint32_t positionMs, bool keyFramesOnly)
{
    const std::uint64_t time = (std::uint64_t(track.media.timescale) * positionMs + 500) / 1000;
    std::optional<std::uint32_t> number = track.samples.sampleAt(time);
    if (number && keyFramesOnly)
        number = track.samples.previousSyncSample(*number);

    Mp4Sample sample;
    if (!number || !moveTo(track, cursor, *number) || !describeSample(track, cursor, sample))
        return std::nullopt;
    return sample.timeMs;
}

} // namespace

Mp4Result mp4OpenRead(Mp4ReadContext& context, const QString& fileName)
{
    return context.input.open(fileName) ? Ok : CannotOpen;
}

Mp4Result mp4VideoDescription(Mp4ReadContext& context, Mp4VideoDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    if (!context.movie->video)
        return NoVideo;
    const Mp4Track& track = *context.movie->video;
    if (!isTimed(*context.movie, track))
        return Error;

    description = {.lengthMs = lengthMs(*context.movie, track),
                   .frameRate = track.samples.sampleCount / track.media.seconds(),
                   .type = mp4VideoType(track.entries),
                   .width = track.entries.front().width,
                   .height = track.entries.front().height,
                   .timescale = track.media.timescale};
    return Ok;
}

Mp4Result mp4AudioDescription(Mp4ReadContext& context, Mp4AudioDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    if (!context.movie->audio)
        return NoAudio;
    const Mp4Track& track = *context.movie->audio;
    if (!isTimed(*context.movie, track))
        return Error;

    const auto fullest = std::ranges::max_element(track.entries, {}, &SampleEntry::framesPerSample);
    description = {.lengthMs = lengthMs(*context.movie, track),
                   .type = mp4AudioType(track.entries),
                   .framesPerSample = fullest->framesPerSample,
                   .timescale = track.media.timescale,
                   .averageBitrate = bitrate(track.samples.totalSize(), track.media)};
    return Ok;
}

Mp4Result mp4StreamDescription(Mp4ReadContext& context, Mp4StreamDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    const Mp4Movie& movie = *context.movie;
    if ((!movie.video && !movie.audio) || !movie.timing.isKnown())
        return Error;

    description.mediaSize = (movie.video ? movie.video->samples.totalSize() : 0)
                            + (movie.audio ? movie.audio->samples.totalSize() : 0);
    description.averageBitrate = bitrate(description.mediaSize, movie.timing);
    return Ok;
}

Mp4Result mp4VideoDecoderInfo(Mp4ReadContext& context, Bytes& info)
{
    const Mp4Result result = mp4ParseHeaders(context);
    return result == Ok ? decoderInfo(context.movie->video, context.video, info) : result;
}

Mp4Result mp4AudioDecoderInfo(Mp4ReadContext& context, Bytes& info)
{
    const Mp4Result result = mp4ParseHeaders(context);
    return result == Ok ? decoderInfo(context.movie->audio, context.audio, info) : result;
}

Mp4Result mp4CurrentVideoDescriptionIndex(Mp4ReadContext& context, std::uint32_t& index)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    index = context.video.next.descriptionIndex;
    return index != 0 ? Ok : Error;
}

Mp4Result mp4ReadVideoFrame(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                            Mp4Sample& sample)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    return readSample(context.input, context.movie->video, context.video, buffer, sample);
}

Mp4Result mp4ReadAudioFrames(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                             Mp4Sample& sample)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    return readSample(context.input, context.movie->audio, context.audio, buffer, sample);
}

Mp4Result mp4Seek(Mp4ReadContext& context, std::uint32_t positionMs, bool keyFramesOnly,
                  Mp4Position& reached)
{
    if (!context.input.isFile())
        return CannotSeek;
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    const Mp4Movie& movie = *context.movie;
    if (!movie.video && !movie.audio)
        return Error;

    reached = {};
    if (movie.video) {
        const auto time = seekTrack(*movie.video, context.video, positionMs, keyFramesOnly);
        if (!time)
            return CannotSeek;
        reached.videoMs = positionMs = *time;
    }
    if (movie.audio) {
        const auto time = seekTrack(*movie.audio, context.audio, positionMs, false);
        if (!time)
            return CannotSeek;
        reached.audioMs = *time;
    }
    return Ok;
}

} // namespace tamlin
