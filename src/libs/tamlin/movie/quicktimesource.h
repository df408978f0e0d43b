/*
 * The source's state follows one order: initialise fills it, produce and setChanged use the
 * streams, and deinitialise clears it for another opening.
 */
#pragma once

#include "tamlin/movie/moviestreams.h"
#include "tamlin/movie/quicktimecontext.h"

namespace tamlin {

/// Opens a QuickTime movie. By the process type it only describes it, hands it to the QuickTime
/// destination for playback, or decodes it into chunks.
class QuickTimeSource : public Module
{
public:
    static constexpr char16_t kName[] = u"QuicktimeSource";

    QuickTimeSource(mediagraph::IMovieToolbox& toolbox, ParameterSet* parameters,
                    ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;
    Chunk* produce(Chunk* chunk) override;
    void setChanged(ParameterSet* control) override;

private:
    void openMovie(const mcuIO& io);
    void selectTracks();
    void considerTrack(MediaKind kind, std::size_t index);
    const mediagraph::MovieTrack& track(MediaKind kind) const;

    void describeAudio();
    void describeVideo();
    void addInputInformation();

    void handOver();
    void prepareDecoding();
    void prepareAudio();
    void prepareVideo();
    FourCC choosePixelFormat();
    // Either pointer is null when that kind has no stream, and both are outside of decoding.
    PerKind<MovieStream*> streams() const { return {m_audio.get(), m_video.get()}; }

    mediagraph::IMovieToolbox& m_toolbox;
    int m_processType;
    bool m_isOpen = false;
    // Empty again once initialise succeeds.
    std::shared_ptr<mediagraph::IMovie> m_movie;
    // Indexes into the movie's tracks(); empty where no track was selected.
    PerKind<std::optional<std::size_t>> m_tracks;
    std::unique_ptr<MovieAudioStream> m_audio;
    std::unique_ptr<MovieVideoStream> m_video;
    QuickTimeContext m_context;
    // Declared last, so it is destroyed before the streams that setChanged uses.
    Observation m_controlObservation;
};

} // namespace tamlin
