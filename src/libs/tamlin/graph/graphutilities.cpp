/*
 * Connects and disconnects the pins of filters and reads what pins and filters offer.
 * ConnectFilters walks the free outputs and leaves the inputs to ConnectPinToFilter, and both stop
 * trying at the first kOk.
 */
#include "tamlin/graph/graphutilities.h"

#include "tamlin/base/textformat.h"

namespace tamlin {

mg::Status ConnectFilters(mg::CBaseFilter& upstream, mg::CBaseFilter& downstream,
                          const mg::MediaType* type)
{
    mg::Status status = mg::kFailed;
    for (mg::CBaseOutputPin* pin : upstream.outputPins()) {
        if (!pin->ConnectedTo() && status != mg::kOk)
            status = ConnectPinToFilter(*pin, downstream, type);
    }
    return status;
}

mg::Status ConnectPinToFilter(mg::CBaseOutputPin& pin, mg::CBaseFilter& filter,
                              const mg::MediaType* type)
{
    // kFailed stands when there is no free input; after failed attempts the status is that of the
    // last one.
    mg::Status status = mg::kFailed;
    for (mg::CBaseInputPin* input : filter.inputPins()) {
        if (!input->ConnectedTo() && status != mg::kOk)
            status = pin.Connect(*input, type);
    }
    return status;
}

mg::Status DisconnectPins(mg::CBaseFilter& filter)
{
    // Starts at kFalse and keeps the lowest status, so pins that return kFalse do not hide a lower
    // result from another.
    mg::Status result = mg::kFalse;
    for (mg::CBasePin* pin : filter.EnumPins())
        result = std::min(result, pin->Disconnect());
    return result;
}

mg::CBaseOutputPin* firstUnconnectedOutput(const mg::CBaseFilter& filter)
{
    for (mg::CBaseOutputPin* pin : filter.outputPins()) {
        if (!pin->ConnectedTo())
            return pin;
    }
    return nullptr;
}

std::optional<mg::MediaType> GetPinMediaType(const mg::CBasePin& pin)
{
    // A connected pin's agreed type wins over what it proposes; an unconnected pin that proposes
    // nothing gives no type.
    if (pin.ConnectedTo())
        return pin.ConnectionMediaType();
    const std::vector<mg::MediaType> types = pin.EnumMediaTypes();
    return types.empty() ? std::nullopt : std::optional(types.front());
}

mg::Status SetFilterProperty(mg::CBaseFilter& filter, std::string_view name,
                             const mg::PropertyValue& value)
{
    // The property bag is optional for a filter; without one the value is not written and the
    // caller gets kNoInterface.
    auto* bag = dynamic_cast<mg::IPropertyBag*>(&filter);
    return bag ? bag->Write(name, value) : mg::kNoInterface;
}

std::optional<MediaKind> kindOf(const Guid& majorType)
{
    if (majorType == mg::majortypes::kAudio || majorType == mg::majortypes::kMidi)
        return MediaKind::Audio;
    if (majorType == mg::majortypes::kVideo)
        return MediaKind::Video;
    return std::nullopt;
}

std::u16string GuidToString(const Guid& guid)
{
    return fromUtf8(guid.toString());
}

std::optional<Guid> StringToGuid(std::u16string_view text)
{
    return Guid::parse(toUtf8(text));
}

} // namespace tamlin
