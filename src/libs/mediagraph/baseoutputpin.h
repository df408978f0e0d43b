#pragma once

#include "mediagraph/baseinputpin.h"

namespace mediagraph {

/// A pin that sends samples, in buffers of the input pin's allocator.
class KAVREL_EXPORT CBaseOutputPin : public CBasePin
{
public:
    /// Connects on the first proposed type that `input` accepts and that fits `wanted`, if given.
    Status Connect(CBaseInputPin& input, const MediaType* wanted = nullptr);
    CBaseInputPin* connectedInput() const { return static_cast<CBaseInputPin*>(ConnectedTo()); }

    /// These three answer kFalse when nobody downstream wants more.
    Status GetDeliveryBuffer(SamplePtr& sample, std::stop_token stop);
    Status Deliver(const SamplePtr& sample);
    Status DeliverEndOfStream();

    Status Active() override;
    void Inactive() override;

protected:
    CBaseOutputPin(CBaseFilter& filter, std::string name);

    /// Sets the allocator's properties for the connection's type.
    virtual Status DecideBufferSize(CMemAllocator& allocator) = 0;
    void BreakConnect() override;

private:
    Status connectWithType(CBaseInputPin& input, const MediaType& type);

    std::shared_ptr<CMemAllocator> m_allocator;
};

} // namespace mediagraph
