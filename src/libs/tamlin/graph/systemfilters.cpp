/*
 * Lists the installed filters, and after them the media objects, as records in a parameter set.
 * Filters arrive with packed registration bytes that have to be parsed; media objects arrive
 * already decoded, and both end up in the same list entries through addType(). The parser passes
 * one running offset from the header to each pin and its types, so every piece must be consumed
 * exactly for the next to be found. Reading ends at the first piece that does not fit, and entries
 * added before that stay.
 */
#include "tamlin/graph/systemfilters.h"

#include "mediagraph/filtermapper.h"
#include "tamlin/graph/graphutilities.h"
#include "tamlin/parameters/parameterset.h"

namespace tamlin {
namespace {

constexpr std::uint32_t kReadableVersion = 2;
constexpr std::uint32_t kOutputPinFlag = 0x8;

struct FilterHeader
{
    std::uint32_t version;
    std::uint32_t merit;
    std::uint32_t pinCount;
    std::uint32_t reserved;
};

struct PinHeader
{
    std::uint32_t signature;
    std::uint32_t flags;
    std::uint32_t instances;
    std::uint32_t typeCount;
    std::uint32_t mediumCount;
    std::uint32_t categoryOffset;
};

struct PinType
{
    std::uint32_t signature;
    std::uint32_t reserved;
    std::uint32_t majorOffset;
    std::uint32_t minorOffset;
};

// The records are copied straight out of the registration bytes, so padding or a changed field
// would shift everything read after them.
static_assert(sizeof(FilterHeader) == 16 && sizeof(PinHeader) == 24 && sizeof(PinType) == 16);

/// The record at `offset`, which moves past it. Nothing beyond the end of the data.
template<typename Record>
std::optional<Record> take(std::span<const std::uint8_t> data, std::size_t& offset)
{
    if (offset + sizeof(Record) > data.size())
        return std::nullopt;
    Record record;
    // Copied rather than cast, because `offset` need not be aligned for Record.
    std::memcpy(&record, data.data() + offset, sizeof record);
    offset += sizeof record;
    return record;
}

// `offset` counts from the start of the whole data, not from the type that names it. It is a copy,
// so following it does not disturb the caller's running offset. Zero, or a place where a whole id
// does not fit, gives a default Guid.
Guid guidAt(std::span<const std::uint8_t> data, std::size_t offset)
{
    return offset == 0 ? Guid() : take<Guid>(data, offset).value_or(Guid());
}

void addType(ParameterSet& record, const char16_t* list, const mg::PartialType& type)
{
    ParameterSet& entry = record.ensureSubset(list).createSubset();
    entry.setString(u"major", GuidToString(type.majorType));
    entry.setString(u"minor", GuidToString(type.subtype));
}

bool readPin(std::span<const std::uint8_t> data, std::size_t& offset, ParameterSet& record)
{
    const auto pin = take<PinHeader>(data, offset);
    if (!pin)
        return false;

    const char16_t* list = pin->flags & kOutputPinFlag ? u"output" : u"input";
    // A pin that names no types still gets one entry, so that it shows up in the list.
    if (pin->typeCount == 0)
        addType(record, list, {});
    for (std::uint32_t i = 0; i < pin->typeCount; ++i) {
        const auto type = take<PinType>(data, offset);
        if (!type)
            return false;
        addType(record, list, {guidAt(data, type->majorOffset), guidAt(data, type->minorOffset)});
    }
    // Mediums are not recorded, but they must be stepped over to reach the next pin: a count of 3
    // moves on by 12 bytes.
    offset += pin->mediumCount * sizeof(std::uint32_t);
    return true;
}

void addFilter(ParameterSet& target, const mg::FilterMoniker& filter)
{
    const std::u16string name = GuidToString(filter.classId);
    // The first filter with a class id wins; later ones are dropped whole, so their pins do not
    // mix.
    if (target.contains(name))
        return;
    ParameterSet& record = target.createSubset(name);
    record.setInteger(KEY::type, int(SystemFilterType::Filter));
    const bool isAcmWrapper = filter.classId == mg::classes::kAcmWrapper;
    record.setString(KEY::name, isAcmWrapper ? u"ACM Wrapper" : fromUtf8(filter.friendlyName));
    readFilterData(filter.filterData, record);
}

void addMediaObject(ParameterSet& target, const mg::FilterRegistration& object)
{
    ParameterSet& record = target.ensureSubset(GuidToString(object.classId));
    record.setInteger(KEY::type, int(SystemFilterType::MediaObject));
    record.setString(KEY::name, fromUtf8(object.name));
    if (object.merit)
        record.setInteger(u"merit", std::int32_t(*object.merit));
    for (const mg::PartialType& type : object.inputs)
        addType(record, u"input", type);
    for (const mg::PartialType& type : object.outputs)
        addType(record, u"output", type);
}

} // namespace

void readFilterData(std::span<const std::uint8_t> data, ParameterSet& record)
{
    std::size_t offset = 0;
    const auto header = take<FilterHeader>(data, offset);
    if (!header)
        return;
    // Stored before the version check, so data of another version still yields its merit. The
    // value turns signed: 0x80000000 becomes -2147483648.
    record.setInteger(u"merit", std::int32_t(header->merit));
    if (header->version != kReadableVersion)
        return;
    for (std::uint32_t pin = 0; pin < header->pinCount; ++pin) {
        // Where the next pin begins is known only after this one is read in full, so a failure
        // ends the loop.
        if (!readPin(data, offset, record))
            return;
    }
}

void enumerateSystemFilters(ParameterSet& target)
{
    using enum mg::DmoCategory;
    for (const mg::FilterMoniker& filter : mg::EnumMatchingFilters(mg::kMeritUnlikely))
        addFilter(target, filter);
    for (auto category :
         {AudioEncoder, AudioDecoder, AudioCaptureEffect, VideoEncoder, VideoDecoder}) {
        for (const mg::FilterRegistration& object : mg::DMOEnum(category))
            addMediaObject(target, object);
    }
}

} // namespace tamlin
