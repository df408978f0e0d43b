#pragma once

#include "tamlin/graph/graphmodule.h"
#include "tamlin/graph/graphmodulecontrol.h"

namespace tamlin {

class GraphConnector;
class GraphSource;

/// Crosses the border between a graph and the engine's chunk streams: it either ends a graph in
/// PCM and RGB24 chunks, or starts a new graph from such chunks.
class GraphConnectorModule : public GraphModule
{
public:
    static constexpr char16_t kName[] = u"GraphConnectorModule";

    explicit GraphConnectorModule(ParameterSet* parameters);
    ~GraphConnectorModule() override;

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;
    void setChunkPool(ChunkPool* pool) override;

private:
    void leadOutOfGraph();
    GraphConnector& sink();
    void takeAudio();
    void takeVideo();
    void discard(MediaKind kind);
    [[noreturn]] void failToConnect(MediaKind kind, const char* message) const;

    void leadIntoGraph();
    void push(MediaKind kind);

    std::shared_ptr<GraphConnector> m_sink;
    std::shared_ptr<GraphSource> m_source;
    GraphModuleControl m_control;
};

} // namespace tamlin
