/*
 * Muxes coded video and sound into one file, holding back whichever stream runs ahead. Each pin
 * passes its packets to write(), which waits under m_mutex until the packet is due; the first one
 * through writes the header, and the last open track to end finishes the file. During a run, a
 * null m_muxer means that the file is finished or given up, and a waiting write then returns
 * kFalse. SetFileName has to come before the pins connect, because their type check asks the
 * muxer.
 */
#include "mediafilters/filters/filewriter.h"

#include <algorithm>
#include <utility>

namespace mediafilters {
namespace {

/// How far one stream may run ahead of the other. The muxer sorts out up to ten seconds.
constexpr Time kLongestLead = 4 * kSecond;

} // namespace

class FileWriter::StreamPin : public CBaseInputPin
{
public:
    StreamPin(FileWriter& owner, Track& track, std::string name, const Guid& majorType)
        : CBaseInputPin(owner, std::move(name))
        , m_owner(owner)
        , m_track(track)
        , m_majorType(majorType)
    {}

    Status CheckMediaType(const MediaType& type) const override
    {
        return type.majorType == m_majorType && m_owner.canHold(type) ? kOk : kTypeNotAccepted;
    }

    bool acceptsAttachments() const override { return true; }

private:
    Status process(const SamplePtr& sample, std::stop_token stop) override
    {
        const auto* coded = attachmentOf<CodedPacket>(*sample);
        return coded && coded->coding ? m_owner.write(m_track, *coded, stop) : kInvalidMediaType;
    }

    Status finish(std::stop_token) override { return m_owner.endTrack(m_track); }

    FileWriter& m_owner;
    Track& m_track;
    Guid m_majorType;
};

FileWriter::FileWriter(const Guid& classId)
    : CBaseFilter(classId, FilterRole::Renderer)
{
    // beginFile pairs inputPins()[i] with m_tracks[i], so the pins are added in the order of the
    // tracks.
    addPin<StreamPin>(*this, m_tracks[0], "Video", majortypes::kVideo);
    addPin<StreamPin>(*this, m_tracks[1], "Audio", majortypes::kAudio);
}

Status FileWriter::SetFileName(const std::filesystem::path& file)
{
    if (state() != State::Stopped)
        return kNotStopped;
    std::error_code error;
    // Absolute, since beginFile may open the same path again for a later run, under another
    // working directory.
    m_file = std::filesystem::absolute(file, error);
    m_muxer.reset();
    return Muxer::create(m_file, m_muxer);
}

Status FileWriter::Write(std::string_view name, const PropertyValue& value)
{
    if (name != "FreeAtomSize" || !std::holds_alternative<std::uint32_t>(value))
        return kInvalidArgument;
    m_freeSpace = std::get<std::uint32_t>(value);
    return kOk;
}

Status FileWriter::SetStopPosition(Time position)
{
    m_stopPosition = position;
    return kOk;
}

Status FileWriter::Pause()
{
    const Status begun = state() == State::Stopped ? beginFile() : kOk;
    const Status paused = CBaseFilter::Pause();
    return failed(begun) ? begun : paused;
}

void FileWriter::Stop()
{
    CBaseFilter::Stop();
    // Locked after the base class's stop, since a write that is still waiting needs m_mutex to
    // return.
    const std::lock_guard lock(m_mutex);
    if (m_muxer && m_origin) {
        if (const Status status = finishFile(); failed(status))
            reportError(status);
    }
    m_position = 0;
}

Status FileWriter::beginFile()
{
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        m_tracks[i] = {};
        m_tracks[i].isOpen = inputPins()[i]->ConnectedTo() != nullptr;
    }
    m_origin.reset();
    return m_muxer ? kOk : Muxer::create(m_file, m_muxer);
}

bool FileWriter::canHold(const MediaType& type) const
{
    const auto* coding = attachmentOf<Coding>(type);
    return coding && m_muxer && m_muxer->canHold(coding->parameters->codec_id);
}

Status FileWriter::write(Track& track, const CodedPacket& coded, std::stop_token stop)
{
    const AVPacket& packet = *coded.packet;
    std::unique_lock lock(m_mutex);
    track.coding = coded.coding;
    // Set before the wait, so that the other stream sees this one move on. If both stood at 1 s
    // and brought packets at 6 s and 7 s, each would otherwise wait for the other for good.
    track.reached = packet.pts;
    publishProgress();

    m_progressed.wait(lock, stop, [&] { return !m_muxer || isDue(track, packet.pts); });
    if (!m_muxer || stop.stop_requested())
        return kFalse;

    Status status = m_origin ? kOk : writeHeader();
    // Counted from the origin, and 0 means no limit: with an origin of 2 s and a stop position of
    // 5 s, a packet at 7 s is left out. It still moves `reached`, so the other stream is not held
    // up.
    const bool isCropped = m_stopPosition > 0 && packet.pts - *m_origin >= m_stopPosition;
    if (status == kOk && !isCropped)
        status = m_muxer->write(track.stream, packet, *m_origin);
    track.reached = packet.pts + packet.duration;
    return keepFileUnlessFailed(status);
}

Status FileWriter::endTrack(Track& track)
{
    const std::lock_guard lock(m_mutex);
    track.isOpen = false;
    publishProgress();
    if (!m_muxer || std::ranges::any_of(m_tracks, &Track::isOpen))
        return kOk;

    // Without a header, not one sample has come.
    const Status status = m_origin ? finishFile() : kInvalidFileFormat;
    if (status == kOk)
        reportCompletion();
    return status;
}

bool FileWriter::knowsAllCodings() const
{
    // The header needs the coding of each stream, so the first packet waits for the other open
    // track's; a track that ended without one is passed over.
    return std::ranges::all_of(m_tracks, [](const Track& t) { return !t.isOpen || t.coding; });
}

bool FileWriter::isDue(const Track& track, Time time) const
{
    // With the other track at 10 s, a packet at 14 s is due and one at 14.5 s waits.
    return knowsAllCodings() && std::ranges::all_of(m_tracks, [&](const Track& other) {
               return &other == &track || !other.isOpen || time <= other.reached + kLongestLead;
           });
}

Status FileWriter::writeHeader()
{
    for (Track& track : m_tracks) {
        if (track.coding) {
            track.stream = m_muxer->addStream(*track.coding);
            m_origin = std::min(m_origin.value_or(track.coding->origin), track.coding->origin);
        }
    }
    return m_muxer->start(m_freeSpace);
}

Status FileWriter::finishFile()
{
    return std::exchange(m_muxer, nullptr)->finish();
}

Status FileWriter::keepFileUnlessFailed(Status status)
{
    if (failed(status)) {
        // Gives the file up and wakes the other stream, which finds no muxer and leaves its wait.
        m_muxer.reset();
        m_progressed.notify_all();
    }
    return status;
}

void FileWriter::publishProgress()
{
    std::optional<Time> slowestOpen;
    Time furthest = 0;
    for (const Track& track : m_tracks) {
        furthest = std::max(furthest, track.reached);
        if (track.isOpen)
            slowestOpen = std::min(slowestOpen.value_or(track.reached), track.reached);
    }
    // Follows the slowest open track, or the furthest once all have ended: open tracks at 7 s and
    // 9 s with an origin of 2 s give 5 s.
    m_position = std::max(m_position.load(), slowestOpen.value_or(furthest) - m_origin.value_or(0));
    m_progressed.notify_all();
}

} // namespace mediafilters
