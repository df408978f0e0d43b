#pragma once

#include "tamlin/capabilities/modulecapability.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/processmanager.h"
#include "tamlin/roles/metadata.h"
#include "tamlin/roles/segmentlist.h"

namespace tamlin {

/// A unit's source role. It turns "source.location" into a source module, publishes the file's
/// content and metadata, and writes edited metadata back when it is reset.
class Source : public IParameterObserver, public ILogger
{
public:
    explicit Source(ParameterSet& parameters);

    void open(ProcessManager& manager);
    /// The next filled chunk of a pumped run, cut to "process.segments". Null at the end.
    Chunk* nextChunk();
    /// Ends the source and gets ready for the next one.
    void reset();

    void setChanged(ParameterSet* set) override;

private:
    void initParameters();
    int selectModule(ProcessManager& manager, const FunctionQuery& query);
    int tryModule(ProcessManager& manager, const ModuleFunction& function, int processType);
    void readMetadata();
    void writeMetadata();
    void publishContent();

    void takePool(ParameterSet& chunks);
    void offerModuleChunks();
    void preparePushData();
    void takePushData(ParameterSet& pushData);
    /// The buffer that the client fills with the bytes to push.
    void offerPushSegment(ParameterSet& pushData, std::int32_t capacity);
    void changeVideoFormat();
    void readSegments(ParameterSet& segments);
    void cutToSegments(Chunk& chunk);

    ParameterSet& m_parameters;
    mcuIO m_reader;
    std::unique_ptr<ContentInfo> m_inputInfo;
    std::unique_ptr<ContentInfo> m_outputInfo;
    std::unique_ptr<Module> m_module;
    std::unique_ptr<CMetaData> m_metadataReader;
    ChunkPool* m_pool = nullptr;

    std::mutex m_segmentsMutex;
    std::optional<SegmentList> m_segments;

    Observation m_ownObservation;
    Observation m_moduleObservation;
    Observation m_updateObservation;
    Observation m_pushDataObservation;
    Observation m_videoObservation;
    Observation m_chunksObservation;
    Observation m_segmentsObservation;
};

} // namespace tamlin
