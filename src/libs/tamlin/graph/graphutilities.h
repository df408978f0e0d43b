#pragma once

#include "mediagraph/filtergraph.h"
#include "tamlin/process/mediakind.h"

namespace tamlin {

namespace mg = mediagraph;
using platform::Guid;

/// Connects the first unconnected output and input that agree. A null `type` is any.
mg::Status ConnectFilters(mg::CBaseFilter& upstream, mg::CBaseFilter& downstream,
                          const mg::MediaType* type = nullptr);
mg::Status ConnectPinToFilter(mg::CBaseOutputPin& pin, mg::CBaseFilter& filter,
                              const mg::MediaType* type = nullptr);

/// kFalse when no pin was connected.
mg::Status DisconnectPins(mg::CBaseFilter& filter);

/// Null when there is none.
mg::CBaseOutputPin* firstUnconnectedOutput(const mg::CBaseFilter& filter);

/// The type of the pin's connection, or else the first that it proposes.
std::optional<mg::MediaType> GetPinMediaType(const mg::CBasePin& pin);

mg::Status SetFilterProperty(mg::CBaseFilter& filter, std::string_view name,
                             const mg::PropertyValue& value);

/// MIDI counts as audio. Nothing for any other major type.
std::optional<MediaKind> kindOf(const Guid& majorType);

std::u16string GuidToString(const Guid& guid);
std::optional<Guid> StringToGuid(std::u16string_view text);

/// The kind's word in log lines and messages.
inline constexpr PerKind<const char*> kKindWord{"audio", "video"};
inline constexpr PerKind<const char*> kCapitalKindWord{"Audio", "Video"};

} // namespace tamlin
