#pragma once

#include "tamlin/process/moduleconnection.h"

namespace tamlin {

/// Builds a unit's chain of modules from source to destination, inserting conversion filters where
/// neighbours cannot agree, and passes "process.control" on to the module that runs the process.
///
/// getStatus() and waitUntilConsumed() may be called from any thread; the rest under the unit lock.
class ProcessManager : public ILogger
{
public:
    enum class State {
        Unconnectable,
        Delayed, ///< a module will ask for the connection when it is ready
        Paired,  ///< connect() is due
        Connected,
    };

    explicit ProcessManager(ParameterSet& process);
    ~ProcessManager() override;

    /// Begins a new chain. Null only drops the former one, whose source must still exist.
    void setSource(Module* source);
    void sourceInitialized(Module& source);
    void setDestination(Module& destination);
    void destinationInitialized(Module& destination);
    /// Ends the chain at a module that takes whatever the source offers, and drops it.
    void setNullDestination();
    /// These put a module, which stays the caller's, behind the source and initialise it.
    void addAudioFilter(Module& filter) { addFilter(MediaKind::Audio, filter); }
    void addVideoFilter(Module& filter) { addFilter(MediaKind::Video, filter); }

    /// Applies a format to every connection of the chain.
    void connect();
    State state() const { return m_state; }
    /// Whether a module runs the process by itself. Otherwise the unit has to pump the chunks.
    bool isStandalone() const { return m_standalone; }

    void start();
    void waitForEnd();
    /// An IMMCU::Status; nothing unless a standalone process is connected.
    std::optional<int> getStatus();
    /// Gives the stream threads time for the chunks that are queued for them.
    void waitUntilConsumed();

    /// Ends the streams and destroys the modules that the manager made. The others may go next.
    void releaseModules();
    /// Once all modules are gone, drops the connections with their pools.
    void reset();

private:
    struct OwnedModule
    {
        std::unique_ptr<ContentInfo> contentIn;
        std::unique_ptr<ContentInfo> contentOut;
        std::unique_ptr<Module> module;
    };

    /// Holds the parameters of each inserted filter.
    static constexpr const char16_t* kFilterSets = u"filter.processManagerFilters";

    enum class Outcome { Established, FilterInserted };

    void addFilter(MediaKind kind, Module& filter);
    void connectNotify(ParameterElement&) { connect(); }
    void controlNotify(ParameterSet* control);
    IChunkStreamer& requireControl() const;
    void noteProcessModel(const Module& module);

    void renegotiateRequested();
    Outcome establish(ModuleConnection& connection);
    void collectControl(Module& module);
    void takeControl();

    bool insertFilter(ModuleConnection& connection);
    /// The same for the connection at `index` of the list; false when there is none.
    bool insertFilterAt(std::size_t index);
    std::optional<ModuleFunction> chooseConversion(ModuleConnection& connection);
    std::optional<ModuleFunction> findConversion(MediaKind kind, const IFormatCapability& from,
                                                 const IFormatCapability& to);
    Module* createFilter(const ModuleFunction& function, const ModuleConnection& connection);
    ModuleConnection& split(ModuleConnection& connection, Module& module);
    void insertRequiredFilter(ModuleConnection& connection);
    void connectFilterInput(MediaKind kind, Module& filter);
    void tryToInitialise(Module& filter);

    ParameterSet& m_root;
    State m_state = State::Unconnectable;
    bool m_standalone = false;
    bool m_endsAtNullDestination = false;
    /// The first is the source's.
    std::vector<std::unique_ptr<ModuleConnection>> m_connections;
    /// Kept for their pools, which modules use until they are destroyed.
    std::vector<std::unique_ptr<ModuleConnection>> m_releasedConnections;
    std::vector<OwnedModule> m_modules;
    std::vector<IChunkStreamer*> m_foundControls;

    std::mutex m_runMutex; ///< guards the next two against readers on other threads
    IChunkStreamer* m_control = nullptr;
    std::vector<ChunkPool*> m_consumedPools;

    TSingleParamObserver<ProcessManager, &ProcessManager::connectNotify> m_connectObserver;
    TSingleSetObserver<ProcessManager, &ProcessManager::controlNotify> m_controlObserver;
};

} // namespace tamlin
