#pragma once

#include "mediagraph/basefilter.h"

#include <functional>
#include <thread>

namespace mediagraph {

/// An output pin with a thread of its own, which fills and delivers one sample after the other.
class KAVREL_EXPORT CSourceStream : public CBaseOutputPin
{
public:
    Status Active() override;
    void Inactive() override;

protected:
    using CBaseOutputPin::CBaseOutputPin;

    // All of these run on the pin's thread.
    virtual Status OnThreadCreate() { return kOk; }
    virtual Status OnThreadStartPlay(std::stop_token /*stop*/) { return kOk; }
    /// kFalse at the end of the stream. A failure aborts the graph.
    virtual Status FillBuffer(CMediaSample& sample, std::stop_token stop) = 0;
    virtual void OnThreadDestroy() {}

private:
    friend class CSource;

    void startThread();
    void stopThread();
    Status pump(std::stop_token stop);

    std::jthread m_thread;
};

/// A filter whose pins are all CSourceStream.
class KAVREL_EXPORT CSource : public CBaseFilter
{
protected:
    explicit CSource(const Guid& classId);

    /// Runs `reposition` while no pin streams. When the filter is active, what was in flight is
    /// flushed and the pins start again afterwards.
    void restartStreams(const std::function<void()>& reposition);
};

} // namespace mediagraph
