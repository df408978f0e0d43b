/*
 * Turns the movie box into sample tables and hands out samples one at a time, with a separate
 * cursor for each track. The public functions first go through `mp4ParseHeaders`, which does its
 * work once and keeps the movie in the context. A cursor holds the location of the sample to be
 * read next; reading brings the input there, fills in the sample's description, copies the bytes
 * and only then advances. Seeking changes the cursors alone, and the input follows at the next
 * read. With queued input, samples must be read in the order of their file offsets, because bytes
 * that were passed are gone.
 */
#include "tamlin/mp4/mp4read.h"

namespace tamlin {
namespace {

using enum Mp4Result;
using Cursor = Mp4ReadContext::Cursor;

/// Saturates: a damaged file can claim any duration or rate.
std::uint32_t truncated(double value)
{
    // Converting a double that is too large for the target is undefined, so the limit is applied
    // before the conversion.
    return std::uint32_t(std::min(value, double(INT32_MAX)));
}

/// Steps over the top-level boxes from the file's start up to the movie box, and reads its header.
std::optional<BoxHeader> findMovieInFile(Mp4Input& input)
{
    // Starting from 0 lets a later call search again after an earlier attempt has failed.
    if (!input.seek(0))
        return std::nullopt;
    for (auto box = peekBoxHeader(input); box; box = peekBoxHeader(input)) {
        // Reading the header here leaves the cursor at the payload, where `readMovie` expects it.
        if (box->type == packedCode("moov"))
            return mp4ReadBoxHeader(input);
        if (!mp4SkipBox(input))
            return std::nullopt;
    }
    return std::nullopt;
}

/// Queued input begins with its movie box, or with the file type and then the movie box. The file
/// type is stepped over once it has been handed over whole.
Mp4Result mp4HeaderAvailable(Mp4Input& input)
{
    auto box = peekBoxHeader(input);
    if (box && box->type == packedCode("ftyp")) {
        // Nothing has been consumed yet, so the caller can queue more and try again. Once the file
        // type has been skipped, a later call finds the movie box first, which is why both
        // beginnings are accepted.
        if (box->size > input.available())
            return NotEnoughData;
        if (!mp4SkipBox(input))
            return Error;
        box = peekBoxHeader(input);
    }
    if (!box)
        return NotEnoughData;
    if (box->type != packedCode("moov"))
        return Error;
    // The movie box has to be complete before its header is consumed, as a queue can't go back to
    // it on the next attempt.
    return box->size <= input.available() ? Ok : NotEnoughData;
}

/// The payload of the movie box, whose header has been read.
std::optional<Mp4Movie> readMovie(Mp4Input& input, const BoxHeader& box)
{
    // The first comparison keeps the subtraction from wrapping; the second limits the allocation
    // below to bytes the input really has.
    if (box.size < box.headerSize || box.size - box.headerSize > input.available())
        return std::nullopt;
    Bytes payload(box.size - box.headerSize);
    if (mp4ReadBytes(input, payload) != Mp4ReadStatus::Ok)
        return std::nullopt;
    try {
        return parseMovie(payload);
    } catch (const MalformedData&) {
        return std::nullopt;
    }
}

/// Makes `sample` the cursor's current sample, and looks up its size and position.
bool setSample(const Mp4Track& track, Cursor& cursor, std::uint32_t sample)
{
    // The current location is passed along with the number of the sample wanted. The cursor is
    // replaced only after the checks, so a failure leaves it on its old sample.
    const auto location = mp4LocateSample(track.samples, sample, cursor.next);
    // Description indexes count from 1. Checking the range here is what allows `currentEntry` to
    // index the entries without a check of its own.
    if (!location || location->descriptionIndex < 1
        || location->descriptionIndex > track.entries.size()) {
        return false;
    }
    // Clearing the flag makes a track readable again when a seek follows its last sample.
    cursor = {*location, false};
    return true;
}

/// Steps to the next sample; past the last one the cursor is ended.
bool advanceSample(const Mp4Track& track, Cursor& cursor)
{
    // Sample numbers count from 1. With 3 samples, advancing from sample 3 sets the flag and
    // leaves `next` on 3, so the last sample's description can still be asked for.
    cursor.ended = cursor.next.sample >= track.samples.sampleCount;
    return cursor.ended || setSample(track, cursor, cursor.next.sample + 1);
}

// Puts the cursor on the first sample by advancing an empty one. A track without samples is
// accepted and starts out ended, while one without type flags or a table of sizes is refused.
bool startTrack(const Mp4Track& track, Mp4TypeFlags type, Cursor& cursor)
{
    cursor = {};
    return type != 0 && track.samples.hasSizes && advanceSample(track, cursor);
}

// Safe to call repeatedly: with a movie in place it returns at once and leaves the cursors alone.
// NotEnoughData means that the call can be repeated after more bytes have been queued.
Mp4Result mp4ParseHeaders(Mp4ReadContext& context)
{
    if (context.movie)
        return Ok;

    Mp4Input& input = context.input;
    if (!input.isFile()) {
        if (const Mp4Result result = mp4HeaderAvailable(input); result != Ok)
            return result;
    }
    const std::optional<BoxHeader> box =
        input.isFile() ? findMovieInFile(input) : mp4ReadBoxHeader(input);
    std::optional<Mp4Movie> movie = box ? readMovie(input, *box) : std::nullopt;
    if (!movie)
        return InvalidStream;
    // Both tracks have to start, so one unusable track makes the whole movie unusable, even for a
    // caller that wants just the other.
    if (const auto& audio = movie->audio;
        audio && !startTrack(*audio, mp4AudioType(audio->entries), context.audio)) {
        return InvalidStream;
    }
    if (const auto& video = movie->video;
        video && !startTrack(*video, mp4VideoType(video->entries), context.video)) {
        return InvalidStream;
    }
    // Stored last, since a movie in the context marks the headers as parsed and both cursors as
    // ready.
    context.movie = std::move(movie);
    return Ok;
}

// Covers what the length, frame rate and bitrate functions rely on: a movie timescale to divide
// by, a track duration to dereference and a known media duration.
bool isTimed(const Mp4Movie& movie, const Mp4Track& track)
{
    return movie.timing.timescale != 0 && track.duration && track.media.isKnown();
}

/// The track header's duration in milliseconds; the track must be timed.
std::uint32_t trackLength(const Mp4Movie& movie, const Mp4Track& track)
{
    // The track header counts in the movie's timescale, not the media's: 5400 units at a timescale
    // of 600 are 9000 ms.
    return truncated(double(*track.duration) * 1000 / movie.timing.timescale);
}

std::uint32_t mp4VideoLength(const Mp4Movie& movie)
{
    return trackLength(movie, *movie.video);
}

std::uint32_t mp4AudioLength(const Mp4Movie& movie)
{
    return trackLength(movie, *movie.audio);
}

/// Frames per second; the track must be timed.
double mp4VideoFrameRate(const Mp4Track& video)
{
    // An average over the media's duration: 300 samples in 10 seconds give 30, however unevenly
    // they are spaced.
    return video.samples.sampleCount / video.media.seconds();
}

/// Of the first sample entry.
void mp4VideoSize(const Mp4Track& video, int& width, int& height)
{
    width = video.entries.front().width;
    height = video.entries.front().height;
}

std::uint32_t mp4VideoTimescale(const Mp4Movie& movie)
{
    return movie.video->media.timescale;
}

std::uint32_t mp4AudioTimescale(const Mp4Movie& movie)
{
    return movie.audio->media.timescale;
}

/// The most frames that one sample of any of the track's descriptions holds.
int mp4AudioFramesPerSample(const Mp4Track& audio)
{
    // Dereferencing the result needs at least one entry.
    return std::ranges::max_element(audio.entries, {}, &SampleEntry::framesPerSample)
        ->framesPerSample;
}

// In bits per second: 160000 bytes over 10 seconds give 128000. The timing must be known, as its
// seconds are the divisor.
std::uint32_t bitrate(std::uint64_t bytes, const Mp4Timing& timing)
{
    return truncated(double(bytes) * 8 / timing.seconds());
}

/// Over the media's duration; the track must be timed.
std::uint32_t mp4AudioBitrate(const Mp4Track& audio)
{
    return bitrate(audio.samples.totalSize(), audio.media);
}

/// The bytes of all samples of both tracks.
std::uint64_t mp4MediaSize(const Mp4Movie& movie)
{
    // A missing track counts as 0. Only sample bytes are added up, not the boxes around them.
    return (movie.video ? movie.video->samples.totalSize() : 0)
           + (movie.audio ? movie.audio->samples.totalSize() : 0);
}

/// `size` over the movie's duration, which must be known.
std::uint32_t mp4AverageBitrate(const Mp4Movie& movie, std::uint64_t size)
{
    return bitrate(size, movie.timing);
}

const SampleEntry& currentEntry(const Mp4Track& track, const Cursor& cursor)
{
    // An index of 0 belongs to a cursor that was never set to a sample, as in an empty track. It
    // is raised to 1 and gives the first entry instead of wrapping below 0.
    return track.entries[std::max(1u, cursor.next.descriptionIndex) - 1];
}

// An entry without decoder information gives Error, with `info` left empty; without a track `info`
// is not touched.
Mp4Result decoderInfo(const std::optional<Mp4Track>& track, const Cursor& cursor, Bytes& info)
{
    if (!track)
        return Error;
    info = currentEntry(*track, cursor).decoderInfo;
    return info.empty() ? Error : Ok;
}

/// The decoding time of a sample, in milliseconds (rounded) and in the track's timescale.
bool mp4SampleTime(const Mp4Track& track, std::uint32_t sample, std::uint32_t& ms,
                   std::uint64_t& units)
{
    const auto time = track.samples.timeOf(sample);
    if (!time || track.media.timescale == 0)
        return false;
    units = *time;
    // Adding 0.5 rounds to the nearest millisecond: 2002 units at a timescale of 30000 are 66.73
    // ms and become 67.
    ms = truncated(double(*time) * 1000 / track.media.timescale + 0.5);
    return true;
}

/// The sample that is shown at `ms`: the last one for a time behind the end.
std::optional<std::uint32_t> mp4SampleAtTime(const Mp4Track& track, std::uint32_t ms)
{
    // The reverse conversion, rounded to the nearest unit: 67 ms at a timescale of 30000 become
    // 2010. It is widened first because 90000 units per second times 60000 ms already exceeds 32
    // bits.
    const std::uint64_t time = (std::uint64_t(track.media.timescale) * ms + 500) / 1000;
    return track.samples.sampleAt(time);
}

/// Fills in what the tables say about the cursor's sample.
bool describeSample(const Mp4Track& track, const Cursor& cursor, Mp4Sample& sample)
{
    if (!mp4SampleTime(track, cursor.next.sample, sample.timeMs, sample.time))
        return false;
    sample.size = cursor.next.size;
    sample.isKeyFrame = mp4IsSyncSample(track.samples, cursor.next.sample);
    // Taken from the description that this sample uses, so it can differ between samples of one
    // track.
    sample.frameCount = currentEntry(track, cursor).framesPerSample;
    return true;
}

/// Brings the input's cursor to the sample at `location`, which the input must hold whole.
Mp4Result moveToSample(Mp4Input& input, const SampleTable::Location& location)
{
    if (input.isFile()) {
        // Seeking behind the end succeeds, so an offset outside the file shows up in the
        // comparison below, where `available()` is 0.
        input.seek(location.offset);
        return input.available() >= location.size ? Ok : InvalidStream;
    }
    // Handed-over bytes are read forward only: a sample behind the cursor is gone.
    if (location.offset < input.position())
        return Error;
    // Counts the gap before the sample as well: at position 4800, a sample of 300 bytes at offset
    // 5000 needs 500 bytes. Testing this before the skip leaves the cursor alone, so the call can
    // be repeated.
    if (location.offset - input.position() + location.size > input.available())
        return NotEnoughData;
    // The bytes skipped here are dropped from the queue, including samples of the other track that
    // were not read yet.
    return mp4SkipBytes(input, location.offset - input.position()) == Mp4ReadStatus::Ok ? Ok
                                                                                        : Error;
}

// A file that ends too early is blamed on the stream, while a failing read is a plain Error.
Mp4Result sampleReadResult(Mp4ReadStatus status)
{
    switch (status) {
    case Mp4ReadStatus::Ok:
        return Ok;
    case Mp4ReadStatus::NotQueued:
        return NotEnoughData;
    case Mp4ReadStatus::Ended:
        return InvalidStream;
    case Mp4ReadStatus::Failed:
        return Error;
    }
    return Error;
}

/// Reads the cursor's current sample and leaves the cursor on it.
Mp4Result readCurrentSample(Mp4Input& input, const std::optional<Mp4Track>& track,
                            const Cursor& cursor, std::span<std::uint8_t> buffer, Mp4Sample& sample)
{
    if (!track)
        return Error;
    if (cursor.ended)
        return NoMoreFrames;

    const SampleTable::Location location = cursor.next;
    if (const Mp4Result result = moveToSample(input, location); result != Ok)
        return result;
    // Has to come before the buffer is checked, so that BufferTooSmall reports the size needed.
    // The bytes are still unread then, and a second call with a larger buffer succeeds even on
    // queued input.
    if (!describeSample(*track, cursor, sample))
        return Error;
    if (buffer.size() < location.size)
        return BufferTooSmall;
    return sampleReadResult(mp4ReadBytes(input, buffer.first(location.size)));
}

/// The headers must have been parsed.
Mp4Result mp4ReadVideoSample(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                             Mp4Sample& sample)
{
    return readCurrentSample(context.input, context.movie->video, context.video, buffer, sample);
}

Mp4Result mp4ReadAudioSample(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                             Mp4Sample& sample)
{
    return readCurrentSample(context.input, context.movie->audio, context.audio, buffer, sample);
}

/// The track must exist.
bool mp4AdvanceVideoSample(Mp4ReadContext& context)
{
    return advanceSample(*context.movie->video, context.video);
}

bool mp4AdvanceAudioSample(Mp4ReadContext& context)
{
    return advanceSample(*context.movie->audio, context.audio);
}

// Sets the cursor only and doesn't touch the input. The track must exist.
bool mp4SetVideoSample(Mp4ReadContext& context, std::uint32_t sample)
{
    return setSample(*context.movie->video, context.video, sample);
}

bool mp4SetAudioSample(Mp4ReadContext& context, std::uint32_t sample)
{
    return setSample(*context.movie->audio, context.audio, sample);
}

/// The sample to move a track to for `positionMs`.
std::optional<std::uint32_t> seekTarget(const Mp4Track& track, std::uint32_t positionMs,
                                        bool keyFramesOnly)
{
    std::optional<std::uint32_t> number = mp4SampleAtTime(track, positionMs);
    // The time is resolved first, and the search for a sync sample starts from the sample found.
    if (number && keyFramesOnly)
        number = mp4PreviousSyncSample(track.samples, *number);
    return number;
}

/// The time of the track's current sample.
std::optional<std::uint32_t> currentTime(const Mp4Track& track, const Cursor& cursor)
{
    Mp4Sample sample;
    // Gives the time at which the sample starts, which may differ from the time that was sought.
    if (!describeSample(track, cursor, sample))
        return std::nullopt;
    return sample.timeMs;
}

} // namespace

// Only opens the file. Its boxes are not looked at until the first call that needs them, so a file
// of another kind still gives Ok here.
Mp4Result mp4OpenRead(Mp4ReadContext& context, const QString& fileName)
{
    return context.input.open(fileName) ? Ok : CannotOpen;
}

Mp4Result mp4VideoDescription(Mp4ReadContext& context, Mp4VideoDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    const Mp4Movie& movie = *context.movie;
    if (!movie.video)
        return NoVideo;
    const Mp4Track& track = *movie.video;
    if (!isTimed(movie, track))
        return Error;

    // The assignment resets width and height to 0, so they have to be filled in after it.
    description = {.lengthMs = mp4VideoLength(movie),
                   .frameRate = mp4VideoFrameRate(track),
                   .type = mp4VideoType(track.entries),
                   .timescale = mp4VideoTimescale(movie)};
    mp4VideoSize(track, description.width, description.height);
    return Ok;
}

Mp4Result mp4AudioDescription(Mp4ReadContext& context, Mp4AudioDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    const Mp4Movie& movie = *context.movie;
    if (!movie.audio)
        return NoAudio;
    const Mp4Track& track = *movie.audio;
    if (!isTimed(movie, track))
        return Error;

    // The length comes from the track header, but the bitrate is taken over the media's duration.
    description = {.lengthMs = mp4AudioLength(movie),
                   .type = mp4AudioType(track.entries),
                   .framesPerSample = mp4AudioFramesPerSample(track),
                   .timescale = mp4AudioTimescale(movie),
                   .averageBitrate = mp4AudioBitrate(track)};
    return Ok;
}

Mp4Result mp4StreamDescription(Mp4ReadContext& context, Mp4StreamDescription& description)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    const Mp4Movie& movie = *context.movie;
    // One track is enough. The movie's own timing is needed here, as the bitrate is averaged over
    // it and not over a track's duration.
    if ((!movie.video && !movie.audio) || !movie.timing.isKnown())
        return Error;

    description.mediaSize = mp4MediaSize(movie);
    description.averageBitrate = mp4AverageBitrate(movie, description.mediaSize);
    return Ok;
}

Mp4Result mp4VideoDecoderInfo(Mp4ReadContext& context, Bytes& info)
{
    const Mp4Result result = mp4ParseHeaders(context);
    // The answer belongs to the cursor's sample and can change after a read or a seek, when the
    // next sample uses another description.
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
    // Stays 0 without a video track or without samples, which is reported as Error.
    index = context.video.next.descriptionIndex;
    return index != 0 ? Ok : Error;
}

Mp4Result mp4ReadVideoFrame(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                            Mp4Sample& sample)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    if (const Mp4Result result = mp4ReadVideoSample(context, buffer, sample); result != Ok)
        return result;
    // Advancing after a complete read means that any earlier result leaves the same sample to be
    // read again. If the next sample can't be located, this gives Error although the buffer has
    // been filled.
    return mp4AdvanceVideoSample(context) ? Ok : Error;
}

Mp4Result mp4ReadAudioFrames(Mp4ReadContext& context, std::span<std::uint8_t> buffer,
                             Mp4Sample& sample)
{
    if (const Mp4Result result = mp4ParseHeaders(context); result != Ok)
        return result;
    if (const Mp4Result result = mp4ReadAudioSample(context, buffer, sample); result != Ok)
        return result;
    return mp4AdvanceAudioSample(context) ? Ok : Error;
}

// Works on files only, and this is tested before anything is parsed. A failure does not undo
// earlier steps: the video may have moved already when the audio fails.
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

    // A track that the movie lacks reports 0.
    reached = {};
    if (movie.video) {
        const auto sample = seekTarget(*movie.video, positionMs, keyFramesOnly);
        if (!sample || !mp4SetVideoSample(context, *sample))
            return CannotSeek;
        const auto time = currentTime(*movie.video, context.video);
        if (!time)
            return CannotSeek;
        // Replaces the target for the audio too. Asked for 5000 ms with a key frame at 4000, the
        // video lands on 4000 and the audio is sought at 4000, so both go on together.
        reached.videoMs = positionMs = *time;
    }
    if (movie.audio) {
        // The audio is not held to sync samples, whatever the caller asked for; the option applies
        // to the video.
        const auto sample = seekTarget(*movie.audio, positionMs, false);
        if (!sample || !mp4SetAudioSample(context, *sample))
            return CannotSeek;
        const auto time = currentTime(*movie.audio, context.audio);
        if (!time)
            return CannotSeek;
        reached.audioMs = *time;
    }
    return Ok;
}

} // namespace tamlin
