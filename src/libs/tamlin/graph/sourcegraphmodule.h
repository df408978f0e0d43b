#pragma once

#include "tamlin/graph/graphmodule.h"

namespace tamlin {

/// Opens a file with a source filter and builds the graph that decodes it. The decoded streams
/// stay in the graph, for the next module to take over.
class SourceGraphModule : public GraphModule
{
public:
    static constexpr char16_t kName[] = u"SourceGraphModule";

    SourceGraphModule(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;

private:
    enum class StreamState { Wanted, Seen, Rendered };

    bool describeWithoutGraph(const std::string& path);

    mg::CBaseFilter* loadManualSource(const std::string& path, FourCC dataType);
    mg::CBaseFilter& loadAutomaticSource(const std::string& path);
    [[noreturn]] void failToLoad(mg::Status status) const;

    void render(mg::CBaseFilter& source);
    bool renderPins(mg::CBaseFilter& filter, const std::string& indent);
    bool takeAsStreamEnd(mg::CBaseOutputPin& pin);
    bool tryDecoder(mg::CBaseOutputPin& pin,
                    const CDirectShowFilterManager::DecoderCandidate& candidate,
                    const std::string& indent);

    void describeDecodedContent();

    /// The decoders in the order in which they were kept, and then the source.
    std::vector<mg::CBaseFilter*> m_keptFilters;
    PerKind<StreamState> m_streamStates;
};

} // namespace tamlin
