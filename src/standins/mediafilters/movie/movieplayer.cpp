/*
 * Plays a file through a filter graph with one source and, for each of its output pins, a decoder
 * and a renderer. open builds the graph; after start the caller polls task, which turns graph
 * events into the end of playback or a failure. The end time is kept in m_endTime until start or
 * setTime clears it.
 */
#include "mediafilters/movie/movieplayer.h"

#include "mediafilters/filters/audiodecoder.h"
#include "mediafilters/filters/filesource.h"
#include "mediafilters/filters/soundrenderer.h"
#include "mediafilters/filters/videodecoder.h"
#include "mediafilters/filters/videorenderer.h"
#include "mediafilters/movie/movietime.h"

#include <cmath>

namespace mediafilters {
namespace {

FilterPtr createDecoder(bool forVideo)
{
    if (forVideo)
        return std::make_shared<VideoDecoder>(classes::kVideoDecoder);
    return std::make_shared<AudioDecoder>(classes::kAudioDecoder);
}

FilterPtr createRenderer(bool forVideo)
{
    if (forVideo)
        return std::make_shared<VideoRenderer>(classes::kVideoRenderer);
    FilterPtr renderer;
    // Without a usable sound device a silent renderer takes the place, so the sound branch can
    // still be connected.
    if (SoundRenderer::create(classes::kSoundRenderer, renderer) != kOk)
        renderer = std::make_shared<SilentRenderer>();
    return renderer;
}

} // namespace

bool MoviePlayer::open(const std::filesystem::path& path, platform::IVideoSurface* surface)
{
    const auto source = std::make_shared<FileSource>(classes::kFileSource);
    if (source->Load(path, {}) != kOk)
        return false;
    m_graph.AddFilter(source, "Source");

    bool rendersAny = false;
    for (CBaseOutputPin* pin : source->outputPins())
        rendersAny = renderStream(*pin) || rendersAny;
    m_graph.put_Owner(surface);
    return rendersAny;
}

bool MoviePlayer::renderStream(CBaseOutputPin& pin)
{
    // Relies on the pin offering at least one media type, and the first decides which branch is
    // built.
    const bool isVideo = pin.EnumMediaTypes().front().majorType == majortypes::kVideo;
    const FilterPtr decoder = createDecoder(isVideo);
    m_graph.AddFilter(decoder, "Decoder");
    if (pin.Connect(*decoder->inputPins().front()) != kOk)
        return false;

    const FilterPtr renderer = createRenderer(isVideo);
    m_graph.AddFilter(renderer, "Renderer");
    return decoder->outputPins().front()->Connect(*renderer->inputPins().front()) == kOk;
}

void MoviePlayer::start()
{
    m_endTime.reset();
    m_graph.Run();
}

void MoviePlayer::stop()
{
    // Pausing keeps the position, so start can go on from there.
    if (m_graph.GetState() == State::Running)
        m_graph.Pause();
}

void MoviePlayer::setTime(MovieTime time)
{
    m_endTime.reset();
    m_graph.SetPositions(fromMovieTime(std::max<MovieTime>(time, 0)));
}

MovieTime MoviePlayer::time() const
{
    return m_endTime.value_or(toMovieTime(m_graph.GetCurrentPosition()));
}

void MoviePlayer::setVolume(int volume)
{
    const double gain = double(volume) / kFullVolume;
    // Volume is in hundredths of a decibel: half of full volume gives 2000 * log10(0.5), about
    // -602. Zero and below are handled apart because they have no finite logarithm.
    m_graph.put_Volume(volume <= 0 ? IBasicAudio::kSilence : int(2000 * std::log10(gain)));
}

Status MoviePlayer::task()
{
    while (const auto event = m_graph.events().GetEvent({})) {
        // Other events are taken off the queue and dropped.
        if (event->code != EventCode::Complete && event->code != EventCode::ErrorAbort)
            continue;
        // Has to be read before Stop, which puts the graph back at its start.
        if (event->code == EventCode::Complete)
            m_endTime = time();
        m_graph.Stop();
        // An abort does not set m_endTime, and so ends in kFailed.
        return isDone() ? kOk : kFailed;
    }
    return kOk;
}

} // namespace mediafilters
