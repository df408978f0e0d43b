#pragma once

#include "mediafilters/av/scaler.h"
#include "mediafilters/filters/renderer.h"
#include "mediagraph/interfaces.h"
#include "platform/videosurface.h"

namespace mediafilters {

/// Hands each picture to a video surface when its time has come. It makes no window.
///
/// The first picture is shown at once, so that a seek during a pause is seen.
class VideoRenderer : public Renderer, public IVideoWindow
{
public:
    explicit VideoRenderer(const Guid& classId);

    void put_Owner(platform::IVideoSurface* surface) override;

private:
    bool accepts(const MediaType& type) const override;
    Status startStreaming() override;
    Status render(const SamplePtr& sample, std::stop_token stop) override;

    Time now() const;
    bool isTooLate(Time start) const;
    void present(const platform::VideoFrame& frame);

    std::mutex m_surfaceMutex;
    platform::IVideoSurface* m_surface = nullptr;
    Scaler m_scaler;
    std::optional<Time> m_lastShownAt;
};

} // namespace mediafilters
