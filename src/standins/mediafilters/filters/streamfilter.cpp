/*
 * Links a filter to its pins, so that a derived filter implements a few virtual methods and needs
 * no pin classes of its own. The input pin hands format checks, samples and the start, end and
 * stop of streaming to its filter, and the output pin asks its filter for types and buffers. The
 * helpers at the end wrap results as samples and deliver them.
 */
#include "mediafilters/filters/streamfilter.h"

namespace mediafilters {

class StreamFilter::InputPin : public CBaseInputPin
{
public:
    explicit InputPin(StreamFilter& owner)
        : CBaseInputPin(owner, "In")
        , m_owner(owner)
    {}

    Status CheckMediaType(const MediaType& type) const override
    {
        return m_owner.accepts(type) ? kOk : kTypeNotAccepted;
    }

    bool acceptsAttachments() const override { return true; }

private:
    Status startStreaming() override { return m_owner.startStreaming(); }
    Status finish(std::stop_token stop) override { return m_owner.finish(stop); }
    void stopStreaming() override { m_owner.stopStreaming(); }

    Status process(const SamplePtr& sample, std::stop_token stop) override
    {
        return m_owner.process(sample, stop);
    }

    StreamFilter& m_owner;
};

StreamFilter::StreamFilter(const Guid& classId, FilterRole role)
    : CBaseFilter(classId, role)
{
    // input() takes the front of the pin list without a check, so the pin has to exist from
    // construction on.
    addPin<InputPin>(*this);
}

class TransformFilter::OutputPin : public CBaseOutputPin
{
public:
    explicit OutputPin(TransformFilter& owner)
        : CBaseOutputPin(owner, "Out")
        , m_owner(owner)
    {}

    std::vector<MediaType> EnumMediaTypes() const override
    {
        // outputTypes() may read the input's type, as VideoEncoder does, so it is not called
        // before there is one.
        return m_owner.input().ConnectedTo() ? m_owner.outputTypes() : std::vector<MediaType>();
    }

    std::optional<Time> GetDuration() const override
    {
        const CBasePin* upstream = m_owner.input().ConnectedTo();
        return upstream ? upstream->GetDuration() : std::nullopt;
    }

private:
    Status DecideBufferSize(CMemAllocator& allocator) override
    {
        return allocator.SetProperties(m_owner.outputBuffers());
    }

    TransformFilter& m_owner;
};

TransformFilter::TransformFilter(const Guid& classId)
    : StreamFilter(classId, FilterRole::Transform)
{
    addPin<OutputPin>(*this);
}

Status TransformFilter::deliverAttachment(std::shared_ptr<const Attachment> attachment, Time start,
                                          Time stop)
{
    const auto sample = std::make_shared<CMediaSample>();
    sample->attachment = std::move(attachment);
    sample->start = start;
    sample->stop = stop;
    return output().Deliver(sample);
}

Status TransformFilter::deliverPacket(std::shared_ptr<const CodedPacket> coded)
{
    // The packet outlives the move, as the called function's parameter then owns it. Its times go
    // out unchanged and must already be in graph units.
    const AVPacket& packet = *coded->packet;
    return deliverAttachment(std::move(coded), packet.pts, packet.pts + packet.duration);
}

Status TransformFilter::finish(std::stop_token)
{
    // Passes the end on at once. A filter that queues samples overrides this, or the end would
    // overtake them.
    return output().DeliverEndOfStream();
}

} // namespace mediafilters
