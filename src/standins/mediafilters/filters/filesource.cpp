#include "mediafilters/filters/filesource.h"

#include "mediafilters/av/packetreader.h"
#include "mediafilters/filters/midistream.h"

#include <fstream>
#include <utility>

namespace mediafilters {
namespace {

/// More than any filter downstream keeps queued.
constexpr std::size_t kPacketsInFlight = 64;
/// Far more than any song holds.
constexpr std::uintmax_t kLargestMidiFile = 16 << 20;
constexpr std::size_t kMidiSignatureSize = 12;

std::vector<std::uint8_t> readStart(const std::filesystem::path& file, std::size_t most)
{
    std::ifstream opened(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(most);
    opened.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(most));
    bytes.resize(opened ? most : std::size_t(std::max<std::streamsize>(opened.gcount(), 0)));
    return bytes;
}

/// Whether `file` is a regular file that starts as a MIDI file does. Other files are left to the
/// media file reader, which has the last word on them.
bool isMidiFile(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error)
           && looksLikeMidiFile(readStart(file, kMidiSignatureSize));
}

Status readMidiSong(const std::filesystem::path& file, std::shared_ptr<const MidiSong>& song)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return kNotFound;
    if (size > kLargestMidiFile)
        return kInvalidFileFormat;

    auto read = std::make_shared<MidiSong>();
    const Status status = readMidiFile(readStart(file, std::size_t(size)), *read);
    if (status == kOk)
        song = std::move(read);
    return status;
}

} // namespace

class FileSource::StreamPin : public CSourceStream
{
public:
    StreamPin(FileSource& owner, MediaType type, std::optional<Time> duration, PacketReader reader)
        : CSourceStream(owner, type.majorType == majortypes::kAudio ? "Audio" : "Video")
        , m_owner(owner)
        , m_type(std::move(type))
        , m_duration(duration)
        , m_reader(std::move(reader))
    {}

    std::vector<MediaType> EnumMediaTypes() const override { return {m_type}; }
    std::optional<Time> GetDuration() const override { return m_duration; }

private:
    Status DecideBufferSize(CMemAllocator& allocator) override
    {
        return allocator.SetProperties({.count = kPacketsInFlight});
    }

    Status OnThreadStartPlay(std::stop_token stop) override
    {
        connectedInput()->NewSegment(m_owner.m_position);
        return m_reader.seek(m_owner.m_position, [stop] { return stop.stop_requested(); });
    }

    Status FillBuffer(CMediaSample& sample, std::stop_token) override
    {
        auto coded = std::make_shared<CodedPacket>();
        const Status status = m_reader.read(*coded->packet);
        sample.attachment = std::move(coded);
        return status;
    }

    FileSource& m_owner;
    MediaType m_type;
    std::optional<Time> m_duration;
    PacketReader m_reader;
};

FileSource::FileSource(const Guid& classId)
    : CSource(classId)
{}

Status FileSource::Load(const std::filesystem::path& file, const CancelCheck& isCancelled)
{
    if (!outputPins().empty())
        return kUnexpected;

    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    if (isMidiFile(path))
        return loadMidi(path, isCancelled);

    std::unique_ptr<MediaFile> opened;
    if (const Status status = MediaFile::open(path, isCancelled, opened); status != kOk)
        return status;

    // The first pin takes the open file over; the second opens it again once it streams.
    const MediaFile& media = *opened;
    for (const AVMediaType kind : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        if (AVStream* stream = media.mainStream(kind)) {
            PacketReader reader(path, stream->index, std::exchange(opened, nullptr));
            addPin<StreamPin>(*this, media.mediaType(*stream), media.duration(*stream),
                              std::move(reader));
        }
    }
    return kOk;
}

Status FileSource::loadMidi(const std::filesystem::path& file, const CancelCheck& isCancelled)
{
    std::shared_ptr<const MidiSong> song;
    if (const Status status = readMidiSong(file, song); status != kOk)
        return status;
    if (isCancelled && isCancelled())
        return kAborted;
    addPin<MidiStream>(*this, m_position, std::move(song));
    return kOk;
}

std::uint32_t FileSource::GetCapabilities() const
{
    return seeking::kSource | seeking::kCanSeekAbsolute | seeking::kCanGetDuration;
}

std::optional<Time> FileSource::GetDuration() const
{
    std::optional<Time> longest;
    for (const CBaseOutputPin* pin : outputPins())
        longest = std::max(longest, pin->GetDuration());
    return longest;
}

Status FileSource::SetPositions(Time position)
{
    restartStreams([&] { m_position = position; });
    return kOk;
}

} // namespace mediafilters
