#include "mediagraph/basefilter.h"

#include "mediagraph/filtergraph.h"

namespace mediagraph {

CBaseFilter::CBaseFilter(const Guid& classId, FilterRole role)
    : m_classId(classId)
    , m_role(role)
{}

CBaseFilter::~CBaseFilter() = default;

std::vector<CBasePin*> CBaseFilter::EnumPins() const
{
    std::vector<CBasePin*> pins(m_inputs.begin(), m_inputs.end());
    pins.insert(pins.end(), m_outputs.begin(), m_outputs.end());
    return pins;
}

ReferenceClock* CBaseFilter::GetSyncSource() const
{
    return m_graph ? m_graph->GetSyncSource() : nullptr;
}

void CBaseFilter::NotifyEvent(Event event)
{
    if (m_graph)
        m_graph->events().post(std::move(event));
}

void CBaseFilter::reportError(Status failure)
{
    if (m_graph)
        m_graph->abort(failure);
}

void CBaseFilter::reportCompletion()
{
    if (m_graph)
        m_graph->setRendererEnded(*this, true);
}

void CBaseFilter::withdrawCompletion()
{
    if (m_graph)
        m_graph->setRendererEnded(*this, false);
}

Status CBaseFilter::Pause()
{
    if (m_state.exchange(State::Paused) != State::Stopped)
        return kOk;

    // Outputs first: an input may start a thread that delivers at once.
    const std::vector<CBasePin*> pins = EnumPins();
    for (auto pin = pins.rbegin(); pin != pins.rend(); ++pin) {
        const Status status = (*pin)->ConnectedTo() ? (*pin)->Active() : kOk;
        if (failed(status))
            return status;
    }
    return kOk;
}

void CBaseFilter::Run()
{
    m_state = State::Running;
}

void CBaseFilter::Stop()
{
    if (m_state.exchange(State::Stopped) == State::Stopped)
        return;
    for (CBasePin* pin : EnumPins()) {
        if (pin->ConnectedTo())
            pin->Inactive();
    }
}

void CBaseFilter::adopt(std::unique_ptr<CBasePin> pin)
{
    if (pin->direction() == PinDirection::Input)
        m_inputs.push_back(static_cast<CBaseInputPin*>(pin.get()));
    else
        m_outputs.push_back(static_cast<CBaseOutputPin*>(pin.get()));
    m_pins.push_back(std::move(pin));
}

} // namespace mediagraph
