#pragma once

#include "tamlin/unit/clientcallbacks.h"
#include "tamlin/unit/modulelibraries.h"
#include "tamlin/unit/parameteraccess.h"
#include "tamlin/unit/processrun.h"

#include <chrono>

namespace platform {
class Event;
}

namespace tamlin {

/// The control unit: the checks, locking and error handling of the control calls, around the
/// objects that do their work.
class MMCU final : public IMMCU, public IComponent, public ILogger
{
public:
    MMCU();
    ~MMCU() override;

    int open(const char16_t* source) override;
    int close() override;
    int play() override;
    int stop() override;
    int pause() override;
    int process() override;
    int getParameters(const char16_t* key, ParameterElement** element) override;
    int setParameters(const char16_t* key, ParameterElement* element) override;
    int freeParameters(ParameterElement* element) override;

    void deliver(const CallbackEntry& entry) override;

    /// How long an open for metadata only may take before it is given up.
    static std::chrono::milliseconds metadataOpenLimit();
    /// For tests, which cannot wait that long.
    static void setMetadataOpenLimit(std::chrono::milliseconds limit);

private:
    /// Keeps the unit known to the logger for as long as any of its members lives.
    class LoggerRegistration
    {
    public:
        explicit LoggerRegistration(MMCU& unit);
        ~LoggerRegistration();

    private:
        MMCU& m_unit;
    };

    /// Placed right after the tree, so that its line comes just before the tree goes.
    class TreeFarewell
    {
    public:
        explicit TreeFarewell(const ILogger& unit)
            : m_unit(unit)
        {}
        ~TreeFarewell() { m_unit.log(kLogInfo, "Destroying parameter set"); }

    private:
        const ILogger& m_unit;
    };

    int controlCall(InterfaceCall call, const std::function<int()>& body);
    ParameterSet& createParameters();
    void importOverrides();

    void applyProcessType();
    int openSource();
    int openSourceInTime(const char16_t* source);
    /// The body of the thread of openSourceInTime(): opens, and then sets `opened`.
    void metaInitThread(int& result, platform::Event& opened);
    void connectChain();
    int closeSource();
    void releaseChain();
    void discardChain();
    void resetProcess();
    int startProcess();
    const char16_t* obstacleToStart();
    int abandonAfterFailure();

    void processSetNotify(ParameterSet* process);
    void offerAnalysisFunctions(ParameterSet& context);
    void dumpParametersNotify(ParameterElement& key);

    LoggerRegistration m_registration;
    ModuleLibraryUse m_libraries;
    ParameterSet m_root;
    TreeFarewell m_rootFarewell{*this};
    ParameterSet& m_process;
    ClientCallbacks m_callbacks;
    ParameterAccess m_access;
    ProcessChain m_chain;
    ProcessRun m_run;

    Mutex m_unitMutex;
    bool m_isInControlCall = false;
    bool m_isOpen = false;
    int m_processType = PROCESS_TYPE_PLAYBACK;
    TSingleSetObserver<MMCU, &MMCU::processSetNotify> m_processObserver;
    TSingleParamObserver<MMCU, &MMCU::dumpParametersNotify> m_dumpObserver;
};

} // namespace tamlin
