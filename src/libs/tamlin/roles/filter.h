#pragma once

#include "tamlin/process/processmanager.h"

namespace tamlin {

/// A unit's filter role. For playback and conversion it converts the chunks of a pumped run where
/// source and destination differ; for analysis it puts the previewer or the analyzer in their way.
class Filter : public IParameterObserver, public ILogger
{
public:
    /// The values of "filter.type".
    enum Type { None, Conversion, Analysis };

    explicit Filter(ParameterSet& parameters);
    ~Filter() override;

    /// Follows the destination's open().
    void initialize(ProcessManager& manager);
    /// Takes a chunk over and returns the one to pass on.
    Chunk* process(Chunk* chunk);
    void close();

    void setChanged(ParameterSet* chunks) override;

private:
    void functionAddNotify(ParameterElement& element);
    void readContentInfo();
    void addModule(std::u16string_view name);
    /// Initialises the filter's module, with no reader.
    void startModules();
    void releaseModules();

    void configureConversion();
    bool videoDiffers() const;
    bool audioDiffers() const;
    void chooseBuffers(MediaKind kind);
    std::size_t ownBufferSize(MediaKind kind);
    void negotiateVideoFormat();
    FourCC chooseSourceFormat() const;
    void requestSourceVideo(std::optional<FourCC> format, bool resize);

    void configureAnalysis(ProcessManager& manager);
    std::u16string analysisModuleName();

    /// Passes the chunk's video, or audio, through the module; the chunk takes the result.
    void processVideo(Chunk& chunk);
    void processAudio(Chunk& chunk);
    void processPart(MediaKind kind, Chunk& chunk);

    ParameterSet& m_parameters;
    ContentInfo m_inputInfo;
    ContentInfo m_outputInfo;
    int m_type = None;
    bool m_initialized = false;
    ChunkPool* m_pool = nullptr;
    PerKind<bool> m_active;
    PerKind<ChunkDataResource> m_buffers;
    std::unique_ptr<Module> m_module;
    Observation m_chunksObservation;
    TSingleParamObserver<Filter, &Filter::functionAddNotify> m_functionObserver;
};

} // namespace tamlin
