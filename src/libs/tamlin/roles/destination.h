#pragma once

#include "tamlin/io/mcuio.h"
#include "tamlin/process/processmanager.h"

namespace tamlin {

/// A unit's destination role. It chooses the module that plays or encodes the content, and owns
/// the pool through which a pumped run's chunks travel.
class Destination : public IParameterObserver, public ILogger
{
public:
    /// The values of "destination.type".
    enum Type { Playback, Encode, Dummy, Analysis };

    explicit Destination(ParameterSet& parameters);

    /// Follows the source's open().
    void open(ProcessManager& manager);
    /// Null ends a run.
    void deliverChunk(Chunk* chunk);
    void close();

    void setChanged(ParameterSet* set) override;

private:
    void initParameters();
    void addPlaybackParameters();
    void initializePlayback(ProcessManager& manager);
    bool recordFunctionFor(MediaKind kind);
    std::optional<ModuleFunction> findFunctionBehindFilter(MediaKind kind, KEY functionKind,
                                                           int processType) const;
    void createOwnBuffers();
    void createChunkPool(ParameterSet& moduleSet);
    void playbackControlNotify(ParameterSet& control);
    bool needsPostProcess();
    void postProcessM4a();

    ParameterSet& m_parameters;
    ParameterSet& m_chunksSet;
    ParameterSet& m_syncSet;
    int m_type = Playback;
    mcuIO m_writer;
    PerKind<ChunkDataResource> m_ownBuffers;
    ChunkDefinitions m_ownChunks;
    std::unique_ptr<ChunkPool> m_pool;
    std::unique_ptr<ContentInfo> m_inputInfo;
    std::unique_ptr<ContentInfo> m_outputInfo;
    std::unique_ptr<Module> m_module;
    Observation m_moduleObservation;
    Observation m_controlObservation;
};

} // namespace tamlin
