#pragma once

#include "tamlin/graph/directshowfiltermanager.h"
#include "tamlin/graph/mediatypeformat.h"
#include "tamlin/process/module.h"

namespace tamlin {

/// How one graph is handed along a chain of modules. The graph keeps its filters and pins alive.
struct GraphModuleContext : SharedContext
{
    void release() { *this = {}; }

    std::shared_ptr<mg::FilterGraph> graph;
    std::shared_ptr<CDirectShowFilterManager> filterManager;
    /// Where a producing module's streams end; null for one that it lacks.
    PerKind<mg::CBaseOutputPin*> pins;
    /// The class of the audio encoder that a destination has placed.
    Guid audioEncoder;
    /// Set when the engine feeds the graph, so that a conversion must not wait for its clock.
    bool freeRunning = false;
};

/// What the modules that work on a filter graph have in common.
class GraphModule : public Module
{
protected:
    GraphModule(const char* logName, ParameterSet* parameters, ContentInfo* contentIn = nullptr,
                ContentInfo* contentOut = nullptr);

    /// Null when that neighbour is no graph module.
    GraphModuleContext* upstreamContext() const;
    GraphModuleContext* downstreamContext() const;
    GraphModuleContext& requireUpstreamContext() const;

    /// Gives the context a new graph and a filter manager.
    void createGraph();
    /// Gives the context the upstream module's graph and filter manager.
    void joinGraph(const GraphModuleContext& upstream);
    /// Null on a failure.
    mg::CBaseFilter* addFilter(const Guid& classId);

    /// The upstream module's output formats that are media types.
    std::vector<AMMediatype_FormatCapability> upstreamFormats(MediaKind kind) const;
    /// Connects the context's pin with the first upstream format that `filter` takes.
    std::optional<AMMediatype_FormatCapability> connectUpstream(MediaKind kind,
                                                                mg::CBaseFilter& filter);

    /// These add a format to the media content and to the connection capability.
    IFormatCapability& addInputFormat(AMMediatype_FormatCapability format);
    IFormatCapability& addOutputFormat(AMMediatype_FormatCapability format);
    /// Adds every type of the context's pins as an output, the first of each as information.
    void publishOutputs();
    /// Makes a format the one that describes the content. A frame rate above 30 counts as unknown.
    void setInformation(IFormatCapability& format);

    ParameterSet& root() const { return parameters()->root(); }
    int processType() const { return root().getInteger(u"process.type"); }

    [[noreturn]] void failOutOfMemory() const;
    [[noreturn]] void failCannotRender(const char16_t* stage) const;

    GraphModuleContext m_context;
};

} // namespace tamlin
