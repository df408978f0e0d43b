#pragma once

#include "tamlin/containers/mp4media/mp4mediabase.h"
#include "tamlin/containers/muxmodule.h"

#include <memory>

namespace tamlin {

/// The reading half of MP4_Mux: maps a file's tracks to a content description and to units.
class Mp4Parser
{
public:
    /// Both outlive the parser.
    Mp4Parser(ContentDescription& content, const ILogger& logger);

    /// Fills the content. A stream that cannot be used is logged and left out; false without any.
    bool open(const QString& path);
    bool seek(std::uint32_t milliseconds);
    /// Sets `ended` when the track has no more.
    MuxModule::AudioUnit readAudio(std::span<std::uint8_t> buffer, bool& ended);
    /// Nothing at the end.
    std::optional<MuxModule::VideoUnit> readVideo(std::span<std::uint8_t> buffer);

private:
    bool describeAudio();
    bool describeAac(const Bytes& decoderInfo);
    bool describeAmr(Mp4TypeFlags type, const Bytes& decoderInfo);
    Bytes plainAacCustomData(const Bytes& decoderInfo) const;
    Bytes enhancedAacCustomData(const Bytes& decoderInfo);
    bool describeVideo();
    void chooseAdapter(Mp4TypeFlags type);
    void describeContainer();
    void rewindTracks();
    /// Logs why a stream is not used, and returns false.
    bool refuse(std::string_view reason) const;

    ContentDescription& m_content;
    const ILogger& m_logger;
    QString m_path;
    Mp4ReadContext m_file;
    std::unique_ptr<CMP4MediaBase> m_adapter;
    std::uint32_t m_lastVideoTime = 0;
};

} // namespace tamlin
