#pragma once

#include "tamlin/graph/graphmodule.h"

namespace tamlin {

/// Puts renderers on the streams of a graph, and tells how that went.
class PlaybackRenderers
{
public:
    PlaybackRenderers(const GraphModuleContext& streams, const ILogger& logger);

    /// Sound that goes to the null renderer does not count.
    PerKind<bool> rendered() const { return m_rendered; }
    bool lacksSoundDevice() const { return m_lacksSoundDevice; }

private:
    bool renderAudio(mg::CBaseOutputPin& pin);
    bool tryAudioRenderer(mg::CBaseOutputPin& pin, const char* name, const Guid& classId);
    bool renderVideo(mg::CBaseOutputPin& pin);
    bool connectThroughConverter(mg::CBaseOutputPin& pin, mg::CBaseFilter& renderer);

    /// Logs a failure with `format`, whose last argument is the status.
    template<typename... Arguments>
    bool succeeds(mg::Status status, const char* format, const Arguments&... arguments) const
    {
        if (mg::failed(status))
            m_logger.log(kLogError, format, arguments..., std::uint32_t(status));
        return !mg::failed(status);
    }

    mg::FilterGraph& m_graph;
    const CDirectShowFilterManager& m_filterManager;
    const ILogger& m_logger;
    PerKind<bool> m_rendered;
    bool m_lacksSoundDevice = false;
};

} // namespace tamlin
