#pragma once

#include "mediafilters/av/handles.h"
#include "mediagraph/filtergraph.h"
#include "mediagraph/movietoolbox.h"

namespace mediafilters {

/// Plays a movie through a graph of its own. Without a sound device it plays silently.
class MoviePlayer : public IMoviePlayer
{
public:
    /// False when nothing of the file can be played.
    bool open(const std::filesystem::path& path, platform::IVideoSurface* surface);

    void start() override;
    void stop() override;
    void setTime(MovieTime time) override;
    MovieTime time() const override;
    void setVolume(int volume) override;
    Status task() override;
    bool isDone() const override { return m_endTime.has_value(); }

private:
    bool renderStream(CBaseOutputPin& pin);

    FilterGraph m_graph;
    /// Set once the end is reached. The graph is back at its start then.
    std::optional<MovieTime> m_endTime;
};

} // namespace mediafilters
