#include "mediagraph/basepin.h"

#include "mediagraph/basefilter.h"

namespace mediagraph {

CBasePin::CBasePin(CBaseFilter& filter, std::string name, PinDirection direction)
    : m_filter(filter)
    , m_name(std::move(name))
    , m_direction(direction)
{}

CBasePin::~CBasePin()
{
    if (m_peer)
        m_peer->m_peer = nullptr;
}

Status CBasePin::Disconnect()
{
    if (!m_peer)
        return kFalse;
    if (m_filter.state() != State::Stopped)
        return kNotStopped;
    for (CBasePin* end : {m_peer, this}) {
        end->BreakConnect();
        end->m_peer = nullptr;
        end->m_type = {};
    }
    return kOk;
}

void CBasePin::join(CBasePin& peer, const MediaType& type)
{
    m_peer = &peer;
    peer.m_peer = this;
    m_type = peer.m_type = type;
}

} // namespace mediagraph
