#pragma once

#include "platform/event.h"
#include "tamlin/builtin/kavrelfilter.h"
#include "tamlin/process/modulefactory.h"

#include <atomic>

namespace tamlin {

/// Picks a thumbnail: the first frame that is bright enough, or the one at the frame limit. Until
/// then "process.results.previewFrame" holds the brightest so far, as RGB24 without padding.
///
/// That frame ends the stream, unless the client has installed a handler for the previewer's
/// callback. Then each candidate is announced, and the stream waits until the client sets
/// "process.control.next" or stops the process.
class KavrelPreviewer final : public Module
{
public:
    static constexpr const char16_t* kName = u"KavrelPreviewer";

    // In the "config" subset of the module's capability.
    static constexpr const char16_t* kThresholdKey = u"pixelSumAvgThr";
    static constexpr const char16_t* kFrameLimitKey = u"framesLimit";
    static constexpr int kDefaultThreshold = 76;
    static constexpr int kDefaultFrameLimit = 50;

    KavrelPreviewer(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut,
                    ModuleFactory::CallbackType callbackType);

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO*) override;
    void deinitialise() override;
    void processAudio(Chunk*, Chunk*) override {}
    void processVideo(Chunk* input, Chunk* output) override;

private:
    void describeOutput();
    void createResults();
    void readConfiguration();
    bool loadFrame(Chunk& input);
    bool takeFrameIfBest();
    void announceFrameAndWait();
    void stepNextNotify(ParameterElement& next);
    void stopNotify(ParameterElement& stop);

    const ModuleFactory::CallbackType m_callbackType;
    ParameterSet& m_control;
    ParameterSet* m_results = nullptr;
    std::unique_ptr<KavrelFilter> m_converter;
    ChunkDataResource m_frame;
    int m_threshold = kDefaultThreshold;
    int m_frameLimit = kDefaultFrameLimit;
    int m_frameCount = 0;
    int m_bestAverage = 0;
    bool m_callbackMode = false;
    bool m_finished = false;
    std::atomic<bool> m_stopped = false;
    platform::Event m_step{platform::Reset::Automatic};
    TSingleParamObserver<KavrelPreviewer, &KavrelPreviewer::stepNextNotify> m_stepObserver;
    TSingleParamObserver<KavrelPreviewer, &KavrelPreviewer::stopNotify> m_stopObserver;
};

} // namespace tamlin
