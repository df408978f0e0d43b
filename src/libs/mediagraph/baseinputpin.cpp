#include "mediagraph/baseinputpin.h"

#include "mediagraph/basefilter.h"
#include "mediagraph/guardedcall.h"

#include <functional>
#include <utility>

namespace mediagraph {
namespace {

template<typename Operation>
void forEachNextPin(const CBaseFilter& filter, Operation operation)
{
    for (CBaseOutputPin* output : filter.outputPins()) {
        if (CBaseInputPin* next = output->connectedInput())
            std::invoke(operation, *next);
    }
}

} // namespace

CBaseInputPin::CBaseInputPin(CBaseFilter& filter, std::string name)
    : CBasePin(filter, std::move(name), PinDirection::Input)
{}

std::shared_ptr<CMemAllocator> CBaseInputPin::GetAllocator()
{
    return std::make_shared<CMemAllocator>();
}

template<typename Step>
Status CBaseInputPin::stream(Step step)
{
    const std::lock_guard lock(m_streamMutex);
    if (!m_streaming || m_failed || m_interrupt.stop_requested())
        return kFalse;

    const Status status = guardedCall([&] { return step(m_interrupt.get_token()); });
    if (failed(status)) {
        m_failed = true;
        filter().reportError(status);
    }
    return status;
}

Status CBaseInputPin::Receive(const SamplePtr& sample)
{
    return stream([&](std::stop_token stop) {
        if (sample->newMediaType && CheckMediaType(*sample->newMediaType) != kOk) {
            filter().reportError(kTypeNotAccepted);
            return kInvalidMediaType;
        }
        return process(sample, stop);
    });
}

Status CBaseInputPin::EndOfStream()
{
    return stream([this](std::stop_token stop) { return finish(stop); });
}

void CBaseInputPin::NewSegment(Time start)
{
    m_segmentStart = start;
    forEachNextPin(filter(), [start](CBaseInputPin& next) { next.NewSegment(start); });
}

void CBaseInputPin::BeginFlush()
{
    m_interrupt.request_stop();
    forEachNextPin(filter(), &CBaseInputPin::BeginFlush);
}

void CBaseInputPin::EndFlush()
{
    Inactive();
    filter().withdrawCompletion();
    forEachNextPin(filter(), &CBaseInputPin::EndFlush);
    if (const Status status = Active(); failed(status))
        filter().reportError(status);
}

Status CBaseInputPin::Active()
{
    const std::lock_guard lock(m_streamMutex);
    m_interrupt = {};
    m_streaming = true;
    const Status status = guardedCall([this] { return startStreaming(); });
    m_failed = failed(status);
    return status;
}

void CBaseInputPin::Inactive()
{
    m_interrupt.request_stop();
    const std::lock_guard lock(m_streamMutex);
    if (std::exchange(m_streaming, false))
        stopStreaming();
}

} // namespace mediagraph
