#pragma once

#include "mediafilters/av/attachments.h"
#include "mediagraph/basefilter.h"

namespace mediafilters {

/// A filter with one input pin, whose streaming steps (see CBaseInputPin) are the filter's own.
class StreamFilter : public CBaseFilter
{
protected:
    StreamFilter(const Guid& classId, FilterRole role);

    CBaseInputPin& input() const { return *inputPins().front(); }
    const MediaType& inputType() const { return input().ConnectionMediaType(); }

    virtual bool accepts(const MediaType& type) const = 0;
    virtual Status startStreaming() { return kOk; }
    virtual Status process(const SamplePtr& sample, std::stop_token stop) = 0;
    virtual Status finish(std::stop_token stop) = 0;
    virtual void stopStreaming() {}

private:
    class InputPin;
};

/// A StreamFilter with one output pin.
class TransformFilter : public StreamFilter
{
protected:
    explicit TransformFilter(const Guid& classId);

    CBaseOutputPin& output() const { return *outputPins().front(); }
    const MediaType& outputType() const { return output().ConnectionMediaType(); }

    /// Asked only while the input is connected.
    virtual std::vector<MediaType> outputTypes() const = 0;
    /// By default the output's samples carry attachments only.
    virtual AllocatorProperties outputBuffers() const { return {}; }

    Status deliverAttachment(std::shared_ptr<const Attachment> attachment, Time start, Time stop);
    Status deliverPacket(std::shared_ptr<const CodedPacket> coded);
    Status finish(std::stop_token stop) override;

private:
    class OutputPin;
};

} // namespace mediafilters
