#pragma once

#include "mediafilters/av/muxer.h"
#include "mediagraph/basefilter.h"
#include "mediagraph/interfaces.h"

#include <array>

namespace mediafilters {

/// Writes the encoders' sound and video into one file.
///
/// A stream that runs ahead waits for the other one, so the file is interleaved without anything
/// piling up. The file is complete before the writer reports its end, and also after a stop.
class FileWriter : public CBaseFilter,
                   public IFileSinkFilter,
                   public IPropertyBag,
                   public IMediaSeeking
{
public:
    explicit FileWriter(const Guid& classId);

    Status SetFileName(const std::filesystem::path& file) override;
    Status Write(std::string_view name, const PropertyValue& value) override;

    std::uint32_t GetCapabilities() const override { return seeking::kCanGetCurrentPosition; }
    /// How far every stream has come, also beyond the stop position.
    std::optional<Time> GetCurrentPosition() const override { return m_position; }
    Status SetStopPosition(Time position) override;

    Status Pause() override;
    void Stop() override;

private:
    class StreamPin;

    struct Track
    {
        bool isOpen = false; ///< Connected, and not at its end.
        std::shared_ptr<const Coding> coding;
        int stream = -1;
        Time reached = 0;
    };

    Status beginFile();
    bool canHold(const MediaType& type) const;
    Status write(Track& track, const CodedPacket& coded, std::stop_token stop);
    Status endTrack(Track& track);

    bool knowsAllCodings() const;
    bool isDue(const Track& track, Time time) const;
    Status writeHeader();
    Status finishFile();
    Status keepFileUnlessFailed(Status status);
    void publishProgress();

    std::filesystem::path m_file;
    std::uint32_t m_freeSpace = 0;
    std::atomic<Time> m_stopPosition = 0;
    std::atomic<Time> m_position = 0;

    std::mutex m_mutex;
    std::condition_variable_any m_progressed;
    std::unique_ptr<Muxer> m_muxer;
    std::array<Track, 2> m_tracks;
    std::optional<Time> m_origin; ///< Known once the header is written.
};

} // namespace mediafilters
