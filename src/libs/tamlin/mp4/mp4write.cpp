/*
 * Composes one output file in either of two layouts. Without the direct flag, samples gather in a
 * temporary file, and finishing writes the file type, the movie box and then the copied media.
 * With it, samples go straight into the output behind a provisional media header, and finishing
 * appends the movie box and goes back to fill in the size. Both layouts rest on mediaBytes, the
 * running count of media payload that gives sample offsets and the media box's size. A context is
 * opened, given its flags and track properties, fed with samples and then finished.
 */
#include "tamlin/mp4/mp4write.h"

#include "tamlin/bitstream/filebytes.h"
#include "tamlin/mp4/box.h"
#include "tamlin/mp4/moviewriter.h"

namespace tamlin {
namespace {

using enum Mp4Result;

constexpr qsizetype kLongestTemporaryStem = 255;
// The audio sample entry holds the timescale in 16 bits, so a larger one could not be written
// there.
constexpr std::uint32_t kHighestAudioTimescale = 65535;

bool isDirect(const Mp4WriteContext& context)
{
    return context.flags & mp4flag::kDirect;
}

void removeTemporary(Mp4WriteContext& context)
{
    // QFile::remove closes the file as well, so a later call, such as the destructor's after
    // finishing, finds it closed and does nothing.
    if (context.temporary.isOpen())
        context.temporary.remove();
}

// The size counts the header's own eight bytes. Direct mode first passes 0 as a placeholder, which
// finishBehindMedia overwrites in place.
bool writeMediaHeader(QFile& output, std::uint64_t size)
{
    return writeAll(output, ByteWriter().u32(size).text("mdat").bytes());
}

// Does its work once, and only in direct mode; otherwise it just reports success. The file type
// box is fixed from then on, so the movie's types and file type choices must not change
// afterwards: finishBehindMedia works out that box's size again to find the media header.
bool mp4WriteLeadingBoxes(Mp4WriteContext& context)
{
    if (!isDirect(context) || std::exchange(context.leadingBoxesWritten, true))
        return true;
    return writeAll(context.output, mp4WriteFileType(context.movie))
           && writeMediaHeader(context.output, 0);
}

// Holds the leading boxes back until each kind of stream announced at opening has its timescale.
// With video and audio announced, the first properties set return Ok with nothing written, and the
// second set starts the file.
Mp4Result beginWhenSetUp(Mp4WriteContext& context)
{
    const ComposedMovie& movie = context.movie;
    const bool waiting = ((movie.types & mp4type::kAnyVideo) && movie.video.timescale == 0)
                         || ((movie.types & mp4type::kAnyAudio) && movie.audio.timescale == 0);
    return waiting || mp4WriteLeadingBoxes(context) ? Ok : Error;
}

/// Writes a sample's bytes behind the media data written so far.
Mp4Result writeSampleData(Mp4WriteContext& context, const ComposedTrack& track, ByteView bytes)
{
    // This refusal and the next leave `failed` unset: nothing has been written yet, so composing
    // can go on.
    if (track.timescale == 0)
        return TimescaleNotSet;
    if (bytes.empty())
        return Error;

    QFile& file = isDirect(context) ? context.output : context.temporary;
    // The media box states its size in 32 bits, header included, so the limit is tested before a
    // byte is written. With 4294967000 bytes of media, a sample of 287 bytes still fits and one of
    // 288 does not.
    if (kBoxHeaderSize + context.mediaBytes + bytes.size() > UINT32_MAX
        || !mp4WriteLeadingBoxes(context) || !writeAll(file, bytes)) {
        // A write that broke off may have left bytes that mediaBytes does not count, which would
        // shift the offsets of later samples.
        context.failed = true;
        return Error;
    }
    return Ok;
}

/// In the mode of tables kept on disk, the tables are flushed every so many samples of a track.
Mp4Result flushWhenDue(Mp4WriteContext& context, ComposedTrack& track)
{
    // Without kLongClip the counter is not even advanced. With it, a track's 20000th sample calls
    // the flush, whose error while the output is open marks the file as failed.
    if (!(context.flags & mp4flag::kLongClip) || ++track.samplesSinceFlush < kSamplesPerFlush)
        return Ok;
    track.samplesSinceFlush = 0;
    const Mp4Result result = mp4FlushSampleTables(context);
    if (result != Ok)
        context.failed = true;
    return result;
}

/// The offset of a sample that was just written, which the media data now ends behind.
std::uint32_t takeMediaOffset(Mp4WriteContext& context, std::size_t size)
{
    // Offsets count from the start of the media payload: samples of 100 and 50 bytes get 0 and
    // 100, and leave mediaBytes at 150. The cast loses nothing, because writeSampleData has
    // already kept the total within 32 bits; call this only after it succeeded.
    return std::uint32_t(std::exchange(context.mediaBytes, context.mediaBytes + size));
}

bool finishBehindMedia(Mp4WriteContext& context, std::size_t reservedSize)
{
    const std::uint64_t fileTypeSize = mp4FileTypeSize(context.movie);
    const auto movie = mp4WriteMovie(context.movie, fileTypeSize + kBoxHeaderSize, reservedSize);
    // A file without samples may not have its leading boxes yet, and the seek needs a header to
    // land on. The movie box must go out before the seek, while the write position is still the
    // end of the media data.
    return movie && mp4WriteLeadingBoxes(context) && writeAll(context.output, *movie)
           && context.output.seek(qint64(fileTypeSize))
           && writeMediaHeader(context.output, kBoxHeaderSize + context.mediaBytes);
}

bool mp4CopyMediaData(Mp4WriteContext& context)
{
    return writeMediaHeader(context.output, kBoxHeaderSize + context.mediaBytes)
           && context.temporary.flush()
           && copyRange(context.temporary, 0, qint64(context.mediaBytes), context.output);
}

// Sample positions depend on the length of the movie box that records them, so its size is
// computed before it is written. With a file type of 24 bytes and a movie of 1000, the media
// payload starts at 24 + 1000 + 8 = 1032.
bool finishBeforeMedia(Mp4WriteContext& context, std::size_t reservedSize)
{
    const Bytes fileType = mp4WriteFileType(context.movie);
    const std::uint64_t mediaPosition =
        fileType.size() + mp4MovieSize(context.movie, reservedSize) + kBoxHeaderSize;
    const auto movie = mp4WriteMovie(context.movie, mediaPosition, reservedSize);
    return movie && writeAll(context.output, fileType) && writeAll(context.output, *movie)
           && mp4CopyMediaData(context);
}

} // namespace

// Only the temporary file is deleted here; an unfinished output stays on disk as far as it was
// written.
Mp4WriteContext::~Mp4WriteContext()
{
    removeTemporary(*this);
}

Mp4Result mp4OpenWrite(Mp4WriteContext& context, const QString& fileName, Mp4TypeFlags types)
{
    if (fileName.isEmpty())
        return CannotOpen;

    context.output.setFileName(fileName);
    context.temporary.setFileName(fileName.left(kLongestTemporaryStem) + QLatin1String(".tmp"));
    // WriteOnly by itself empties an existing output, but ReadWrite keeps old content, so the
    // temporary file needs Truncate.
    if (!context.output.open(QIODevice::WriteOnly)
        || !context.temporary.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        context.output.close();
        return OutOfMemory;
    }
    context.movie.types = types;
    context.movie.chooses3gp = types & (mp4type::kQcelp | mp4type::kEvrc);
    return Ok;
}

// Replaces all flags set before. It has to follow mp4OpenWrite, which creates the temporary file
// that direct mode deletes, and to precede the first sample, whose bytes would go with that file.
// After kLongClip is refused the flag stays set, and finishing then ends in FinishFailed.
Mp4Result mp4SetComposerFlags(Mp4WriteContext& context, std::uint32_t flags)
{
    context.flags = flags;
    if (isDirect(context))
        removeTemporary(context);
    if (flags & mp4flag::kLongClip)
        return Error;
    context.movie.chooses3gp = flags & mp4flag::k3gpFileType;
    context.movie.choosesMp4 = flags & mp4flag::kMp4FileType;
    return Ok;
}

Mp4Result mp4SetVideoProperties(Mp4WriteContext& context, const Mp4VideoProperties& properties)
{
    if (properties.timescale == 0)
        return Error;
    context.movie.videoProperties = properties;
    context.movie.video.timescale = properties.timescale;
    return beginWhenSetUp(context);
}

Mp4Result mp4SetAudioProperties(Mp4WriteContext& context, const Mp4AudioProperties& properties)
{
    const Mp4TypeFlags types = context.movie.types;
    const bool isAmr = types & mp4type::kAnyAmr;
    // Speech entries store the frames per sample and AMR entries the mode set too, so zero is
    // refused for them, while MPEG-4 audio needs only its timescale.
    const bool isSpeech = isAmr || (types & (mp4type::kQcelp | mp4type::kEvrc));
    if (properties.timescale == 0 || properties.timescale > kHighestAudioTimescale
        || (isSpeech && properties.framesPerSample == 0) || (isAmr && properties.modeSet == 0)) {
        return Error;
    }
    context.movie.audioProperties = properties;
    context.movie.audio.timescale = properties.timescale;
    return beginWhenSetUp(context);
}

void mp4SetVideoDecoderInfo(Mp4WriteContext& context, ByteView info)
{
    context.movie.video.decoderInfo.assign(info.begin(), info.end());
}

void mp4SetAudioDecoderInfo(Mp4WriteContext& context, ByteView info)
{
    context.movie.audio.decoderInfo.assign(info.begin(), info.end());
}

Mp4Result mp4WriteVideoFrame(Mp4WriteContext& context, ByteView frame, std::uint32_t duration,
                             bool isKeyFrame)
{
    if (const Mp4Result result = writeSampleData(context, context.movie.video, frame);
        result != Ok) {
        return result;
    }
    // The sample enters the table only after its bytes are in the file, so the table never points
    // at media that was not written.
    mp4AddVideoSample(context.movie.video, takeMediaOffset(context, frame.size()),
                      std::uint32_t(frame.size()), duration, isKeyFrame);
    return flushWhenDue(context, context.movie.video);
}

Mp4Result mp4WriteAudioFrames(Mp4WriteContext& context, ByteView frames, std::uint32_t duration)
{
    if (const Mp4Result result = writeSampleData(context, context.movie.audio, frames);
        result != Ok) {
        return result;
    }
    mp4AddAudioSample(context.movie.audio, takeMediaOffset(context, frames.size()),
                      std::uint32_t(frames.size()), duration);
    return flushWhenDue(context, context.movie.audio);
}

Mp4Result mp4FlushSampleTables(Mp4WriteContext& context)
{
    return context.output.isOpen() ? Error : Ok;
}

Mp4Result mp4FinishWrite(Mp4WriteContext& context, std::size_t reservedSize)
{
    if (!context.output.isOpen())
        return Error;

    const auto finish = isDirect(context) ? finishBehindMedia : finishBeforeMedia;
    // The flush is part of the result because closing a QFile reports nothing. The temporary file
    // is removed only afterwards, since finishBeforeMedia copies from it. Both files end up closed
    // even on failure, so a second call returns Error.
    const bool finished = !context.failed && !(context.flags & mp4flag::kLongClip)
                          && finish(context, reservedSize) && context.output.flush();
    removeTemporary(context);
    context.output.close();
    return finished ? Ok : FinishFailed;
}

} // namespace tamlin
