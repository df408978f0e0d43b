#pragma once

#include "mediagraph/mediatype.h"

#include <string>

namespace mediagraph {

class CBaseFilter;

enum class PinDirection { Input, Output };

/// One end of a connection. Pins belong to their filter, and connect only while it is stopped.
class KAVREL_EXPORT CBasePin
{
public:
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;
    virtual ~CBasePin();

    CBaseFilter& filter() const { return m_filter; }
    const std::string& name() const { return m_name; }
    PinDirection direction() const { return m_direction; }

    CBasePin* ConnectedTo() const { return m_peer; }
    const MediaType& ConnectionMediaType() const { return m_type; }

    /// The types that the pin proposes, best first.
    virtual std::vector<MediaType> EnumMediaTypes() const { return {}; }
    virtual std::optional<Time> GetDuration() const { return std::nullopt; }

    /// Breaks the connection at both ends; kFalse when there is none.
    Status Disconnect();

    /// The filter leaves or enters the stopped state. Called on connected pins only.
    virtual Status Active() = 0;
    virtual void Inactive() = 0;

protected:
    CBasePin(CBaseFilter& filter, std::string name, PinDirection direction);

    void join(CBasePin& peer, const MediaType& type);
    virtual void BreakConnect() {}

private:
    CBaseFilter& m_filter;
    std::string m_name;
    PinDirection m_direction;
    CBasePin* m_peer = nullptr;
    MediaType m_type;
};

} // namespace mediagraph
