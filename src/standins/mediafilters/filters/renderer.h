#pragma once

#include "mediafilters/filters/streamfilter.h"
#include "mediagraph/referenceclock.h"

namespace mediafilters {

/// A filter that presents its samples in step with the graph's clock.
class Renderer : public StreamFilter
{
protected:
    explicit Renderer(const Guid& classId);

    /// Lets the clock set off, as far as this renderer is concerned.
    void markReady();
    /// True at once in a graph without a clock; false when `stop` ends the wait.
    bool waitUntil(Time time, std::stop_token stop);

    virtual Status render(const SamplePtr& sample, std::stop_token stop) = 0;

    Status startStreaming() override;
    /// Reports the end once the last sample's time is over.
    Status finish(std::stop_token stop) override;

private:
    Status process(const SamplePtr& sample, std::stop_token stop) final;

    bool m_isReady = false;
    Time m_end = 0;
};

/// Takes any stream and discards it at the pace of the clock.
class SilentRenderer : public Renderer
{
public:
    SilentRenderer();

private:
    bool accepts(const MediaType&) const override { return true; }
    Status render(const SamplePtr& sample, std::stop_token stop) override;
};

/// Takes any stream and discards it without waiting.
class NullRenderer : public StreamFilter
{
public:
    explicit NullRenderer(const Guid& classId);

private:
    bool accepts(const MediaType&) const override { return true; }
    Status process(const SamplePtr&, std::stop_token) override { return kOk; }
    Status finish(std::stop_token) override;
};

} // namespace mediafilters
