#pragma once

#include "tamlin/capabilities/connectioncapability.h"
#include "tamlin/capabilities/mediacontentcapability.h"
#include "tamlin/capabilities/modulefunction.h"
#include "tamlin/process/chunk.h"
#include "tamlin/process/contentinfo.h"

namespace tamlin {

class IChunkStreamer;
class mcuIO;
class ModuleConnection;

/// What a module shares with a neighbour from its own library.
class SharedContext
{
public:
    virtual ~SharedContext() = default;
};

/// The side of a module that agrees on formats. Each setter tells whether the format is accepted.
class IConnectionEstablisher
{
public:
    virtual bool setAudioInputFormat(IAudioFormatCapability& format) = 0;
    virtual bool setAudioOutputFormat(IAudioFormatCapability& format) = 0;
    virtual bool setVideoInputFormat(IVideoFormatCapability& format) = 0;
    virtual bool setVideoOutputFormat(IVideoFormatCapability& format) = 0;

protected:
    ~IConnectionEstablisher() = default;
};

/// Base of every source, filter and destination. A plain Module is a destination that drops all.
class Module : public IParameterObserver, public IConnectionEstablisher, public ILogger
{
public:
    /// `parameters` is the module's own subset of the unit's tree. All three may be null.
    explicit Module(ParameterSet* parameters = nullptr, ContentInfo* contentIn = nullptr,
                    ContentInfo* contentOut = nullptr);
    ~Module() override;

    /// A module without a name gets no stream thread.
    virtual const char16_t* name() const { return nullptr; }
    /// A source is given the open reader, an encoding destination a writer, any other null.
    virtual void initialise(mcuIO* /*io*/) {}
    /// A destructor must not rely on this having been called.
    virtual void deinitialise() {}
    /// Fills the used parts of a free chunk. Null asks a source to go back to its start.
    virtual Chunk* produce(Chunk* chunk);
    /// For a module that works in place, both are the same chunk.
    virtual void processAudio(Chunk* input, Chunk* output);
    virtual void processVideo(Chunk* input, Chunk* output);
    /// The pool outlives the module.
    virtual void setChunkPool(ChunkPool* /*pool*/) {}

    bool setAudioInputFormat(IAudioFormatCapability& format) override;
    bool setAudioOutputFormat(IAudioFormatCapability& format) override;
    bool setVideoInputFormat(IVideoFormatCapability& format) override;
    bool setVideoOutputFormat(IVideoFormatCapability& format) override;
    /// The format agreed for a role such as KEY::audioIn, or null.
    IFormatCapability* currentFormat(KEY role) const;

    ParameterSet* parameters() const { return m_parameters; }
    ContentInfo* contentIn() const { return m_contentIn; }
    ContentInfo* contentOut() const { return m_contentOut; }
    const ModuleFunction& function() const { return m_function; }
    /// Those of the selected function; 0 without one.
    std::uint32_t typeBits() const;
    /// Both are null for a module without parameters.
    MediaContentCapability* mediaContent() const;
    ConnectionCapability* connectionCapability() const;

    ModuleConnection* inputConnection() const { return m_inputConnection; }
    ModuleConnection* outputConnection() const { return m_outputConnection; }
    /// The neighbours in the chain, or null.
    Module* upstreamModule() const;
    Module* downstreamModule() const;
    IChunkStreamer* controlInterface() const { return m_controlInterface; }
    SharedContext* sharedContext() const { return m_sharedContext; }

    /// These offer a buffer, which stays the module's, for a chunk stream.
    Chunk& addAudioResource(ChunkDataResource* resource);
    Chunk& addVideoResource(ChunkDataResource* resource);
    void clearChunks() { m_chunks.clear(); }
    /// Shows the buffers as "module.chunks" and notifies that set.
    void publishChunkResources();

protected:
    void setControlInterface(IChunkStreamer* control) { m_controlInterface = control; }
    void setSharedContext(SharedContext* context) { m_sharedContext = context; }
    /// For a module with TypeBit::DelayedConnection that now knows its formats: connects the chain.
    void requestDelayedConnection();

private:
    friend class ModuleConnection;

    void createCapabilities();
    using FormatSearch = bool (IConnectionCapability::*)(const IFormatCapability*, KeyPath*);
    bool acceptFormat(KEY role, FormatSearch search, IFormatCapability& format,
                      const char* setterName);

    ParameterSet* m_parameters;
    ContentInfo* m_contentIn;
    ContentInfo* m_contentOut;
    ModuleFunction m_function;
    // Held here as well as by the tree, so that they last exactly as long as the module.
    ParameterElement m_mediaContent;
    ParameterElement m_connectionCapability;
    std::map<KEY, IFormatCapability*> m_currentFormats;
    ModuleConnection* m_inputConnection = nullptr;
    ModuleConnection* m_outputConnection = nullptr;
    IChunkStreamer* m_controlInterface = nullptr;
    SharedContext* m_sharedContext = nullptr;
    ChunkDefinitions m_chunks;
};

} // namespace tamlin
