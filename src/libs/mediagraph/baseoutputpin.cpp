#include "mediagraph/baseoutputpin.h"

#include "mediagraph/basefilter.h"

namespace mediagraph {

CBaseOutputPin::CBaseOutputPin(CBaseFilter& filter, std::string name)
    : CBasePin(filter, std::move(name), PinDirection::Output)
{}

Status CBaseOutputPin::Connect(CBaseInputPin& input, const MediaType* wanted)
{
    if (ConnectedTo() || input.ConnectedTo())
        return kAlreadyConnected;
    if (filter().state() != State::Stopped || input.filter().state() != State::Stopped)
        return kNotStopped;

    for (const MediaType& type : EnumMediaTypes()) {
        if ((!wanted || wanted->isCompatibleWith(type)) && input.CheckMediaType(type) == kOk)
            return connectWithType(input, type);
    }
    return wanted ? kTypeNotAccepted : kNoAcceptableTypes;
}

Status CBaseOutputPin::connectWithType(CBaseInputPin& input, const MediaType& type)
{
    join(input, type);
    m_allocator = input.GetAllocator();
    Status status = DecideBufferSize(*m_allocator);
    if (!failed(status))
        status = input.NotifyAllocator(*m_allocator);
    if (failed(status))
        Disconnect();
    return status;
}

Status CBaseOutputPin::GetDeliveryBuffer(SamplePtr& sample, std::stop_token stop)
{
    if (!m_allocator)
        return kFalse;
    const Status status = m_allocator->GetBuffer(sample, stop);
    const bool isStopping = status == kNotCommitted || status == kTimedOut;
    return isStopping ? kFalse : status;
}

Status CBaseOutputPin::Deliver(const SamplePtr& sample)
{
    CBaseInputPin* input = connectedInput();
    return input && input->Receive(sample) == kOk ? kOk : kFalse;
}

Status CBaseOutputPin::DeliverEndOfStream()
{
    CBaseInputPin* input = connectedInput();
    return input && input->EndOfStream() == kOk ? kOk : kFalse;
}

Status CBaseOutputPin::Active()
{
    return m_allocator->Commit();
}

void CBaseOutputPin::Inactive()
{
    m_allocator->Decommit();
}

void CBaseOutputPin::BreakConnect()
{
    if (m_allocator)
        m_allocator->Decommit();
    m_allocator.reset();
}

} // namespace mediagraph
