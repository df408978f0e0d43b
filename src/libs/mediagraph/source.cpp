#include "mediagraph/source.h"

#include "mediagraph/guardedcall.h"

namespace mediagraph {

Status CSourceStream::Active()
{
    const Status status = CBaseOutputPin::Active();
    if (!failed(status))
        startThread();
    return status;
}

void CSourceStream::Inactive()
{
    CBaseOutputPin::Inactive();
    stopThread();
}

void CSourceStream::startThread()
{
    m_thread = std::jthread([this](std::stop_token stop) {
        Status status = guardedCall([this] { return OnThreadCreate(); });
        if (!failed(status)) {
            status = guardedCall([&] { return pump(stop); });
            OnThreadDestroy();
        }
        if (failed(status) && !stop.stop_requested())
            filter().reportError(status);
    });
}

void CSourceStream::stopThread()
{
    m_thread = {};
}

Status CSourceStream::pump(std::stop_token stop)
{
    Status status = OnThreadStartPlay(stop);
    while (status == kOk && !stop.stop_requested()) {
        SamplePtr sample;
        status = GetDeliveryBuffer(sample, stop);
        if (status != kOk)
            break;

        status = FillBuffer(*sample, stop);
        if (status == kOk)
            status = Deliver(sample);
        else if (status == kFalse && !stop.stop_requested())
            DeliverEndOfStream();
    }
    return status;
}

CSource::CSource(const Guid& classId)
    : CBaseFilter(classId, FilterRole::Source)
{}

void CSource::restartStreams(const std::function<void()>& reposition)
{
    std::vector<CSourceStream*> streaming;
    for (CBaseOutputPin* pin : outputPins()) {
        if (pin->ConnectedTo() && state() != State::Stopped)
            streaming.push_back(static_cast<CSourceStream*>(pin));
    }

    for (CSourceStream* pin : streaming)
        pin->connectedInput()->BeginFlush();
    for (CSourceStream* pin : streaming)
        pin->stopThread();
    reposition();
    for (CSourceStream* pin : streaming)
        pin->connectedInput()->EndFlush();
    for (CSourceStream* pin : streaming)
        pin->startThread();
}

} // namespace mediagraph
