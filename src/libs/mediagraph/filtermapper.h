#pragma once

#include "mediagraph/ids.h"
#include "platform/component.h"

#include <optional>
#include <string>
#include <vector>

// The list of installed filters. Reading it loads none of them.

namespace mediagraph {

constexpr std::uint32_t kMeritUnlikely = 0x200000;

struct PartialType
{
    Guid majorType;
    Guid subtype; ///< Null for any.

    bool operator==(const PartialType&) const = default;
};

enum class DmoCategory {
    AudioEncoder,
    AudioDecoder,
    AudioCaptureEffect,
    VideoEncoder,
    VideoDecoder
};

struct FilterRegistration
{
    Guid classId;
    std::string name;
    std::optional<std::uint32_t> merit;
    /// Set for a media object: a bare transform that is registered by category.
    std::optional<DmoCategory> category;
    std::vector<PartialType> inputs;
    std::vector<PartialType> outputs;
};

/// What the stock filters' catalog, a library without any codec in it, offers.
class IFilterCatalog : public platform::IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{8C1F5A51-6B3E-4D27-9A51-2E7D0C94B610}");

    virtual std::vector<FilterRegistration> registrations() const = 0;
};

/// Whether any filters are installed. Without them the lists below are empty.
KAVREL_EXPORT bool hasFilterCatalog();

/// What is known about a filter proper.
struct FilterMoniker
{
    Guid classId;
    std::string friendlyName;
    /// Merit and pins, in 32-bit little-endian words: version (2), merit, pin count, 0; for each
    /// pin a signature, flags (8: output), instances, type count, medium count, category; for each
    /// of its types a signature, 0, and the offsets of the major type and of the subtype.
    std::vector<std::uint8_t> filterData;
};

/// The filters proper of at least that merit.
KAVREL_EXPORT std::vector<FilterMoniker> EnumMatchingFilters(std::uint32_t minimumMerit);

/// The media objects of one category.
KAVREL_EXPORT std::vector<FilterRegistration> DMOEnum(DmoCategory category);

} // namespace mediagraph
