#pragma once

#include "tamlin/containers/mp4media/mp4mediabase.h"
#include "tamlin/process/contentdescription.h"

#include <memory>

namespace tamlin {

/// The writing half of MP4_Mux: maps a content description and its units to a file's tracks.
class Mp4Composer
{
public:
    /// `content` outlives the composer.
    explicit Mp4Composer(ContentDescription& content);

    bool open(const QString& path);
    void writeAudio(ByteView unit, int frameCount);
    void writeVideo(ByteView unit, std::uint32_t time, bool isKeyFrame);
    void finish();

private:
    /// Gives the file the properties of the content's tracks.
    bool setupTracks();
    bool setUpAudio();
    bool setUpVideo();
    /// Takes the encoder's decoder information out of the first unit, and returns the rest.
    ByteView handleCustomData(ByteView unit);

    ContentDescription& m_content;
    Mp4WriteContext m_file;
    std::unique_ptr<CMP4MediaBase> m_adapter;
    double m_ticksPerAudioFrame = 0;
    bool m_decoderInfoPending = true;
    std::uint32_t m_lastVideoTime = 0;
};

} // namespace tamlin
