#pragma once

#include "mediagraph/basepin.h"
#include "mediagraph/memallocator.h"

#include <atomic>

namespace mediagraph {

/// A pin that receives samples on the upstream filter's thread.
///
/// The four streaming steps of a subclass never overlap. A step that waits must give up when its
/// stop token asks, which is how a stop or a flush gets through.
class KAVREL_EXPORT CBaseInputPin : public CBasePin
{
public:
    virtual Status CheckMediaType(const MediaType& type) const = 0;

    /// Whether a sample may carry an attachment in place of its bytes.
    virtual bool acceptsAttachments() const { return false; }

    /// The allocator that the upstream pin is to fill.
    virtual std::shared_ptr<CMemAllocator> GetAllocator();
    /// The upstream pin has set the allocator's properties.
    virtual Status NotifyAllocator(CMemAllocator& /*allocator*/) { return kOk; }

    /// Anything but kOk tells the sender to stop. The graph has been told of a failure.
    Status Receive(const SamplePtr& sample);
    Status EndOfStream();

    /// Tells this pin and all downstream at which position of the clip sample times start.
    void NewSegment(Time start);
    Time segmentStart() const { return m_segmentStart; }

    /// Everything in flight is dropped, here and downstream, and samples refused until EndFlush.
    void BeginFlush();
    void EndFlush();

    Status Active() override;
    void Inactive() override;

protected:
    CBaseInputPin(CBaseFilter& filter, std::string name);

    virtual Status startStreaming() { return kOk; }
    virtual Status process(const SamplePtr& sample, std::stop_token stop) = 0;
    virtual Status finish(std::stop_token stop) = 0;
    virtual void stopStreaming() {}

private:
    template<typename Step>
    Status stream(Step step);

    std::mutex m_streamMutex;
    std::stop_source m_interrupt;
    bool m_streaming = false;
    bool m_failed = false;
    std::atomic<Time> m_segmentStart = 0;
};

} // namespace mediagraph
